/*
 * Checks how the info part of a reply becomes firmware maps, course entries, a login uuid,
 * questions and notices. Each case parses a literal and hands the document to one reader, together
 * with a base address where the record holds a relative one. Elements that are not objects are
 * dropped and a wrong outer type gives an empty result. The readers differ in how they treat a
 * missing address, so those expectations are not interchangeable.
 */
#include "net/ReplyReader.h"

#include <gtest/gtest.h>

#include <string>

using engine::Value;
using engine::ValueMap;

namespace {

// The expectation guards the tests themselves: a malformed literal would otherwise look like a
// reply with nothing in it.
rapidjson::Document parse(const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str());
    EXPECT_FALSE(d.HasParseError()) << json;
    return d;
}

const char* kFirm = R"({"firmware_module":"3","module_name":"main","module_en_name":"Main",
  "firm_version":"1.0.2","file_name":"main.bin","updata_content":"notes","down_address":"fw/main.bin"})";

// The count is pasted in as raw JSON, so a case can pass a number, a quoted text or null. For "2"
// and 3 elements the result is {"firm_num":2,"firm":[...]} with three copies of the same entry.
std::string firmInfo(const std::string& num, int elements) {
    std::string s = "{\"firm_num\":" + num + ",\"firm\":[";
    for (int i = 0; i < elements; ++i) s += (i ? "," : "") + std::string(kFirm);
    return s + "]}";
}

}  // namespace

// The result size is the smaller of firm_num and the array length: 2 of 3 gives 2, 5 of 3 gives 3.
// Zero, negative and non-integer counts give nothing, and 2.0 belongs here because RapidJSON
// stores it as a double.
TEST(ReplyReaderTest, FirmwareCountComesFromFirmNum) {
    struct Case {
        std::string num;
        int elements;
        size_t expected;
    } cases[] = {
        {"2", 3, 2}, {"5", 3, 3}, {"\"2\"", 3, 0}, {"0", 3, 0}, {"-1", 3, 0}, {"2.0", 3, 0}, {"null", 3, 0},
    };
    for (const Case& c : cases) {
        auto d = parse(firmInfo(c.num, c.elements));
        EXPECT_EQ(ReplyReader::firmwareEntries(d, "http://b/").size(), c.expected) << c.num;
    }
}

// The module number arrives as text and is stored as an integer. The notes change their key from
// updata_content to content, and the old key must not remain.
TEST(ReplyReaderTest, FirmwareEntryMapsMembers) {
    auto d = parse(firmInfo("1", 1));
    auto entries = ReplyReader::firmwareEntries(d, "http://b/");
    ASSERT_EQ(entries.size(), 1u);
    const ValueMap& m = entries[0];
    EXPECT_EQ(m.at("firmware_module"), Value(3));
    EXPECT_EQ(m.at("module_name"), Value("main"));
    EXPECT_EQ(m.at("module_en_name"), Value("Main"));
    EXPECT_EQ(m.at("firm_version"), Value("1.0.2"));
    EXPECT_EQ(m.at("file_name"), Value("main.bin"));
    EXPECT_EQ(m.at("content"), Value("notes"));
    EXPECT_EQ(m.at("down_address"), Value("http://b/fw/main.bin"));
    EXPECT_EQ(m.count("updata_content"), 0u);
}

// Only a zero-length text stays without the base. A single space counts as text and is appended as
// it stands.
TEST(ReplyReaderTest, FirmwareAddressIsTheApiBaseAndTextUnlessTheTextIsEmpty) {
    auto d = parse(R"({"firm_num":3,"firm":[{"down_address":""},{"down_address":" "},{"down_address":"x.bin"}]})");
    auto entries = ReplyReader::firmwareEntries(d, "http://b/");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].at("down_address"), Value(""));
    EXPECT_EQ(entries[1].at("down_address"), Value("http://b/ "));
    EXPECT_EQ(entries[2].at("down_address"), Value("http://b/x.bin"));
}

// Firmware maps leave a key out rather than store a default. The module number is a JSON number
// here, not the text expected, so the first map ends up empty just like the one for {}.
TEST(ReplyReaderTest, FirmwareLeavesOutMissingAndMistypedMembers) {
    auto d = parse(R"({"firm_num":3,"firm":[{"firmware_module":3,"module_name":["x"]}, 7, {}]})");
    auto entries = ReplyReader::firmwareEntries(d, "B");
    ASSERT_EQ(entries.size(), 2u);  // the number 7 is skipped
    EXPECT_TRUE(entries[0].empty());
    EXPECT_TRUE(entries[1].empty());
    for (const char* json : {"[]", "null", "\"x\"", R"({"firm_num":1})", R"({"firm_num":1,"firm":{}})"}) {
        auto other = parse(json);
        EXPECT_TRUE(ReplyReader::firmwareEntries(other, "B").empty()) << json;
    }
}

