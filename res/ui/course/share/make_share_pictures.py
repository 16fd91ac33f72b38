#!/usr/bin/env python3
"""Writes the flat placeholder pictures of the share card, its pickers and its photo chooser.

Each picture is a filled rectangle, optionally with a border and an inner block, in colours that
differ from one another, so a shot of a screen shows which picture lies where. RGBA, the same
bytes on every run. Run from any folder.
"""
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[3] / "scripts"))
from pictures import write_png  # noqa: E402


def png(path, width, height, rows):
    write_png(path, width, height, rows)


def flat(name, width, height, fill, border=None, border_width=0, inner=None):
    """fill and border are RGBA; inner = (x0, y0, x1, y1, rgba) in pixels from the top left."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            c = fill
            if border and (x < border_width or y < border_width or x >= width - border_width or y >= height - border_width):
                c = border
            if inner and inner[0] <= x < inner[2] and inner[1] <= y < inner[3]:
                c = inner[4]
            row += bytes(c)
        rows.append(bytes(row))
    png(HERE / name, width, height, rows)


def main():
    # The card: a pale sheet, the photo placeholder, the sex pictures, the edit pen, buttons.
    flat("share_card_bg.png", 64, 64, (250, 246, 232, 255), (200, 170, 110, 255), 4)
    flat("share_photo.png", 480, 640, (170, 200, 225, 255), (90, 120, 160, 255), 8,
         (140, 220, 340, 420, (230, 240, 250, 255)))
    flat("course_share_choice_01.png", 120, 120, (60, 120, 220, 255), (20, 60, 140, 255), 6)
    flat("course_share_choice_02.png", 120, 120, (235, 110, 160, 255), (150, 40, 90, 255), 6)
    flat("share_edit.png", 80, 80, (250, 190, 60, 255), (170, 110, 20, 255), 5)
    flat("share_btn_finish.png", 280, 110, (70, 170, 90, 255), (30, 110, 50, 255), 6)
    flat("share_btn_edit.png", 280, 110, (240, 150, 50, 255), (160, 90, 20, 255), 6)
    flat("share_btn_share.png", 280, 110, (60, 150, 220, 255), (20, 90, 160, 255), 6)
    flat("share_btn_next.png", 160, 110, (150, 150, 150, 255), (90, 90, 90, 255), 6)
    flat("share_btn_last.png", 160, 110, (120, 110, 200, 255), (70, 60, 140, 255), 6)
    # Pop-ups: panel, drum window with the selection band, marker, buttons, options.
    flat("picker_bg.png", 64, 64, (245, 240, 225, 255), (120, 100, 70, 255), 6)
    flat("picker_drum.png", 40, 360, (120, 130, 140, 255), None, 0, (0, 120, 40, 240, (250, 215, 90, 255)))
    flat("picker_marker.png", 200, 30, (230, 70, 50, 255))
    flat("picker_ok.png", 260, 110, (70, 170, 90, 255), (30, 110, 50, 255), 6)
    flat("picker_cancel.png", 260, 110, (200, 80, 80, 255), (130, 40, 40, 255), 6)
    flat("choice_off.png", 200, 200, (200, 200, 200, 255), (140, 140, 140, 255), 6)
    flat("photo_camera.png", 200, 200, (90, 190, 200, 255), (30, 110, 120, 255), 8, (60, 70, 140, 130, (30, 60, 70, 255)))
    flat("photo_gallery.png", 200, 200, (180, 150, 220, 255), (110, 80, 150, 255), 8, (40, 100, 160, 160, (90, 160, 90, 255)))
    flat("photo_chosen.png", 200, 200, (250, 230, 120, 255), (200, 150, 30, 255), 12)
    # The works list: background, item frame and its button.
    flat("works_bg.png", 64, 64, (225, 235, 245, 255), (120, 140, 170, 255), 6)
    flat("works_item.png", 560, 420, (255, 255, 255, 255), (150, 170, 200, 255), 6)


if __name__ == "__main__":
    main()
