#!/usr/bin/env python3
"""Writes the part models of the build instructions, their two textures and the white picture.

Models are our own mesh files under the app's names ("res/model/<name>.c3b"): a JSON object with
"positions" (x, y, z numbers) and "indices" (three vertex numbers per triangle), in the part's own
units (the build file scales them by 0.0254). Textures are small uncompressed TGA pictures; the
engine only records them. Run from any folder; the output is the same on every run.
"""
import json
import math
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def box(width, height, depth):
    """A box centred on the origin: 8 corners, 12 triangles facing out."""
    hx, hy, hz = width / 2, height / 2, depth / 2
    positions = [(x, y, z) for z in (-hz, hz) for y in (-hy, hy) for x in (-hx, hx)]
    quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    return positions, quads


def cylinder(radius, width, sides=16):
    """A wheel: a prism of `sides` faces about the x axis, with its two caps."""
    ring = [(radius * math.cos(2 * math.pi * i / sides), radius * math.sin(2 * math.pi * i / sides)) for i in range(sides)]
    positions = [(x, y, z) for x in (-width / 2, width / 2) for (y, z) in ring]
    positions += [(-width / 2, 0.0, 0.0), (width / 2, 0.0, 0.0)]
    quads = [(i, (i + 1) % sides, sides + (i + 1) % sides, sides + i) for i in range(sides)]
    caps = [(2 * sides, (i + 1) % sides, i) for i in range(sides)]
    caps += [(2 * sides + 1, sides + i, sides + (i + 1) % sides) for i in range(sides)]
    return positions, quads, caps


def mesh_json(positions, quads, triangles=()):
    indices = []
    for a, b, c, d in quads:
        indices += [a, b, c, a, c, d]
    for tri in triangles:
        indices += list(tri)
    flat = [round(v, 4) + 0.0 for p in positions for v in p]
    return json.dumps({"positions": flat, "indices": indices}, separators=(",", ":")) + "\n"


def tga(width, height, rgb):
    """An uncompressed 24-bit TGA, bottom row first."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 24, 0)
    return header + bytes((rgb[2], rgb[1], rgb[0])) * (width * height)


def white_jpeg():
    """An 8 x 8 white greyscale baseline JPEG: one block whose only coefficient is its DC term."""
    def segment(marker, payload):
        return b"\xFF" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload

    quant = segment(0xDB, b"\x00" + b"\x01" * 64)
    frame = segment(0xC0, struct.pack(">BHHB", 8, 8, 8, 1) + b"\x01\x11\x00")
    # One-symbol tables: DC category 10, AC end of block, each coded "0".
    dc = segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x0A")
    ac = segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    scan = segment(0xDA, b"\x01\x01\x00\x00\x3F\x00")
    # DC 8 x (255 - 128) = 1016: code "0", then its ten bits, then end of block "0", padded with ones.
    data = bytes([0b01111111, 0b00001111])
    return b"\xFF\xD8" + quant + frame + dc + ac + scan + data + b"\xFF\xD9"


MODELS = {
    "130101": box(60, 40, 30),   # the controller
    "130201": box(40, 24, 24),   # a motor
    "110101": box(100, 10, 10),  # a beam
    "110201": box(4, 4, 80),     # an axle
    "140101": box(80, 4, 60),    # a plate
}


def main():
    for name, (positions, quads) in MODELS.items():
        (HERE / f"{name}.c3b").write_text(mesh_json(positions, quads))
    positions, quads, caps = cylinder(25, 10)
    (HERE / "120101.c3b").write_text(mesh_json(positions, quads, caps))
    (HERE / "130101.TGA").write_bytes(tga(4, 4, (40, 120, 220)))
    (HERE / "130201.TGA").write_bytes(tga(4, 4, (230, 90, 40)))
    (HERE.parent / "white.jpg").write_bytes(white_jpeg())


if __name__ == "__main__":
    main()
