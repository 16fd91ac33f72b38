#!/usr/bin/env python3
"""Writes the placeholder pictures of the course screens and the handbook pictures.

Flat shapes at the sizes the layouts and the code rely on: the guide's highlights are copies of
the buttons they point at, the handbook frames are about 254 x 254, the program gallery's panel is
1200 x 800. Run from anywhere; the output is byte-for-byte the same on every run.
"""
import math
import sys
from pathlib import Path

RES = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(RES.parent / "scripts"))
from pictures import Picture, write_file  # noqa: E402


def save(rel, picture):
    write_file(RES / rel, picture.png())


ORANGE = (244, 159, 79, 255)
BLUE = (70, 140, 210, 255)
GREEN = (90, 180, 110, 255)
PURPLE = (150, 110, 200, 255)
RED = (220, 90, 80, 255)
CREAM = (250, 244, 230, 255)
WHITE = (255, 255, 255, 255)
DARK = (60, 60, 70, 255)
GREY = (190, 190, 195, 255)


def panel(w, h, colour, radius=24, border=None):
    p = Picture(w, h)
    if border:
        p.rect(0, 0, w, h, border, radius)
        p.rect(6, 6, w - 6, h - 6, colour, max(1, radius - 6))
    else:
        p.rect(0, 0, w, h, colour, radius)
    return p


def bar_button(colour, glyph):
    """A bottom- or top-bar button: a rounded tile with a glyph."""
    p = panel(220, 180, colour, 36, border=WHITE)
    glyph(p, 110, 90)
    return p


def glyph_book(p, cx, cy):
    p.rect(cx - 50, cy - 40, cx - 4, cy + 40, WHITE, 6)
    p.rect(cx + 4, cy - 40, cx + 50, cy + 40, WHITE, 6)


def glyph_film(p, cx, cy):
    p.rect(cx - 55, cy - 38, cx + 55, cy + 38, WHITE, 8)
    p.polygon([(cx - 15, cy - 22), (cx - 15, cy + 22), (cx + 25, cy)], ORANGE)


def glyph_bricks(p, cx, cy):
    for dx, dy in ((-30, 20), (30, 20), (0, -20)):
        p.rect(cx + dx - 28, cy + dy - 18, cx + dx + 28, cy + dy + 18, WHITE, 6)


def glyph_blocks(p, cx, cy):
    for i, w in enumerate((90, 60, 76)):
        p.rect(cx - 45, cy - 42 + i * 30, cx - 45 + w, cy - 20 + i * 30, WHITE, 6)


def glyph_share(p, cx, cy):
    for x, y in ((cx - 35, cy), (cx + 30, cy - 30), (cx + 30, cy + 30)):
        p.circle(x, y, 16, WHITE)
    p.polygon([(cx - 35, cy - 5), (cx + 30, cy - 35), (cx + 30, cy - 25), (cx - 35, cy + 5)], WHITE)
    p.polygon([(cx - 35, cy - 5), (cx + 30, cy + 25), (cx + 30, cy + 35), (cx - 35, cy + 5)], WHITE)


def glyph_search(p, cx, cy):
    p.ring(cx - 10, cy - 10, 30, 12, WHITE)
    p.polygon([(cx + 10, cy + 20), (cx + 20, cy + 10), (cx + 50, cy + 40), (cx + 40, cy + 50)], WHITE)


def arrow(w, h, colour, left):
    p = Picture(w, h)
    if left:
        p.polygon([(w - 20, 20), (20, h / 2), (w - 20, h - 20)], colour)
    else:
        p.polygon([(20, 20), (w - 20, h / 2), (20, h - 20)], colour)
    return p


# The course menu.
save("ui/course/course/course_bg.png", panel(64, 64, (236, 246, 252, 255), 0))
save("ui/course/course/course_panel.png", panel(64, 64, CREAM, 20, border=(230, 200, 160, 255)))
save("ui/course/course/course_bar.png", panel(64, 64, (255, 255, 255, 200), 24))
save("ui/course/btn/btn_course_toplesson.png", bar_button(ORANGE, glyph_book))
save("ui/course/btn/btn_course_search.png", bar_button(GREY, glyph_search))
save("ui/course/btn/btn_course_anime.png", bar_button(RED, glyph_film))
save("ui/course/btn/btn_course_build.png", bar_button(BLUE, glyph_bricks))
save("ui/course/btn/btn_course_program.png", bar_button(GREEN, glyph_blocks))
save("ui/course/btn/btn_course_share.png", bar_button(PURPLE, glyph_share))
save("ui/course/btn/btn_course_start.png", panel(360, 120, ORANGE, 60, border=WHITE))
save("ui/course/btn/btn_course_start_off.png", panel(360, 120, GREY, 60, border=WHITE))
save("ui/course/btn/btn_course_stage.png", panel(440, 560, WHITE, 40, border=ORANGE))
save("ui/course/btn/btn_course_last.png", arrow(120, 180, ORANGE, True))
save("ui/course/btn/btn_course_next.png", arrow(120, 180, ORANGE, False))
save("ui/course/btn/btn_course_last_off.png", arrow(120, 180, GREY, True))
save("ui/course/btn/btn_course_next_off.png", arrow(120, 180, GREY, False))

