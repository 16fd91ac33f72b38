#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"

using engine::Label;
using engine::Size;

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
