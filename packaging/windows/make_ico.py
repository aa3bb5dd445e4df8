#!/usr/bin/env python3
"""Writes a Windows icon (.ico) holding the given square PNG images, one entry each.

    make_ico.py OUTPUT.ico IMAGE.png...

Windows Vista and later read PNG-compressed entries, so the images go in unchanged."""
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG image")
    return struct.unpack(">II", data[16:24])


def main(output, images):
    entries = []
    for path in images:
        with open(path, "rb") as image:
            data = image.read()
        width, height = png_size(data)
        if width != height or width > 256:
            raise SystemExit(f"{path}: an icon image is square and at most 256 pixels")
        entries.append((width, data))
    entries.sort()
    offset = 6 + 16 * len(entries)
    header = struct.pack("<HHH", 0, 1, len(entries))
    directory, payload = b"", b""
    for size, data in entries:
        side = size % 256  # 256 is written as 0
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset + len(payload))
        payload += data
    with open(output, "wb") as icon:
        icon.write(header + directory + payload)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2:])
