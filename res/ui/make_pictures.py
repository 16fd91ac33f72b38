#!/usr/bin/env python3
"""Writes the placeholder pictures of the home, login, guide and joystick screens.

Flat shapes at the sizes the layouts and the code rely on (title pictures shown at their own
size, the fish's height placing its tail, the guide's stencil, the handles' touch areas).
Run from the repository root; the output is byte-for-byte the same on every run.
"""
import math
import sys
from pathlib import Path

RES = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(RES.parent / "scripts"))
from pictures import Picture, write_file  # noqa: E402


def save(relative, picture):
    write_file(RES / relative, picture.png())


WHITE = (255, 255, 255, 255)
INK = (60, 70, 90, 255)


def shade(c, k):
    return tuple(max(0, min(255, int(c[i] * k))) for i in range(3)) + (c[3] if len(c) > 3 else 255,)


def icon_button(relative, colour, mark):
    p = Picture(120, 120)
    p.circle(60, 62, 56, shade(colour, 0.7))
    p.circle(60, 58, 54, colour)
    mark(p)
    save(relative, p)


def home():
    bg = Picture(128, 96)
    bg.vertical_gradient((120, 190, 245, 255), (200, 235, 255, 255))
    save("ui/mainmenu/mainmenu_bg.png", bg)
    # The title per language suffix: one banner, told apart by its number of stripes.
    for n, suffix in enumerate(["", "_hk", "_en", "_ru", "_sp"]):
        t = Picture(620, 120)
        t.rect(4, 8, 616, 116, (40, 90, 170, 255), radius=40)
        t.rect(10, 4, 610, 108, (250, 190, 40, 255), radius=36)
        for k in range(n + 1):
            x = 250 + k * 28
            t.rect(x, 36, x + 14, 76, (40, 90, 170, 255), radius=6)
        save("ui/mainmenu/mainmenu_title%s.png" % suffix, t)
    cloud = Picture(160, 90)
    for cx, cy, r in ((45, 55, 32), (80, 40, 36), (115, 55, 30), (80, 62, 28)):
        cloud.circle(cx, cy, r, (255, 255, 255, 235))
    save("ui/mainmenu/icon_mainmenu_cloud.png", cloud)
    star = Picture(40, 40)
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = 19 if k % 2 == 0 else 8
        pts.append((20 + r * math.cos(a), 20 - r * math.sin(a)))
    star.polygon(pts, (255, 235, 120, 255))
    save("ui/mainmenu/icon_mainmenu_star.png", star)

    icon_button("ui/mainmenu/mainmenu_blue.png", (40, 120, 220, 255),
                lambda p: (p.line(48, 36, 74, 60, 8, WHITE), p.line(74, 60, 60, 82, 8, WHITE),
                           p.line(60, 30, 60, 88, 8, WHITE), p.line(48, 82, 74, 56, 8, WHITE)))
    icon_button("ui/mainmenu/mainmenu_notice.png", (240, 120, 60, 255),
                lambda p: (p.polygon([(38, 48), (58, 48), (80, 32), (80, 86), (58, 72), (38, 72)], WHITE)))
    icon_button("ui/mainmenu/mainmenu_set.png", (90, 160, 90, 255),
                lambda p: (p.circle(60, 58, 26, WHITE), p.circle(60, 58, 11, (90, 160, 90, 255)),
                           [p.line(60 + 24 * math.cos(a * math.pi / 4), 58 + 24 * math.sin(a * math.pi / 4),
                                   60 + 34 * math.cos(a * math.pi / 4), 58 + 34 * math.sin(a * math.pi / 4), 10, WHITE)
                            for a in range(8)]))
    icon_button("ui/mainmenu/mainmenu_user.png", (170, 90, 200, 255),
                lambda p: (p.circle(60, 44, 17, WHITE), p.ellipse(60, 86, 30, 20, WHITE)))

    wheel = Picture(900, 900)
    wheel.circle(450, 450, 448, (90, 170, 80, 255))
    wheel.circle(450, 450, 410, (120, 200, 100, 255))
    wheel.circle(450, 450, 120, (90, 170, 80, 255))
    save("ui/mainmenu/mainmenu_wheel.png", wheel)

    def entry(relative, colour, draw):
        p = Picture(420, 420)
        p.circle(210, 216, 204, shade(colour, 0.7))
        p.circle(210, 206, 200, colour)
        draw(p)
        save(relative, p)
    entry("ui/mainmenu/mainmenu_element.png", (250, 160, 40, 255),
          lambda p: [p.rect(120 + 70 * (k % 2), 90 + 70 * (k // 2), 180 + 70 * (k % 2), 150 + 70 * (k // 2),
                            WHITE, radius=10) for k in range(4)])
    entry("ui/mainmenu/mainmenu_operate.png", (60, 150, 230, 255),
          lambda p: (p.rect(100, 150, 320, 250, WHITE, radius=50), p.circle(150, 200, 22, (60, 150, 230, 255)),
                     p.circle(270, 200, 22, (60, 150, 230, 255))))
    entry("ui/mainmenu/mainmenu_class.png", (220, 80, 110, 255),
          lambda p: (p.polygon([(110, 110), (205, 140), (205, 270), (110, 240)], WHITE),
                     p.polygon([(310, 110), (215, 140), (215, 270), (310, 240)], WHITE)))

    balloon = Picture(90, 130)
    balloon.line(45, 80, 45, 128, 3, INK)
    balloon.ellipse(45, 42, 40, 42, (235, 70, 90, 255))
    save("ui/mainmenu/mainmenu_balloon.png", balloon)
    bee = Picture(80, 60)
    bee.ellipse(40, 32, 36, 24, (250, 200, 40, 255))
    for x in (28, 44):
        bee.rect(x, 10, x + 8, 54, INK)
    save("ui/mainmenu/mainmenu_honey.png", bee)
    wing = Picture(40, 30)
    wing.ellipse(20, 15, 18, 13, (230, 245, 255, 220))
    save("ui/mainmenu/mainmenu_wing.png", wing)
    book = Picture(70, 90)
    book.rect(4, 4, 66, 86, (60, 120, 200, 255), radius=6)
    book.rect(12, 14, 58, 30, WHITE, radius=3)
    save("ui/mainmenu/mainmenu_book.png", book)
    ship = Picture(160, 110)
    ship.polygon([(10, 70), (150, 70), (125, 104), (35, 104)], (190, 110, 60, 255))
    ship.line(80, 10, 80, 72, 6, INK)
    ship.polygon([(84, 14), (136, 60), (84, 60)], WHITE)
    save("ui/mainmenu/mainmenu_ship.png", ship)
    bub = Picture(50, 50)
    bub.circle(25, 25, 22, (200, 235, 255, 200))
    bub.circle(18, 17, 6, (255, 255, 255, 240))
    save("ui/mainmenu/mainmenu_bub.png", bub)


def guides():
    hole = Picture(150, 150)
    hole.circle(75, 75, 73, WHITE)
    save("ui/guide/guidezz.png", hole)
    arrow = Picture(160, 120)
    arrow.line(20, 100, 110, 30, 18, (255, 220, 60, 255))
    arrow.polygon([(150, 4), (84, 20), (130, 64)], (255, 220, 60, 255))
    save("ui/guide/guide_main_arrow.png", arrow)
    swipe = Picture(220, 160)
    for k in range(12):
        a0, a1 = math.pi * (1.05 + k * 0.07), math.pi * (1.05 + (k + 1) * 0.07)
        swipe.line(110 + 90 * math.cos(a0), 150 + 120 * math.sin(a0), 110 + 90 * math.cos(a1),
                   150 + 120 * math.sin(a1), 16, (255, 220, 60, 255))
    swipe.polygon([(214, 118), (160, 60), (216, 48)], (255, 220, 60, 255))
    save("ui/guide/guide_arrow2.png", swipe)
    hand = Picture(120, 150)
    hand.rect(34, 50, 96, 140, (250, 215, 180, 255), radius=24)
    hand.rect(34, 6, 58, 90, (250, 215, 180, 255), radius=12)
    hand.rect(30, 120, 100, 146, (90, 140, 220, 255), radius=8)
    save("ui/guide/guide_hand.png", hand)
    pemra = Picture(260, 300)
    pemra.ellipse(130, 190, 110, 100, (250, 160, 40, 255))
    pemra.circle(130, 90, 80, (250, 180, 60, 255))
    for x in (100, 160):
        pemra.circle(x, 84, 14, WHITE)
        pemra.circle(x + 3, 86, 7, INK)
    pemra.ellipse(130, 122, 22, 10, (220, 90, 60, 255))
    save("ui/guide/guide_pemra.png", pemra)
    nxt = Picture(260, 100)
    nxt.rect(4, 8, 256, 98, (200, 120, 30, 255), radius=44)
    nxt.rect(4, 2, 256, 92, (250, 170, 50, 255), radius=44)
    save("ui/guide/guide_next.png", nxt)


def login():
    bg = Picture(128, 96)
    bg.vertical_gradient((250, 220, 150, 255), (255, 245, 220, 255))
    save("ui/login/login_bg.png", bg)
    for n, suffix in enumerate(["", "_hk", "_en", "_ru", "_sp"]):
        t = Picture(900, 220)
        t.rect(6, 14, 894, 214, (200, 110, 40, 255), radius=80)
        t.rect(12, 6, 888, 200, (250, 190, 60, 255), radius=76)
        t.circle(150, 103, 60, WHITE)
        for k in range(n + 1):
            x = 300 + k * 60
            t.rect(x, 70, x + 30, 136, (200, 110, 40, 255), radius=10)
        save("ui/login/login_title%s.png" % suffix, t)
    for name, colour in (("login_tol", (60, 140, 230, 255)), ("login_qq", (90, 180, 90, 255))):
        b = Picture(560, 130)
        b.rect(4, 10, 556, 128, shade(colour, 0.7), radius=60)
        b.rect(4, 2, 556, 120, colour, radius=60)
        b.circle(480, 61, 34, WHITE)
        save("ui/login/%s.png" % name, b)
    link = Picture(300, 70)
    link.rect(20, 60, 280, 64, (60, 90, 140, 200))
    save("ui/login/login_link.png", link)


# The module colours of the handles, colour index 1 to 13.
COLOURS = [(253, 201, 30), (255, 134, 61), (213, 64, 48), (187, 36, 86), (191, 43, 172), (125, 70, 176),
           (54, 110, 213), (33, 157, 203), (29, 187, 178), (14, 129, 112), (51, 153, 99), (78, 78, 78),
           (163, 125, 104)]


def joystick():
    bg = Picture(140, 62)
    bg.vertical_gradient((40, 150, 210, 255), (10, 60, 120, 255))
    save("ui/control/control_bg.png", bg)
    fish = Picture(150, 90)
    fish.ellipse(80, 45, 66, 36, (255, 140, 50, 255))
    fish.polygon([(70, 12), (100, 2), (110, 20)], (240, 110, 40, 255))
    fish.circle(122, 38, 8, WHITE)
    fish.circle(124, 38, 4, INK)
    save("ui/control/control_fish.png", fish)
    tail = Picture(50, 60)
    tail.polygon([(48, 30), (4, 2), (14, 30), (4, 58)], (240, 110, 40, 255))
    save("ui/control/control_fish_tail.png", tail)
    wave = Picture(5120, 120)
    period = 256
    for x in range(wave.w):
        crest = 40 + 14 * math.sin(2 * math.pi * x / period)
        for y in range(wave.h):
            d = crest - y
            if d < 0.5:
                wave.blend(x, y, (120, 200, 240, 200), min(1.0, 0.5 - d))
    save("ui/control/control_wave.png", wave)
    kelp = Picture(90, 200)
    for k in range(8):
        y0, y1 = 196 - k * 24, 196 - (k + 1) * 24
        kelp.line(45 + 14 * math.sin(k), y0, 45 + 14 * math.sin(k + 1), y1, 22, (40, 150, 80, 255))
    save("ui/control/control_kelp.png", kelp)
    coral = Picture(120, 140)
    for a in (-0.6, -0.2, 0.2, 0.6):
        coral.line(60, 136, 60 + 110 * math.sin(a), 136 - 110 * math.cos(a), 20, (240, 100, 120, 255))
    save("ui/control/control_aquatic.png", coral)
    both = Picture(110, 180)
    for k in range(6):
        both.line(40 + 10 * math.sin(k), 176 - k * 26, 40 + 10 * math.sin(k + 1), 176 - (k + 1) * 26, 20,
                  (60, 170, 90, 255))
    both.line(60, 176, 96, 60, 18, (240, 120, 140, 255))
    save("ui/control/control_kelp_aquatic.png", both)
    icon_button_named = [("ui/control/control_return.png", (250, 170, 50, 255),
                          lambda p: p.polygon([(36, 58), (74, 28), (74, 88)], WHITE)),
                         ("ui/control/control_color.png", (250, 170, 50, 255),
                          lambda p: [p.circle(60 + 22 * math.cos(a * 2.09), 58 + 22 * math.sin(a * 2.09), 14,
                                              (COLOURS[a * 4][0], COLOURS[a * 4][1], COLOURS[a * 4][2], 255))
                                     for a in range(3)])]
    for relative, colour, mark in icon_button_named:
        icon_button(relative, colour, mark)
    for c in range(1, 14):
        colour = COLOURS[c - 1] + (255,)
        for folder, name, strong in (("before", "control_handle_colour_%d.png", 0.55),
                                     ("being", "control_handle_click_colour_%d.png", 0.9)):
            track = Picture(200, 560)
            track.rect(40, 20, 160, 540, shade(colour, strong), radius=60)
            track.rect(62, 60, 138, 500, (255, 255, 255, 90), radius=38)
            track.rect(80, 276, 120, 284, WHITE)
            save("ui/joystick/%s/%s" % (folder, name % c), track)
        knob = Picture(180, 180)
        knob.circle(90, 96, 84, shade(colour, 0.6))
        knob.circle(90, 88, 82, colour)
        knob.circle(90, 88, 40, (255, 255, 255, 120))
        save("ui/joystick/point/control_handle_button_colour_%d.png" % c, knob)


def common():
    """The return and close buttons the pop-ups, course and settings screens share."""
    back = Picture(120, 120)
    back.circle(60, 62, 56, (150, 150, 160, 255))
    back.circle(60, 58, 54, (250, 250, 250, 255))
    back.polygon([(34, 58), (70, 30), (70, 86)], INK)
    back.rect(62, 48, 88, 68, INK, radius=4)
    save("ui/common/btn_return.png", back)
    close = Picture(100, 100)
    close.circle(50, 52, 47, (180, 50, 45, 255))
    close.circle(50, 48, 45, (230, 85, 75, 255))
    close.line(33, 31, 67, 65, 12, WHITE)
    close.line(67, 31, 33, 65, 12, WHITE)
    save("ui/common/btn_close.png", close)


if __name__ == "__main__":
    common()
    home()
    guides()
    login()
    joystick()
