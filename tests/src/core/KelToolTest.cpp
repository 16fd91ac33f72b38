/*
 * Exercises the KelTool helpers: node lookup, small text functions, signing, logging and above all
 * unCompress. For unpacking, each test writes a zip into a temporary folder, extracts it and
 * compares the resulting tree and contents with what is expected. Zips are built with minizip's
 * own writer, which also accepts entry names that unCompress must refuse. The log tests read the
 * lines collected by AndroidLog.
 */
#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "AppCoreFixture.h"
#include "core/KelTool.h"
#include "engine/base/WorkProgress.h"
#include "engine/crypto/Md5.h"
#include "engine/scene/Node.h"

namespace fs = std::filesystem;

namespace {

// A name ending in a slash, with empty data, makes a folder entry.
struct Entry {
    std::string name;
    std::string data;
};

// Writes a zip with minizip's writer; `stored` keeps the data uncompressed.
bool writeZip(const std::string& path, const std::vector<Entry>& entries, bool stored = false) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const Entry& e : entries) {
        zip_fileinfo info{};
        // Each step runs only while ok still holds, so after the first failure nothing more is
        // written to the archive.
        ok = ok && zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first in the condition so that the archive is closed even when an entry
    // failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A file that cannot be opened reads as an empty string, so a test that cares about existence has
// to check for it separately.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every path under `dir`, relative to it, sorted.
std::vector<std::string> tree(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) out.push_back(fs::relative(e.path(), dir).string());
    // The directory iterator promises no order, so sorting is what makes comparison with a fixed
    // list possible.
    std::sort(out.begin(), out.end());
    return out;
}

class KelToolTest : public AppCoreFixture {
protected:
    void SetUp() override {
        // Has to run first, because temp_ is used to build the paths below.
        AppCoreFixture::SetUp();
        box_ = temp_ + "box/";
        folder_ = box_ + "course/";
        fs::create_directories(folder_);
    }

    std::vector<std::string> androidLines() const {
        std::vector<std::string> out;
        for (const auto& line : engine::AndroidLog::getInstance()->lines()) out.push_back(line.text);
        return out;
    }

    std::string box_;     // holds the target folder, to see nothing lands beside it
    std::string folder_;  // where the zips are put and extracted
};

}  // namespace

TEST_F(KelToolTest, NodeLookupIsPreOrderAndTakesTheFirstMatch) {
    engine::Node* root = engine::Node::create();
    engine::Node* first = engine::Node::create();
    engine::Node* deep = engine::Node::create();
    engine::Node* second = engine::Node::create();
    root->setName("root");
    first->setName("panel");
    deep->setName("btn");
    second->setName("btn");
    first->addChild(deep);
    root->addChild(first);
    root->addChild(second);

    EXPECT_EQ(KelTool::getNodeByName("btn", root), deep) << "an earlier sibling's subtree comes first";
    EXPECT_EQ(KelTool::getNodeByName("root", root), root);
    EXPECT_EQ(KelTool::getNodeByName("panel", root), first);
    EXPECT_EQ(KelTool::getNodeByName("Btn", root), nullptr);
    EXPECT_EQ(KelTool::getNodeByName("btn", nullptr), nullptr);

    // Parent and child now share a name, and the parent has to win.
    deep->setName("panel");
    EXPECT_EQ(KelTool::getNodeByName("panel", root), first) << "a node before its children";
}

TEST_F(KelToolTest, NumberText) {
    // Values below 10 get a leading zero, negative ones included, which is how -3 becomes "0-3".
    // Longer numbers are not cut.
    const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"},  {10, "10"},
                                                 {12, "12"}, {255, "255"}, {-3, "0-3"}};
    for (const auto& c : cases) EXPECT_EQ(KelTool::intToString(c.first), c.second) << c.first;
}

TEST_F(KelToolTest, BasenameIsTheFolderPart) {
    EXPECT_EQ(KelTool::basename("course/base/1.zip"), "course/base");
    EXPECT_EQ(KelTool::basename("a\\b.zip"), "a");
    EXPECT_EQ(KelTool::basename("a/b\\c.zip"), "a/b");
    // Without a separator the name itself comes back rather than an empty folder.
    EXPECT_EQ(KelTool::basename("1.zip"), "1.zip");
}

