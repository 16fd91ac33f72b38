#!/usr/bin/env python3
"""Draws the placeholder pictures of the robot-connection screens into res/ui/.

Plain shapes, written pixel by pixel (four samples a pixel for smooth edges): the connection
host's landscape, the scan and connect screens, the guides' mascot, hand and arrow, the module
tiles of the 14 module colours and the colour screen's track and knob.
Run it from anywhere: python3 scripts/make_connection_pictures.py
"""
import math
import os

from pictures import write_png as write_rows

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "ui")

# The module colours, index 0 to 13, as the programming screen tints with them.
MODULE_COLOURS = [
    (253, 201, 30), (253, 201, 30), (255, 134, 61), (213, 64, 48), (187, 36, 86), (191, 43, 172),
    (125, 70, 176), (54, 110, 213), (33, 157, 203), (29, 187, 178), (14, 129, 112), (51, 153, 99),
    (78, 78, 78), (163, 125, 104),
]

# The landscape's strips (waves, grass) scroll in pairs and wrap at the visible width, so each is as
# wide as the widest screen (2730 points at the 1536-point design height) and a little more.
STRIP = 2800

SAMPLES = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))


def write_png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) or None for clear, at a point in picture space (y down)."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r = g = b = a = 0.0
            for dx, dy in SAMPLES:
                c = pixel(x + dx, y + dy)
                if c is None:
                    continue
                ca = (c[3] if len(c) > 3 else 255) / 255.0
                r += c[0] * ca
                g += c[1] * ca
                b += c[2] * ca
                a += ca
            if a <= 0:
                row += b"\0\0\0\0"
                continue
            row += bytes((round(r / a), round(g / a), round(b / a), round(a / len(SAMPLES) * 255)))
        rows.append(row)
    write_rows(os.path.join(ROOT, path), width, height, rows)


# ---------------------------------------------------------------- shapes


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def layers(*parts):
    """parts: (shape, colour) pairs, later ones on top."""
    def pixel(x, y):
        for shape, colour in reversed(parts):
            if shape(x, y):
                return colour if len(colour) == 4 else colour + (255,)
        return None
    return pixel


def darker(c, f=0.7):
    return tuple(int(v * f) for v in c[:3])


def lighter(c, f=0.45):
    return tuple(int(v + (255 - v) * f) for v in c[:3])


WHITE = (255, 255, 255)
INK = (46, 52, 64)

# ---------------------------------------------------------------- the connection host's landscape


def landscape():
    cloud = layers((circle(80, 90, 50), WHITE), (circle(150, 70, 65), WHITE), (circle(225, 92, 48), WHITE),
                   (rounded(40, 90, 265, 138, 24), WHITE))
    write_png("ble/ble_cloud.png", 300, 140, cloud)
    for name, w, h in (("ble_tree_big", 260, 420), ("ble_tree_mid", 200, 320), ("ble_tree_small", 150, 240)):
        crown = (60, 150, 70) if name == "ble_tree_big" else (88, 170, 80) if name == "ble_tree_mid" else (120, 190, 90)
        trunk_w = w * 0.12
        write_png("ble/%s.png" % name, w, h, layers(
            (rect(w / 2 - trunk_w / 2, h * 0.55, w / 2 + trunk_w / 2, h), (120, 84, 52)),
            (circle(w / 2, h * 0.38, w * 0.45), crown),
            (circle(w * 0.38, h * 0.3, w * 0.16), lighter(crown, 0.25))))

    def wave(x, y):
        top = 40 + 14 * math.sin(x / STRIP * math.pi * 20)
        if y < top:
            return None
        return (70, 150, 220, 230) if y < top + 18 else (44, 118, 196, 230)
    write_png("ble/ble_wave.png", STRIP, 120, wave)

    def grass(x, y):
        top = 50 + 12 * math.sin(x / STRIP * math.pi * 14) + 6 * math.sin(x / STRIP * math.pi * 46)
        if y < top:
            return None
        return (110, 182, 72, 255) if y < top + 16 else (84, 152, 56, 255)
    write_png("ble/ble_grass.png", STRIP, 160, grass)
    write_png("ble/ble_reed.png", 40, 220, layers((rect(17, 40, 23, 220), (92, 140, 60)),
                                                  (rounded(10, 0, 30, 70, 10), (150, 104, 60))))
    write_png("ble/ble_grass_tuft.png", 120, 80, layers(
        (polygon([(10, 80), (30, 10), (45, 80)]), (84, 160, 64)),
        (polygon([(40, 80), (62, 0), (80, 80)]), (100, 178, 70)),
        (polygon([(72, 80), (95, 18), (112, 80)]), (84, 160, 64))))


# ---------------------------------------------------------------- scan and connect screens


def controller_picture(size):
    s = size / 300.0
    body = (250, 180, 40)
    return layers(
        (rounded(40 * s, 70 * s, 260 * s, 250 * s, 36 * s), darker(body)),
        (rounded(46 * s, 64 * s, 254 * s, 240 * s, 34 * s), body),
        (circle(110 * s, 150 * s, 30 * s), WHITE), (circle(190 * s, 150 * s, 30 * s), WHITE),
        (circle(110 * s, 150 * s, 14 * s), INK), (circle(190 * s, 150 * s, 14 * s), INK),
        (rounded(120 * s, 196 * s, 180 * s, 212 * s, 8 * s), INK),
        (rect(146 * s, 30 * s, 154 * s, 64 * s), darker(body)), (circle(150 * s, 28 * s, 12 * s), (230, 70, 60)))


