"""What the scripts that draw the app's placeholder pictures and the test fixtures share.

`Picture` is an RGBA canvas of anti-aliased shapes given by signed distances; `encode_png` writes
any 8-bit picture as a plain PNG (one IDAT, no ancillary chunks), so a script's output is the same
bytes on every run. A script elsewhere in the tree finds this module with `sys.path`:

    sys.path.insert(0, str(ROOT / "scripts"))
    from pictures import Picture, write_png
"""
import math
import struct
import zlib
from pathlib import Path


def encode_png(width, height, rows, colour_type=6):
    """`rows`: each scanline's bytes without its filter byte (RGBA for type 6, RGB for type 2)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def rgba_rows(width, height, pixels):
    """The scanlines of `pixels`, width x height RGBA bytes, top row first."""
    stride = width * 4
    return [pixels[y * stride:(y + 1) * stride] for y in range(height)]


def write_file(path, data):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def write_png(path, width, height, rows, colour_type=6):
    write_file(path, encode_png(width, height, rows, colour_type))


def segment_distance(x, y, a, b):
    """Distance from (x, y) to the segment a-b."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def inside_polygon(x, y, points):
    """The even-odd rule."""
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


class Picture:
    """RGBA, y down; colours are (r, g, b, a) bytes, blended source-over."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = bytearray(bytes(fill) * (width * height))

    def blend(self, x, y, colour, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        a = colour[3] / 255.0 * min(1.0, cover)
        i = (y * self.w + x) * 4
        p = self.px
        da = p[i + 3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for k in range(3):
            p[i + k] = int(round((colour[k] * a + p[i + k] * da * (1 - a)) / oa))
        p[i + 3] = int(round(oa * 255))

    def shape(self, box, dist, colour):
        """Fills where `dist(x, y)`, the signed distance at a pixel centre, is below 0, with half a
        pixel of anti-aliasing; `box` bounds the shape."""
        x0, y0 = max(0, int(box[0]) - 1), max(0, int(box[1]) - 1)
        x1, y1 = min(self.w, int(box[2]) + 2), min(self.h, int(box[3]) + 2)
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = dist(x + 0.5, y + 0.5)
                if d < 0.5:
                    self.blend(x, y, colour, 0.5 - d)

    def circle(self, cx, cy, r, colour):
        self.shape((cx - r, cy - r, cx + r, cy + r), lambda x, y: math.hypot(x - cx, y - cy) - r, colour)

    def ring(self, cx, cy, r, width, colour):
        outer = r + width / 2
        self.shape((cx - outer, cy - outer, cx + outer, cy + outer),
                   lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        def dist(x, y):
            return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)
        self.shape((cx - rx, cy - ry, cx + rx, cy + ry), dist, colour)

    def rect(self, x0, y0, x1, y1, colour, radius=0.0):
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

        def dist(x, y):
            qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
        self.shape((x0, y0, x1, y1), dist, colour)

    def line(self, ax, ay, bx, by, width, colour):
        r = width / 2
        self.shape((min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r),
                   lambda x, y: segment_distance(x, y, (ax, ay), (bx, by)) - r, colour)

    def polygon(self, points, colour):
        def dist(x, y):
            best = min(segment_distance(x, y, points[i], points[(i + 1) % len(points)]) for i in range(len(points)))
            return -best if inside_polygon(x, y, points) else best
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape((min(xs), min(ys), max(xs), max(ys)), dist, colour)

    def vertical_gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [int(round(top[k] + (bottom[k] - top[k]) * t)) for k in range(4)]
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = bytes(c) * self.w

    def png(self):
        return encode_png(self.w, self.h, rgba_rows(self.w, self.h, self.px))
