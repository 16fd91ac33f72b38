#!/usr/bin/env python3
"""Writes the pictures and sounds of the timeline demo (demo.plist in this folder).

Pictures are flat RGBA shapes; sounds are the same tiny PCM WAV placeholders as res/music (the
audio engine only records what it plays). Run from any folder; the output is the same on every run.
"""
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[2] / "scripts"))
from pictures import encode_png  # noqa: E402


def png(width, height, pixel):
    """`pixel(x, y)` gives an (r, g, b, a) tuple."""
    return encode_png(width, height, [b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height)])


def disc(size, rgb):
    r = size / 2
    return png(size, size, lambda x, y: rgb + ((255,) if (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= r * r else (0,)))


def triangle(width, height, rgb):
    # Point up: the row's half-width grows from the top.
    return png(width, height, lambda x, y: rgb + ((255,) if abs(x + 0.5 - width / 2) <= (y + 0.5) * width / (2 * height) else (0,)))


def block(width, height, rgb):
    return png(width, height, lambda x, y: rgb + (255,))


def wav():
    samples = struct.pack("<8h", 0, 1000, 0, -1000, 0, 1000, 0, -1000)
    fmt = struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


# Sprites' pictures lie under "png/", buttons' in the folder itself.
PICTURES = {
    "png/cone.png": triangle(120, 200, (230, 170, 90)),
    "png/scoop.png": disc(140, (250, 200, 220)),
    "png/scoop2.png": disc(140, (140, 90, 60)),
    "png/star.png": disc(64, (250, 220, 60)),
    "btn_lily.png": block(220, 90, (120, 190, 90)),
    "btn_pause.png": block(90, 90, (70, 110, 200)),
}


def main():
    (HERE / "png").mkdir(exist_ok=True)
    for name, data in PICTURES.items():
        (HERE / name).write_bytes(data)
    for name in ("bell.wav", "tune.mp3", "allMusic.mp3"):
        (HERE / name).write_bytes(wav())


if __name__ == "__main__":
    main()