# The tile: its body, the stencil of the guide's step 2 (the same outline, opaque), icon, lock,
# download button and bar.
save("ui/course/course/course_item_bg.png", panel(460, 360, WHITE, 36, border=(120, 180, 230, 255)))
save("ui/course/course/course_blackboard01.png", panel(460, 360, WHITE, 36))
icon = Picture(200, 200)
icon.circle(100, 100, 90, (200, 220, 235, 255))
icon.rect(55, 80, 145, 130, (150, 175, 195, 255), 12)
save("ui/course/course/course_item_icon.png", icon)
lock = Picture(120, 150)
lock.ring(60, 55, 34, 14, DARK)
lock.rect(10, 60, 110, 150, DARK, 16)
lock.circle(60, 100, 12, GREY)
save("ui/course/course/course_lock.png", lock)
down = Picture(110, 110)
down.circle(55, 55, 52, GREEN)
down.rect(45, 22, 65, 62, WHITE, 4)
down.polygon([(25, 55), (85, 55), (55, 88)], WHITE)
save("ui/course/btn/btn_course_down.png", down)
down_off = Picture(110, 110)
down_off.circle(55, 55, 52, GREY)
down_off.rect(45, 22, 65, 62, WHITE, 4)
down_off.polygon([(25, 55), (85, 55), (55, 88)], WHITE)
save("ui/course/btn/btn_course_down_off.png", down_off)
save("ui/course/course/course_loading.png", panel(400, 28, ORANGE, 14))

# The guide: mascot, arrow, next button.
mascot = Picture(300, 360)
mascot.circle(150, 120, 100, (120, 190, 240, 255))
mascot.rect(70, 190, 230, 350, (120, 190, 240, 255), 50)
mascot.circle(115, 110, 18, WHITE)
mascot.circle(185, 110, 18, WHITE)
mascot.circle(120, 112, 8, DARK)
mascot.circle(180, 112, 8, DARK)
mascot.rect(120, 160, 180, 172, DARK, 6)
mascot.rect(140, 8, 160, 40, DARK, 6)
mascot.circle(150, 10, 12, RED)
save("ui/course/guide/guide_pemra.png", mascot)
# Pointing up; the guide flips and turns it.
pointer = Picture(110, 200)
pointer.polygon([(40, 200), (40, 70), (5, 70), (55, 0), (105, 70), (70, 70), (70, 200)], (255, 220, 60, 255))
save("ui/course/guide/guide_arrow.png", pointer)
save("ui/course/guide/guide_next.png", panel(260, 100, ORANGE, 50, border=WHITE))

# The build manual: slider bar and progress (1333 wide: percent 10 at x 490, 91 at x 1570), the
# slider's ball, the knob above it, the part's name plate and count badge, the tip's plate; the
# guide's nine-slice hole and the screen-edge marks of its last page (81 wide, centred 40.5 in).
save("ui/course/course/course_manual_bar.png", panel(1333, 24, GREY, 12))
save("ui/course/course/course_manual_progress.png", panel(1333, 24, ORANGE, 12))
ball = Picture(40, 40)
ball.circle(20, 20, 18, WHITE)
save("ui/course/course/course_manual_ball.png", ball)
knob = Picture(90, 120)
knob.rect(10, 10, 80, 110, ORANGE, 30)
knob.rect(30, 40, 60, 80, WHITE, 8)
save("ui/course/course/course_manual_knob.png", knob)
save("ui/course/course/course_manual_name.png", panel(320, 70, (255, 255, 255, 220), 35))
badge = Picture(70, 70)
badge.circle(35, 35, 34, RED)
save("ui/course/course/course_manual_num.png", badge)
save("ui/course/course/course_manual_tips.png", panel(1000, 110, (255, 255, 255, 220), 40))
save("ui/guide/guide_clip_rect.png", panel(60, 60, WHITE, 20))
for name, left in (("course_quanping_01", True), ("course_quanping_02", False)):
    edge = Picture(81, 400)
    edge.rect(30, 0, 51, 400, (255, 220, 60, 255), 10)
    edge.polygon([(78, 150), (6, 200), (78, 250)] if left else [(3, 150), (75, 200), (3, 250)], (255, 220, 60, 255))
    save(f"ui/course/course/{name}.png", edge)

