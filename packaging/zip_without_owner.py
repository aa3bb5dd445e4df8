#!/usr/bin/env python3
"""Writes a ZIP again without what names the machine that made it.

    zip_without_owner.py ZIP

cpack's ZIP gives every entry the builder's user and group ids (the Unix UID/GID extra field),
so the same files packed by another user are other bytes. The entries are written again in
name order, each with its name, time, permissions and contents as they were, deflated, and no
extra field: what unzip shows of them is unchanged.
"""
import os
import sys
import tempfile
import zipfile


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path = sys.argv[1]
    folder = os.path.dirname(os.path.abspath(path))
    with zipfile.ZipFile(path) as source, tempfile.NamedTemporaryFile(dir=folder, delete=False) as out:
        try:
            with zipfile.ZipFile(out, "w") as target:
                for entry in sorted(source.infolist(), key=lambda e: e.filename):
                    again = zipfile.ZipInfo(entry.filename, entry.date_time)
                    again.create_system = 3  # Unix: the permissions below are Unix modes
                    again.external_attr = entry.external_attr
                    again.compress_type = zipfile.ZIP_DEFLATED
                    target.writestr(again, source.read(entry), compresslevel=9)
        except BaseException:
            os.unlink(out.name)
            raise
    os.chmod(out.name, os.stat(path).st_mode)
    os.replace(out.name, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
