/*
 * Downloads course packages from a test server and checks what they leave on disk, in the
 * catalogue and in the downloader registry. A typical test puts a zip or a fault on the server and
 * calls download(), which registers a downloader as "courseItem1" and steps the main loop until
 * the success callback has run. The fixture notes the custom event, the callback and the progress
 * values in its own vectors, so the order of notifications can be compared as well as their
 * content. A package that fails to unpack must leave the older course folder untouched. The last
 * two tests cover the registry and the percentage arithmetic without downloading anything.
 */
#include "net/KelDownLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "support/MainLoopWaiter.h"
#include "src/net/NetFixture.h"
#include "sim/server/ZipWriter.h"
#include "android/JavaLayer.h"
#include "engine/base/Director.h"
#include "core/PackageInstall.h"
#include "engine/crypto/Md5.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/network/Downloader.h"
#include "net/CourseManager.h"
#include "net/CourseTool.h"
#include "net/DownLoaderManager.h"
#include "sim/server/CourseFixture.h"

using sim::CourseFixture;
using testsupport::MainLoopWaiter;
using sim::ZipWriter;

namespace {

// GoogleTest builds a new fixture object for each test, so the recording vectors start empty,
// while the singletons used here have to be reset by hand.
class KelDownLoaderTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The Java layer keeps the analytics events that analytics() reads, so events of an
        // earlier test have to go first.
        android::JavaLayer::getInstance()->reset();
        startServer();
        // The folder must exist before leftovers() runs, because the directory iterator there
        // throws on a missing path.
        std::filesystem::create_directories(writable() + "course/base");
        CourseListInfo entry;
        entry.courseId = 1;
        // The flag starts as true, so a finished download shows by turning it to false and a
        // failed one by leaving it.
        entry.isRefresh = true;
        CourseManager::getInstance()->setCourseListInfo({entry});
        listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "courseItem1", [this](engine::EventCustom* event) {
                // The user data pointer is itself the number and must not be dereferenced. The
                // tests see 0 after success and -1 after failure.
                events_.push_back(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
                // The registry is looked up at the moment of the event, which lets a test prove
                // that the downloader had already left it.
                order_.push_back(registered() ? "event (registered)" : "event");
            });
    }
    void TearDown() override {
        // The listener captures this fixture and the dispatcher outlives it, so the listener has
        // to be removed before the fixture is destroyed.
        engine::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners("courseItem1");
        NetFixture::TearDown();
    }

    // The file name is the course id, as in packages/1.zip. With compress set to false the entries
    // are stored as they are, so their bytes can be found in the archive.
    void putPackage(int id, const std::vector<ZipWriter::Entry>& entries, bool compress = true) {
        ASSERT_TRUE(ZipWriter::write(dataDir() + "/packages/" + std::to_string(id) + ".zip", entries, compress));
    }

    // Starts course 1 under "courseItem1" and waits for its outcome.
    std::optional<bool> download(int ignored = 1) {
        // The empty optional means that no outcome has come yet, which a plain bool could not tell
        // apart from a failure.
        std::optional<bool> result;
        KelDownLoader* d = DownLoaderManager::getInstance()->createDownByName("courseItem1");
        d->setTaskSuccess([this, &result](bool ok) {
            result = ok;
            order_.push_back(registered() ? "success (registered)" : "success");
        });
        // Both callbacks are in place before downCourse starts, so no progress value or outcome
        // can be missed.
        d->setTaskProgress([this](int p) { progress_.push_back(p); });
        d->downCourse(1, ignored);
        EXPECT_TRUE(MainLoopWaiter::waitUntil([&] { return result.has_value(); }));
        return result;
    }

    static bool registered() { return DownLoaderManager::getInstance()->getDownByName("courseItem1") != nullptr; }

    // The analytics values recorded, as "name=value".
    std::vector<std::string> analytics() const {
        std::vector<std::string> out;
        // Other kinds of recorded events are skipped, and the order of recording is kept, so a
        // test can compare the whole sequence.
        for (const auto& e : android::JavaLayer::getInstance()->dataTolstatHelper().events()) {
            if (e.kind == "recordCalculateEvent") out.push_back(e.name + "=" + std::to_string(e.value));
        }
        return out;
    }

    // Staging folders or pieces of unpacked entries left behind.
    bool leftovers() const {
        // The staging folder must be gone altogether, even if it is empty. Pieces of entries are
        // recognised by the extension ".unzip-part" anywhere under course/base.
        if (std::filesystem::exists(PackageInstall::stagingRoot())) return true;
        for (const auto& e : std::filesystem::recursive_directory_iterator(writable() + "course/base")) {
            if (e.path().extension() == ".unzip-part") return true;
        }
        return false;
    }

    engine::EventListenerCustom* listener_ = nullptr;
    std::vector<int> events_;
    std::vector<std::string> order_;
    std::vector<int> progress_;
};