TEST(ReplyReaderTest, CourseListEntries) {
    auto d = parse(R"([{"id":"12","is_program":"01","version_num":"1.5","name":"a","hk_name":"b",
        "en_name":"c","ru_name":"d","sp_name":"e","picture":"p/1.png"},
        {"id":"x3","is_program":"2","version_num":"v"},
        {"is_program":""}])");
    auto list = ReplyReader::courseList(d, "http://b/");
    ASSERT_EQ(list.size(), 3u);
    const CourseListInfo& first = list[0];
    EXPECT_EQ(first.courseId, 12);
    EXPECT_TRUE(first.isProgram);
    EXPECT_EQ(first.version, 1.5f);
    EXPECT_EQ(first.name, "a");
    EXPECT_EQ(first.sp_name, "e");
    // The order is name, hk_name, en_name, ru_name, sp_name, so code that indexes this array
    // depends on it.
    EXPECT_EQ(first.langNames, (std::array<std::string, 5>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(first.picture, "http://b/p/1.png");
    EXPECT_TRUE(first.isRefresh);
    EXPECT_EQ(list[1].courseId, 0);
    // Only a value of 1 means a program: "01" reads as 1, while "2" and the empty text do not
    // qualify.
    EXPECT_FALSE(list[1].isProgram);
    EXPECT_EQ(list[1].version, 0.0f);
    // Unlike a firmware address, a missing picture still yields the bare base address.
    EXPECT_EQ(list[1].picture, "http://b/");
    EXPECT_FALSE(list[2].isProgram);
    EXPECT_TRUE(list[2].isRefresh);
}

TEST(ReplyReaderTest, CourseListSkipsNonObjectsAndReadsNonArrayAsEmpty) {
    auto d = parse(R"([1,"x",null,[],{"id":"4"}])");
    auto list = ReplyReader::courseList(d, "");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].courseId, 4);
    for (const char* json : {"{}", "\"a\"", "3", "[]"}) {
        auto other = parse(json);
        EXPECT_TRUE(ReplyReader::courseList(other, "").empty()) << json;
    }
}

// The output argument is written only on success, so a caller's earlier uuid survives a reply
// without a usable one.
TEST(ReplyReaderTest, LoginUuidOnlyFromText) {
    std::string uuid = "old";
    auto good = parse(R"({"uuid":"u-123"})");
    EXPECT_TRUE(ReplyReader::loginUuid(good, uuid));
    EXPECT_EQ(uuid, "u-123");
    for (const char* json : {R"({})", R"({"uuid":5})", R"({"uuid":null})", R"(["u"])", "null"}) {
        std::string kept = "kept";
        auto other = parse(json);
        EXPECT_FALSE(ReplyReader::loginUuid(other, kept)) << json;
        EXPECT_EQ(kept, "kept");
    }
}

TEST(ReplyReaderTest, QuestionsSkipNonObjects) {
    auto d = parse(R"([{"faq_id":"12","question":"q","content":"a"},"x",{"faq_id":" 3b","question":1}])");
    auto list = ReplyReader::questions(d);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].faq_id, 12);
    EXPECT_EQ(list[0].content, "a");
    // Ids follow the leading-integer rule, so " 3b" gives 3.
    EXPECT_EQ(list[1].faq_id, 3);
    EXPECT_EQ(list[1].question, "");
    auto object = parse(R"({"faq_id":"1"})");
    EXPECT_TRUE(ReplyReader::questions(object).empty());
}

TEST(ReplyReaderTest, NoticesNumberTheirPicturesAndJoinTheAddressWithASlash) {
    auto d = parse(R"([{"name":"n","en_name":"N","img_address":"p/1.png","url":"http://x/","description":"d"},
        7, {"img_address":5}])");
    auto list = ReplyReader::notices(d, "http://b/");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "n");
    EXPECT_EQ(list[0].en_name, "N");
    EXPECT_EQ(list[0].img_address, "http://b//p/1.png");
    EXPECT_EQ(list[0].url, "http://x/");
    EXPECT_EQ(list[0].description, "d");
    EXPECT_EQ(list[0].imgFile, "notice/notice_1.png");
    EXPECT_FALSE(list[0].isReady);
    EXPECT_EQ(list[1].img_address, "http://b//");
    // The skipped 7 takes no number, so the third array element becomes the second notice.
    EXPECT_EQ(list[1].imgFile, "notice/notice_2.png");  // numbered by record, so ready indexes match
}
