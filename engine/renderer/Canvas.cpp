/*
 * Draws quads and bitmaps in software onto a premultiplied pixel buffer. A draw turns its affine
 * map into runs of covered pixels through spans, works out a colour for each pixel in a row buffer
 * shared by the draws, and passes the run to emit. emit sends it to the innermost open stencil or,
 * with none open, blends it through the top clip's mask. Each clip pushed already contains the one
 * below it, so only the top one is consulted. endStencil turns the marks gathered since
 * beginStencil into one more clip, which popClip later removes.
 */
#include "engine/renderer/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/renderer/PixelMath.h"

namespace engine {

namespace {

bool isFinite(const AffineTransform& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Tests for exact zeros, quarter turns included. Such a map takes a box to an upright rectangle,
// so the bounding box is the coverage itself; the slightest slant goes the general way.
bool isAxisAligned(const AffineTransform& m) { return (m.b == 0.0f && m.c == 0.0f) || (m.a == 0.0f && m.d == 0.0f); }

// A pixel index from a coordinate, kept within [lo, hi] (NaN gives lo) before any conversion.
int clampPixel(double v, int lo, int hi) {
    // Both tests are negated so that NaN fails the first one and returns lo. The conversion is
    // reached only with lo < v < hi, where it cannot overflow.
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return int(v);
}

bool nearWhole(double v, double tolerance) { return std::fabs(v - std::round(v)) <= tolerance; }

// Whether the map puts texels on pixels one to many: axes onto axes (quarter turns and flips) with
// whole scales, and whole-pixel corners. Snaps it to those whole values when so.
bool snapExact(AffineTransform& m) {
    // A scale error grows with distance, 1e-4 over 1000 texels being 0.1 pixel, while an error in
    // the move stays the same across the quad, so the two have separate tolerances.
    const double kScale = 1e-4;
    const double kMove = 1e-3;
    // A scale that rounds to zero is refused: 0.00005 is near a whole number, but snapping it
    // would flatten the axis and leave no inverse.
    auto whole = [&](float v) { return nearWhole(v, kScale) && std::round(v) != 0.0; };
    auto zero = [&](float v) { return std::fabs(v) <= kScale; };
    bool straight = zero(m.b) && zero(m.c) && whole(m.a) && whole(m.d);
    bool turned = zero(m.a) && zero(m.d) && whole(m.b) && whole(m.c);
    if (!(straight || turned) || !nearWhole(m.tx, kMove) || !nearWhole(m.ty, kMove)) return false;
    // Rounding also turns the near-zero terms into exact zeros, which isAxisAligned needs to take
    // its short way.
    m = {std::round(m.a), std::round(m.b), std::round(m.c), std::round(m.d), std::round(m.tx), std::round(m.ty)};
    return true;
}

struct Inverse {
    double a, b, c, d, tx, ty;  // u = a x + c y + tx; v = b x + d y + ty
};

// Works in double from float input. For a scale of 2 and a move of 10 in x, det is 4, a is 0.5 and
// tx is -5, so x = 10 maps back to u = 0. When it returns false, out must not be used.
bool invert(const AffineTransform& m, Inverse& out) {
    double det = double(m.a) * m.d - double(m.b) * m.c;
    if (det == 0.0 || !std::isfinite(det)) return false;
    out.a = m.d / det;
    out.b = -m.b / det;
    out.c = -m.c / det;
    out.d = m.a / det;
    out.tx = (double(m.c) * m.ty - double(m.d) * m.tx) / det;
    out.ty = (double(m.b) * m.tx - double(m.a) * m.ty) / det;
    return std::isfinite(out.tx) && std::isfinite(out.ty);
}

uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xFFu; }

// Red sits in the lowest byte and alpha in the highest. Nothing is masked, so a value above 255
// would spill into the next channel.
uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

uint32_t greyed(uint32_t p) {
    uint32_t y = PixelMath::luminance(channel(p, 0), channel(p, 1), channel(p, 2));
    return pack(y, y, y, channel(p, 3));
}

// A premultiplied texel through the paint.
uint32_t shade(uint32_t texel, const Canvas::Paint& paint, bool plainColour) {
    // Grey comes before the multiply, so a coloured paint tints the grey texel; in the other order
    // the tint itself would turn grey. plainColour has to mean that all four paint channels are
    // 255.
    if (paint.grey) texel = greyed(texel);
    if (plainColour) return texel;
    return pack(PixelMath::mul(channel(texel, 0), paint.r), PixelMath::mul(channel(texel, 1), paint.g),
                PixelMath::mul(channel(texel, 2), paint.b), PixelMath::mul(channel(texel, 3), paint.a));
}

// A bilinear tap along one axis: the two texels around coordinate - 0.5 (kept within [0, size)),
// and the weight of the second in 256ths (the fraction truncated).
struct Tap {
    int i0, i1;
    uint32_t w1;
};

inline Tap tap(double coordinate, int size) {
    // Kept within [-1, size] first, so the conversion below is defined and floors.
    double f = std::min(std::max(coordinate - 0.5, -1.0), double(size));
    // Adding 1 keeps the value from going negative, so the conversion rounds down. Coordinate 2.75
    // gives f = 2.25 and fixed = 832, hence texels 2 and 3 with weight 64, a quarter of 256.
    int fixed = int((f + 1.0) * 256.0);
    int i0 = (fixed >> 8) - 1;
    Tap t{i0, i0 + 1, uint32_t(fixed & 255)};
    // Past an edge both indexes land on the edge texel, so the weight no longer matters:
    // coordinate 0.25 gives texels -1 and 0, which become 0 and 0.
    if (t.i0 < 0) t.i0 = 0;
    if (t.i1 > size - 1) t.i1 = size - 1;
    if (t.i1 < 0) t.i1 = 0;
    if (t.i0 > size - 1) t.i0 = size - 1;
    return t;
}

}  // namespace

Canvas::Box Canvas::Box::intersect(const Box& o) const {
    Box r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    // Boxes that do not meet would leave x1 below x0; every empty result becomes the zero box
    // instead.
    if (r.empty()) r = Box{};
    return r;
}

Canvas::Paint Canvas::Paint::of(const Color3B& colour, uint8_t opacity, bool grey) {
    Paint p;
    // The colour is scaled by the opacity here, once, so the paint is premultiplied like the
    // pixels it is blended with.
    p.r = PixelMath::mul(colour.r, opacity);
    p.g = PixelMath::mul(colour.g, opacity);
    p.b = PixelMath::mul(colour.b, opacity);
    p.a = opacity;
    p.grey = grey;
    return p;
}

Canvas::Canvas(int width, int height) : pixels_(width, height) {
    // The bottom clip is the whole bitmap. popClip never removes it, so clips_.back() is always
    // valid and runs cut to the clip box stay inside the rows.
    clips_.push_back(Clip{Box{0, 0, pixels_.width(), pixels_.height()}, nullptr});
}

void Canvas::clear(const Color4B& colour) {
    // The colour comes with straight alpha, while the pixels hold premultiplied values.
    uint32_t p = pack(PixelMath::mul(colour.r, colour.a), PixelMath::mul(colour.g, colour.a),
                      PixelMath::mul(colour.b, colour.a), colour.a);
    for (int y = 0; y < height(); ++y) std::fill_n(pixels_.pixelRow(y), width(), p);
    pixels_.refreshOpaque();
}

std::vector<uint32_t>& Canvas::scratch(size_t n) {
    // The buffer only grows and keeps old contents, so a draw must write each entry it emits. One
    // buffer serves all draws: a shade callback that drew on the same canvas would overwrite the
    // row being built.
    if (scratch_.size() < n) scratch_.resize(n);
    return scratch_;
}

// ---------------------------------------------------------------- coverage

namespace {

// The pixels whose centre may lie in the quad, within the clip box; false when there are none.
bool candidateBox(const AffineTransform& m, float w, float h, const Canvas::Box& clip, Canvas::Box& out) {
    // Written as a negated test so that a NaN width or height is refused along with zero and
    // negative ones.
    if (!(w > 0.0f && h > 0.0f) || !isFinite(m) || clip.empty()) return false;
    // The mapped corners (0, 0), (w, 0), (0, h) and (w, h), in that order; their extremes bound
    // the quad under any turn or flip.
    const double xs[4] = {m.tx, double(m.a) * w + m.tx, double(m.c) * h + m.tx, double(m.a) * w + double(m.c) * h + m.tx};
    const double ys[4] = {m.ty, double(m.b) * w + m.ty, double(m.d) * h + m.ty, double(m.b) * w + double(m.d) * h + m.ty};
    double minX = *std::min_element(xs, xs + 4);
    double maxX = *std::max_element(xs, xs + 4);
    double minY = *std::min_element(ys, ys + 4);
    double maxY = *std::max_element(ys, ys + 4);
    // Centres in [min, max): the first pixel at or after min - 0.5, up to the first one at max - 0.5.
    out.x0 = clampPixel(std::ceil(minX - 0.5), clip.x0, clip.x1);
    // With minX 10.5 and maxX 12.5 the range is [10, 12): centre 10.5 is in and centre 12.5 is
    // out. A neighbour starting at 12.5 takes pixel 12, so a shared edge is painted once.
    out.x1 = clampPixel(std::ceil(maxX - 0.5), clip.x0, clip.x1);
    out.y0 = clampPixel(std::ceil(minY - 0.5), clip.y0, clip.y1);
    out.y1 = clampPixel(std::ceil(maxY - 0.5), clip.y0, clip.y1);
    // A quad wholly to one side of the clip has both ends clamped to the same bound, which makes
    // the box empty.
    return !out.empty();
}

}  // namespace

template <class Row>
void Canvas::spans(const AffineTransform& m, float w, float h, Row&& row) const {
    Box box;
    if (!candidateBox(m, w, h, clipBox(), box)) return;
    // The bounding box is the quad here, so its half-open edges already decide every pixel.
    if (isAxisAligned(m)) {
        for (int y = box.y0; y < box.y1; ++y) row(y, box.x0, box.x1);
        return;
    }
    Inverse inv;
    if (!invert(m, inv)) return;
    const double W = w;
    const double H = h;
    for (int y = box.y0; y < box.y1; ++y) {
        double yc = y + 0.5;
        // The source point at x = 0 on this row's centre line; moving along the row adds inv.a to
        // u and inv.b to v for each pixel.
        double u0 = inv.c * yc + inv.tx;
        double v0 = inv.d * yc + inv.ty;
        double lo = -1e300;
        double hi = 1e300;
        bool none = false;
        // Narrows [lo, hi] to the x where start + step * x lies between 0 and size. Start -4, step
        // 0.5 and size 10 give 8 to 28. A negative step swaps the two crossings, hence the min and
        // max. With step zero the value is constant along the row, so the row is either
        // unrestricted or empty.
        auto limit = [&](double start, double step, double size) {
            if (step == 0.0) {
                if (!(start >= 0.0 && start < size)) none = true;
                return;
            }
            double t1 = -start / step;
            double t2 = (size - start) / step;
            lo = std::max(lo, std::min(t1, t2));
            hi = std::min(hi, std::max(t1, t2));
        };
        limit(u0, inv.a, W);
        limit(v0, inv.b, H);
        if (none || !(lo <= hi)) continue;
        auto inside = [&](int x) {
            double xc = x + 0.5;
            double u = u0 + inv.a * xc;
            double v = v0 + inv.b * xc;
            return u >= 0.0 && u < W && v >= 0.0 && v < H;
        };
        // Estimated from the interval, then settled by the test itself at the ends.
        int x0 = clampPixel(std::ceil(lo - 0.5) - 1.0, box.x0, box.x1);
        // The estimate is one pixel wider at each end, so rounding in the divisions does not
        // decide an edge. For the interval 8 to 28 it starts as [7, 29), and the inside test trims
        // it to [8, 28).
        int x1 = clampPixel(std::ceil(hi - 0.5) + 1.0, box.x0, box.x1);
        while (x0 < x1 && !inside(x0)) ++x0;
        while (x1 > x0 && !inside(x1 - 1)) --x1;
        // A thin slanted quad can pass between the centres of a row, which then gets no call.
        if (x0 < x1) row(y, x0, x1);
    }
}

// Looks only at the bounding box and the clip box, not at the mask, so true may still mean that no
// pixel is painted. False means spans would call nothing.
bool Canvas::touches(const AffineTransform& toCanvas, float w, float h) const {
    Box box;
    return candidateBox(toCanvas, w, h, clipBox(), box);
}

// ---------------------------------------------------------------- output

void Canvas::emit(int y, int x0, int x1, const uint32_t* fragments) {
    // fragments is indexed by canvas x, not from the start of the run, so callers fill entries x0
    // to x1 - 1 of a buffer as wide as the canvas.
    const Mask* mask = clips_.back().mask.get();
    if (!stencils_.empty()) {
        Stencil& s = stencils_.back();
        // The stencil keeps the clip box it was begun with, while the current clip may have
        // changed since, so the run is cut to the stencil's own box before its bits are indexed.
        if (y < s.box.y0 || y >= s.box.y1) return;
        x0 = std::max(x0, s.box.x0);
        x1 = std::min(x1, s.box.x1);
        uint8_t* bits = &s.bits[size_t(y - s.box.y0) * size_t(s.box.x1 - s.box.x0)];
        for (int x = x0; x < x1; ++x) {
            if (mask && !mask->at(x, y)) continue;
            // Bits are set here and never cleared, so successive draws add up to their union.
            if (s.all || (fragments[x] >> 24) > s.threshold) bits[x - s.box.x0] = 1;
        }
        // While a stencil is open the pixels stay untouched, and only the innermost stencil is
        // marked.
        return;
    }
    uint32_t* d = pixels_.pixelRow(y);
    if (mask) {
        // at() does no range check. It relies on the clip box lying within the mask's box, which
        // pushClip and endStencil both keep true.
        for (int x = x0; x < x1; ++x) {
            if (mask->at(x, y)) d[x] = PixelMath::over(fragments[x], d[x]);
        }
        return;
    }
    PixelMath::overRow(d + x0, fragments + x0, x1 - x0);
}

void Canvas::emitSolid(int y, int x0, int x1, uint32_t colour) {
    if (plainTarget()) {
        uint32_t* d = pixels_.pixelRow(y);
        // An opaque colour replaces whatever lies beneath, so no blending is needed. This holds
        // only without a mask or stencil, which plainTarget has just established.
        if ((colour >> 24) == 255) {
            std::fill(d + x0, d + x1, colour);
            return;
        }
        if (colour == 0) return;
    }
    std::vector<uint32_t>& frags = scratch(size_t(width()));
    std::fill(frags.begin() + x0, frags.begin() + x1, colour);
    emit(y, x0, x1, frags.data());
}

// ---------------------------------------------------------------- fills

void Canvas::fill(const AffineTransform& toCanvas, float w, float h, const Paint& paint) {
    uint32_t colour = paint.grey ? greyed(paint.packed()) : paint.packed();
    // A fully transparent fill changes no pixel, but it can still mark a stencil that counts any
    // coverage, so it is skipped only when none is open.
    if (colour == 0 && stencils_.empty()) return;
    spans(toCanvas, w, h, [&](int y, int x0, int x1) { emitSolid(y, x0, x1, colour); });
}

void Canvas::fillShaded(const AffineTransform& toCanvas, float w, float h,
                        const std::function<uint32_t(float, float)>& shadeAt) {
    Inverse inv;
    // A map without an inverse covers no area, and without one there is no source point to shade.
    if (!invert(toCanvas, inv)) return;
    std::vector<uint32_t>& frags = scratch(size_t(width()));
    spans(toCanvas, w, h, [&](int y, int x0, int x1) {
        double yc = y + 0.5;
        for (int x = x0; x < x1; ++x) {
            double xc = x + 0.5;
            // Called for each covered pixel in the clip box, even those a mask hides, because emit
            // applies the mask afterwards.
            frags[x] = shadeAt(float(inv.a * xc + inv.c * yc + inv.tx), float(inv.b * xc + inv.d * yc + inv.ty));
        }
        emit(y, x0, x1, frags.data());
    });
}

// ---------------------------------------------------------------- pictures

void Canvas::drawBitmap(const AffineTransform& texelToCanvas, const Bitmap& bitmap, const Rect& quad,
                        const Paint& paint) {
    if (bitmap.empty() || (paint.a == 0 && stencils_.empty())) return;
    const float qx = quad.origin.x;
    const float qy = quad.origin.y;
    const float qw = quad.size.width;
    const float qh = quad.size.height;
    // The comparisons with zero also refuse NaN sizes.
    if (!(std::isfinite(qx) && std::isfinite(qy) && qw > 0.0f && qh > 0.0f && std::isfinite(qw) && std::isfinite(qh))) return;
    // Samples stay within the whole texels the quad touches.
    Box src{clampPixel(std::floor(qx), 0, bitmap.width()), clampPixel(std::floor(qy), 0, bitmap.height()),
            clampPixel(std::ceil(double(qx) + qw), 0, bitmap.width()),
            clampPixel(std::ceil(double(qy) + qh), 0, bitmap.height())};
    // A quad at x 2.25 with width 3 gives columns [2, 6). One wholly off the bitmap clamps to an
    // empty box and draws nothing.
    if (src.empty()) return;
    const bool alphaOnly = bitmap.format() == Bitmap::Format::ALPHA;
    // The AND of the four channels is 255 only when each of them is 255.
    const bool plainColour = (paint.r & paint.g & paint.b & paint.a) == 255;
    // Coverage bitmaps take their colour from the paint.
    const uint32_t ink = paint.grey ? greyed(paint.packed()) : paint.packed();
    auto texelAt = [&](int x, int y) -> uint32_t {
        if (alphaOnly) return bitmap.row(y)[x];
        return bitmap.pixelRow(y)[x];
    };
    // For an ALPHA bitmap the texel is a coverage value that scales the ink; otherwise it is a
    // packed colour that goes through shade.
    auto finish = [&](uint32_t texel) -> uint32_t {
        return alphaOnly ? PixelMath::scale(ink, texel) : shade(texel, paint, plainColour);
    };

    // The quad's own box [0, qw) x [0, qh) to the canvas.
    AffineTransform m = texelToCanvas * AffineTransform{1, 0, 0, 1, qx, qy};
    // Two finite maps can still overflow when multiplied.
    if (!isFinite(m)) return;
    const bool wholeQuad = qx == std::floor(qx) && qy == std::floor(qy);
    // Changes m in place, so the coverage and the inverse below both use the snapped map.
    const bool exact = snapExact(m);
    std::vector<uint32_t>& frags = scratch(size_t(width()));

    // After snapping, a nonzero m.a rules out a quarter turn, so b and c are zero here.
    if (exact && wholeQuad && m.a == 1.0f && m.d == 1.0f) {
        // A move by whole pixels: source rows run along canvas rows.
        const int dx = int(m.tx) - int(qx);
        // m.ty includes the quad's origin, so taking qy off leaves the bitmap's own move. With a
        // move of 100 and qy 16, m.ty is 116, dy is 100 and canvas row 120 reads bitmap row 20.
        const int dy = int(m.ty) - int(qy);
        const bool copy = !alphaOnly && paint.isPlain() && plainTarget();
        spans(m, qw, qh, [&](int y, int x0, int x1) {
            const int sy = y - dy;
            int sx0 = x0 - dx;
            // Whole-pixel quads can still reach past the bitmap: clamp like every other sample.
            if (sy < src.y0 || sy >= src.y1) return;
            // Cuts the run to the columns that have a texel; pixels beyond them are left as they
            // are.
            int lo = std::max(x0, src.x0 + dx);
            int hi = std::min(x1, src.x1 + dx);
            if (lo >= hi) return;
            sx0 = lo - dx;
            if (copy) {
                const uint32_t* s = bitmap.pixelRow(sy) + sx0;
                uint32_t* d = pixels_.pixelRow(y) + lo;
                const int n = hi - lo;
                if (bitmap.isOpaque()) {
                    std::memcpy(d, s, size_t(n) * 4);
                } else {
                    PixelMath::overRow(d, s, n);
                }
                return;
            }
            for (int x = lo; x < hi; ++x) frags[x] = finish(texelAt(sx0 + (x - lo), sy));
            emit(y, lo, hi, frags.data());
        });
        return;
    }

    Inverse inv;
    if (!invert(m, inv)) return;
    const int sw = src.x1 - src.x0;
    const int sh = src.y1 - src.y0;
    // Source points relative to the clamp box.
    const double ox = double(qx) - src.x0;
    // Turns a quad coordinate into one relative to src: for qy 2.25, src.y0 is 2 and oy is 0.25.
    const double oy = double(qy) - src.y0;
    // Bilinear: the two texels and weights along each axis, then the two steps of blending.
    auto sample = [&](const Tap& hx, const Tap& hy) -> uint32_t {
        // Taps are limited to the size of src before its corner is added, so filtering cannot pull
        // in texels from beside the quad, such as a neighbouring picture in the same bitmap.
        const int x0t = src.x0 + hx.i0, x1t = src.x0 + hx.i1;
        const int y0t = src.y0 + hy.i0, y1t = src.y0 + hy.i1;
        if (alphaOnly) {
            const uint8_t* r0 = bitmap.row(y0t);
            const uint8_t* r1 = bitmap.row(y1t);
            // The weights add up to 256, and 128 rounds the shift. Texels 100 and 200 with weight
            // 64 give 32128 >> 8 = 125.
            uint32_t top = (r0[x0t] * (256 - hx.w1) + r0[x1t] * hx.w1 + 128) >> 8;
            uint32_t bottom = (r1[x0t] * (256 - hx.w1) + r1[x1t] * hx.w1 + 128) >> 8;
            return (top * (256 - hy.w1) + bottom * hy.w1 + 128) >> 8;
        }
        const uint32_t* r0 = bitmap.pixelRow(y0t);
        const uint32_t* r1 = bitmap.pixelRow(y1t);
        return PixelMath::lerp(PixelMath::lerp(r0[x0t], r0[x1t], hx.w1), PixelMath::lerp(r1[x0t], r1[x1t], hx.w1),
                               hy.w1);
    };
    // Along the axes, a column's taps are the same on every row (and every row spans the same columns).
    const bool upright = !exact && inv.b == 0.0 && inv.c == 0.0;
    std::vector<Tap> columns;
    int firstColumn = 0;
    spans(m, qw, qh, [&](int y, int x0, int x1) {
        const double yc = y + 0.5;
        double u = inv.a * (x0 + 0.5) + inv.c * yc + inv.tx + ox;
        double v = inv.b * (x0 + 0.5) + inv.d * yc + inv.ty + oy;
        if (exact) {
            // Takes the texel under each pixel centre. At scale 2 the centres fall at 0.25, 0.75,
            // 1.25 and 1.75, giving texels 0, 0, 1, 1. The clamp holds results at the ends inside
            // src.
            for (int x = x0; x < x1; ++x, u += inv.a, v += inv.b) {
                int tx = src.x0 + int(std::clamp(std::floor(u), 0.0, double(sw - 1)));
                int ty = src.y0 + int(std::clamp(std::floor(v), 0.0, double(sh - 1)));
                frags[x] = finish(texelAt(tx, ty));
            }
        } else if (upright) {
            // The first row builds the table and later rows read it through firstColumn, so the
            // horizontal taps are worked out once per draw.
            if (columns.empty()) {
                firstColumn = x0;
                for (int x = x0; x < x1; ++x, u += inv.a) columns.push_back(tap(u, sw));
            }
            // inv.b is zero here, so v is constant along the row and one vertical tap serves all
            // of it.
            const Tap hy = tap(v, sh);
            for (int x = x0; x < x1; ++x) frags[x] = finish(sample(columns[size_t(x - firstColumn)], hy));
        } else {
            for (int x = x0; x < x1; ++x, u += inv.a, v += inv.b) frags[x] = finish(sample(tap(u, sw), tap(v, sh)));
        }
        emit(y, x0, x1, frags.data());
    });
}

// ---------------------------------------------------------------- clips and stencils

void Canvas::pushClip(const AffineTransform& toCanvas, float w, float h) {
    const Clip& current = clips_.back();
    // Begins with an empty box and the outer mask. A quad that misses the clip is pushed like
    // that, so nothing shows and the matching popClip still has an entry to remove.
    Clip next{Box{}, current.mask};
    Box box;
    if (candidateBox(toCanvas, w, h, current.box, box)) {
        if (isAxisAligned(toCanvas)) {
            // The outer mask can be shared unchanged, as it is addressed in canvas coordinates and
            // its box contains the smaller one.
            next.box = box;
        } else {
            auto mask = std::make_shared<Mask>();
            mask->box = box;
            mask->bits.assign(size_t(box.x1 - box.x0) * size_t(box.y1 - box.y0), 0);
            const Mask* outer = current.mask.get();
            spans(toCanvas, w, h, [&](int y, int x0, int x1) {
                for (int x = std::max(x0, box.x0); x < std::min(x1, box.x1); ++x) {
                    // The outer mask is folded into the new one, so a draw has to test only one
                    // mask however deep the clips go.
                    if (!outer || outer->at(x, y)) mask->bits[size_t(y - box.y0) * size_t(box.x1 - box.x0) + size_t(x - box.x0)] = 1;
                }
            });
            next.box = box;
            next.mask = std::move(mask);
        }
    }
    // Pushed last: spans reads the outer clip from the top of the stack, and growing the vector
    // may leave current dangling.
    clips_.push_back(std::move(next));
}

void Canvas::beginStencil(float alphaThreshold) {
    Stencil s;
    s.box = clipBox();
    s.bits.assign(size_t(std::max(0, s.box.x1 - s.box.x0)) * size_t(std::max(0, s.box.y1 - s.box.y0)), 0);
    // alpha / 255 > t holds exactly when alpha > floor(t x 255); at 1 or above (or NaN) everything counts.
    s.all = !(alphaThreshold < 1.0f) || alphaThreshold < 0.0f;
    // A threshold of 0.5 gives floor(127.5) = 127, so alpha 128 counts and 127 does not. Negative
    // thresholds were caught above, as converting a negative float to unsigned is undefined.
    s.threshold = s.all ? 0 : uint32_t(std::floor(alphaThreshold * 255.0f));
    stencils_.push_back(std::move(s));
}

void Canvas::endStencil(bool inverted) {
    // Without an open stencil no clip is pushed either, so such a call must not be paired with a
    // popClip.
    if (stencils_.empty()) return;
    Stencil s = std::move(stencils_.back());
    stencils_.pop_back();
    const Clip& current = clips_.back();
    Clip next{current.box, nullptr};
    if (!next.box.empty()) {
        auto mask = std::make_shared<Mask>();
        mask->box = next.box;
        const int w = next.box.x1 - next.box.x0;
        mask->bits.assign(size_t(w) * size_t(next.box.y1 - next.box.y0), 0);
        for (int y = next.box.y0; y < next.box.y1; ++y) {
            for (int x = next.box.x0; x < next.box.x1; ++x) {
                // Pixels outside the stencil's box count as unmarked, which means an inverted
                // stencil shows them.
                bool marked = x >= s.box.x0 && x < s.box.x1 && y >= s.box.y0 && y < s.box.y1 &&
                              s.bits[size_t(y - s.box.y0) * size_t(s.box.x1 - s.box.x0) + size_t(x - s.box.x0)];
                // The outer mask applies either way, so inverting cannot uncover what an outer
                // clip hides.
                bool shown = (marked != inverted) && (!current.mask || current.mask->at(x, y));
                mask->bits[size_t(y - next.box.y0) * size_t(w) + size_t(x - next.box.x0)] = shown ? 1 : 0;
            }
        }
        next.mask = std::move(mask);
    }
    // Pushed even when the box is empty, to keep popClip calls balanced.
    clips_.push_back(std::move(next));
}

void Canvas::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
}

}  // namespace engine