# Handbooks: the chooser's three books, the list's book, tabs and frames.
for name, colour, glyph in (("build", BLUE, glyph_bricks), ("program", GREEN, glyph_blocks),
                            ("electron", PURPLE, glyph_book)):
    book = panel(440, 520, colour, 40, border=WHITE)
    glyph(book, 220, 200)
    save(f"ui/course/btn/btn_book_{name}.png", book)
save("ui/course/course/course_book.png", panel(64, 64, CREAM, 20, border=(200, 150, 100, 255)))
save("ui/course/btn/btn_book_tab.png", panel(300, 110, (230, 200, 160, 255), 30))
save("ui/course/btn/btn_book_tab_on.png", panel(300, 110, CREAM, 30, border=(200, 150, 100, 255)))
for name in ("course_list03", "course_list10"):
    save(f"ui/course/course/{name}.png", panel(254, 254, WHITE, 28, border=(230, 200, 160, 255)))

# The galleries and the programming page.
save("ui/course/course/course_program_panel.png", panel(1200, 800, WHITE, 40, border=(200, 220, 235, 255)))
save("ui/course/course/course_gallery_bg.png", panel(64, 64, (40, 50, 70, 255), 20))


# Handbook pictures: a shape for each part, module and sensor.
def part(kind, colour):
    p = Picture(560, 560)
    c = 280
    if kind == "beam":
        p.rect(60, 230, 500, 330, colour, 50)
        for x in range(110, 500, 85):
            p.circle(x, 280, 22, WHITE)
    elif kind == "axle":
        p.rect(80, 255, 480, 305, colour, 8)
        p.rect(80, 230, 110, 330, colour, 6)
    elif kind == "wheel":
        p.circle(c, c, 220, DARK)
        p.circle(c, c, 150, colour)
        p.circle(c, c, 40, WHITE)
    elif kind == "peg":
        p.rect(100, 240, 460, 320, colour, 30)
        p.rect(250, 220, 310, 340, colour, 10)
    elif kind == "gear":
        for i in range(12):
            a = i * math.pi / 6
            p.circle(c + 190 * math.cos(a), c + 190 * math.sin(a), 38, colour)
        p.circle(c, c, 190, colour)
        p.circle(c, c, 50, WHITE)
    elif kind == "plate":
        p.rect(80, 160, 480, 400, colour, 30)
        for x in range(140, 440, 100):
            for y in (220, 340):
                p.circle(x, y, 20, WHITE)
    elif kind == "frame":
        p.ring(c, c, 170, 60, colour)
    elif kind == "angle":
        p.polygon([(80, 380), (300, 380), (460, 160), (520, 200), (340, 450), (80, 450)], colour)
    elif kind == "cross":
        p.rect(230, 80, 330, 480, colour, 20)
        p.rect(80, 230, 480, 330, colour, 20)
    elif kind == "controller":
        p.rect(80, 120, 480, 440, colour, 50)
        p.circle(c, c, 80, WHITE)
        p.circle(c, c, 40, colour)
    elif kind == "motor":
        p.rect(100, 160, 400, 400, colour, 40)
        p.rect(400, 250, 480, 310, DARK, 8)
    elif kind == "sensor":
        p.rect(120, 140, 440, 420, colour, 60)
        p.circle(220, c, 50, WHITE)
        p.circle(340, c, 50, WHITE)
    elif kind == "battery":
        p.rect(100, 180, 460, 380, colour, 30)
        p.rect(460, 240, 500, 320, colour, 8)
        p.rect(150, 220, 260, 340, WHITE, 10)
    save(f"book/{kind_id}.png", p)


for kind_id, kind, colour in (
        ("b01", "beam", ORANGE), ("b02", "axle", DARK), ("b03", "wheel", BLUE), ("b04", "peg", RED),
        ("b05", "gear", GREEN), ("b06", "plate", ORANGE), ("b07", "peg", GREY), ("b08", "wheel", DARK),
        ("b09", "angle", BLUE), ("b10", "frame", PURPLE), ("b11", "wheel", GREEN), ("b12", "beam", BLUE),
        ("b13", "axle", RED), ("b14", "cross", ORANGE),
        ("c01", "controller", BLUE), ("m01", "motor", ORANGE), ("s01", "sensor", GREEN), ("s02", "sensor", PURPLE),
        ("p01", "battery", RED),
        # The demo robot's parts (model file name and colour id).
        ("13010101", "controller", BLUE), ("13020101", "motor", ORANGE), ("11010102", "beam", ORANGE),
        ("11020105", "axle", DARK), ("12010103", "wheel", DARK)):
    part(kind, colour)
