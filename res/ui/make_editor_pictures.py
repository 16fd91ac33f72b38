#!/usr/bin/env python3
"""Flat placeholder pictures of the parameter editors, the handbook page and the programming
handbook entries. Run from the repository root; writes under res/ui/ and res/book/."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from pictures import write_png  # noqa: E402


def write(path, w, h, px):
    write_png(path, w, h, [b"".join(bytes(px(x, y)) for x in range(w)) for y in range(h)])


def rrect(w, h, r, fill, border=None, bw=0):
    def px(x, y):
        cx = min(max(x + 0.5, r), w - r); cy = min(max(y + 0.5, r), h - r)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if d > r: return (0, 0, 0, 0)
        if border and (d > r - bw or x < bw or y < bw or x >= w - bw or y >= h - bw):
            return border
        return fill
    return px

def circle(w, h, fill, border=None, bw=0):
    r = min(w, h) / 2
    def px(x, y):
        d = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
        if d > r: return (0, 0, 0, 0)
        if border and d > r - bw: return border
        return fill
    return px

def tri(w, h, fill, direction):
    # a triangle pointing left, right, up or down, filling the box
    def px(x, y):
        u = (x + 0.5) / w; v = (y + 0.5) / h
        if direction == 'left': ok = abs(v - 0.5) <= 0.5 * u
        elif direction == 'right': ok = abs(v - 0.5) <= 0.5 * (1 - u)
        elif direction == 'down': ok = abs(u - 0.5) <= 0.5 * (1 - v)
        else: ok = abs(u - 0.5) <= 0.5 * v
        return fill if ok else (0, 0, 0, 0)
    return px

def ring(w, h, colour, bw):
    r = min(w, h) / 2
    def px(x, y):
        d = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
        return colour if r - bw <= d <= r else (0, 0, 0, 0)
    return px

def over(*layers):
    def px(x, y):
        for l in reversed(layers):
            c = l(x, y)
            if c[3]: return c
        return (0, 0, 0, 0)
    return px

def shifted(p, dx, dy, w, h):
    def px(x, y):
        if 0 <= x - dx < w and 0 <= y - dy < h: return p(x - dx, y - dy)
        return (0, 0, 0, 0)
    return px
P = 'res/ui/Programming/'
def W(name, w, h, px): write(name, w, h, px)

cream = (250, 244, 228, 255); brown = (150, 110, 70, 255)
orange = (255, 150, 40, 255); orange_d = (215, 110, 20, 255)
grey = (170, 170, 170, 255); grey_d = (120, 120, 120, 255)
white = (255, 255, 255, 255); dark = (60, 60, 70, 255)
blue = (90, 160, 230, 255); green = (70, 180, 90, 255); red = (220, 70, 60, 255)

W(P + 'ui_pro_element_book.png', 36, 36, circle(36, 36, (40, 150, 160, 255), white, 3))
W(P + 'ui_pro_panel.png', 96, 96, rrect(96, 96, 24, cream, brown, 6))
W(P + 'ui_pro_btn.png', 96, 64, rrect(96, 64, 18, orange, orange_d, 4))
W(P + 'ui_pro_btn_pressed.png', 96, 64, rrect(96, 64, 18, orange_d, orange_d, 4))
W(P + 'ui_pro_btn_disabled.png', 96, 64, rrect(96, 64, 18, grey, grey_d, 4))
W(P + 'ui_pro_btn_close.png', 90, 90, circle(90, 90, red, white, 5))
W(P + 'ui_pro_btn_prev.png', 100, 160, tri(100, 160, orange, 'left'))
W(P + 'ui_pro_btn_next.png', 100, 160, tri(100, 160, orange, 'right'))
# colour chooser
W(P + 'ui_pro_color_swatch.png', 260, 260, rrect(260, 260, 30, (235, 235, 235, 255), grey_d, 6))
W(P + 'ui_pro_color_swatch_on.png', 260, 260, rrect(260, 260, 30, (235, 235, 235, 255), orange, 12))
W(P + 'ui_pro_color_patch.png', 200, 200, circle(200, 200, white))
W(P + 'ui_pro_color_name.png', 96, 64, rrect(96, 64, 16, white))
# direction chooser
W(P + 'ui_pro_dir_btn.png', 240, 240, rrect(240, 240, 36, (200, 225, 245, 255), blue, 6))
for d in ('up', 'down', 'left', 'right'):
    W(P + 'ui_pro_dir_%s.png' % d, 140, 140, tri(140, 140, dark, d))
W(P + 'ui_pro_dir_marker.png', 280, 280, ring(280, 280, orange, 14))
# keypad and slider
W(P + 'ui_pro_key.png', 96, 64, rrect(96, 64, 16, white, grey_d, 4))
W(P + 'ui_pro_key_pressed.png', 96, 64, rrect(96, 64, 16, (220, 220, 220, 255), grey_d, 4))
W(P + 'ui_pro_text_bg.png', 96, 64, rrect(96, 64, 16, white, orange, 5))
W(P + 'ui_pro_edit_slider_bar.png', 96, 40, rrect(96, 40, 20, (210, 210, 210, 255), grey_d, 3))
W(P + 'ui_pro_edit_slider_progress.png', 96, 40, rrect(96, 40, 20, orange))
W(P + 'ui_pro_edit_slider_ball.png', 80, 80, circle(80, 80, white, orange_d, 8))
W(P + 'ui_pro_arrow_left.png', 120, 120, tri(120, 120, orange, 'left'))
W(P + 'ui_pro_arrow_right.png', 120, 120, tri(120, 120, orange, 'right'))
# sound chooser
W(P + 'ui_pro_edit_tab.png', 96, 64, rrect(96, 64, 16, (240, 220, 190, 255), brown, 4))
W(P + 'ui_pro_tab_on.png', 96, 64, rrect(96, 64, 16, orange, brown, 4))
W(P + 'ui_pro_music_row.png', 96, 96, rrect(96, 96, 24, white, grey_d, 4))
W(P + 'ui_pro_music_mark.png', 80, 80, circle(80, 80, green, white, 6))
W(P + 'ui_pro_music_note.png', 200, 200, over(circle(200, 200, blue), shifted(circle(90, 90, white), 55, 55, 90, 90)))
W(P + 'ui_pro_music_play.png', 200, 200, over(circle(200, 200, orange), shifted(tri(90, 100, white, 'right'), 60, 50, 90, 100)))
# variable and voice editors
W(P + 'ui_pro_var_row.png', 96, 96, rrect(96, 96, 24, white, (120, 170, 120, 255), 5))
W(P + 'ui_pro_var_field.png', 96, 64, rrect(96, 64, 14, (245, 245, 245, 255), grey, 3))
W(P + 'ui_pro_var_bar.png', 96, 64, rrect(96, 64, 20, (235, 210, 170, 255)))
W(P + 'ui_pro_var_mark.png', 50, 50, circle(50, 50, green, white, 4))
# loudness selector: the panel points up at its button (flipped, down)
def panel(w, h, tip):
    # the body below a tip of height `tip` whose point is at the top middle
    body = rrect(w, h - tip, 28, cream, brown, 6)
    def px(x, y):
        if y >= tip: return body(x, y - tip)
        return brown if abs(x + 0.5 - w / 2) <= y else (0, 0, 0, 0)
    return px
W(P + 'ui_pro_volume_panel.png', 700, 300, panel(700, 300, 30))
W(P + 'ui_pro_volume_ball.png', 60, 60, circle(60, 60, white, blue, 7))
W(P + 'ui_pro_volume_meter.png', 96, 40, rrect(96, 40, 20, green))
# handbook page
def rays(w, h):
    def px(x, y):
        dx = x + 0.5 - w / 2; dy = y + 0.5 - h / 2
        d = math.hypot(dx, dy)
        if d > w / 2: return (0, 0, 0, 0)
        a = math.atan2(dy, dx)
        if int((a + math.pi) / (math.pi / 8)) % 2: return (0, 0, 0, 0)
        return (255, 240, 150, int(200 * (1 - d / (w / 2))))
    return px
write('res/ui/course/book_light.png', 900, 900, rays(900, 900))
# programming handbook entries
hues = [(230, 90, 70), (240, 160, 50), (230, 200, 60), (120, 190, 80), (60, 170, 150), (70, 140, 220),
        (120, 100, 210), (190, 90, 190), (220, 100, 140), (150, 120, 90), (90, 110, 130), (60, 150, 90),
        (200, 130, 60), (100, 160, 200), (170, 170, 60)]
ids = ['001', '002', '003', '004', '005', '006', '009', '010', '011', '012', '013', '014', '015', '016', '017']
for i, e in zip(ids, hues):
    c = e + (255,)
    block = shifted(rrect(300, 120, 20, c, white, 6), 50, 140, 300, 120)
    write('res/book/%s.png' % i, 400, 400, over(rrect(400, 400, 40, (250, 250, 245, 255), c, 10), block))
