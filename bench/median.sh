# The benches' one median, sourced by each shell bench (its twin for the page's benches is
# bench/web/median.cjs): of numbers one a line on stdin, the middle one, or the mean of the
# two middle ones when there is an even count of them.
median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
