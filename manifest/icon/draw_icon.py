#!/usr/bin/env python3
"""Draws the application icon (a blue folder with six coloured tiles) at any size.

Writes the 256 x 256 PNG of the interface (shown at most 48 px wide, so 4 x that covers any screen
density; a larger one only costs decoding time and memory in every page) and the 32 x 32 RGBA
pixels of the window and tray icon as a C++ include. Run it again only when the picture changes; its outputs are committed.
"""
import struct
import sys
import zlib
from pathlib import Path

# Shapes in a 0..1 square: (x0, y0, x1, y1, corner radius, RGBA).
FOLDER_BACK = (0.06, 0.16, 0.94, 0.86, 0.07, (0x1D, 0x4E, 0xD8, 255))
FOLDER_TAB = (0.06, 0.10, 0.44, 0.24, 0.05, (0x1D, 0x4E, 0xD8, 255))
FOLDER_FRONT = (0.06, 0.26, 0.94, 0.90, 0.07, (0x3B, 0x82, 0xF6, 255))
TILE_COLOURS = [
    (0xF4, 0x3F, 0x5E, 255), (0xF5, 0x9E, 0x0B, 0xFF), (0x10, 0xB9, 0x81, 255),
    (0x8B, 0x5C, 0xF6, 255), (0x06, 0xB6, 0xD4, 255), (0xFA, 0xCC, 0x15, 255),
]


def tiles():
    shapes = []
    width, height, gap = 0.22, 0.22, 0.05
    left = 0.5 - (3 * width + 2 * gap) / 2
    top = 0.36
    for index, colour in enumerate(TILE_COLOURS):
        col, row = index % 3, index // 3
        x0 = left + col * (width + gap)
        y0 = top + row * (height + gap)
        shapes.append((x0, y0, x0 + width, y0 + height, 0.04, colour))
    return shapes


SHAPES = [FOLDER_TAB, FOLDER_BACK, FOLDER_FRONT] + tiles()


def inside(shape, x, y):
    x0, y0, x1, y1, r, _ = shape
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def draw(size, samples):
    pixels = bytearray(size * size * 4)
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    colour = None
                    for shape in SHAPES:
                        if inside(shape, x, y):
                            colour = shape[5]
                    if colour:
                        for i in range(3):
                            acc[i] += colour[i]
                        acc[3] += 1
            n = samples * samples
            offset = (py * size + px) * 4
            if acc[3]:
                for i in range(3):
                    pixels[offset + i] = round(acc[i] / acc[3])
                pixels[offset + 3] = round(255 * acc[3] / n)
    return bytes(pixels)


def png(size, rgba):
    raw = b"".join(b"\x00" + rgba[y * size * 4:(y + 1) * size * 4] for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = Path(__file__).resolve().parents[2]
    small = draw(32, 4)
    lines = [", ".join(f"0x{b:02x}" for b in small[i:i + 16]) + "," for i in range(0, len(small), 16)]
    (root / "manifest/icon/app_icon_32.inc").write_text("\n".join(lines) + "\n")
    (root / "ui/assets/icon.png").write_bytes(png(256, draw(256, 4)))
    (root / "manifest/icon/app_icon_32.png").write_bytes(png(32, small))
    return 0


if __name__ == "__main__":
    sys.exit(main())