// Returns the same random-looking bytes on every run, from a linear congruential generator. The
// unsigned arithmetic wraps by definition, and each byte is taken from the top eight bits because
// the low bits of such a generator repeat quickly.
std::string big(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

}  // namespace

TEST_F(KelDownLoaderTest, DownloadsUnpacksAndMarksTheCourse) {
    // The clip is stored uncompressed, so the archive stays above 400000 bytes and progress is
    // reported for a body of real size.
    putPackage(1, {{"1/", ""}, {"1/courseInfo.plist", "<plist/>"}, {"1/video/clip.bin", big(400000)}}, false);
    EXPECT_EQ(download(), true);

    EXPECT_TRUE(exists("course/base/1/courseInfo.plist"));
    EXPECT_EQ(readFile(writable() + "course/base/1/video/clip.bin").size(), 400000u);
    // The archive is removed after a good unpack. After a failed one it stays, as
    // AnswerThatIsNotAZipFailsAndStays shows.
    EXPECT_FALSE(exists("course/base/1.zip"));
    EXPECT_FALSE(leftovers());
    EXPECT_FALSE(CourseManager::getInstance()->getCourseInfo(1).isRefresh);
    EXPECT_TRUE(exists(CourseTool::kCatalogueFile));
    EXPECT_EQ(DownLoaderManager::getInstance()->getDownByName("courseItem1"), nullptr);
    EXPECT_EQ(events_, std::vector<int>{0});
    // Neither text says "(registered)", so the downloader leaves the registry first, then sends
    // the event and then calls the callback.
    EXPECT_EQ(order_, (std::vector<std::string>{"event", "success"}));
    // These values are compared in the order they were recorded. A package that arrives but cannot
    // be unpacked ends with 3 in place of 0, and a failed transfer records 2 straight after 1.
    EXPECT_EQ(analytics(), (std::vector<std::string>{"courseItem1=1", "courseItem1=4", "courseItem1=0"}));
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.back(), 100);
    // Progress may repeat a value but must not go back.
    for (size_t i = 1; i < progress_.size(); ++i) EXPECT_LE(progress_[i - 1], progress_[i]);
}

TEST_F(KelDownLoaderTest, PostsTheSignedFormWithTheCourse) {
    putPackage(1, {{"1/a.txt", "a"}});
    EXPECT_EQ(download(), true);
    auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string time = std::to_string(kTime);
    // The comparison is exact, so the order of the fields matters too. The auth_code is the MD5 of
    // the two names, the time and the suffix joined without separators.
    EXPECT_EQ(requests[0].body, "con=CourseDownload&act=downloads&time=" + time + "&auth_code=" +
                                    engine::Md5::hexOf("CourseDownloaddownloads" + time + kSuffix) +
                                    "&customer_id=1&user_id=1&id=1&date=" + time);
    EXPECT_EQ(requests[0].signature, sim::RecordedRequest::Signature::Good);
}

TEST_F(KelDownLoaderTest, ReplacesAnOlderCopyOfTheCourse) {
    // The older folder is replaced as a whole. If the new files were merged into it, old.txt would
    // survive.
    writeFile(writable() + "course/base/1/old.txt", "old");
    putPackage(1, {{"1/new.txt", "new"}});
    EXPECT_EQ(download(), true);
    EXPECT_TRUE(exists("course/base/1/new.txt"));
    EXPECT_FALSE(exists("course/base/1/old.txt"));
}

TEST_F(KelDownLoaderTest, AnswerThatIsNotAZipFailsAndStays) {
    server_->setReply("CourseDownload", "downloads", R"({"error":5,"info":null})");
    EXPECT_EQ(download(), false);
    // The reply arrives as an ordinary download and is saved under the archive's name. It fails at
    // unpacking, and the saved text stays exactly as it was sent.
    EXPECT_EQ(readFile(writable() + "course/base/1.zip"), R"({"error":5,"info":null})");
    EXPECT_FALSE(exists("course/base/1"));
    EXPECT_FALSE(leftovers());
    EXPECT_TRUE(CourseManager::getInstance()->getCourseInfo(1).isRefresh);
    EXPECT_EQ(events_, std::vector<int>{-1});
    EXPECT_EQ(DownLoaderManager::getInstance()->getDownByName("courseItem1"), nullptr);
    // The first two values are those of a good download, because the transfer itself succeeded.
    EXPECT_EQ(analytics(), (std::vector<std::string>{"courseItem1=1", "courseItem1=4", "courseItem1=3"}));
}

