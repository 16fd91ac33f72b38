/*
 * Checks the plist reader and writer on text held in memory. Values are written and read back,
 * hand-written documents are read, and damaged ones show what survives. The reader has three
 * results: Whole, Damaged when single entries were dropped, and Unreadable when there is no
 * container of the wanted kind, in which case the output is emptied. The parse functions return
 * the container alone, without that result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Plist.h"

using engine::Plist;
using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

namespace {

ValueMap parseMap(const std::string& text) { return Plist::parseValueMap(text.data(), text.size()); }

// Uses the same header and line breaks as the writer, because one test compares written text with
// this character by character.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "</plist>\n";
}

// Gives depth arrays inside each other, the innermost one empty: nested(2) holds one array with
// one empty array in it.
std::string nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return plist(open + close);
}

}  // namespace

TEST(Plist, RoundTripsNestedValuesWithSpecialCharacters) {
    // Picked for what XML tends to lose: a parser turns a bare carriage return into a line feed,
    // blank strings are easily dropped as layout, and the bell character is not allowed in XML 1.0
    // at all. 4000000000 does not fit a signed 32-bit integer.
    ValueMap record{
        {"name", Value("Grüße, 机器人 🤖")},
        {"xml", Value("<a href=\"x\">&amp; 'q'</a> ]]>")},
        {"blanks", Value("  two\tlines\n  ")},
        {"crlf", Value("a\r\nb\rc")},
        {"control", Value("bell\x07")},
        {"empty", Value("")},
        {"spaces", Value("   ")},
        {"newline", Value("\n")},
        {"count", Value(-7)},
        {"big", Value(4000000000u)},
        {"ratio", Value(0.1)},
        {"on", Value(true)},
        {"off", Value(false)},
    };
    ValueMap root{
        {"records", Value(ValueVector{Value(record), Value(ValueVector{}), Value(ValueMap{})})},
        {"<key & \"quoted\">", Value(1)},
        {"", Value("empty key")},
        {"ключ", Value(ValueMap{{"deeper", Value(ValueVector{Value(1), Value(2.5), Value("3")})}})},
    };
    std::string text;
    ASSERT_TRUE(Plist::write(root, text));
    EXPECT_EQ(parseMap(text), root);
}

TEST(Plist, WritesSortedKeysAndSevenDecimalFloats) {
    // The same entries are inserted in two different orders, and the text must still be identical,
    // so it cannot depend on how the map iterates.
    ValueMap first;
    first["version"] = Value(1.1f);
    first["isProgram"] = Value(true);
    first["courseId"] = Value(12);
    ValueMap second;
    second["courseId"] = Value(12);
    second["isProgram"] = Value(true);
    second["version"] = Value(1.1f);

    std::string a, b;
    ASSERT_TRUE(Plist::write(ValueVector{Value(first)}, a));
    ASSERT_TRUE(Plist::write(ValueVector{Value(second)}, b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, plist("<array>\n"
                       "\t<dict>\n"
                       "\t\t<key>courseId</key>\n"
                       "\t\t<integer>12</integer>\n"
                       "\t\t<key>isProgram</key>\n"
                       "\t\t<true/>\n"
                       "\t\t<key>version</key>\n"
                       "\t\t<real>1.1000000</real>\n"
                       "\t</dict>\n"
                       "</array>\n"));

    ValueVector back = Plist::parseValueVector(a.data(), a.size());
    ASSERT_EQ(back.size(), 1u);
    // 1.1f is really about 1.10000002. Seven decimals write it as 1.1000000, which is still
    // closest to the same float when read back.
    EXPECT_EQ(back[0].asValueMap().at("version").asFloat(), 1.1f);
}

TEST(Plist, WritesNullAsEmptyStringAndIntKeysAsText) {
    std::string text;
    ASSERT_TRUE(Plist::write(Value(ValueMapIntKey{{10, Value()}, {2, Value(1)}}), text));
    ValueMap back = parseMap(text);
    // A null does not survive the round trip: it comes back as an empty string, and the integer
    // keys come back as strings.
    EXPECT_EQ(back, (ValueMap{{"10", Value("")}, {"2", Value(1)}}));
    // Integer keys are ordered by number. Sorted as text, 10 would come before 2.
    EXPECT_LT(text.find("<key>2</key>"), text.find("<key>10</key>"));
}

TEST(Plist, ReadsTheOtherPlistTypes) {
    // Dates and data stay text; data only loses its white space and is not decoded. Of two equal
    // keys the last wins, an integer too wide for 32 bits becomes a double, and blanks and a plus
    // sign around a number are accepted.
    ValueMap m = parseMap(plist("<dict><!-- a comment -->\n"
                                "<key>when</key><date>2017-01-01T00:00:00Z</date>\n"
                                "<key>blob</key><data>\n  aGVs\n  bG8=\n</data>\n"
                                "<key>cdata</key><string><![CDATA[<raw & text>]]></string>\n"
                                "<key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>\n"
                                "<key>wide</key><integer>5000000000</integer>\n"
                                "<key>plus</key><integer> +5 </integer>\n"
                                "<key>self</key><string/>\n"
                                "</dict>\n"));
    EXPECT_EQ(m["when"], Value("2017-01-01T00:00:00Z"));
    EXPECT_EQ(m["blob"], Value("aGVsbG8="));
    EXPECT_EQ(m["cdata"], Value("<raw & text>"));
    EXPECT_EQ(m["dup"], Value(2));
    EXPECT_EQ(m["wide"], Value(5000000000.0));
    EXPECT_EQ(m["plus"], Value(5));
    EXPECT_EQ(m["self"], Value(""));

    // A bare dict without the plist element is accepted too.
    EXPECT_EQ(parseMap("<dict><key>a</key><true/></dict>"), (ValueMap{{"a", Value(true)}}));
}

TEST(Plist, DocumentsThatAreNotOnePlistContainerDoNotRead) {
    std::string good = plist("<dict><key>a</key><array><integer>1</integer></array></dict>\n");
    ValueMap read;
    ASSERT_EQ(Plist::read(good.data(), good.size(), read), Plist::Reading::Whole);
    // Cutting 10 bytes removes exactly the closing plist tag with the line breaks around it, so
    // the dict is complete but the document is not. The last string contains a zero byte, hence
    // the explicit length of 33; without it the string would end after the first tag.
    const std::string cases[] = {
        "",
        "not xml at all",
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 10),
        plist("<array><integer>1</integer></array>"),
        plist("<dict/><dict/>"),
        plist(""),
        "<html><dict/></html>",
        nested(100000),
        std::string("<dict>\0<key>a</key><true/></dict>", 33),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        // Starts with an entry so that the check below proves the reader clears its output on
        // failure.
        ValueMap map{{"old", Value(1)}};
        EXPECT_EQ(Plist::read(text.data(), text.size(), map), Plist::Reading::Unreadable);
        EXPECT_TRUE(map.empty());
    }
    ValueVector vector;
    // The document is sound, but its root is a dict and the caller asked for an array.
    EXPECT_EQ(Plist::read(good.data(), good.size(), vector), Plist::Reading::Unreadable);
    EXPECT_TRUE(Plist::parseValueMap(nullptr, 10).empty());
}

TEST(Plist, ABadEntryIsDroppedAndTheRestIsRead) {
    const ValueMap rest{{"a", Value(1)}, {"z", Value("last")}};
    // Each bad piece is put between a good entry a and a good entry z, so a reader that stops
    // early or loses step loses z. With a lone key b, for example, the next element is the key z,
    // which must not be taken as b's value. Inside a nested container only the bad element goes:
    // 1, oops, 3 is read as 1, 3.
    const struct {
        const char* bad;
        ValueMap expected;
    } cases[] = {
        {"<key>b</key>", rest},
        {"<integer>1</integer>", rest},
        {"<key>b</key><unknown/>", rest},
        {"<key>b</key><integer>12abc</integer>", rest},
        {"<key>b</key><integer></integer>", rest},
        {"<key>b</key><real>one</real>", rest},
        {"stray text", rest},
        {"<key>b<b/></key><true/>", rest},
        {"<key>b</key><string>x<b/></string>", rest},
        {"<key>b</key><array><integer>1</integer><oops/><integer>3</integer></array>",
         {{"a", Value(1)}, {"b", Value(ValueVector{Value(1), Value(3)})}, {"z", Value("last")}}},
        {"<key>b</key><dict><key>in</key><true/><key>bad</key></dict>",
         {{"a", Value(1)}, {"b", Value(ValueMap{{"in", Value(true)}})}, {"z", Value("last")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        const std::string text = plist(std::string("<dict><key>a</key><integer>1</integer>") + c.bad +
                                       "<key>z</key><string>last</string></dict>");
        ValueMap map;
        // Damaged lets a caller tell a map with losses from one that was read whole.
        EXPECT_EQ(Plist::read(text.data(), text.size(), map), Plist::Reading::Damaged);
        EXPECT_EQ(map, c.expected);
    }

    // Too deep is one more bad entry: the outer containers stay.
    const std::string deep = nested(Plist::kMaxDepth + 1);
    ValueVector vector;
    EXPECT_EQ(Plist::read(deep.data(), deep.size(), vector), Plist::Reading::Damaged);
    // Only the array beyond the limit is dropped, so the outermost one still holds its single
    // element.
    ASSERT_EQ(vector.size(), 1u);
}

TEST(Plist, NestingUpToTheLimitIsReadAndBeyondItIsNotWritten) {
    std::string deepest = nested(Plist::kMaxDepth);
    EXPECT_EQ(Plist::parseValueVector(deepest.data(), deepest.size()).size(), 1u);

    Value deep = Value(ValueVector{});
    // Starting from one empty array, kMaxDepth wrappings give kMaxDepth + 1 levels, one more than
    // may be written.
    for (int i = 0; i < Plist::kMaxDepth; ++i) deep = Value(ValueVector{deep});
    std::string text = "untouched";
    EXPECT_FALSE(Plist::write(deep, text));
    // A refused write must not leave half a document in the caller's string.
    EXPECT_EQ(text, "untouched");
    // A plain number is no container and so cannot be the root of a document.
    EXPECT_FALSE(Plist::write(Value(3), text));
}
