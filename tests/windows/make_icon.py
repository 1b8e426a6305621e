#!/usr/bin/env python3
"""Writes a 32 x 32 icon file with one 32-bit image whose pixel at column x, row y (from the top) is
blue 8x, green 8y, red 0x80, alpha 0xFF: a picture a test can check pixel by pixel."""
import struct
import sys

SIDE = 32
rows = [b"".join(struct.pack("<BBBB", 8 * x, 8 * y, 0x80, 0xFF) for x in range(SIDE)) for y in range(SIDE)]
pixels = b"".join(reversed(rows))  # a DIB stores its bottom row first
mask = b"\0" * (4 * SIDE)
header = struct.pack("<IiiHHIIiiII", 40, SIDE, 2 * SIDE, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
image = header + pixels + mask
directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIDE, SIDE, 0, 0, 1, 32, len(image), 22)
with open(sys.argv[1], "wb") as out:
    out.write(directory + image)