TEST_F(KelToolTest, HexTextOfBytes) {
    const unsigned char frame[] = {0x50, 0x02, 0x0c, 0xff};
    EXPECT_EQ(KelTool::hexText(frame, 4), "50020cff");
    // The separator follows each byte, the last one too, so the text ends in a space.
    EXPECT_EQ(KelTool::hexText(frame, 2, " "), "50 02 ");
    EXPECT_EQ(KelTool::hexText(nullptr, 3), "");
}

TEST_F(KelToolTest, AuthCodeSignsWithTheConfiguredSuffix) {
    // The suffix is part of what is signed, so it has to be set before the call. The expected
    // digests are constants, which means that changing how the parts are joined breaks the test.
    AppSettings::getInstance()->setSigningSuffix("ABCDEFG");
    EXPECT_EQ(KelTool::getAuthCode("NoticeZan", "zan_notice", "1700000000"), "3c327d5ce08cf78430f5efdf7ce6164f");
    AppSettings::getInstance()->resetToDefaults();
    EXPECT_EQ(KelTool::getAuthCode("CourseDownload", "downloads", "1700000000"), "e8c7fcb266a0a4067943bcfbefbe81ac");
    for (const auto& line : androidLines()) EXPECT_EQ(line.find("ORRINKL"), std::string::npos);
}

TEST_F(KelToolTest, MD5EndFillsOrAllocatesTheBuffer) {
    engine::Md5 md5;
    md5.update("abc");
    char buffer[33];
    // Filled with x so that the comparison also proves the terminating zero was written. 33 is 32
    // hex digits plus that zero.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(KelTool::MD5End(&md5, buffer), buffer);
    EXPECT_STREQ(buffer, "900150983cd24fb0d6963f7d28e17f72");

    // Starts the digest afresh; the state from "abc" must not flow into the second result.
    md5.init();
    md5.update("message digest");
    char* owned = KelTool::MD5End(&md5, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_STREQ(owned, "f96b697d7cb7938d525a2f31aaf161d0");
    // With no buffer given, MD5End allocates one and the caller has to free it.
    std::free(owned);

    EXPECT_EQ(KelTool::MD5End(nullptr, buffer), nullptr);
}

TEST_F(KelToolTest, KelLogFramesAStampedLineBetweenBanners) {
    AppSettings::getInstance()->setDebugTag("test debug info");
    KelTool::kelLog("sn == %s", "1709120003045");
    const auto& lines = engine::AndroidLog::getInstance()->lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "\n----------------kel-inc log start -----------\n\n");
    EXPECT_EQ(lines[2].text, "sn == 1709120003045\n");
    EXPECT_EQ(lines[3].text, "\n----------------kel-inc log end   -----------\n\n");
    const std::string& stamp = lines[1].text;
    // Guards the substr below, where size() - 2 would wrap round on a shorter text.
    ASSERT_GE(stamp.size(), 4u);
    EXPECT_EQ(stamp.front(), '[');
    EXPECT_EQ(stamp.substr(stamp.size() - 2), "]\n");
    // Skips the opening bracket; atoll then stops at the first character that is not a digit. A
    // time in seconds would be about a thousand times too small for the limit below.
    long long ms = std::atoll(stamp.c_str() + 1);
    EXPECT_GT(ms, 1600000000000LL) << "milliseconds of the wall clock";
    for (const auto& line : lines) {
        EXPECT_EQ(line.tag, "test debug info");
        EXPECT_EQ(line.priority, engine::AndroidLog::Debug);
    }
}

TEST_F(KelToolTest, LongMessageIsCutBetweenTheBanners) {
    std::string longText(20000, 'a');
    KelTool::kelLog("%s", longText.c_str());
    const auto& lines = engine::AndroidLog::getInstance()->lines();
    ASSERT_EQ(lines.size(), 4u);
    // 16380 of the 20000 characters are kept and the other 3620 dropped. The newline and the
    // closing banner must still come out.
    EXPECT_EQ(lines[2].text, std::string(16380, 'a') + "\n");
    EXPECT_NE(lines[3].text.find("log end"), std::string::npos);
}

