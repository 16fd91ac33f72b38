#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color3B.h"
#include "engine/math/Color4B.h"
#include "engine/math/Rect.h"
#include "engine/renderer/Bitmap.h"

namespace engine {

// A picture being drawn: premultiplied RGBA pixels, rows top first, with a stack of clips and of
// stencils. Canvas space has its origin at the top-left corner and y running down; pixel (x, y)
// covers [x, x + 1) x [y, y + 1) and its centre is (x + 0.5, y + 0.5).
//
// Every draw maps a source box [0, w) x [0, h) (y down) through an affine map into canvas space and
// paints the pixels whose centre lies in the mapped quad, inside the clip. The quad is met with the
// clip's box first, so a draw off the canvas or with a non-finite map touches nothing. The rules
// are written out in this folder's README.
class Canvas {
public:
    // Half-open pixel rectangle [x0, x1) x [y0, y1).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        Box intersect(const Box& o) const;
    };

    // What a draw's texels are multiplied by: a premultiplied colour (r, g, b <= a), and whether
    // the texels turn to their luminance first.
    struct Paint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool grey = false;
        static Paint of(const Color3B& colour, uint8_t opacity, bool grey = false);
        bool isPlain() const { return (r & g & b & a) == 255 && !grey; }
        uint32_t packed() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24; }
    };

    Canvas(int width, int height);

    int width() const { return pixels_.width(); }
    int height() const { return pixels_.height(); }
    const Bitmap& bitmap() const { return pixels_; }
    Bitmap& bitmap() { return pixels_; }
    // Every pixel to a straight-alpha colour, clips and stencils aside.
    void clear(const Color4B& colour);

    // The quad in the paint's colour.
    void fill(const AffineTransform& toCanvas, float w, float h, const Paint& paint);
    // The quad, each pixel in shade(u, v): the premultiplied packed colour at the source point of its
    // centre.
    void fillShaded(const AffineTransform& toCanvas, float w, float h,
                    const std::function<uint32_t(float, float)>& shade);
    // The part `quad` of the bitmap (in its pixels: x from the left, y from the top, a width and a
    // height), texelToCanvas mapping the bitmap's pixel space to the canvas. Texels are taken as they
    // are (nearest) when the map moves by whole pixels, turns by quarter turns, flips or scales by
    // whole numbers; otherwise bilinear, never reaching outside the whole pixels the quad touches.
    void drawBitmap(const AffineTransform& texelToCanvas, const Bitmap& bitmap, const Rect& quad, const Paint& paint);

    // Clips what follows to the quad as well, until popClip.
    void pushClip(const AffineTransform& toCanvas, float w, float h);
    // Draws up to endStencil mark a stencil instead of the pixels: a pixel counts when a draw covers
    // it with an alpha above threshold x 255, or whenever a draw covers it when threshold >= 1.
    void beginStencil(float alphaThreshold);
    // Clips what follows to the stencil (inverted: to what it does not mark), until popClip.
    void endStencil(bool inverted);
    void popClip();
    const Box& clipBox() const { return clips_.back().box; }
    // Whether the quad's bounds meet the clip at all.
    bool touches(const AffineTransform& toCanvas, float w, float h) const;

private:
    struct Mask {
        Box box;
        std::vector<uint8_t> bits;  // 1: shown
        bool at(int x, int y) const { return bits[size_t(y - box.y0) * size_t(box.x1 - box.x0) + size_t(x - box.x0)]; }
    };
    struct Clip {
        Box box;
        std::shared_ptr<const Mask> mask;
    };
    struct Stencil {
        Box box;
        std::vector<uint8_t> bits;
        uint32_t threshold = 0;  // alpha must be above it
        bool all = false;
    };

    // Calls row(y, x0, x1) for each run of covered pixels inside the clip box.
    template <class Row>
    void spans(const AffineTransform& m, float w, float h, Row&& row) const;
    // Writes fragments (packed premultiplied colours) for the pixels [x0, x1) of row y.
    void emit(int y, int x0, int x1, const uint32_t* fragments);
    void emitSolid(int y, int x0, int x1, uint32_t colour);
    bool plainTarget() const { return stencils_.empty() && !clips_.back().mask; }
    std::vector<uint32_t>& scratch(size_t n);

    Bitmap pixels_;
    std::vector<Clip> clips_;
    std::vector<Stencil> stencils_;
    std::vector<uint32_t> scratch_;
};

}  // namespace engine
