#!/usr/bin/env python3
"""Writes the placeholder pictures of the settings screens and the firmware update.

Flat shapes drawn pixel by pixel (rounded boxes, circles, polygons, edged with a one-pixel blend),
the same bytes on every run. Run from anywhere: python3 scripts/make_settings_pictures.py
"""
import math
import os

from pictures import rgba_rows, segment_distance as seg, inside_polygon as inside_poly, write_png

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")

CREAM = (255, 246, 232)
SAND = (232, 207, 168)
ORANGE = (242, 140, 40)
DARK_ORANGE = (200, 104, 20)
BROWN = (138, 101, 80)
WHITE = (255, 255, 255)
GREY = (190, 190, 196)
DARK_GREY = (120, 120, 128)
GREEN = (84, 186, 96)
DARK_GREEN = (56, 140, 70)
BLUE = (70, 140, 220)
RED = (226, 88, 76)


class Picture:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = bytearray(width * height * 4)

    def blend(self, x, y, rgb, alpha):
        """Source-over of rgb at coverage alpha (0..1) onto pixel (x, y); y counts from the top."""
        if alpha <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = (y * self.w + x) * 4
        a = min(1.0, alpha)
        da = self.px[i + 3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for c in range(3):
            dc = self.px[i + c] / 255.0
            oc = (rgb[c] / 255.0 * a + dc * da * (1 - a)) / oa
            self.px[i + c] = int(round(oc * 255))
        self.px[i + 3] = int(round(oa * 255))

    def shape(self, inside, box, rgb, opacity=1.0):
        """Fills where inside(x, y) gives a signed distance below 0 (x, y at pixel centres)."""
        x0, y0, x1, y1 = (max(0, int(math.floor(box[0]))), max(0, int(math.floor(box[1]))),
                          min(self.w, int(math.ceil(box[2]))), min(self.h, int(math.ceil(box[3]))))
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = inside(x + 0.5, y + 0.5)
                if d < 0.5:
                    self.blend(x, y, rgb, min(1.0, 0.5 - d) * opacity)

    def rbox(self, x0, y0, x1, y1, r, rgb, opacity=1.0):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hw, hh = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

        def sdf(x, y):
            qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
            outside = math.hypot(max(qx, 0), max(qy, 0))
            return outside + min(max(qx, qy), 0) - r

        self.shape(sdf, (x0 - 1, y0 - 1, x1 + 1, y1 + 1), rgb, opacity)

    def circle(self, cx, cy, r, rgb, opacity=1.0):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1),
                   rgb, opacity)

    def ring(self, cx, cy, r, width, rgb):
        self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                   (cx - r - width, cy - r - width, cx + r + width, cy + r + width), rgb)

    def poly(self, points, rgb):
        def sdf(x, y):
            # Distance to the edges, negative inside (even-odd rule).
            d = min(seg(x, y, points[i], points[(i + 1) % len(points)]) for i in range(len(points)))
            return -d if inside_poly(x, y, points) else d

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(sdf, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1), rgb)

    def line(self, a, b, width, rgb):
        self.shape(lambda x, y: seg(x, y, a, b) - width / 2,
                   (min(a[0], b[0]) - width, min(a[1], b[1]) - width, max(a[0], b[0]) + width,
                    max(a[1], b[1]) + width), rgb)

    def save(self, rel):
        write_png(os.path.join(RES, rel), self.w, self.h, rgba_rows(self.w, self.h, self.px))


def framed_box(width, height, radius, fill, edge, edge_width=3):
    p = Picture(width, height)
    p.rbox(0, 0, width, height, radius, edge)
    p.rbox(edge_width, edge_width, width - edge_width, height - edge_width, max(1, radius - edge_width), fill)
    return p


def button(width, height, fill, shade):
    p = Picture(width, height)
    p.rbox(0, 4, width, height, height * 0.3, shade)
    p.rbox(0, 0, width, height - 6, height * 0.3, fill)
    return p


# ---------------------------------------------------------------- settings screen

framed_box(64, 64, 24, CREAM, SAND).save("ui/setting/set_bg.png")
framed_box(64, 64, 20, WHITE, SAND, 2).save("ui/setting/set_row.png")
PEACH = (255, 226, 190)
button(400, 110, PEACH, SAND).save("ui/setting/set_tab.png")
button(400, 110, SAND, BROWN).save("ui/setting/set_tab_p.png")
button(400, 110, ORANGE, DARK_ORANGE).save("ui/setting/set_tab_on.png")