TEST_F(KelToolTest, ExtractsFoldersAndFilesBesideTheZip) {
    std::string zip = folder_ + "pack.zip";
    // "c/d/e.bin" has no folder entries before it, so unpacking has to create the missing parents
    // itself.
    ASSERT_TRUE(writeZip(zip, {{"a/", ""}, {"a/b.txt", "hello"}, {"c/d/e.bin", std::string("\0\1\2", 3)},
                               {"top.txt", "top"}, {"a..b.txt", "dots are fine inside a name"}}));
    EXPECT_TRUE(KelTool::unCompress(zip, ""));
    EXPECT_EQ(readFile(folder_ + "a/b.txt"), "hello");
    EXPECT_EQ(readFile(folder_ + "c/d/e.bin"), std::string("\0\1\2", 3));
    EXPECT_EQ(readFile(folder_ + "top.txt"), "top");
    EXPECT_TRUE(fs::exists(zip)) << "the zip itself stays";
    EXPECT_EQ(tree(folder_), (std::vector<std::string>{"a", "a..b.txt", "a/b.txt", "c", "c/d", "c/d/e.bin",
                                                       "pack.zip", "top.txt"}));

    // Extracting again replaces the files whole.
    ASSERT_TRUE(writeZip(zip, {{"a/b.txt", "hi"}}));
    EXPECT_TRUE(KelTool::unCompress(zip, "ignored"));
    EXPECT_EQ(readFile(folder_ + "a/b.txt"), "hi");
}

// Entries larger than what the archive is read in at once, stored or compressed, between small ones.
TEST_F(KelToolTest, LargeEntriesComeOutWhole) {
    // The odd 17 bytes keep the size, 307217, from being a multiple of a round buffer size, so the
    // last read is a partial one.
    std::string big(300 * 1024 + 17, '\0');
    // The multiplication scatters the byte values, so a lost, repeated or swapped block shows up
    // in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 24);
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "compressed");
        std::string zip = folder_ + "pack.zip";
        ASSERT_TRUE(writeZip(zip, {{"a.txt", "a"}, {"pics/big.png", big}, {"z.txt", "z"}}, stored));
        EXPECT_TRUE(KelTool::unCompress(zip, ""));
        EXPECT_EQ(readFile(folder_ + "pics/big.png"), big);
        EXPECT_EQ(readFile(folder_ + "z.txt"), "z");
    }
}

TEST_F(KelToolTest, ZipWithoutEntriesIsDone) {
    std::string zip = folder_ + "empty.zip";
    ASSERT_TRUE(writeZip(zip, {}));
    EXPECT_TRUE(KelTool::unCompress(zip, ""));
    EXPECT_EQ(tree(folder_), (std::vector<std::string>{"empty.zip"}));
}

TEST_F(KelToolTest, UnreadableZipsFail) {
    // The target folder is taken from the zip's own path, so a bare file name gives nowhere to
    // unpack to and is refused.
    EXPECT_FALSE(KelTool::unCompress("pack.zip", "")) << "no folder part";
    EXPECT_FALSE(KelTool::unCompress(folder_ + "missing.zip", ""));
    std::ofstream(folder_ + "junk.zip", std::ios::binary) << "PK\3\4 this is not a zip at all";
    EXPECT_FALSE(KelTool::unCompress(folder_ + "junk.zip", ""));
    EXPECT_FALSE(KelTool::unCompress(folder_, "")) << "a folder";
}

TEST_F(KelToolTest, EntriesThatLeaveTheFolderFailTheWholeZip) {
    // Covers parent steps at different depths, absolute paths and drive letters, with both kinds
    // of slash. "a/.." leads back to the folder itself and is still refused, whereas "a..b.txt" in
    // an earlier test is accepted: two dots count only when they are a whole part of the path.
    const char* hostile[] = {
        "../evil.txt",      "a/../../evil.txt", "..",          "a/..",          "/tmp/evil.txt",
        "\\evil.txt",       "..\\evil.txt",     "a\\..\\..\\evil.txt", "C:\\evil.txt", "c:evil.txt",
        "a/b/../../../evil.txt",
    };
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        std::string zip = folder_ + "pack.zip";
        // A harmless entry first: refusing must happen before anything is written.
        ASSERT_TRUE(writeZip(zip, {{"ok.txt", "fine"}, {name, "owned"}, {"after.txt", "late"}}));
        EXPECT_FALSE(KelTool::unCompress(zip, ""));
        EXPECT_EQ(tree(folder_), (std::vector<std::string>{"pack.zip"}));
        // Looks one level higher as well, since a file that climbed out with "../" would land
        // beside the target folder.
        EXPECT_EQ(tree(box_), (std::vector<std::string>{"course", "course/pack.zip"}));
        EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
    }
}

