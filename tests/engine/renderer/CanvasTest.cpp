/*
 * Tests which pixels a software canvas covers when it fills a rectangle through an affine map. One
 * test feeds it maps that are not finite, flat or far too large and counts the pixels drawn; the
 * other checks that two rectangles sharing an edge paint the same pixels as one rectangle over
 * both. Both rely on a new canvas being blank, with zero in every pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AffineTransform.h"
#include "engine/renderer/Bitmap.h"
#include "engine/renderer/Canvas.h"

using engine::AffineTransform;
using engine::Canvas;

namespace {

size_t drawnPixels(const Canvas& canvas) {
    size_t n = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) n += canvas.bitmap().pixelRow(y)[x] != 0;
    }
    return n;
}

// Walks over the size of a, so b must be at least as large.
bool samePixels(const Canvas& a, const Canvas& b) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.bitmap().pixelRow(y)[x] != b.bitmap().pixelRow(y)[x]) return false;
        }
    }
    return true;
}

// Half transparent on purpose: a pixel painted twice gets another value than one painted once,
// which makes an overlap visible.
const Canvas::Paint kHalf = Canvas::Paint::of(engine::Color3B(255, 255, 255), 128);

TEST(CanvasTest, BrokenOrEnormousMapsTouchNothingOutsideTheCanvas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        AffineTransform map;
        // Out of the 64 pixels of an 8 by 8 canvas. In the turned case row y is covered from x = 0
        // to x = y, which gives 1 + 2 + ... + 8 = 36.
        size_t drawn;
    };
    const Case cases[] = {
        {"NaN scale", {nan, 0, 0, 1, 0, 0}, 0},
        {"NaN move", {1, 0, 0, 1, 0, nan}, 0},
        {"infinite", {inf, 0, 0, inf, 0, 0}, 0},
        {"far away", {1, 0, 0, 1, 1e30f, -1e30f}, 0},
        {"flat", {1, 0, 0, 0, 0, 0}, 0},
        // A corner at the origin, opening downwards between the diagonals: y + 0.5 >= |x + 0.5|.
        {"huge and turned", {1e30f, 1e30f, -1e30f, 1e30f, 0, 0}, 36},
        {"huge", {1e35f, 0, 0, 1e35f, -1e34f, -1e34f}, 64},
    };
    engine::Bitmap picture(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas fill(8, 8);
        fill.fill(c.map, 1, 1, kHalf);
        EXPECT_EQ(drawnPixels(fill), c.drawn);
        Canvas image(8, 8);
        image.drawBitmap(c.map, picture, engine::Rect(0, 0, 2, 2), Canvas::Paint());
        // The same map now serves as a clip, and a fill of the whole canvas shows its shape, so
        // clipping must cover exactly as many pixels as filling directly.
        image.pushClip(c.map, 1, 1);
        image.fill(AffineTransform{}, 8, 8, kHalf);
        image.popClip();
        EXPECT_EQ(drawnPixels(image), c.drawn);
    }
}

// Pixel centres on a shared edge belong to one side only, so neighbours neither overlap nor gap:
// two half-transparent halves paint what the whole paints.
TEST(CanvasTest, NeighbouringQuadsShareTheirEdgeWithoutOverlapOrGap) {
    const float cases[] = {0.0f, 30.0f, 45.0f, 90.0f, 200.0f};
    for (float degrees : cases) {
        SCOPED_TRACE(degrees);
        float r = degrees * 3.14159265f / 180.0f;
        // Turns about (16.5, 15.25). At 0 degrees the shared edge lies at x = 16.5, right on the
        // centres of pixel column 16, where the choice of side matters.
        AffineTransform turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 16.5f, 15.25f};
        Canvas halves(32, 32);
        // The halves run from -7 to 0 and from 0 to 7.5, the whole from -7 to 7.5, a width of
        // 14.5.
        halves.fill(turn * AffineTransform{1, 0, 0, 1, -7, -6}, 7, 12, kHalf);
        halves.fill(turn * AffineTransform{1, 0, 0, 1, 0, -6}, 7.5f, 12, kHalf);
        Canvas whole(32, 32);
        whole.fill(turn * AffineTransform{1, 0, 0, 1, -7, -6}, 14.5f, 12, kHalf);
        // The area is 14.5 * 12 = 174, so this bound rules out a match between two nearly blank
        // canvases.
        EXPECT_GT(drawnPixels(whole), 150u);
        EXPECT_TRUE(samePixels(halves, whole));
    }
}

}  // namespace
