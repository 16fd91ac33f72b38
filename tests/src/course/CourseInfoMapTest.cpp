/*
 * Feeds plist texts to CourseInfoMap::fromPlist, which has to return all keys of a sound
 * dictionary or none at all, and checks how text() renders the values held.
 */
#include "course/CourseInfoMap.h"

#include <gtest/gtest.h>

#include <string>

TEST(CourseInfoMap, ReadsADictionaryPlistWholeOrNothing) {
    // The seventy arrays are properly closed, so depth alone can be the reason for refusal. The
    // name comes before them: a reader that kept what it had read so far would return a key
    // instead of 0.
    std::string deep = "<plist><dict><key>name</key><string>Deep</string><key>x</key>";
    for (int i = 0; i < 70; ++i) deep += "<array>";
    for (int i = 0; i < 70; ++i) deep += "</array>";
    deep += "</dict></plist>";
    const struct {
        const char* name;
        std::string text;
        size_t keys;
    } cases[] = {
        {"dictionary", "<plist><dict><key>name</key><string>Car</string><key>desc</key><string>D</string></dict></plist>", 2},
        {"array root", "<plist><array><string>Car</string></array></plist>", 0},
        {"not a plist", "{\"name\": \"Car\"}", 0},
        {"cut short", "<plist><dict><key>name</key><string>Car", 0},
        {"nested too deep", deep, 0},
        {"a damaged entry", "<plist><dict><key>name</key><string>Car</string><key>n</key><integer>x</integer></dict></plist>", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CourseInfoMap::fromPlist(c.text.data(), c.text.size()).size(), c.keys) << c.name;
    }
}

TEST(CourseInfoMap, TextIsAStringOrANumberAsText) {
    const std::string plist =
        "<plist><dict><key>name</key><string>Car</string><key>desc</key><integer>12</integer>"
        "<key>programdesc</key><real>1.5</real><key>flag</key><true/><key>list</key><array/></dict></plist>";
    const CourseInfoMap info = CourseInfoMap::fromPlist(plist.data(), plist.size());
    const std::pair<const char*, const char*> keys[] = {
        {"name", "Car"}, {"desc", "12"}, {"programdesc", "1.5"}, {"flag", ""}, {"list", ""}, {"missing", ""}};
    // A boolean and an array read as empty text just like a missing key, so text() cannot tell
    // these apart.
    for (const auto& key : keys) EXPECT_EQ(info.text(key.first), key.second) << key.first;
}
