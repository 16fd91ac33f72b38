// Server replies are outside input: any body, for any request tag, must read without a crash.
// The first byte picks the tag; the rest is the body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/ReplyReader.h"
#include "net/ServerReply.h"

namespace {

// The last two tags have no branch below, so for them only the reply's own parsing is exercised.
// Adding a tag changes which one a given first byte picks, since the index is taken modulo the
// count.
const char* const kTags[] = {"checkVersion", "getCourseList", "login", "getQuestions",
                             "getNotice",    "submitFeedBack", "sendMainSn"};
const std::string kBase = "http://127.0.0.1:1/";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string tag = kTags[data[0] % (sizeof kTags / sizeof kTags[0])];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    ServerReply reply(body);
    if (reply.kind() == ServerReply::Kind::Refused && reply.error() == 0) __builtin_trap();
    // Only an Info reply goes on to the readers; other kinds end here, before info() is asked for.
    if (reply.kind() != ServerReply::Kind::Info) return 0;
    const rapidjson::Value& info = reply.info();
    if (tag == "checkVersion") {
        for (const auto& entry : ReplyReader::firmwareEntries(info, kBase)) {
            auto it = entry.find("down_address");
            // An entry may lack the address, but one that is present must start with the base. An
            // address shorter than the base fails the comparison too.
            if (it != entry.end() && it->second.asString().compare(0, kBase.size(), kBase) != 0) __builtin_trap();
        }
    } else if (tag == "getCourseList") {
        for (const CourseListInfo& c : ReplyReader::courseList(info, kBase)) {
            if (!c.isRefresh || c.langNames[0] != c.name || c.langNames[4] != c.sp_name) __builtin_trap();
        }
    } else if (tag == "login") {
        std::string uuid;
        // The result is ignored, since a body without a usable uuid is a valid outcome here.
        ReplyReader::loginUuid(info, uuid);
    } else if (tag == "getQuestions") {
        ReplyReader::questions(info);
    } else if (tag == "getNotice") {
        size_t n = 0;
        for (const NoticeInfo& notice : ReplyReader::notices(info, kBase)) {
            // Numbering starts at 1 and has no gaps, so the second notice returned must name
            // "notice/notice_2.png", whatever the body held between them.
            if (notice.imgFile != "notice/notice_" + std::to_string(++n) + ".png" || notice.isReady) __builtin_trap();
        }
    }
    return 0;
}
