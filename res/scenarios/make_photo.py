#!/usr/bin/env python3
"""Writes photo.png, the picture the host's phone camera and gallery hand over in the share
scenarios: 960 x 960, a sky, a ground, a sun and a block robot in flat colours, so a shot shows
where the photo landed and how it was scaled. The same bytes on every run."""
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "scripts"))
from pictures import write_png  # noqa: E402

W = H = 960


def colour(x, y):
    if (x - 760) ** 2 + (y - 180) ** 2 < 90 ** 2:
        return (250, 200, 40)
    if 300 <= x < 660 and 300 <= y < 560:  # body
        return (220, 60, 50)
    if 380 <= x < 580 and 180 <= y < 300:  # head
        return (240, 150, 40)
    if (x - 380) ** 2 + (y - 640) ** 2 < 70 ** 2 or (x - 580) ** 2 + (y - 640) ** 2 < 70 ** 2:
        return (40, 40, 50)
    if y >= 700:
        return (90, 170, 80)
    return (150, 200, 240)


def main():
    rows = [b"".join(bytes(colour(x, y)) for x in range(W)) for y in range(H)]
    write_png(HERE / "photo.png", W, H, rows, colour_type=2)


if __name__ == "__main__":
    main()