def update_button(fill, shade):
    p = button(260, 100, fill, shade)
    p.poly([(130, 16), (158, 48), (142, 48), (142, 78), (118, 78), (118, 48), (102, 48)], WHITE)
    return p


update_button(GREEN, DARK_GREEN).save("ui/setting/set_btn_update.png")
update_button(DARK_GREEN, (40, 100, 50)).save("ui/setting/set_btn_update_p.png")

choice = framed_box(420, 110, 40, WHITE, SAND, 4)
choice.poly([(370, 38), (392, 55), (370, 72)], BROWN)
choice.save("ui/setting/set_btn_choice.png")

arrow = Picture(40, 64)
arrow.poly([(8, 8), (32, 32), (8, 56), (8, 44), (20, 32), (8, 20)], SAND)
arrow.save("ui/setting/set_arrow.png")

guide = Picture(80, 80)
guide.circle(40, 40, 36, BLUE)
guide.poly([(30, 22), (60, 40), (30, 58)], WHITE)
guide.save("ui/setting/set_icon_guide.png")

feedback = Picture(80, 80)
feedback.rbox(8, 12, 72, 58, 12, ORANGE)
feedback.poly([(22, 56), (22, 72), (38, 56)], ORANGE)
for x in (26, 40, 54):
    feedback.circle(x, 35, 5, WHITE)
feedback.save("ui/setting/set_icon_feedback.png")

speaker = Picture(80, 80)
speaker.poly([(14, 30), (30, 30), (48, 14), (48, 66), (30, 50), (14, 50)], BROWN)
speaker.ring(48, 40, 18, 5, BROWN)
speaker.save("ui/setting/set_icon_sound.png")

track = Picture(200, 100)
track.rbox(4, 18, 196, 82, 32, GREY)
track.save("ui/setting/voice/set_switch_track.png")
on = Picture(100, 100)
on.circle(50, 50, 46, DARK_GREEN)
on.circle(50, 50, 40, GREEN)
on.line((32, 52), (45, 65), 9, WHITE)
on.line((45, 65), (70, 36), 9, WHITE)
on.save("ui/setting/voice/set_Sound settings_on.png")
off = Picture(100, 100)
off.circle(50, 50, 46, DARK_GREY)
off.circle(50, 50, 40, WHITE)
off.line((36, 36), (64, 64), 8, DARK_GREY)
off.line((64, 36), (36, 64), 8, DARK_GREY)
off.save("ui/setting/voice/set_Sound settings_off.png")

framed_box(720, 170, 50, CREAM, SAND, 5).save("ui/setting/language/set_language_choice.png")
chosen = framed_box(720, 170, 50, (255, 226, 190), ORANGE, 8)
chosen.circle(640, 85, 26, ORANGE)
chosen.line((626, 86), (637, 97), 6, WHITE)
chosen.line((637, 97), (656, 74), 6, WHITE)
chosen.save("ui/setting/language/set_language_choice_p.png")

# ---------------------------------------------------------------- firmware update

stencil = Picture(1400, 760)
stencil.rbox(0, 0, 1400, 760, 56, WHITE)
stencil.save("ui/setting/set_zhezhao_1.png")
framed_box(64, 64, 20, (255, 236, 210), SAND, 2).save("ui/setting/upgrade/upgrade_txbg.png")
bar = Picture(1000, 36)
bar.rbox(0, 0, 1000, 36, 18, (226, 220, 210))
bar.save("ui/setting/upgrade/upgrade_bar.png")
fill = Picture(1000, 36)
fill.rbox(0, 0, 1000, 36, 18, GREEN)
fill.save("ui/setting/upgrade/upgrade_bar_fill.png")
ball = Picture(56, 56)
ball.circle(28, 28, 26, DARK_GREEN)
ball.circle(28, 28, 20, WHITE)
ball.save("ui/setting/upgrade/upgrade_ball.png")
chip = Picture(160, 160)
for i in range(5):
    for x0, y0, x1, y1 in ((36 + i * 20, 4, 44 + i * 20, 40), (36 + i * 20, 120, 44 + i * 20, 156),
                           (4, 36 + i * 20, 40, 44 + i * 20), (120, 36 + i * 20, 156, 44 + i * 20)):
        chip.rbox(x0, y0, x1, y1, 3, DARK_GREY)