// One bad entry condemns the package: "1/ok.txt" is acceptable by itself, yet beside "../evil.txt"
// it must not be unpacked either. The entry "1\ok.txt" is refused as well, although with a forward
// slash it would be an ordinary one.
TEST_F(KelDownLoaderTest, PackageOutsideItsCourseFolderFailsWhole) {
    // Course 1's older copy and course 2 stay as they are, whatever the package holds.
    const std::pair<const char*, std::string> packages[] = {
        {"escape", CourseFixture::package(1, CourseFixture::Kind::Escape)},
        {"absolute", CourseFixture::package(1, CourseFixture::Kind::Absolute)},
        {"foreign", CourseFixture::package(1, CourseFixture::Kind::Foreign)},
        {"no folder", CourseFixture::package(1, CourseFixture::Kind::NoFolder)},
        {"another course's package", CourseFixture::package(2, CourseFixture::Kind::Good)},
        {"an empty zip", ZipWriter::bytes({})},
        {"parent entry", ZipWriter::bytes({{"1/ok.txt", "ok"}, {"../evil.txt", "x"}})},
        {"backslash escape", ZipWriter::bytes({{"1/ok.txt", "ok"}, {"1\\..\\..\\evil.txt", "x"}})},
        {"backslash folder", ZipWriter::bytes({{"1\\ok.txt", "ok"}})},
    };
    for (const auto& package : packages) {
        // Every case rebuilds both course folders, so nothing that an earlier case left behind,
        // such as its 1.zip, can affect the next.
        std::filesystem::remove_all(writable() + "course/base");
        writeFile(writable() + "course/base/1/old.txt", "old");
        writeFile(writable() + "course/base/2/keep.txt", "keep");
        writeFile(dataDir() + "/packages/1.zip", package.second);
        // The vector lasts for the whole test, so without this the second case would see two
        // events.
        events_.clear();
        EXPECT_EQ(download(), false) << package.first;
        EXPECT_EQ(readFile(writable() + "course/base/1/old.txt"), "old") << package.first;
        // A count of 1 means that old.txt is still alone in the folder and no entry of the package
        // was added beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writable() + "course/base/1"), {}), 1)
            << package.first;
        EXPECT_EQ(readFile(writable() + "course/base/2/keep.txt"), "keep") << package.first;
        EXPECT_FALSE(exists("course/base/2/courseInfo.plist")) << package.first;
        // From course/base, "../evil.txt" would land here, and so would "1\..\..\evil.txt" if
        // backslashes were taken as separators.
        EXPECT_FALSE(exists("course/evil.txt")) << package.first;
        EXPECT_FALSE(exists("evil.txt")) << package.first;
        EXPECT_FALSE(leftovers()) << package.first;
        EXPECT_EQ(events_, std::vector<int>{-1}) << package.first;
    }
}

TEST_F(KelDownLoaderTest, BuiltPackageDownloadsWithWhatTheCourseScreensRead) {
    writeFile(dataDir() + "/packages/1.zip", CourseFixture::package(1, CourseFixture::Kind::Good));
    EXPECT_EQ(download(), true);
    for (const auto& entry : CourseFixture::goodEntries(1)) {
        EXPECT_TRUE(exists("course/base/" + entry.name)) << entry.name;
        // A name that ends in a slash is a folder and has no content to compare.
        if (entry.name.back() != '/') {
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole content of
            // both files.
            EXPECT_TRUE(readFile(writable() + "course/base/" + entry.name) == entry.data) << entry.name;
        }
    }
}

TEST_F(KelDownLoaderTest, HalfUnpackedCourseNeverCountsAsDownloaded) {
    writeFile(writable() + "course/base/1/old.txt", "old");
    // A stored package whose second entry's bytes no longer match its checksum.
    std::string zip = ZipWriter::bytes({{"1/first.txt", "first entry"}, {"1/second.txt", "second entry"}}, false);
    // The package is stored, so the text can be found in it directly. Changing one letter leaves
    // all sizes and offsets as they were, and the checksum is what gives the damage away.
    const size_t at = zip.find("second entry");
    ASSERT_NE(at, std::string::npos);
    zip[at] = 'S';
    writeFile(dataDir() + "/packages/1.zip", zip);
    EXPECT_EQ(download(), false);
    // The first entry is intact, but it must not reach the course folder unless the whole package
    // unpacks.
    EXPECT_FALSE(exists("course/base/1/first.txt"));
    EXPECT_EQ(readFile(writable() + "course/base/1/old.txt"), "old");  // the older copy is untouched
    EXPECT_TRUE(exists("course/base/1.zip"));
    EXPECT_FALSE(leftovers());
}

