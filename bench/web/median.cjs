// The page's benches' one median, as bench/median.sh's for the shell benches: the middle of the
// numbers given (anything else is passed over), or the mean of the two middle ones when there is
// an even count of them; null when there is none.
'use strict';
exports.median = values => {
  const s = values.filter(v => typeof v === 'number').sort((a, b) => a - b);
  if (!s.length) return null;
  const half = s.length >> 1;
  return s.length % 2 ? s[half] : (s[half - 1] + s[half]) / 2;
};
