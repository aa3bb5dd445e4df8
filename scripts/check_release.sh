#!/usr/bin/env bash
# Proves that a release is the same bytes however it is built: makes the release of the commit
# that is checked out twice, each in a fresh clone, and compares every file of the two dist/
# folders. The two builds differ in all that a rebuilder's machine may:
#
#                first                        second
#   user         the caller                   nobody (when the caller is root; else the caller)
#   path         .../first/kvotla             .../second/elsewhere/kvotla-rebuilt
#   umask        022                          077
#   locale       C.UTF-8                      ru_RU.UTF-8
#   time zone    UTC                          Asia/Vladivostok (UTC+10)
#   time         now                          when the first has ended
#
# It checks HEAD, as committed. Before, it sees a checkout with a change refused. Where two
# files differ it says which, and diffoscope's report says at which byte and what
# it means (the reports are kept in build-release-check/). Installs what it lacks first.
#
#   bash scripts/check_release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

commit=$(git rev-parse --verify HEAD)
bash scripts/deps.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/kvotla-release-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
reports=$root/build-release-check
rm -rf "$reports"

# A fresh clone of the commit, its objects copied (not linked to the checkout's, whose owner
# must not change).
clone() {
  mkdir -p "$(dirname "$1")"
  git clone -q --no-local --no-checkout "$root" "$1"
  git -C "$1" checkout -q --detach "$commit"
}

# The second build's locale, compiled into the check's own folder (LOCPATH): the machine's
# locales stay as they are.
mkdir "$work/locales"
localedef --quiet -i ru_RU -f UTF-8 "$work/locales/ru_RU.UTF-8" 2>/dev/null || [ -e "$work/locales/ru_RU.UTF-8/LC_CTYPE" ] \
  || { echo "check_release.sh: localedef could not make ru_RU.UTF-8" >&2; exit 1; }
chmod -R a+rX "$work/locales"

first=$work/first/kvotla
second=$work/second/elsewhere/kvotla-rebuilt
clone "$first"
clone "$second"

# A release is of a commit: a change not committed is refused before anything is built.
echo "uncommitted" >>"$first/README.md"
if refusal=$(bash "$first/scripts/release.sh" 2>&1); then
  echo "check_release.sh: release.sh made a release of a checkout with a change not committed" >&2
  exit 1
fi
grep -q "not committed" <<<"$refusal" || { echo "check_release.sh: release.sh failed on a changed checkout without saying why: $refusal" >&2; exit 1; }
git -C "$first" checkout -q -- README.md

echo "== the first release: $(id -un), $first, umask 022, C.UTF-8, UTC"
env -u LANGUAGE LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC bash -c 'umask 022 && exec bash "$1"/scripts/release.sh' - "$first"

if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  home=$work/second-home
  mkdir "$home"
  chown -R nobody: "$work/second" "$home"
  as_second=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups
             env -i PATH="$PATH" HOME="$home" USER=nobody LOGNAME=nobody)
  "${as_second[@]}" test -w "$second" \
    || { echo "check_release.sh: nobody cannot reach $second: set TMPDIR to a folder every user may enter" >&2; exit 1; }
else
  user=$(id -un)
  echo "   (run as a user other than root: the second release is built by the same user)"
  as_second=(env -u LC_ALL -u LANGUAGE)
fi
echo "== the second release: $user, $second, umask 077, ru_RU.UTF-8, Asia/Vladivostok"
"${as_second[@]}" LOCPATH="$work/locales" LANG=ru_RU.UTF-8 TZ=Asia/Vladivostok bash -c 'umask 077 && exec bash "$1"/scripts/release.sh' - "$second"

echo "== the two releases compared"
(cd "$first/dist" && find . -type f | sort) >"$work/first.list"
(cd "$second/dist" && find . -type f | sort) >"$work/second.list"
if ! diff -u "$work/first.list" "$work/second.list"; then
  echo "check_release.sh: the two releases hold different files (above)" >&2
  exit 1
fi
differing=()
while read -r file; do
  if cmp -s "$first/dist/$file" "$second/dist/$file"; then
    echo "   same  ${file#./}"
  else
    echo "   DIFFERENT  ${file#./}"
    differing+=("${file#./}")
  fi
done <"$work/first.list"
if [ ${#differing[@]} -gt 0 ]; then
  mkdir -p "$reports"
  for file in "${differing[@]}"; do
    report=$reports/$file.txt
    diffoscope --no-progress --text "$report" "$first/dist/$file" "$second/dist/$file" >/dev/null || true
    echo "== where $file differs (whole report: ${report#"$root"/}):"
    head -n 60 "$report"
  done
  echo "check_release.sh: ${#differing[@]} of $(wc -l <"$work/first.list") files differ: ${differing[*]}" >&2
  exit 1
fi
echo "== the two releases are the same, byte for byte: $(wc -l <"$work/first.list") files"