chip.rbox(28, 28, 132, 132, 16, (60, 64, 76))
chip.circle(80, 80, 26, ORANGE)
chip.poly([(80, 62), (96, 86), (86, 86), (86, 100), (74, 100), (74, 86), (64, 86)], WHITE)
chip.save("ui/setting/upgrade/upgrade_icon.png")

# ---------------------------------------------------------------- FAQ

framed_box(64, 64, 20, WHITE, SAND, 3).save("ui/setting/problem/problem_bar.png")
framed_box(64, 64, 20, (255, 250, 240), (240, 224, 200), 2).save("ui/setting/problem/problem_answer_bg.png")
up = Picture(64, 64)
up.circle(32, 32, 30, ORANGE)
up.poly([(32, 18), (48, 40), (16, 40)], WHITE)
up.save("ui/setting/problem/problem_arrow.png")

# ---------------------------------------------------------------- feedback form

framed_box(64, 64, 16, WHITE, SAND, 3).save("ui/UserFeedback/ui_feedback_bg_001.png")
radio = Picture(64, 64)
radio.circle(32, 32, 28, SAND)
radio.circle(32, 32, 23, WHITE)
radio.save("ui/UserFeedback/ui_feedback_bt_001.png")
mark = Picture(64, 64)
mark.circle(32, 32, 14, ORANGE)
mark.save("ui/UserFeedback/ui_feedback_bt_002.png")

# ---------------------------------------------------------------- version info and user info

app = Picture(200, 200)
app.rbox(0, 0, 200, 200, 44, ORANGE)
app.rbox(40, 52, 160, 148, 30, WHITE)
app.circle(76, 96, 14, (60, 64, 76))
app.circle(124, 96, 14, (60, 64, 76))
app.rbox(80, 124, 120, 132, 4, (60, 64, 76))
app.line((100, 52), (100, 26), 8, WHITE)
app.circle(100, 22, 10, WHITE)
app.save("ui/setting/version/app_icon.png")

avatar = Picture(320, 320)
avatar.circle(160, 160, 160, WHITE)
avatar.save("ui/userInfo/user_img.png")
frame = Picture(320, 320)
frame.circle(160, 160, 158, SAND)
frame.circle(160, 160, 150, (250, 240, 226))
frame.circle(160, 128, 52, GREY)
frame.shape(lambda x, y: max(math.hypot(x - 160, y - 300) - 110, math.hypot(x - 160, y - 160) - 150),
            (40, 180, 280, 320), GREY)
frame.ring(160, 160, 154, 8, ORANGE)
frame.save("ui/userInfo/user_frame.png")
button(480, 120, ORANGE, DARK_ORANGE).save("ui/userInfo/user_btn.png")
button(480, 120, DARK_ORANGE, BROWN).save("ui/userInfo/user_btn_p.png")
button(480, 120, RED, (170, 60, 50)).save("ui/userInfo/user_btn2.png")
button(480, 120, (170, 60, 50), (120, 40, 30)).save("ui/userInfo/user_btn2_p.png")

# The title ribbon, one per language: the same ribbon, a stripe of its own colours.
STRIPES = {"": (RED, (255, 214, 0)), "_hk": (RED, WHITE), "_en": (BLUE, WHITE), "_ru": (WHITE, BLUE),
           "_sp": (RED, (255, 196, 0))}
for suffix, (first, second) in STRIPES.items():
    title = Picture(600, 120)
    title.poly([(0, 20), (60, 20), (60, 110), (0, 110), (24, 65)], DARK_ORANGE)
    title.poly([(600, 20), (540, 20), (540, 110), (600, 110), (576, 65)], DARK_ORANGE)
    title.rbox(40, 4, 560, 100, 20, ORANGE)
    title.circle(130, 52, 22, WHITE)
    title.rbox(98, 74, 162, 96, 10, WHITE)
    title.rbox(200, 36, 500, 50, 7, first)
    title.rbox(200, 58, 500, 72, 7, second)
    title.save(f"ui/userInfo/user_title{suffix}.png")