TEST_F(KelToolTest, EntryNameLongerThanTheBufferIsAnError) {
    std::string zip = folder_ + "long.zip";
    std::string name(KelTool::kMaxEntryName, 'n');
    ASSERT_TRUE(writeZip(zip, {{name.substr(0, 200), "short enough"}}));
    EXPECT_TRUE(KelTool::unCompress(zip, ""));

    // The name is kMaxEntryName characters long even before "a/" is added, so it cannot fit. The
    // folder "a" must not appear either, which shows that nothing was created for this entry.
    ASSERT_TRUE(writeZip(zip, {{"a/" + name, "cut would write elsewhere"}}));
    EXPECT_FALSE(KelTool::unCompress(zip, ""));
    EXPECT_FALSE(fs::exists(folder_ + "a"));
}

TEST_F(KelToolTest, CorruptEntryFailsAndLeavesTheOlderFileWhole) {
    std::ofstream(folder_ + "b.txt", std::ios::binary) << "old contents";
    std::string zip = folder_ + "pack.zip";
    const std::string payload = "0123456789abcdefghij";
    // Stored uncompressed on purpose, so that the payload can be found byte for byte in the zip
    // and altered there.
    ASSERT_TRUE(writeZip(zip, {{"b.txt", payload}}, true));
    // Flip one byte of the stored data: the checksum no longer holds.
    std::string bytes = readFile(zip);
    size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    // Replaces the '5' and leaves the length alone, so the checksum is the one thing that can
    // reveal the change.
    bytes[at + 5] = 'X';
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;

    EXPECT_FALSE(KelTool::unCompress(zip, ""));
    EXPECT_EQ(readFile(folder_ + "b.txt"), "old contents");
    // The exact listing also shows that no half-written or temporary file stays behind.
    EXPECT_EQ(tree(folder_), (std::vector<std::string>{"b.txt", "pack.zip"}));

    // Nothing was there before: nothing is left.
    fs::remove(folder_ + "b.txt");
    EXPECT_FALSE(KelTool::unCompress(zip, ""));
    EXPECT_EQ(tree(folder_), (std::vector<std::string>{"pack.zip"}));
}

TEST_F(KelToolTest, UnpackingTellsHowFarItHasComeByEntries) {
    using Phase = engine::WorkProgress::Phase;
    std::vector<std::string> told;
    // The observer writes into the local vector, while WorkProgress is a singleton that outlives
    // this test. It therefore has to be removed again before told goes out of scope.
    engine::WorkProgress::getInstance()->setObserver([&](const engine::WorkProgress::Report& r) {
        if (r.phase == Phase::Begin) told.push_back("begin " + r.label + " " + std::to_string(r.total) + " " + r.unit);
        if (r.phase == Phase::Advance) told.push_back("advance " + std::to_string(r.done));
        if (r.phase == Phase::End) told.push_back(r.ok ? "done" : "failed");
    });
    const std::string zip = folder_ + "pack.zip";
    ASSERT_TRUE(writeZip(zip, {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}));
    EXPECT_TRUE(KelTool::unCompress(zip, ""));
    ASSERT_TRUE(writeZip(zip, {{"a.txt", "a"}, {"../b.txt", "b"}}));
    EXPECT_FALSE(KelTool::unCompress(zip, ""));  // refused before anything began
    engine::WorkProgress::getInstance()->setObserver(nullptr);
    // The label is the file name without its folder, and the count rises once per entry. The
    // refused zip adds no line at all, not even "failed", because it is turned down before Begin.
    EXPECT_EQ(told, (std::vector<std::string>{"begin unpack pack.zip 3 entries", "advance 1", "advance 2", "advance 3",
                                              "done"}));
}
