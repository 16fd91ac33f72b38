/*
 * Checks the size a text widget reports, both when it follows its string and when it keeps a size
 * set from outside. The first test runs a table of strings and areas, and the second changes one
 * widget step by step, so each expectation there builds on the calls before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"

using engine::Size;
using engine::ui::Text;

TEST(Text, ContentSizeFollowsTheWrappedText) {
    // The Label's rule: a code point is half the font size wide, a line 1.2 font sizes high.
    struct Case {
        const char* name;
        std::string text;
        float fontSize;
        Size area;
        Size expected;
    };
    const std::string forty(40, 'x');
    // A side of 0 in the area is free. At font size 40 a code point is 20 wide, so 740 holds 37 of
    // them and the other 3 make a second line: 2 × 48 = 96. A fixed side is reported as given,
    // even when the line is shorter.
    const Case cases[] = {
        {"one line, no area", "hello", 20, {}, {50, 24}},
        {"lines from newlines", "ab\nabcd", 10, {}, {20, 24}},
        {"area 740 wide, one line", "abc", 40, {740, 0}, {740, 48}},
        {"area 740 wide, 40 code points wrap after 37", forty, 40, {740, 0}, {740, 96}},
        {"wraps after the last space", "aaaa bbbb cccc", 20, {100, 0}, {100, 48}},
        {"two-byte code points count once", "\xC3\xA9\xC3\xA9\xC3\xA9", 20, {20, 0}, {20, 48}},
        {"fixed area", "anything at all", 20, {200, 100}, {200, 100}},
        {"empty text in a free area", "", 20, {740, 0}, {740, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = Text::create(c.text, "res/fonts/zt1.TTF", c.fontSize);
        ASSERT_NE(text, nullptr);
        text->setTextAreaSize(c.area);
        EXPECT_EQ(text->getContentSize(), c.expected);
    }
}

TEST(Text, FollowsLaterChangesOrKeepsItsCustomSize) {
    Text* text = Text::create("ab", "font", 20);
    EXPECT_EQ(text->getContentSize(), Size(20, 24));
    text->setString("abcd");
    EXPECT_EQ(text->getContentSize(), Size(40, 24));
    text->setFontSize(10);
    EXPECT_EQ(text->getContentSize(), Size(20, 12));

    // A custom size becomes the text area: the text wraps inside it and the size stays.
    text->setContentSize(Size(10, 50));
    EXPECT_EQ(text->getContentSize(), Size(20, 12));  // still following the text
    text->ignoreContentAdaptWithSize(false);
    // At font size 10 a code point is 5 wide, so "abcd" wraps into two lines of two in a width of
    // 10.
    EXPECT_EQ(text->getContentSize(), Size(10, 50));
    EXPECT_EQ(text->getVirtualRenderer()->getStringNumLines(), 2u);
    text->setString("abcdefgh");
    EXPECT_EQ(text->getContentSize(), Size(10, 50));

    text->ignoreContentAdaptWithSize(true);
    // Following the text again drops the wrapping: 8 × 5 = 40 wide and one line high.
    EXPECT_EQ(text->getContentSize(), Size(40, 12));
    EXPECT_EQ(text->getString(), "abcdefgh");
    EXPECT_FALSE(text->isTouchEnabled());
}
