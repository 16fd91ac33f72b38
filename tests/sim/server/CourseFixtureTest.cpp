/*
 * Checks the generated course catalogue and course packages. The first test builds seven courses
 * with ids from 3, parses the JSON reply and compares each entry with values worked out from the
 * loop index. The second gathers a package's entries into a map by name and looks there for
 * plists, pictures, padding and the sample program. Pictures are measured from their header bytes
 * alone, so nothing is decoded.
 */
#include "sim/server/CourseFixture.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>

namespace {

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& png) {
    // Width fills bytes 16 to 19 and height bytes 20 to 23, so 24 bytes are needed; other input
    // gives {0, 0}, which no expected size equals.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    // Big-endian: bytes 00 00 03 20 give 3 * 256 + 32 = 800. The unsigned casts keep a byte of
    // 0x80 or more from being sign-extended over the higher bits.
    const auto word = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    return {word(16), word(20)};
}

}  // namespace

TEST(CourseFixture, CatalogueOfGeneratedCoursesInFiveLanguages) {
    const auto courses = sim::CourseFixture::courses(3, 7);
    rapidjson::Document reply;
    reply.Parse(sim::CourseFixture::catalogueReply(courses).c_str());
    ASSERT_TRUE(reply.IsObject());
    EXPECT_EQ(reply["error"].GetInt(), 0);
    const auto& info = reply["info"];
    ASSERT_EQ(info.Size(), 7u);
    for (rapidjson::SizeType i = 0; i < info.Size(); ++i) {
        const auto& entry = info[i];
        EXPECT_EQ(std::string(entry["id"].GetString()), std::to_string(3 + i));
        // The flag is "0" at i = 2 and i = 5, that is for ids 5 and 8.
        EXPECT_EQ(std::string(entry["is_program"].GetString()), (i + 1) % 3 == 0 ? "0" : "1") << i;
        for (const char* key : {"name", "hk_name", "en_name", "ru_name", "sp_name"}) {
            EXPECT_GT(entry[key].GetStringLength(), 0u) << key;
        }
        EXPECT_EQ(std::string(entry["picture"].GetString()), "courseIcon/" + std::to_string(3 + i) + ".png");
    }
    EXPECT_EQ(std::string(info[0]["en_name"].GetString()), "Puppy");
    EXPECT_EQ(pngSize(sim::CourseFixture::icon(3)), std::make_pair(200, 200));
}

TEST(CourseFixture, GoodPackageHoldsWhatTheCourseScreensRead) {
    std::map<std::string, std::string> files;
    for (const auto& entry : sim::CourseFixture::goodEntries(4, true, 1000)) files[entry.name] = entry.data;
    EXPECT_TRUE(files.count("4/"));
    for (const char* suffix : {"", "_hk", "_en", "_ru", "_sp"}) {
        // For a missing name, operator[] yields an empty string, so the searches below fail
        // instead of throwing.
        const std::string plist = files["4/courseInfo" + std::string(suffix) + ".plist"];
        for (const char* key : {"<key>name</key>", "<key>desc</key>", "<key>programdesc</key>"}) {
            EXPECT_NE(plist.find(key), std::string::npos) << suffix << key;
        }
    }
    EXPECT_NE(files["4/courseInfo_en.plist"].find("<string>Tank</string>"), std::string::npos);
    const std::pair<const char*, std::pair<int, int>> sizes[] = {
        {"4/course_a1.png", {800, 600}}, {"4/course_a2.png", {1100, 900}}, {"4/course_start.png", {640, 480}},
        {"4/course_01.png", {420, 320}}, {"4/course_04.png", {420, 320}}, {"4/course_a4.png", {400, 300}}};
    for (const auto& size : sizes) EXPECT_EQ(pngSize(files[size.first]), size.second) << size.first;
    EXPECT_EQ(files["4/padding.bin"].size(), 1000u);
    EXPECT_TRUE(files.count("4/pro_sample.json"));
    EXPECT_NE(files["4/course_mv.mp4"].find("course 4"), std::string::npos);

    bool sample = false;
    for (const auto& entry : sim::CourseFixture::goodEntries(6, false)) sample |= entry.name == "6/pro_sample.json";
    EXPECT_FALSE(sample);
}
