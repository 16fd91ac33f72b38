#pragma once

#include <string>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Size.h"
#include "engine/renderer/Canvas.h"
#include "engine/renderer/FontCache.h"

namespace engine {

class Label;

// Draws a label's text: its lines as Label::wrap breaks them, each glyph advanced by its font's
// advance, every line aligned by its drawn width inside the box, lines fontSize x 1.2 apart. The
// box is the label's measured box in node space (y up); nodeToCanvas maps node space to the canvas.
// Upright text at whole pixels is drawn with each glyph on whole pixels; turned or skewed text is
// sampled through the map.
class TextPainter {
public:
    TextPainter(FontCache& fonts, Canvas& canvas) : fonts_(fonts), canvas_(canvas) {}

    void draw(const Label& label, const Size& box, const AffineTransform& nodeToCanvas, const Canvas::Paint& paint);

    // The code points of UTF-8 text, one per glyph as the label's measure counts them: a lead byte
    // and the continuation bytes after it; a malformed sequence is U+FFFD.
    static std::vector<char32_t> decode(const std::string& utf8);

private:
    void drawMissing(const AffineTransform& toCanvas, float penX, float baseline, float fontSize, float pixel,
                     const Canvas::Paint& paint);

    FontCache& fonts_;
    Canvas& canvas_;
};

}  // namespace engine
