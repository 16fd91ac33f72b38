/*
 * Drives the course tile through its states (locked, offered, downloading, downloaded) and
 * compares what its widgets show. A tile takes its state from the course folders, the catalogue in
 * CourseManager and a running task that DownLoaderManager holds under the tile's task name, so
 * these are set up before the tile is created. Tasks outlive tiles, and a later tile attaches to
 * the one running. Progress and success are reported by calling the task's handlers directly; the
 * failure test goes through the simulated server.
 */
#include "course/CourseItem.h"

#include "engine/network/DownloadTask.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "net/DownLoaderManager.h"
#include "net/KelDownLoader.h"
#include "sim/server/PngFiles.h"
#include "tests/src/course/CourseScreenFixture.h"

namespace {

// What a tile shows, widget by widget.
struct Look {
    bool lock;
    bool down;          // shown
    bool downEnabled;   // compared only while it is shown
    bool bar;           // "downLoading" shown
    bool bodyEnabled;
    unsigned char grey;  // the colour of the tile's parts
    // The enabled flag of a hidden download button is ignored, so the value given for it in
    // kLocked and kDownloaded has no effect on a comparison.
    bool operator==(const Look& o) const {
        return lock == o.lock && down == o.down && (!down || downEnabled == o.downEnabled) && bar == o.bar &&
               bodyEnabled == o.bodyEnabled && grey == o.grey;
    }
};

// gtest prints a failed comparison through this operator. The grey value goes through int because
// an unsigned char would come out as a character.
std::ostream& operator<<(std::ostream& out, const Look& l) {
    return out << "lock " << l.lock << " down " << l.down << "/" << l.downEnabled << " bar " << l.bar << " body "
               << l.bodyEnabled << " grey " << int(l.grey);
}

constexpr Look kLocked{true, false, true, false, false, 127};
constexpr Look kOffered{false, true, true, false, false, 127};
constexpr Look kDownloading{false, true, false, true, false, 127};
constexpr Look kDownloaded{false, false, true, false, true, 255};

class CourseItemTest : public CourseScreenFixture {
protected:
    // The tile is not put into the scene here; tests that tap it or wait for its per-frame icon
    // check add it themselves.
    CourseItem* tile(int id) {
        CourseItem* item = keep(CourseItem::create(id));
        EXPECT_NE(item, nullptr);
        return item;
    }
    static Look look(CourseItem* item) {
        auto* down = find<engine::ui::Button>(item, "down");
        auto* btn = find<engine::ui::Button>(item, "btn");
        // The red channel of the name's colour stands for the tint of all the parts.
        return {find(item, "lock")->isVisible(), down->isVisible(), down->isEnabled(),
                find(item, "downLoading")->isVisible(), btn->isEnabled(), find(item, "name")->getColor().r};
    }
    static float bar(CourseItem* item) { return find<engine::ui::LoadingBar>(item, "downLoading")->getPercent(); }
    void icon(int id, const std::string& bytes) const { writeFile("course/courseIcon/" + std::to_string(id) + ".png", bytes); }
    static std::string png() {
        const uint8_t rgba[4] = {200, 40, 40, 255};
        return sim::PngFiles::encode(20, 20, rgba);
    }
    // Finishes the task as the engine downloader would, with the package of `kind` in its file.
    static void finish(KelDownLoader* task, int id, sim::CourseFixture::Kind kind) {
        const std::string zip = KelDownLoader::packagePath(id);
        std::filesystem::create_directories(std::filesystem::path(zip).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the package is
        // complete on disk before the task is told of its success.
        std::ofstream(zip, std::ios::binary) << sim::CourseFixture::package(id, kind, false);
        engine::DownloadTask done;
        done.storagePath = zip;
        task->onTaskSuccess(done);
    }
};

}  // namespace

TEST_F(CourseItemTest, StateIsReadFromTheFoldersAndTheCatalogue) {
    struct Case {
        const char* name;
        int id;
        std::vector<int> folders;
        bool refresh;
        bool task;
        Look expected;
    };
    // Course 3 is locked until the folder of course 2 or its own is there. A needed refresh
    // overrides the own folder: with folders 2 and 3 present the tile is offered, not downloaded,
    // because folder 3 is deleted, and folder 2 keeps the lock off. A running task does not lift a
    // lock, so lock and bar then show together.
    const Case cases[] = {
        {"course 1 is never locked", 1, {}, false, false, kOffered},
        {"course before it missing", 3, {}, false, false, kLocked},
        {"course before it there", 3, {2}, false, false, kOffered},
        {"own folder wins over the lock", 3, {3}, false, false, kDownloaded},
        {"downloading", 3, {2}, false, true, kDownloading},
        {"locked while downloading", 3, {}, false, true, {true, false, false, true, false, 127}},
        {"refresh needed", 3, {2, 3}, true, false, kOffered},
        {"refresh needed while downloading", 3, {2, 3}, true, true, kDownloading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one writable folder, so the course folders of the case before have to go
        // first.
        std::filesystem::remove_all(writable_ + "course");
        for (int folder : c.folders) course(folder, {{"a.txt", "a"}});
        icon(c.id, png());
        catalogue({1, 2, 3});
        if (c.refresh) {
            // This is a copy of the list, so the changed flag counts only once it is written back,
            // and that has to happen before the tile is built, which acts on it at once.
            auto entries = CourseManager::getInstance()->getCourseListInfo();
            for (auto& entry : entries) entry.isRefresh = entry.courseId == c.id;
            CourseManager::getInstance()->setCourseListInfo(entries);
        }
        if (c.task) DownLoaderManager::getInstance()->createDownByName(CourseItem::taskName(c.id));
        CourseItem* item = tile(c.id);
        EXPECT_EQ(look(item), c.expected);
        if (c.refresh) {
            // The stale folder and icon go at once, unasked.
            EXPECT_FALSE(exists("course/base/3"));
            EXPECT_FALSE(exists("course/courseIcon/3.png"));
        }
        // The manager is shared, and a task left in it would make the next tile of this course
        // show as downloading.
        DownLoaderManager::getInstance()->rmDownByName(CourseItem::taskName(c.id));
    }
}

TEST_F(CourseItemTest, NameIsTheNumberAndTheNameInTheCurrentLanguage) {
    catalogue({4});
    // The number is padded to two digits, so 4 gives "04" while 12 stays as it is. Each check
    // builds a new tile, so its name is made after the language has been set.
    EXPECT_EQ(find<engine::ui::Text>(tile(4), "name")->getString(), "04 Course 4 en");
    language(LANGUAGE_CH);
    EXPECT_EQ(find<engine::ui::Text>(tile(4), "name")->getString(), "04 Course 4");
    // A course the catalogue does not hold: the number and a space.
    EXPECT_EQ(find<engine::ui::Text>(tile(12), "name")->getString(), "12 ");
    EXPECT_EQ(tile(4)->getContentSize(), engine::Size(460, 360));
}

TEST_F(CourseItemTest, BarShowsWhatIsLeftOfTheDownload) {
    catalogue({1});
    KelDownLoader* task = DownLoaderManager::getInstance()->createDownByName("courseItem1");
    CourseItem* item = tile(1);
    // The bar runs down: 30 of 100 received leaves 70. An unknown total of -1 keeps it full. At
    // 199 of 200 half a percent is left and the bar reads 1, so it does not look finished before
    // the end.
    const struct {
        int64_t received, expected;
        float bar;
    } reports[] = {{30, 100, 70}, {1000, -1, 100}, {199, 200, 1}};
    for (const auto& r : reports) {
        task->onTaskProgress(r.received, r.expected);
        EXPECT_FLOAT_EQ(bar(item), r.bar) << r.received;
    }
    DownLoaderManager::getInstance()->rmDown(task);
}

TEST_F(CourseItemTest, TileBuiltLaterAttachesToTheRunningDownloadAndFollowsItToTheEnd) {
    catalogue({4, 5});
    // With the folder of course 3 there course 4 is not locked, and its tile can match
    // kDownloading.
    course(3);
    KelDownLoader* task = DownLoaderManager::getInstance()->createDownByName("courseItem4");
    task->setCourseId(4);
    CourseItem* first = CourseItem::create(4);
    // Held by hand rather than through tile(), so that the release() below ends the tile at a
    // known point while the task goes on.
    first->retain();
    task->onTaskProgress(20, 100);
    // The menu closes: the tile goes, the download goes on, its progress kept.
    frames.step(1);
    first->release();
    // The dying tile has to take its handlers off the task, or the next report would call into a
    // deleted object.
    EXPECT_FALSE(task->getTaskProgress());
    EXPECT_FALSE(task->getTaskSuccess());
    task->onTaskProgress(45, 100);

    CourseItem* again = tile(4);
    int downloaded = 0;
    again->downloadedCallback = [&downloaded] { ++downloaded; };
    EXPECT_EQ(look(again), kDownloading);
    // The task kept the report that came while no tile was listening: 100 - 45 = 55.
    EXPECT_FLOAT_EQ(bar(again), 55);
    // No frame is stepped afterwards: the package is unpacked, the callback called and the tile
    // updated before this returns.
    finish(task, 4, sim::CourseFixture::Kind::Good);
    EXPECT_EQ(downloaded, 1);
    EXPECT_EQ(look(again), kDownloaded);
    EXPECT_TRUE(exists("course/base/4/courseInfo.plist"));
}

TEST_F(CourseItemTest, DyingTileLeavesANewerTilesHandlersInPlace) {
    catalogue({2});
    KelDownLoader* task = DownLoaderManager::getInstance()->createDownByName("courseItem2");
    CourseItem* older = CourseItem::create(2);
    older->retain();
    CourseItem* newer = tile(2);  // attaches in the older one's place
    frames.step(1);
    older->release();
    // The older tile may clear only handlers that are its own. Had it cleared these, the report of
    // 60 would not reach the newer tile, whose bar now reads 40.
    ASSERT_TRUE(task->getTaskProgress());
    task->onTaskProgress(60, 100);
    EXPECT_FLOAT_EQ(bar(newer), 40);
    DownLoaderManager::getInstance()->rmDown(task);
}

TEST_F(CourseItemTest, FailedDownloadOffersTheDownloadAgainWithoutAMessage) {
    catalogue({1});
    server_->setFault("CourseDownload", "downloads", sim::ServerFault::withStatus(500));
    CourseItem* item = tile(1);
    scene->addChild(item);
    item->setPosition(1024, 768);
    tap(item, "down");
    EXPECT_EQ(look(item), kDownloading);
    // The answer with status 500 arrives some frames later, so the tile's return to the offered
    // state is waited for.
    ASSERT_TRUE(waitUntil([&] { return look(item) == kOffered; })) << look(item);
    // The failed task has to leave the manager, so that the next tap starts a new one under the
    // same name.
    EXPECT_EQ(DownLoaderManager::getInstance()->getDownByName("courseItem1"), nullptr);
    EXPECT_EQ(find<engine::ui::Text>(scene, "context"), nullptr);  // no dialog
    tap(item, "down");
    EXPECT_EQ(look(item), kDownloading);
}

TEST_F(CourseItemTest, BodyOpensOnlyATapThatDidNotMoveMoreThanTen) {
    catalogue({1});
    course(1);
    CourseItem* item = tile(1);
    scene->addChild(item);
    item->setPosition(1024, 768);
    int opened = 0;
    item->openCallback = [&opened] { ++opened; };
    const engine::Vec2 at = testing_support::TouchInjector::worldCenter(find(item, "btn"));
    const struct {
        float moved;
        int opened;
    } touchesByDistance[] = {{10, 1}, {10.5f, 0}, {0, 1}, {30, 0}, {3, 1}};
    // Exactly 10 still counts as a tap and 10.5 does not. Short and long moves alternate, so a
    // distance carried over from the touch before would show up as a wrong count.
    for (const auto& t : touchesByDistance) {
        opened = 0;
        touches.down(0, at);
        touches.move(0, at + engine::Vec2(t.moved, 0));
        touches.up(0, at + engine::Vec2(t.moved, 0));
        EXPECT_EQ(opened, t.opened) << t.moved;
    }
    // A body that is not downloaded takes no taps.
    CourseItem* locked = tile(3);
    scene->addChild(locked);
    locked->setPosition(400, 400);
    locked->openCallback = [&opened] { ++opened; };
    opened = 0;
    tap(locked, "btn");
    EXPECT_EQ(opened, 0);
}

TEST_F(CourseItemTest, IconComesTheFrameAfterItsFileAndIsThenNoLongerLookedFor) {
    catalogue({1, 2});
    CourseItem* item = tile(1);
    CourseItem* broken = tile(2);
    scene->addChild(item);
    scene->addChild(broken);
    frames.step(3);
    EXPECT_FALSE(item->isIconLoaded());
    icon(1, png());
    icon(2, "not a picture");
    frames.step(1);
    EXPECT_TRUE(item->isIconLoaded());
    // isIconLoaded() is true from the frame that finds the file; one more frame passes before the
    // picture and its size are read.
    frames.step(1);
    EXPECT_EQ(find<engine::ui::ImageView>(item, "icon")->getRenderFile(), CourseItem::iconPath(1));
    EXPECT_EQ(find(item, "icon")->getContentSize(), engine::Size(20, 20));
    // A file that does not decode ends the retry too, and leaves the icon empty.
    EXPECT_TRUE(broken->isIconLoaded());
    EXPECT_EQ(find(broken, "icon")->getContentSize(), engine::Size(0, 0));
    // Both tiles have to drop their per-frame check; otherwise the broken file would be tried
    // again in every frame.
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled("updateIcon", item));
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled("updateIcon", broken));
}
