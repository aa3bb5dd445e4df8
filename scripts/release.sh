#!/usr/bin/env bash
# Makes every download of the commit that is checked out, into dist/:
#   kvotla_VERSION_amd64.deb          the Debian package
#   kvotla-VERSION-win64.exe, .zip    the Windows installer and portable ZIP, 64-bit
#   kvotla-VERSION-win32.exe, .zip    the same, 32-bit
#   kvotla-VERSION-site.tar.gz        the site, ready to copy to any static host
#   kvotla-VERSION.html               the page in one file, which opens from disk
#   CONTENTS                          what is in each
#   SHA256SUMS                        the checksums of all of the above
# Installs what the machine lacks first, as scripts/test.sh does.
#
#   bash scripts/release.sh
#
# The same commit makes the same bytes wherever and whenever it is built: every time stamp is
# the commit's (SOURCE_DATE_EPOCH), the checkout's path is mapped out of what the compilers
# write, and the umask, locale and time zone are set here rather than taken from the caller.
# scripts/check_release.sh proves it by building twice and comparing. The release builds are
# kept in build-release/ (without tests), so that a second release of a commit is quick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fail() { echo "release.sh: $*" >&2; exit 1; }
git rev-parse --verify -q HEAD >/dev/null || fail "$root is not a git checkout with a commit: a release is of a commit"
if [ -n "$(git status --porcelain)" ]; then
  git status --short >&2
  fail "the checkout has changes that are not committed (above): a release is of a commit; commit or stash them first"
fi

bash scripts/deps.sh release

# What the caller's session would otherwise leave in the files.
umask 022
export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LANGUAGE
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
# The checkout's own path, wherever it is, becomes "." in what the compilers write.
path_map="-ffile-prefix-map=$root=."
export CXXFLAGS="$path_map"

jobs=$(nproc)
builds=$root/build-release
dist=$root/dist
common=(-Wno-dev -DBUILD_TESTING=OFF -DKVOTLA_BENCH=OFF)

echo "== Linux"
cmake -S . -B "$builds/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release "${common[@]}" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$builds/linux/CMakeCache.txt")
echo "   release $version of $(git rev-parse --short HEAD), its time $(date -u -d "@$SOURCE_DATE_EPOCH" +%FT%TZ)"
cmake --build "$builds/linux" -j "$jobs"
(cd "$builds/linux" && cpack -G DEB -B "$builds/linux/package" >/dev/null)

for architecture in x64 x86; do
  echo "== Windows $architecture"
  cmake --preset "windows-$architecture" -B "$builds/windows-$architecture" "${common[@]}" >/dev/null
  cmake --build "$builds/windows-$architecture" -j "$jobs"
  (cd "$builds/windows-$architecture" && cpack -B "$builds/windows-$architecture/package" >/dev/null)
done

echo "== the web"
cmake --preset web -B "$builds/web" "${common[@]}" >/dev/null
cmake --build "$builds/web" -j "$jobs"

echo "== dist/"
rm -rf "$dist"
mkdir "$dist"
cp "$builds/linux/package/kvotla_${version}_amd64.deb" "$dist/"
for architecture in win64 win32; do
  cp "$builds"/windows-*/package/"kvotla-$version-$architecture".{exe,zip} "$dist/"
  python3 packaging/zip_without_owner.py "$dist/kvotla-$version-$architecture.zip"
done
cp "$builds/web/kvotla.html" "$dist/kvotla-$version.html"
# The site as a tar archive whose every entry is root's, of the commit's time, in name order;
# gzip without the name or time of its input.
tar -C "$builds/web" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode=u=rwX,go=rX --format=gnu --transform="s,^site,kvotla-$version-site," -cf - site \
  | gzip -9n >"$dist/kvotla-$version-site.tar.gz"
python3 packaging/release_contents.py "$dist" >"$dist/CONTENTS"
(cd "$dist" && sha256sum -- * >SHA256SUMS)
(cd "$dist" && ls -l --time-style=+ | sed 's/^/   /')
echo "== made in dist/; check a download with: sha256sum -c SHA256SUMS"
