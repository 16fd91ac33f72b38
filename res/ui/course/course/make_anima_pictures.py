#!/usr/bin/env python3
"""Writes the flat placeholder pictures of the course animation page (courseAnima.csb).

The bars (stretched to 150 high) leave the screen whole at the places the page slides them to;
"next" is 80 wide, so it is gone at 1065 right of the centre and inside at 983. The same bytes on
every run; run from any folder.
"""
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "share"))
import make_share_pictures as share  # noqa: E402

# The share pictures' drawing, writing here.
share.HERE = HERE
flat = share.flat


def main():
    flat("course_quanping_bar.png", 64, 64, (20, 24, 32, 200))
    # Play: a light block on green; pause: two bars on orange.
    flat("course_quanping_play.png", 120, 120, (70, 170, 90, 255), (30, 110, 50, 255), 6,
         (44, 34, 84, 86, (250, 250, 250, 255)))
    flat("course_quanping_pause.png", 120, 120, (240, 150, 50, 255), (160, 90, 20, 255), 6,
         (36, 30, 84, 90, (250, 250, 250, 255)))
    flat("course_quanping_scale.png", 110, 110, (90, 110, 200, 255), (40, 60, 140, 255), 6,
         (35, 35, 75, 75, (250, 250, 250, 255)))
    flat("course_quanping_next.png", 80, 180, (235, 110, 60, 255), (150, 60, 30, 255), 6)
    flat("course_quanping_jindu_bg.png", 1500, 24, (90, 90, 100, 255))
    flat("course_quanping_jindu.png", 1500, 24, (250, 200, 60, 255))
    flat("course_quanping_ball.png", 48, 48, (250, 250, 250, 255), (150, 150, 150, 255), 4)


if __name__ == "__main__":
    main()