TEST_F(KelDownLoaderTest, DownloadErrorLeavesTheRegistryBeforeItIsTold) {
    server_->setFault("CourseDownload", "downloads", sim::ServerFault::refuse());
    EXPECT_EQ(download(), false);
    // Whoever reads the registry when told finds the task gone, so the download is offered again.
    EXPECT_EQ(order_, (std::vector<std::string>{"event", "success"}));
    EXPECT_FALSE(registered());
    EXPECT_EQ(events_, std::vector<int>{-1});
    EXPECT_FALSE(exists("course/base/1"));
    // For a failed transfer the third record has a longer name and carries the downloader's error
    // code as its value.
    auto recorded = analytics();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0], "courseItem1=1");
    EXPECT_EQ(recorded[1], "courseItem1=2");
    EXPECT_EQ(recorded[2], "courseItem1->errorcode=" + std::to_string(engine::Downloader::kErrorNetwork));

    // The second attempt uses the same name. It gets a fresh downloader because the failed one has
    // left the registry, and it succeeds once the fault is cleared.
    server_->clearOverrides();
    putPackage(1, {{"1/a.txt", "a"}});
    EXPECT_EQ(download(), true);
    EXPECT_TRUE(exists("course/base/1/a.txt"));
}

TEST_F(KelDownLoaderTest, DetachedDownloaderStillFinishesSilently) {
    putPackage(1, {{"1/a.txt", "a"}});
    // The stalled reply leaves time to take the callbacks away while the download is still under
    // way.
    server_->setFault("CourseDownload", "downloads", sim::ServerFault::stall(100));
    KelDownLoader* d = DownLoaderManager::getInstance()->createDownByName("courseItem1");
    d->setTaskSuccess([](bool) { ADD_FAILURE() << "detached"; });
    d->downCourse(1, 0);  // the second argument does not matter
    // An empty function detaches the listener. The pointer is not used after these calls, since
    // the downloader leaves the registry when it finishes.
    d->setTaskSuccess({});
    d->setTaskProgress({});
    // With no callback left to wait for, leaving the registry is the sign that the work is done.
    ASSERT_TRUE(MainLoopWaiter::waitUntil(
        [] { return DownLoaderManager::getInstance()->getDownByName("courseItem1") == nullptr; }));
    EXPECT_TRUE(exists("course/base/1/a.txt"));
    EXPECT_FALSE(CourseManager::getInstance()->getCourseInfo(1).isRefresh);
    // The custom event is left out as well when no success callback is set, although the files and
    // the catalogue flag were updated.
    EXPECT_TRUE(events_.empty());
}

TEST_F(KelDownLoaderTest, RegistryGivesOneDownloaderPerName) {
    DownLoaderManager* m = DownLoaderManager::getInstance();
    KelDownLoader* a = m->createDownByName("courseItem7");
    // Asking for a name that is already registered returns the existing downloader, so two screens
    // for one course share it.
    EXPECT_EQ(m->createDownByName("courseItem7"), a);
    EXPECT_EQ(m->getDownByName("courseItem7"), a);
    EXPECT_NE(m->createDownByName("courseItem8"), a);
    m->rmDownByName("courseItem7");
    EXPECT_EQ(m->getDownByName("courseItem7"), nullptr);
    // The registry is a singleton, so this name is taken out too and does not reach later tests.
    m->rmDownByName("courseItem8");
    engine::Director::getInstance()->mainLoop(MainLoopWaiter::kFrame);
}

TEST_F(KelDownLoaderTest, ProgressPercent) {
    KelDownLoader* d = KelDownLoader::create();
    // The test holds its own reference, which the release at the end gives back.
    d->retain();
    // Starting from 42 makes sure that the 25 below comes from onTaskProgress.
    d->setProgress(42);
    d->onTaskProgress(50, 200);
    EXPECT_EQ(d->getProgress(), 25);  // stored while nobody listens, for a screen that attaches later
    std::vector<int> seen;
    d->setTaskProgress([&](int p) { seen.push_back(p); });
    // The percentage is received times 100 divided by expected, cut off towards zero: 199 of 200
    // is 99.5 and gives 99. An expected size of 0 gives 0 without a division. A size of -1 is
    // passed through the arithmetic, so 1000 received gives -100000.
    struct Case {
        int64_t received;
        int64_t expected;
        int percent;
    } cases[] = {{50, 200, 25}, {199, 200, 99}, {200, 200, 100}, {10, 0, 0}, {1000, -1, -100000}};
    for (const Case& c : cases) {
        d->onTaskProgress(c.received, c.expected);
        EXPECT_EQ(d->getProgress(), c.percent);
        EXPECT_EQ(seen.back(), c.percent);
    }
    d->release();
}
