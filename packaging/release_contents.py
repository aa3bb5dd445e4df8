#!/usr/bin/env python3
"""Prints what each download in a release folder is and holds, file by file.

    release_contents.py DIST

Knows the names scripts/release.sh gives; a file it does not know is an error, so that a new
download is described before it ships.
"""
import io
import pathlib
import re
import subprocess
import sys
import tarfile
import zipfile

WHAT = [
    (r"kvotla_.*_amd64\.deb", "the Debian package for Debian 12 (amd64): sudo apt install ./FILE"),
    (r"kvotla-.*-win64\.exe", "the installer for 64-bit Windows, for the current user, no administrator needed"),
    (r"kvotla-.*-win32\.exe", "the installer for 32-bit Windows (and 64-bit), for the current user"),
    (r"kvotla-.*-win64\.zip", "the program for 64-bit Windows, to unpack and run, nothing installed"),
    (r"kvotla-.*-win32\.zip", "the program for 32-bit Windows (and 64-bit), to unpack and run"),
    (r"kvotla-.*-site\.tar\.gz", "the site: copy the folder to any static web host"),
    (r"kvotla-[0-9.]*\.html", "the page in one file: opens in a browser from disk, offline"),
]


def members(path: pathlib.Path) -> list[str]:
    name = path.name
    if name.endswith(".deb"):
        tree = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(path)], check=True,
                              capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(tree)) as archive:
            return [m.name.lstrip(".") for m in archive.getmembers() if not m.isdir()]
    if name.endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            return [n for n in archive.namelist() if not n.endswith("/")]
    if name.endswith(".tar.gz"):
        with tarfile.open(path) as archive:
            return [m.name for m in archive.getmembers() if not m.isdir()]
    return []


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    dist = pathlib.Path(sys.argv[1])
    for path in sorted(p for p in dist.iterdir() if p.name not in ("CONTENTS", "SHA256SUMS")):
        what = next((text for pattern, text in WHAT if re.fullmatch(pattern, path.name)), None)
        if what is None:
            print(f"release_contents.py: {path.name} is not a download it knows", file=sys.stderr)
            return 1
        print(f"{path.name}: {what.replace('FILE', path.name)}")
        for member in sorted(members(path)):
            print(f"    {member}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
