/*
 * Tests reading an open file into a string or a Data buffer when the size announced beforehand may
 * be wrong. A helper opens the file, passes any expected size it is told to and closes the
 * descriptor, which imitates a file that grew or shrank in between. The sizes lie on both sides of
 * kMapped, and the result must equal the generated pattern exactly or, if reading fails, be empty.
 */
#include "engine/platform/WholeFileReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::WholeFileReader;

namespace {

constexpr size_t kMapped = engine::kReadBufferMappedFrom;

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    // i * 7 repeats every 256 bytes, so a block misplaced by 4096 would look right; i / 4093
    // changes the pattern along the file and gives it away.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4093);
    return bytes;
}

class WholeFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::TempFolder::make("orrin-whole-read");
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string put(size_t size) {
        const std::string path = folder_ + std::to_string(size) + ".bin";
        // The name is the size, so cases with the same size share one file and it is written once.
        if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << pattern(size);
        return path;
    }

    // Reads the file as if fstat had said `expected`: more than it holds is a file that shrank
    // since, less is one that grew.
    template <typename Buffer>
    bool read(const std::string& path, size_t expected, Buffer& out, int flags = O_RDONLY) {
        int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = WholeFileReader::read(fd, expected, out);
        ::close(fd);
        return ok;
    }

    std::string folder_;
};

// Small files straight into their buffer, larger ones through a bounce buffer, and from
// kMapped bytes on (Data) straight into a mapping of its own while a thread faults it in.
TEST_F(WholeFileReaderTest, GivesWhatTheFileHoldsWhateverItsSizeSaid) {
    struct Case {
        size_t holds;
        size_t expected;
    };
    // Some pairs cross the threshold: kMapped + 5000 bytes announced as kMapped - 1 start out as a
    // smaller read and turn out to be a large one.
    const Case cases[] = {
        {0, 0},
        {100, 100},
        {100, 0},
        {100, 4000},
        {(1 << 20) + 3, (1 << 20) + 3},
        {(1 << 20) + 3, 1 << 20},
        {(1 << 20) + 3, 3 << 20},
        {kMapped - 1, kMapped - 1},
        {kMapped, kMapped},
        {kMapped + 5000, kMapped + 5000},
        {kMapped + 5000, kMapped},
        {kMapped + 5000, kMapped - 1},
        {kMapped + 5000, kMapped + (8 << 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.holds) + " bytes, expected " + std::to_string(c.expected));
        const std::string path = put(c.holds);
        const std::string want = pattern(c.holds);
        // Old contents show that the read replaces the buffer and does not append to it, also for
        // the empty file.
        std::string text = "old";
        ASSERT_TRUE(read(path, c.expected, text));
        // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of bytes.
        EXPECT_TRUE(text == want);
        FileUtils::Data data{1, 2, 3};
        ASSERT_TRUE(read(path, c.expected, data));
        EXPECT_TRUE(std::string(data.begin(), data.end()) == want);
    }
}

TEST_F(WholeFileReaderTest, AFailedReadLeavesNothing) {
    for (size_t size : {size_t(100), size_t(1) << 20, kMapped}) {
        SCOPED_TRACE(size);
        const std::string path = put(size);
        std::string text = "old";
        // Opening for writing succeeds, but reading from such a descriptor fails, so the error
        // arises inside the reader and not in open.
        EXPECT_FALSE(read(path, size, text, O_WRONLY));
        EXPECT_TRUE(text.empty());
        FileUtils::Data data{1, 2, 3};
        EXPECT_FALSE(read(path, size, data, O_WRONLY));
        EXPECT_TRUE(data.empty());
    }
}

}  // namespace