def scan_and_connect():
    blue = (40, 130, 230)

    def refresh(x, y):
        dx, dy = x - 110, y - 110
        d = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx)) % 360
        if 70 <= d <= 96 and not (300 <= angle <= 340):
            return blue + (255,)
        # the arrow head at the end of the ring
        if polygon([(196, 60), (150, 40), (206, 20)])(x, y):
            return blue + (255,)
        if d <= 60:
            return (255, 255, 255, 200)
        return None
    write_png("ble/ble_refresh.png", 220, 220, refresh)
    write_png("ble/ble_return.png", 120, 120, layers(
        (circle(60, 62, 56), darker(blue)), (circle(60, 58, 54), blue),
        (polygon([(32, 58), (68, 30), (68, 86)]), WHITE), (rect(60, 48, 88, 68), WHITE)))
    write_png("ble/ble_icon.png", 300, 300, controller_picture(300))
    write_png("ble/ble_connect_btn.png", 300, 300, controller_picture(300))
    write_png("ble/ble_moon.png", 120, 120, lambda x, y: (255, 236, 150, 255)
              if circle(60, 60, 50)(x, y) and not circle(82, 46, 44)(x, y) else None)

    def star(x, y):
        cx, cy = 30, 30
        a = math.atan2(y - cy, x - cx)
        r = math.hypot(x - cx, y - cy)
        edge = 12 + 16 * (0.5 + 0.5 * math.cos(5 * a))
        return (255, 250, 200, 255) if r <= edge else None
    write_png("ble/ble_star.png", 60, 60, star)
    write_png("ble/ble_name_bg.png", 500, 90, layers((rounded(0, 0, 500, 90, 45), (255, 255, 255, 210))))
    write_png("ble/ble_list_bg.png", 64, 64, layers((rounded(0, 0, 64, 64, 20), (255, 255, 255, 160))))


# ---------------------------------------------------------------- guides


def guides():
    face = (120, 200, 230)
    write_png("bleGuide/pemra.png", 300, 360, layers(
        (rounded(30, 90, 270, 330, 60), darker(face, 0.8)),
        (rounded(38, 84, 262, 320, 56), face),
        (rect(145, 30, 155, 90), INK), (circle(150, 30, 16), (250, 120, 80)),
        (circle(105, 190, 30), WHITE), (circle(195, 190, 30), WHITE),
        (circle(110, 195, 13), INK), (circle(200, 195, 13), INK),
        (rounded(110, 250, 190, 268, 9), INK)))
    skin = (255, 214, 170)
    write_png("bleGuide/hand.png", 140, 180, layers(
        (rounded(30, 70, 120, 170, 30), darker(skin, 0.85)),
        (rounded(34, 66, 116, 164, 28), skin),
        (rounded(52, 0, 80, 100, 14), skin)))
    write_png("bleGuide/arrow.png", 200, 120, layers(
        (rect(0, 45, 120, 75), (255, 200, 40)),
        (polygon([(110, 0), (200, 60), (110, 120)]), (255, 200, 40))))
    write_png("bleGuide/next.png", 260, 100, layers((rounded(0, 0, 260, 100, 50), (255, 160, 40)),
                                                       (rounded(6, 6, 254, 90, 44), (255, 184, 70))))
    write_png("bleGuide/bubble.png", 64, 64, layers((rounded(0, 0, 64, 64, 24), (255, 255, 255, 235))))


# ---------------------------------------------------------------- module tiles and the colour screen


def modules():
    for index, colour in enumerate(MODULE_COLOURS):
        motor = layers(
            (circle(130, 130, 126), darker(colour)), (circle(130, 130, 118), colour),
            (ring(130, 130, 70, 52), WHITE), (rect(122, 30, 138, 230), WHITE), (rect(30, 122, 230, 138), WHITE),
            (circle(130, 130, 24), lighter(colour)))
        write_png("deviceList/colorChoice/electric_machinery_%d.png" % index, 260, 260, motor)
        sensor = layers(
            (rounded(6, 6, 254, 254, 40), darker(colour)), (rounded(14, 14, 246, 246, 34), colour),
            (circle(90, 120, 38), WHITE), (circle(170, 120, 38), WHITE),
            (circle(90, 120, 18), INK), (circle(170, 120, 18), INK),
            (rounded(60, 190, 200, 208, 9), lighter(colour)))
        write_png("deviceList/colorChoice/sensor_%d.png" % index, 260, 260, sensor)

    # The track lies from x 310 to 1740 of the colour screen, its stops where the knob reads the
    # colours: colour 1 below 420, colour k up to 420 + (k - 1) * 1212 / 11, colour 13 above 1630.
    def track(x, y):
        if not rounded(0, 0, 1430, 60, 30)(x, y):
            return None
        stop = 0 if x < 110 else min(12, int(math.ceil((x - 110) / (1212 / 11.0))))
        return MODULE_COLOURS[stop + 1] + (255,)
    write_png("deviceList/colorChoice/colour_track.png", 1430, 60, track)
    write_png("deviceList/colorChoice/colour_knob.png", 110, 110, layers(
        (circle(55, 55, 54), INK), (circle(55, 55, 46), WHITE), (circle(55, 55, 20), (200, 200, 200))))
    write_png("deviceList/device_tile_bg.png", 64, 64, layers((rounded(0, 0, 64, 64, 22), (255, 255, 255, 90))))


if __name__ == "__main__":
    landscape()
    scan_and_connect()
    guides()
    modules()
