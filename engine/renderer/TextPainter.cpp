/*
 * Turns a label's lines into glyph bitmaps placed on the canvas. draw picks a raster size from the
 * font size and the map's scale, finds the top of the first line, then takes each line through a
 * clip test, a measuring pass and a drawing pass. Layout is in node units with y up; glyph bitmaps
 * are in raster pixels with y down, and the factor k joins the two. Characters that no face maps
 * go to drawMissing.
 */
#include "engine/renderer/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Label.h"

namespace engine {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one group of n bytes, at least 1: a first byte and the continuation bytes that follow
// it. E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC. min is the smallest code point that needs
// this length.
char32_t decodeOne(const unsigned char* p, size_t n) {
    unsigned char lead = p[0];
    size_t need;
    char32_t cp;
    char32_t min;
    if (lead < 0x80) {
        need = 1;
        cp = lead;
        min = 0;
    } else if ((lead & 0xE0) == 0xC0) {
        need = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return kReplacement;
    }
    // A group that is too short or too long becomes a single replacement, so the count of code
    // points stays one per group.
    if (n != need) return kReplacement;
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    // Rejects overlong forms (C0 80 gives 0, below 0x80), values past the Unicode range and UTF-16
    // surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

bool isControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

// Whether the map is an upright uniform scale (y flipped from node to canvas), so glyphs can sit
// on whole pixels.
bool isUpright(const AffineTransform& m, float scale) {
    const float tolerance = 1e-4f * scale;
    return std::fabs(m.b) <= tolerance && std::fabs(m.c) <= tolerance && std::fabs(m.a - scale) <= tolerance &&
           std::fabs(m.d + scale) <= tolerance;
}

}  // namespace

std::vector<char32_t> TextPainter::decode(const std::string& utf8) {
    std::vector<char32_t> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    for (size_t i = 0; i < size;) {
        // Starting at i + 1 takes at least one byte each round, so a stray continuation byte
        // cannot stall the loop.
        size_t j = i + 1;
        while (j < size && isContinuation(bytes[j])) ++j;
        out.push_back(decodeOne(bytes + i, j - i));
        i = j;
    }
    return out;
}

void TextPainter::draw(const Label& label, const Size& box, const AffineTransform& m, const Canvas::Paint& paint) {
    const float fontSize = label.getFontSize();
    const std::vector<std::string>& lines = label.getLines();
    // The negated comparison also turns away a NaN font size.
    if (lines.empty() || !(fontSize > 0.0f) || paint.a == 0) return;
    // The square root of the area factor: a map stretching 2 by 8 counts as scale 4, and a
    // collapsed map as 0.
    const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const float em = fontSize * scale;
    // Besides skipping text too small to see, this keeps raster and scale above zero for the
    // divisions below.
    if (!std::isfinite(em) || em < 0.5f) return;
    // Larger text is rasterised at the cap and stretched by the map. Font size 20 at scale 2 gives
    // raster 40 and k = 0.5, if the cap allows 40.
    const float raster = std::min(em, FontCache::kMaxRasterSize);
    // 26.6 fixed point, 64 units to the pixel: 12.5 becomes 800.
    const int size26_6 = int(std::lround(raster * 64.0f));
    // Node units per raster pixel.
    const float k = fontSize / raster;
    // Whole-pixel placing needs one raster pixel per canvas pixel, which a capped raster does not
    // give.
    const bool upright = raster == em && isUpright(m, scale);

    const int ownFace = fonts_.openFace(label.getSystemFontName());
    // The baseline uses the label's own face even for glyphs mapped to another face, so a mixed
    // line shares one baseline.
    const float ascent = fonts_.ascent(ownFace);
    const float lineHeight = Label::lineHeightFor(fontSize);
    const float total = lineHeight * float(lines.size());
    float top = box.height;
    switch (label.getVerticalAlignment()) {
        case TextVAlignment::TOP:
            top = box.height;
            break;
        case TextVAlignment::CENTER:
            // With a box 100 high and 60 of text, the first line's top is at 80, leaving 20 above
            // and below. Taller text overflows both edges equally.
            top = (box.height + total) * 0.5f;
            break;
        case TextVAlignment::BOTTOM:
            top = total;
            break;
    }

    struct Placed {
        FontCache::Mapped mapped;
        char32_t cp;
        float advance;
    };
    std::vector<Placed> placed;
    for (size_t n = 0; n < lines.size(); ++n) {
        const float lineTop = top - lineHeight * float(n);
        // Skip lines that cannot reach the clip, before any glyph is looked at: a glyph is at most
        // a few em wide.
        std::vector<char32_t> cps = decode(lines[n]);
        // Allows 4 em per character plus the box width. Ten characters at size 20 in a box 100
        // wide give reach 900, so the band runs from -900 to 1000 whatever the alignment.
        // Vertically it covers one line height above the line's top and one and a half below.
        const float reach = float(cps.size()) * fontSize * 4.0f + box.width;
        AffineTransform band = m * AffineTransform{1, 0, 0, 1, -reach, lineTop - lineHeight * 1.5f};
        if (!canvas_.touches(band, 2.0f * reach + box.width, lineHeight * 2.5f)) continue;

        placed.clear();
        float width = 0.0f;
        for (char32_t cp : cps) {
            // Measuring comes first because centre and right alignment need the whole width.
            // Control characters and glyphs that cannot be had keep a zero advance.
            Placed p{FontCache::Mapped{}, cp, 0.0f};
            if (!isControl(cp)) {
                p.mapped = fonts_.map(ownFace, cp);
                if (p.mapped.face < 0) {
                    // Must match the advance that drawMissing's box is designed for.
                    p.advance = fontSize * 0.6f;
                } else if (const FontCache::Glyph* g = fonts_.glyph(p.mapped, size26_6, false)) {
                    p.advance = g->advance * k;
                }
            }
            width += p.advance;
            placed.push_back(p);
        }
        float penX = 0.0f;
        switch (label.getHorizontalAlignment()) {
            case TextHAlignment::LEFT:
                break;
            case TextHAlignment::CENTER:
                // A line wider than the box makes this negative, so it overflows both sides
                // evenly.
                penX = (box.width - width) * 0.5f;
                break;
            case TextHAlignment::RIGHT:
                penX = box.width - width;
                break;
        }
        // The em box centred in the line box, the baseline at its ascent.
        const float baseline = lineTop - fontSize * 0.1f - fontSize * ascent;
        for (const Placed& p : placed) {
            const float x = penX;
            // The pen moves before any skip below, so undrawn characters still take up their
            // measured space.
            penX += p.advance;
            if (isControl(p.cp)) continue;
            if (p.mapped.face < 0) {
                drawMissing(m, x, baseline, fontSize, 1.0f / scale, paint);
                continue;
            }
            const FontCache::Glyph* g = fonts_.glyph(p.mapped, size26_6, true);
            // A glyph without coverage, such as a space, has only its advance.
            if (!g || g->coverage.empty()) continue;
            // Bitmap texel (u, v) to node space, then to the canvas.
            AffineTransform toNode{k, 0, 0, -k, x + float(g->left) * k, baseline + float(g->top) * k};
            AffineTransform toCanvas = m * toNode;
            if (upright) {
                // Here k is 1 / scale, so the product is already 1 within tolerance; exact values
                // remove the remainder. Only the drawn position is rounded: penX stays fractional,
                // so rounding errors do not add up along the line.
                toCanvas.a = 1.0f;
                toCanvas.d = 1.0f;
                toCanvas.b = toCanvas.c = 0.0f;
                toCanvas.tx = std::round(toCanvas.tx);
                toCanvas.ty = std::round(toCanvas.ty);
            }
            const Bitmap& bm = g->coverage;
            canvas_.drawBitmap(toCanvas, bm, Rect(0, 0, float(bm.width()), float(bm.height())), paint);
        }
    }
}

// A hollow box where a glyph would be: 0.6 em advance, the box 0.4 em wide from 0.1 em, from the
// baseline up 0.7 em, its sides max(1 pixel, 0.06 em) thick.
void TextPainter::drawMissing(const AffineTransform& m, float penX, float baseline, float fontSize, float pixel,
                              const Canvas::Paint& paint) {
    const float x0 = penX + fontSize * 0.1f;
    const float w = fontSize * 0.4f;
    const float h = fontSize * 0.7f;
    // pixel is one canvas pixel in node units. At size 20 and scale 1 the side is 1.2 thick; at
    // scale 0.5 it is 2. The cap of half the width keeps the two uprights from overlapping.
    const float t = std::min(std::max(pixel, fontSize * 0.06f), w * 0.5f);
    auto bar = [&](float x, float y, float bw, float bh) {
        // Node space is y up: the bar's top-left corner is (x, y + bh).
        canvas_.fill(m * AffineTransform{1, 0, 0, -1, x, y + bh}, bw, bh, paint);
    };
    bar(x0, baseline, w, t);
    bar(x0, baseline + h - t, w, t);
    // The uprights fit between the horizontal bars, so no corner is painted twice, which would
    // show with translucent paint.
    bar(x0, baseline + t, t, h - 2 * t);
    bar(x0 + w - t, baseline + t, t, h - 2 * t);
}

}  // namespace engine
