/*
 * Checks how a label breaks text into lines and sizes itself, where a glyph is one UTF-8 code
 * point of fixed width and lines have a fixed height. A table of hand-computed cases pins the
 * rule, and a slow reference wrapper then serves as the yardstick for thousands of random texts,
 * its lines also giving the expected size. The remaining tests change a live label step by step,
 * to see that its settings last and that its lines and size follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Label.h"

using engine::Label;
using engine::Size;

namespace {

// The wrapping rule written the slow, obvious way, glyph by glyph: the fast one must agree.
std::vector<std::string> referenceWrap(const std::string& text, float fontSize, float wrapWidth) {
    auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::vector<std::string> lines;
    // Empty text has no lines at all, while a lone newline has two empty ones.
    if (text.empty()) return lines;
    size_t limit = 0;
    float glyph = fontSize * Label::kGlyphWidthFactor;
    if (wrapWidth > 0.0f && glyph > 0.0f) {
        float fit = std::floor(wrapWidth / glyph);
        // Zero stands for no wrapping, so a width narrower than one glyph is raised to 1 instead
        // of turning wrapping off. At size 20 a glyph is 10 wide: width 25 allows 2 glyphs, width
        // 1 still allows 1.
        limit = fit < 1.0f ? 1 : static_cast<size_t>(fit);
    }
    auto join = [](const std::vector<std::string>& glyphs, size_t end) {
        std::string out;
        for (size_t i = 0; i < end; ++i) out += glyphs[i];
        return out;
    };
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<std::string> glyphs;
        for (size_t i = 0; i < paragraph.size();) {
            // The first byte is taken whatever it is, so the loop moves on even in malformed text,
            // and stray continuation bytes at a paragraph's start form one glyph: 80 80 61 C3
            // counts as three.
            size_t j = i + 1;
            while (j < paragraph.size() && isContinuation(paragraph[j])) ++j;
            glyphs.push_back(paragraph.substr(i, j - i));
            i = j;
        }
        if (limit == 0) {
            lines.push_back(paragraph);
        } else {
            std::vector<std::string> current;
            for (const std::string& g : glyphs) {
                if (current.size() == limit) {
                    // The line is full. A space arriving now is the break itself and belongs to
                    // neither line.
                    if (g == " ") {
                        lines.push_back(join(current, current.size()));
                        current.clear();
                        continue;
                    }
                    auto space = std::find(current.rbegin(), current.rend(), std::string(" "));
                    if (space != current.rend()) {
                        // The distance to rend() is one more than the index. With "aa bbb" full at
                        // 6 glyphs the distance is 3 and the index 2, so "aa" goes out and "bbb"
                        // stays for the next line.
                        size_t at = static_cast<size_t>(current.rend() - space) - 1;
                        lines.push_back(join(current, at));
                        // Erasing the space as well frees at least one place, so the push below
                        // cannot pass the limit.
                        current.erase(current.begin(), current.begin() + static_cast<long>(at) + 1);
                    } else {
                        lines.push_back(join(current, current.size()));
                        current.clear();
                    }
                }
                current.push_back(g);
            }
            // Pushed even when empty: a blank paragraph keeps its line, and "aaaa " at a limit of
            // 5 keeps its trailing space.
            lines.push_back(join(current, current.size()));
        }
        if (end == std::string::npos) break;
        // After a trailing newline start equals text.size(), which find and substr both accept,
        // giving one last empty line.
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(Label, MeasuresTextByTheFixedRule) {
    struct Case {
        const char* name;
        std::string text;
        float fontSize;
        Size dimensions;
        float maxLineWidth;
        Size expected;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one line", "abc", 20, {}, 0, {30, 24}, {"abc"}},
        {"code points, not bytes", "\xE4\xBD\xA0\xE5\xA5\xBD", 20, {}, 0, {20, 24}, {"\xE4\xBD\xA0\xE5\xA5\xBD"}},
        {"explicit lines", "ab\n\nabcd", 10, {}, 0, {20, 36}, {"ab", "", "abcd"}},
        {"empty", "", 22, {}, 0, {0, 0}, {}},
        {"empty keeps the dimensions", "", 22, {100, 50}, 0, {100, 50}, {}},
        {"wraps after the last space", "hello big world", 20, {100, 0}, 0, {100, 48}, {"hello big", "world"}},
        {"a space at the limit is dropped", "aaaa bbbb", 20, {40, 0}, 0, {40, 48}, {"aaaa", "bbbb"}},
        {"breaks a long word at the limit", "abcdefghij", 20, {40, 0}, 0, {40, 72}, {"abcd", "efgh", "ij"}},
        {"text without spaces (CJK) breaks anywhere", "\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97", 20, {20, 0}, 0, {20, 48},
         {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE5\x90\x97"}},
        {"a width below one glyph still takes one", "ab", 20, {1, 0}, 0, {1, 48}, {"a", "b"}},
        {"fixed height", "a b c", 10, {10, 100}, 0, {10, 100}, {"a", "b", "c"}},
        {"max line width keeps the widest line", "aa bbbbbb", 10, {}, 30, {30, 24}, {"aa", "bbbbbb"}},
        {"malformed UTF-8 is still measured", std::string("\x80\x80" "a\xC3", 4), 10, {}, 0, {15, 12}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithTTF(c.text, "res/fonts/zt1.TTF", c.fontSize, c.dimensions);
        ASSERT_NE(label, nullptr);
        label->setMaxLineWidth(c.maxLineWidth);
        EXPECT_EQ(label->getContentSize(), c.expected);
        EXPECT_EQ(Label::measure(c.text, c.fontSize, c.dimensions, c.maxLineWidth), c.expected);
        // A case with text but no listed lines, such as the malformed one, leaves its lines
        // unchecked; empty text must really have none.
        if (!c.lines.empty() || c.text.empty()) {
            EXPECT_EQ(label->getLines(), c.lines);
        }
    }
}

TEST(Label, KeepsItsSettings) {
    Label* label = Label::createWithSystemFont("x", "res/fonts/zt1.TTF", 22, Size(), engine::TextHAlignment::LEFT,
                                               engine::TextVAlignment::TOP);
    label->setTextColor(engine::Color4B(255, 132, 0, 255));
    label->setVerticalAlignment(engine::TextVAlignment::CENTER);
    label->enableOutline(engine::Color4B(0, 0, 0, 19), 4);
    // A new text must not reset the other settings. Its 4 glyphs of 11 give 44, the line height is
    // 22 * 1.2 = 26.4, and the outline adds nothing.
    label->setString("four");
    EXPECT_EQ(label->getFontType(), Label::FontType::SYSTEM);
    EXPECT_EQ(label->getSystemFontName(), "res/fonts/zt1.TTF");
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 132, 0, 255));
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_EQ(label->getOutlineSize(), 4);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 44.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 26.4f);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
}

TEST(Label, WrapsAsTheGlyphByGlyphRule) {
    // Pieces that meet every branch: spaces at and before the limit, breaks, multi-byte and stray
    // continuation bytes (also at a paragraph's start), a space followed by a stray byte.
    const std::string pieces[] = {"a", "b", " ", " ", "\n", "\xC3\xA9", "\xE4\xBD\xA0", "\x80", " \x80", "  "};
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
        // Widths run from 0 to 80 in steps of one glyph: 0 means no wrapping, the rest limits of 1
        // to 8.
        float wrapWidth = static_cast<float>(random() % 9) * 10.0f;
        SCOPED_TRACE(testing::Message() << "text \"" << text << "\" width " << wrapWidth);
        std::vector<std::string> expected = referenceWrap(text, 20, wrapWidth);
        ASSERT_EQ(Label::wrap(text, 20, wrapWidth), expected);
        size_t widest = 0;
        for (const std::string& line : expected) widest = std::max(widest, Label::countGlyphs(line));
        Size size(static_cast<float>(widest) * 10.0f, static_cast<float>(expected.size()) * 24.0f);
        ASSERT_EQ(Label::measure(text, 20, Size(), wrapWidth), size);
        // Lines asked for, then a change: the label's lines follow it.
        Label* label = Label::createWithSystemFont(text, "", 20);
        ASSERT_EQ(label->getLines(), referenceWrap(text, 20, 0));
        label->setMaxLineWidth(wrapWidth);
        ASSERT_EQ(label->getLines(), expected);
        ASSERT_EQ(label->getStringNumLines(), expected.size());
        ASSERT_EQ(label->getContentSize(), size);
    }
}

// Setting a value it already has measures nothing new but still puts back the measured size.
TEST(Label, SettingAnUnchangedValueStillRestoresTheMeasuredSize) {
    // Nine glyphs of 5, the space included, give 45.
    Label* label = Label::createWithSystemFont("abcd efgh", "", 10);
    ASSERT_EQ(label->getContentSize(), Size(45, 12));
    label->setContentSize(Size(99, 99));
    label->setFontSize(10);
    EXPECT_EQ(label->getContentSize(), Size(45, 12));
    label->setContentSize(Size(99, 99));
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getContentSize(), Size(45, 12));
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getContentSize(), Size(45, 12));
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"abcd efgh"}));
    // Real changes are measured.
    label->setMaxLineWidth(25);
    EXPECT_EQ(label->getContentSize(), Size(20, 24));  // the widest line
    // Width 25 holds five glyphs: "abcd " is full when the e arrives, and breaks at its space.
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"abcd", "efgh"}));
    // Only two glyphs of 10 now fit into 25, so the lines are "ab", "cd", "ef" and "gh", the space
    // being dropped at the limit: 20 wide and 4 * 24 high.
    label->setFontSize(20);
    EXPECT_EQ(label->getContentSize(), Size(20, 96));
    EXPECT_EQ(label->getStringNumLines(), 4u);
}
