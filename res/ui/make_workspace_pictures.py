#!/usr/bin/env python3
"""Writes the placeholder pictures of the programming screen, its guides and its saved-program list.

Flat shapes in the app's colours, RGBA. Run from any folder; the output is the same on every run.
"""
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "scripts"))
from pictures import encode_png, inside_polygon, write_file  # noqa: E402


class Picture:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(fill) for _ in range(width * height)]

    def blend(self, x, y, rgba, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        r, g, b, a = rgba
        a = a / 255.0 * min(1.0, cover)
        p = self.px[y * self.w + x]
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = round((c * a + p[i] * (p[3] / 255.0) * (1 - a)) / out_a)
        p[3] = round(out_a * 255)

    def shape(self, inside, rgba):
        """`inside(x, y)` gives the covered fraction (0..1) of the pixel whose centre is (x, y)."""
        for y in range(self.h):
            for x in range(self.w):
                c = inside(x + 0.5, y + 0.5)
                if c > 0:
                    self.blend(x, y, rgba, c)

    def round_rect(self, x0, y0, x1, y1, radius, rgba):
        def inside(x, y):
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            d = math.hypot(x - cx, y - cy)
            return max(0.0, min(1.0, radius - d + 0.5)) if radius > 0 else float(x0 <= x < x1 and y0 <= y < y1)
        self.shape(inside, rgba)

    def disc(self, cx, cy, radius, rgba, hole=0.0):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            outer = max(0.0, min(1.0, radius - d + 0.5))
            inner = max(0.0, min(1.0, d - hole + 0.5)) if hole > 0 else 1.0
            return min(outer, inner)
        self.shape(inside, rgba)

    def polygon(self, points, rgba):
        self.shape(lambda x, y: 1.0 if inside_polygon(x, y, points) else 0.0, rgba)

    def png(self):
        rows = [bytes(c for p in self.px[y * self.w:(y + 1) * self.w] for c in p) for y in range(self.h)]
        return encode_png(self.w, self.h, rows)


def save(rel, picture):
    write_file(HERE / rel, picture.png())


WHITE = (255, 255, 255, 255)
INK = (60, 60, 70, 255)
BLUE = (40, 130, 220, 255)
ORANGE = (247, 140, 30, 255)
GREEN = (60, 180, 90, 255)
RED = (220, 70, 60, 255)


def panel(w, h, fill, edge=None, radius=12):
    p = Picture(w, h)
    if edge:
        p.round_rect(0, 0, w, h, radius, edge)
        p.round_rect(4, 4, w - 4, h - 4, max(0, radius - 4), fill)
    else:
        p.round_rect(0, 0, w, h, radius, fill)
    return p


def button(glyph, fill=BLUE, size=120):
    p = Picture(size, size)
    p.disc(size / 2, size / 2, size / 2 - 2, fill)
    glyph(p, size)
    return p


def back_glyph(p, s):
    p.polygon([(s * 0.28, s * 0.5), (s * 0.58, s * 0.25), (s * 0.58, s * 0.75)], WHITE)
    p.round_rect(int(s * 0.5), int(s * 0.42), int(s * 0.75), int(s * 0.58), 0, WHITE)


def list_glyph(p, s):
    for i in range(3):
        y = int(s * (0.3 + 0.16 * i))
        p.round_rect(int(s * 0.28), y, int(s * 0.72), y + int(s * 0.09), 3, WHITE)


def save_glyph(p, s):
    p.round_rect(int(s * 0.28), int(s * 0.28), int(s * 0.72), int(s * 0.72), 6, WHITE)
    p.round_rect(int(s * 0.38), int(s * 0.28), int(s * 0.62), int(s * 0.44), 2, BLUE)


def new_glyph(p, s):
    p.round_rect(int(s * 0.45), int(s * 0.25), int(s * 0.55), int(s * 0.75), 2, WHITE)
    p.round_rect(int(s * 0.25), int(s * 0.45), int(s * 0.75), int(s * 0.55), 2, WHITE)


def bin_glyph(p, s):
    p.round_rect(int(s * 0.3), int(s * 0.36), int(s * 0.7), int(s * 0.78), 6, WHITE)
    p.round_rect(int(s * 0.24), int(s * 0.24), int(s * 0.76), int(s * 0.32), 3, WHITE)


# The programming screen.
save("Programming/ui_pro_bg.png", panel(64, 64, (236, 242, 248, 255), radius=0))
save("Programming/ui_pro_menu_bg.png", panel(64, 64, (214, 226, 238, 255), (190, 205, 222, 255), 16))
save("Programming/ui_pro_title_bg.png", panel(64, 64, (70, 150, 230, 255), radius=0))
save("Programming/ui_pro_name_bg.png", panel(64, 64, (255, 255, 255, 235), (40, 110, 190, 255), 20))
save("Programming/ui_pro_tab.png", panel(170, 190, (255, 200, 80, 255), (220, 150, 40, 255), 24))
save("Programming/ui_pro_btn_back.png", button(back_glyph))
save("Programming/ui_pro_btn_archive.png", button(list_glyph, ORANGE))
save("Programming/ui_pro_btn_save.png", button(save_glyph, GREEN))
save("Programming/ui_pro_btn_new.png", button(new_glyph, ORANGE))
save("Programming/ui_pro_slider_bar.png", panel(400, 24, (200, 210, 225, 255), radius=12))
save("Programming/ui_pro_slider_progress.png", panel(400, 24, (70, 150, 230, 255), radius=12))
ball = Picture(56, 56)
ball.disc(28, 28, 27, WHITE)
ball.disc(28, 28, 27, BLUE, hole=23)
save("Programming/ui_pro_slider_ball.png", ball)
knob = Picture(56, 56)
knob.polygon([(28, 8), (34, 28), (28, 48), (22, 28)], ORANGE)
save("Programming/ui_pro_program_003.png", knob)
play = Picture(160, 160)
play.disc(80, 80, 78, GREEN)
play.polygon([(62, 45), (62, 115), (118, 80)], WHITE)
save("Programming/ui_pro_play_002.png", play)
stop = Picture(160, 160)
stop.disc(80, 80, 78, RED)
stop.round_rect(52, 52, 108, 108, 6, WHITE)
save("Programming/ui_pro_play_003.png", stop)
save("Programming/ui_pro_delete_area.png", panel(8, 8, (0, 0, 0, 255), radius=0))
save("Programming/ui_pro_bucket_003.png", button(bin_glyph, RED))
save("Programming/ui_pro_back_001.png", button(back_glyph, ORANGE))
save("Programming/ui_pro_back_002.png", button(back_glyph, (200, 110, 20, 255)))
save("Programming/ui_pro_nodelete_001.png", panel(600, 90, (255, 245, 230, 240), (247, 99, 0, 255), 40))

# The saved-program list.
save("Programming/ui_pro_archive_bg.png", panel(64, 64, (228, 236, 246, 255), radius=0))
save("Programming/ui_pro_archive_card.png", panel(96, 96, WHITE, (150, 185, 225, 255), 24))
save("Programming/ui_pro_archive_tap.png", Picture(16, 16))
check = panel(70, 70, WHITE, (120, 130, 150, 255), 12)
save("Programming/ui_pro_check_off.png", check)
tick = Picture(70, 70)
tick.polygon([(14, 36), (24, 26), (32, 36), (54, 14), (62, 24), (32, 54)], GREEN)
save("Programming/ui_pro_check_on.png", tick)
opened = Picture(110, 44)
opened.round_rect(0, 0, 110, 44, 22, ORANGE)
save("Programming/ui_pro_archive_open.png", opened)

# The block animation card.
save("Programming/ui_pro_anim_bg.png", panel(96, 96, (255, 250, 240, 255), (240, 170, 60, 255), 32))
save("Programming/ui_pro_anim_btn.png", panel(280, 100, BLUE, radius=50))
dot = Picture(60, 60)
dot.disc(30, 30, 29, ORANGE)
save("Programming/ui_pro_anim_dot.png", dot)

# The guides.
stencil = Picture(300, 300)
stencil.disc(150, 150, 148, WHITE)
save("guide/icon_pro_stencil.png", stencil)
ring = Picture(200, 200)
ring.disc(100, 100, 98, (255, 220, 90, 255), hole=88)
save("guide/icon_pro_light.png", ring)
white = Picture(200, 200)
white.disc(100, 100, 98, WHITE, hole=90)
save("guide/icon_pro_light_white.png", white)
hand = Picture(120, 150)
hand.round_rect(18, 0, 42, 80, 12, (255, 214, 170, 255))
hand.round_rect(10, 60, 110, 150, 30, (255, 214, 170, 255))
hand.round_rect(22, 4, 38, 20, 6, WHITE)
save("guide/icon_course_figure.png", hand)
save("guide/guide_bubble.png", panel(96, 96, (255, 255, 255, 245), ORANGE, 30))
save("guide/guide_btn_next.png", panel(260, 96, ORANGE, radius=48))
arrow = Picture(60, 100)
arrow.polygon([(30, 0), (60, 40), (40, 40), (40, 100), (20, 100), (20, 40), (0, 40)], ORANGE)
save("guide/guide_arrow.png", arrow)
for suffix, tint in (("", (70, 150, 230, 255)), ("_hk", (90, 140, 220, 255)), ("_en", (60, 170, 200, 255)),
                     ("_ru", (80, 160, 150, 255)), ("_sp", (100, 150, 210, 255))):
    picture = panel(600, 400, (250, 252, 255, 255), tint, 30)
    picture.round_rect(60, 150, 220, 250, 10, (255, 200, 80, 255))
    picture.round_rect(380, 120, 540, 220, 10, (40, 130, 220, 255))
    picture.polygon([(250, 190), (330, 150), (330, 175), (350, 175), (350, 205), (330, 205), (330, 230)], tint)
    save(f"guide/icon_course_pro{suffix}.png", picture)
