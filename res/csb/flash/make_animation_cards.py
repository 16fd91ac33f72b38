#!/usr/bin/env python3
"""Writes the block animation card's layouts: the frame and one short looping animation per block kind.

Each animation shows the kind's block body and a dot that travels over it and back (60 frames, a
second), in the layout format of engine/loader/README.md. Run from any folder; the output is the
same on every run.
"""
import json
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The body picture of each kind, as its block layout has it (res/csb/programming/README.md).
BODY = {
    1: "001_bllue", 2: "001_yellow", 3: "006", 4: "003", 5: "001_red", 6: "002", 7: "006", 8: "006",
    9: "009_blue", 10: "009_blue", 11: "003", 12: "001_green", 13: "001_green", 14: "009_blue",
    15: "001_yellow", 16: "001_red", 17: "001_red", 18: "003", 19: "003", 20: "003", 21: "001_red",
}


def write(name, document):
    text = json.dumps(document, indent=1, ensure_ascii=False) + "\n"
    (HERE / name).write_text(text, encoding="utf-8")


write("element_animation_bg.csb", {
    "comment": "Frame of the block animation card: Text_1 the block's name, Button_1 OK.",
    "root": {"type": "Node", "name": "element_animation_bg", "size": [1200, 900], "children": [
        {"type": "ImageView", "name": "Image_bg", "picture": "ui/Programming/ui_pro_anim_bg.png", "scale9": True,
         "capInsets": [36, 36, 24, 24], "size": [1200, 900], "position": [600, 450]},
        {"type": "Text", "name": "Text_1", "text": "", "fontSize": 56, "textColor": [90, 60, 20],
         "position": [600, 810]},
        {"type": "Button", "name": "Button_1", "picture": "ui/Programming/ui_pro_anim_btn.png", "title": "",
         "fontSize": 48, "textColor": [255, 255, 255], "position": [600, 100]},
    ]},
})

for kind, body in BODY.items():
    write(f"element_animation_{kind:03d}.csb", {
        "comment": f"Animation of block kind {kind} on the block animation card.",
        "root": {"type": "Node", "name": f"element_animation_{kind:03d}", "size": [600, 300], "children": [
            {"type": "ImageView", "name": "Image_1", "picture": f"ui/Programming/ui_pro_element_bg_{body}.png",
             "scale9": True, "size": [520, 100], "position": [300, 150]},
            {"type": "Sprite", "name": "Sprite_1", "picture": "ui/Programming/ui_pro_anim_dot.png",
             "position": [60, 230], "actionTag": 1},
        ]},
        "duration": 60,
        "timelines": [
            {"actionTag": 1, "property": "position",
             "frames": [{"frame": 0, "value": [60, 230]}, {"frame": 30, "value": [540, 230]},
                        {"frame": 60, "value": [60, 230]}]},
            {"actionTag": 1, "property": "scale",
             "frames": [{"frame": 0, "value": 1.0}, {"frame": 15, "value": 1.3}, {"frame": 30, "value": 1.0},
                        {"frame": 45, "value": 1.3}, {"frame": 60, "value": 1.0}]},
        ],
    })
