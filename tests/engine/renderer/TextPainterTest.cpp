/*
 * Captures labels as images and checks where the ink falls, what colour it has and how many glyphs
 * were decoded. A fixed scene gives the label's box known edges, and the capture is reduced to a
 * bounding box and pixel counts that can be compared with bounds worked out from the font size.
 * Just one test compares with a stored picture. The others cover alignment, wrapping, missing
 * glyphs, malformed UTF-8, fonts that do not open and the limits of the glyph cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/FontCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/TextPainter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "support/EngineReset.h"
#include "support/PictureCheck.h"

using engine::Color4B;
using engine::Label;
using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

const char* const kSample = "Ab 小车 Кран";
const Color4B kInk(20, 60, 160, 255);

// Where a picture has ink: the box of pixels with any alpha, and how much there is.
struct Ink {
    // The box starts inside out, so the first inked pixel sets all four edges through min and max.
    // The right and bottom edges are exclusive: a single pixel at x 5 gives 5 and 6, a width of 1.
    // With no ink the box stays inside out, so check pixels before using the edges.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int pixels = 0;
    int opaque = 0;
    // Stays true when there is no opaque pixel at all, so it means something only together with a
    // check on opaque.
    bool opaqueInInk = true;
};

// Looks at columns from fromX up to but not including toX, clipped to the picture. The edges
// returned are still picture coordinates, not relative to fromX.
Ink inkOf(const engine::Image* image, int fromX = 0, int toX = 1 << 30) {
    Ink ink;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = std::max(0, fromX); x < std::min(image->getWidth(), toX); ++x) {
            Color4B p = image->getPixel(x, y);
            if (p.a == 0) continue;
            ++ink.pixels;
            ink.x0 = std::min(ink.x0, x);
            ink.y0 = std::min(ink.y0, y);
            ink.x1 = std::max(ink.x1, x + 1);
            ink.y1 = std::max(ink.y1, y + 1);
            // Partly covered pixels count towards the box but are left out of the colour
            // comparison.
            if (p.a == 255) {
                ++ink.opaque;
                if (p != kInk) ink.opaqueInInk = false;
            }
        }
    }
    return ink;
}

class TextPainterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // One test sends the log to memory; without this, later tests would go on logging there.
        engine::LogSink::getInstance()->toConsole();
        engine::FileUtils::getInstance()->reset();
        testing_support::EngineReset::run();
    }

    // A 360 x 80 picture with the label's 320 x 60 box in the middle (x 20..340, y 10..70).
    engine::Image* draw(const std::string& text, TextHAlignment h, TextVAlignment v, const std::string& font = "") {
        RefPtr<Node> scene(Node::create());
        scene->setContentSize(Size(360, 80));
        Label* label = Label::createWithSystemFont(text, font, 40, Size(320, 60), h, v);
        label->setTextColor(kInk);
        label->setPosition(180, 40);
        scene->addChild(label);
        return engine::utils::captureNode(scene.get());
    }
};

// The reference was drawn once by the renderer and checked by eye: "Ab 小车 Кран" in blue, from the
// box's left edge, centred across it, the Chinese glyphs from WenQuanYi, the rest from DejaVu Sans.
TEST_F(TextPainterTest, TheSampleMatchesItsReviewedReference) {
    engine::Image* image = draw(kSample, TextHAlignment::LEFT, TextVAlignment::CENTER);
    EXPECT_TRUE(PictureCheck::near(image, "text_ab_40.png", 8, 24));
    Ink ink = inkOf(image);
    EXPECT_GT(ink.opaque, 100) << "stems at 40 are solid";
    EXPECT_TRUE(ink.opaqueInInk) << "solid ink is the text colour";
    // The Chinese glyphs are drawn, not boxes: ink of a whole em between the space and the Cyrillic.
    Ink chinese = inkOf(image, 95, 185);
    // Two Chinese glyphs of one em each take about 80 pixels at size 40, inside a window 90 wide.
    // Asking for more than 60 leaves room for the blank margins of the glyphs.
    EXPECT_GT(chinese.x1 - chinese.x0, 60);
}

TEST_F(TextPainterTest, LinesAlignByTheirDrawnWidthInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    // Five of the nine pairs, chosen so that each horizontal and each vertical alignment occurs at
    // least once.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP},      {TextHAlignment::CENTER, TextVAlignment::CENTER},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM},  {TextHAlignment::RIGHT, TextVAlignment::TOP},
        {TextHAlignment::CENTER, TextVAlignment::BOTTOM},
    };
    for (const Case& c : cases) {
        // The tens digit of the trace is the horizontal alignment and the units digit the vertical
        // one.
        SCOPED_TRACE(int(c.h) * 10 + int(c.v));
        Ink ink = inkOf(draw(kSample, c.h, c.v));
        ASSERT_GT(ink.pixels, 0);
        // These four bounds hold whatever the alignment: no ink may leave the box. The switches
        // then check which edge it leans on.
        EXPECT_GE(ink.x0, 20);
        EXPECT_LE(ink.x1, 340);
        EXPECT_GE(ink.y0, 10);
        EXPECT_LE(ink.y1, 70);
        switch (c.h) {
            // Glyphs have small margins of their own, so ink may begin up to 4 pixels inside the
            // edge: 20 + 4 = 24 on the left, 340 - 4 = 336 on the right.
            case TextHAlignment::LEFT: EXPECT_LE(ink.x0, 24); break;
            case TextHAlignment::RIGHT: EXPECT_GE(ink.x1, 336); break;
            case TextHAlignment::CENTER: EXPECT_NEAR((ink.x0 + ink.x1) / 2, 180, 4); break;
        }
        // The line box is 48 high; its ink spans most of it.
        switch (c.v) {
            // At the top the line box covers y 10 to 58, at the bottom 22 to 70 and in the centre
            // 16 to 64, so the middle of the last is 40. The limits allow for the gap between the
            // line box and the ink.
            case TextVAlignment::TOP: EXPECT_LE(ink.y0, 18); break;
            case TextVAlignment::BOTTOM: EXPECT_GE(ink.y1, 60); break;
            case TextVAlignment::CENTER: EXPECT_NEAR((ink.y0 + ink.y1) / 2, 40, 5); break;
        }
    }
}

TEST_F(TextPainterTest, ACodePointInNoFaceIsAHollowBox) {
    // U+0378 is unassigned: no font has it.
    engine::Image* image = draw("\xCD\xB8", TextHAlignment::LEFT, TextVAlignment::TOP);
    // The two bytes carry the bits 01101 and 111000, which join to 0x378.
    Ink ink = inkOf(image);
    ASSERT_GT(ink.pixels, 0);
    // At size 40 the box is 0.4 x 40 = 16 wide and 0.7 x 40 = 28 high. The pen starts at the
    // label's left edge, 20, and 0.1 x 40 = 4 further on gives 24.
    EXPECT_EQ(ink.x1 - ink.x0, 16) << "0.4 em wide";
    EXPECT_EQ(ink.y1 - ink.y0, 28) << "0.7 em high";
    EXPECT_EQ(ink.x0, 24) << "0.1 em after the pen";
    EXPECT_EQ(image->getPixel((ink.x0 + ink.x1) / 2, (ink.y0 + ink.y1) / 2).a, 0) << "hollow";
    EXPECT_EQ(image->getPixel(ink.x0, ink.y0), kInk);
}

TEST_F(TextPainterTest, WrappedLinesAreDrawnOneLineHeightApart) {
    // Height 0 lets the label grow with its text: three lines of 24 pixels make the 72 checked
    // below.
    RefPtr<Label> label(Label::createWithSystemFont("Hello world again", "", 20, Size(100, 0)));
    ASSERT_EQ(label->getLines().size(), 3u);
    engine::Image* image = engine::utils::captureNode(label.get());
    ASSERT_EQ(image->getHeight(), 72);
    std::vector<int> inkRows;
    for (int y = 0; y < image->getHeight(); ++y) {
        bool any = false;
        // Stops at the first inked pixel of the row, since one is enough to mark it.
        for (int x = 0; x < image->getWidth() && !any; ++x) any = image->getPixel(x, y).a > 0;
        if (any) inkRows.push_back(y);
    }
    // Three bands, one in each 24-pixel line.
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::any_of(inkRows.begin(), inkRows.end(), [&](int y) { return y / 24 == line; }));
    }
}

TEST_F(TextPainterTest, MalformedUtf8DecodesOneGlyphPerMeasuredGlyph) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // The expected values fit one rule: a glyph starts at the first byte and at each byte that is
    // not a continuation byte, and a group that is not valid becomes a single U+FFFD. So a stray
    // continuation byte after a letter spoils that letter, while one at the very start stands
    // alone before the x.
    const Case cases[] = {
        {"a\xC3\xA9", {U'a', 0xE9}},
        {"\xE5\xB0\x8F", {0x5C0F}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},
        {"\xC0\x80", {0xFFFD}},          // overlong
        {"\xED\xA0\x80", {0xFFFD}},      // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD}},  // above U+10FFFF
        {"\x80x", {0xFFFD, U'x'}},
        {"a\x80", {0xFFFD}},
        {"\xFF\xFE", {0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::TextPainter::decode(c.text), c.expected);
        // Layout measures with countGlyphs and drawing uses decode; if they disagreed, lines would
        // be measured for a different number of glyphs than is drawn.
        EXPECT_EQ(engine::TextPainter::decode(c.text).size(), Label::countGlyphs(c.text));
    }
    // The literal is split because a hex escape takes as many hex digits as follow it, and would
    // swallow the a and b.
    EXPECT_GT(inkOf(draw("\xFF\xFE" "ab\xC3", TextHAlignment::LEFT, TextVAlignment::TOP)).pixels, 0);
}

TEST_F(TextPainterTest, AFontThatDoesNotOpenFallsBackAndIsLoggedOnce) {
    // A file that exists but holds no font, so opening fails in a different way from the missing
    // path used further down.
    const std::string notAFont = PictureCheck::fixture("make_fixtures.py");
    engine::LogSink::getInstance()->toMemory(64);
    engine::Image* first = draw("Ab", TextHAlignment::LEFT, TextVAlignment::TOP, notAFont);
    draw("Ab", TextHAlignment::LEFT, TextVAlignment::TOP, notAFont);
    draw("Ab", TextHAlignment::LEFT, TextVAlignment::TOP, "res/fonts/missing.ttf");
    draw("Ab", TextHAlignment::LEFT, TextVAlignment::TOP, "res/fonts/missing.ttf");
    draw("Ab", TextHAlignment::LEFT, TextVAlignment::TOP, "Arial");
    // Taken after all five draws, so a repeated message from a second attempt at the same font
    // would be counted.
    std::vector<std::string> lines = engine::LogSink::getInstance()->lines();
    auto count = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("make_fixtures.py"), 1);
    EXPECT_EQ(count("missing.ttf"), 1);
    EXPECT_EQ(count("Arial"), 0) << "a system font name is no file";
    EXPECT_GT(inkOf(first).pixels, 0) << "drawn in a fallback font";
}

TEST_F(TextPainterTest, GlyphsStayWithinTheCacheBound) {
    engine::FontCache* fonts = engine::Director::getInstance()->getFontCache();
    RefPtr<Label> label(Label::createWithSystemFont("Wg", "", 10));
    // Runs through 130 sizes, 10 to 397, with two different letters at each, so the cache keeps
    // meeting glyphs it has not drawn before. The bounds are checked after each capture, not just
    // at the end.
    for (int size = 10; size < 400; size += 3) {
        label->setFontSize(float(size));
        engine::utils::captureNode(label.get());
        // The byte total may pass its limit by up to 512 x 512 = 262144 bytes; the number of
        // glyphs may not pass its limit at all.
        ASSERT_LE(fonts->cachedBytes(), engine::FontCache::kMaxGlyphBytes + 512u * 512u);
        ASSERT_LE(fonts->cachedGlyphs(), engine::FontCache::kMaxGlyphs);
    }
    // Enormous text is rasterised at a bounded size and scaled.
    label->setFontSize(10000);
    label->setString("W");
    engine::Image* huge = engine::utils::captureNode(label.get(), 0.05f);
    ASSERT_NE(huge, nullptr);
    EXPECT_GT(inkOf(huge).pixels, 0);
}

}  // namespace
