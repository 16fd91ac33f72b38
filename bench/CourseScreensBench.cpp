// The course browser's hot paths against what they cannot do without:
// - the menu's grid of 30, 100 and 300 tiles (initList) against building as many tile layouts from
//   the loader's cache with the same file tests, and against itself at ten times fewer tiles;
// - re-reading 100 tiles after a download against their folder and file tests in a plain loop;
// - the icon retry of 30 tiles against 30 existence tests, and a frame of 30 tiles whose icons are
//   loaded against a frame without tiles;
// - a resource picture resolved afresh after 100 openings of 3 courses against after 3 openings,
//   and after 100 distinct courses;
// - a handbook page of a 1,000-entry list against one of a 12-entry list;
// - a program-gallery page with a 200-block sample against building the sample alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CommonManager.h"
#include "course/CourseBookList.h"
#include "course/CourseFolder.h"
#include "course/CourseItem.h"
#include "course/CourseMenu.h"
#include "course/MyProgram.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "net/CourseManager.h"
#include "programming/model/ProgrammingData.h"
#include "sim/server/CourseFixture.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

std::string writable;

void catalogue(int count) {
    std::vector<CourseListInfo> entries;
    for (int id = 1; id <= count; ++id) {
        CourseListInfo entry;
        entry.courseId = id;
        entry.isProgram = true;
        entry.en_name = "Course " + std::to_string(id);
        entry.fillLangNames();
        entries.push_back(entry);
    }
    CourseManager::getInstance()->setCourseListInfo(entries);
}

void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Resources from the repository, a writable folder of courses 1 to 300 (every other one
// downloaded), no icons, the guide seen, a running scene.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::LogSink::getInstance()->toMemory(0);
    std::string dir = (fs::temp_directory_path() / "orrin-course-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    writable = dir + "/";
    std::atexit([] { fs::remove_all(writable); });
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    files->setWritablePath(writable);
    for (int id = 1; id <= 300; id += 2) fs::create_directories(writable + "course/base/" + std::to_string(id));
    files->purgeCachedEntries();
    engine::UserDefault::getInstance()->setBoolForKey("courseGuide", true);
    CommonManager::getInstance()->language = LANGUAGE_EN;
    auto* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 2048, 1536));
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
}

// What the end of a frame does: the pool drained, the timers of the nodes gone swept away.
void drain() {
    engine::Director::getInstance()->getAutoreleasePool()->clear();
    engine::Director::getInstance()->getScheduler()->update(0.0f);
}

// The tests a tile makes of the disk as it reads its state: the folders of its course and the one
// before it, and its icon.
void fileTests(int id) {
    FileUtils* files = FileUtils::getInstance();
    benchmark::DoNotOptimize(files->isDirectoryExist(CourseFolder::path(id - 1, false)));
    benchmark::DoNotOptimize(files->isDirectoryExist(CourseFolder::path(id, false)));
    benchmark::DoNotOptimize(files->isFileExist(CourseItem::iconPath(id)));
}

void BM_InitList(benchmark::State& state) {
    setUp();
    const int count = static_cast<int>(state.range(0));
    catalogue(count);
    engine::RefPtr<CourseMenu> menu(CourseMenu::create());
    for (auto _ : state) {
        menu->initList();
        drain();
    }
}

void BM_TileLayoutsAndTests(benchmark::State& state) {
    setUp();
    const int count = static_cast<int>(state.range(0));
    engine::LayoutLoader* loader = engine::LayoutLoader::getInstance();
    for (auto _ : state) {
        std::vector<engine::RefPtr<engine::Node>> tiles;
        tiles.reserve(static_cast<size_t>(count));
        for (int id = 1; id <= count; ++id) {
            tiles.emplace_back(loader->createNode(CourseItem::kLayout));
            fileTests(id);
        }
        tiles.clear();
        drain();
    }
}

std::vector<engine::RefPtr<CourseItem>>& tiles(int count) {
    static std::vector<engine::RefPtr<CourseItem>> made;
    if (made.size() != static_cast<size_t>(count)) {
        made.clear();
        for (int id = 1; id <= count; ++id) made.emplace_back(CourseItem::create(id));
    }
    return made;
}

void BM_RereadTiles(benchmark::State& state) {
    setUp();
    catalogue(100);
    auto& all = tiles(100);
    for (auto _ : state) {
        for (auto& tile : all) tile->initDown();
    }
}

void BM_TileTests(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        for (int id = 1; id <= 100; ++id) fileTests(id);
    }
}

void BM_IconRetry(benchmark::State& state) {
    setUp();
    catalogue(30);
    auto& all = tiles(30);
    for (auto _ : state) {
        for (auto& tile : all) tile->initIcon();
    }
}

void BM_IconTests(benchmark::State& state) {
    setUp();
    FileUtils* files = FileUtils::getInstance();
    for (auto _ : state) {
        for (int id = 1; id <= 30; ++id) benchmark::DoNotOptimize(files->isFileExist(CourseItem::iconPath(id)));
    }
}

// A frame with 30 tiles whose icons came (their retry has stopped) on the scene, or none.
void BM_FrameWithTiles(benchmark::State& state) {
    setUp();
    const bool withTiles = state.range(0) != 0;
    catalogue(30);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    std::vector<engine::RefPtr<CourseItem>> shown;
    if (withTiles) {
        for (int id = 1; id <= 30; ++id) write(CourseItem::iconPath(id), sim::CourseFixture::icon(id));
        FileUtils::getInstance()->purgeCachedEntries();
        for (int id = 1; id <= 30; ++id) {
            shown.emplace_back(CourseItem::create(id));
            scene->addChild(shown.back().get());
        }
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    for (auto _ : state) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    for (auto& tile : shown) tile->removeFromParent();
    for (int id = 1; id <= 30 && withTiles; ++id) fs::remove(CourseItem::iconPath(id));
    FileUtils::getInstance()->purgeCachedEntries();
}

// A resource picture resolved afresh once `openings` course folders were put in front, each of
// `courses` courses in turn.
void BM_PictureAfterOpenings(benchmark::State& state) {
    setUp();
    const int openings = static_cast<int>(state.range(0));
    const int courses = static_cast<int>(state.range(1));
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({"res"});
    for (int i = 0; i < openings; ++i) CourseFolder::putInFront(CourseFolder::path(1 + i % courses, true), false);
    for (auto _ : state) {
        files->purgeCachedEntries();
        benchmark::DoNotOptimize(files->fullPathForFilename("res/ui/course/course/course_bg.png"));
    }
    files->setSearchPaths({"res"});
}

void handbook(int entries) {
    std::string text = "<plist><dict><key>build</key><array>";
    for (int i = 0; i < entries; ++i) {
        text += "<dict><key>id</key><string>b0" + std::to_string(1 + i % 14 / 10) + std::to_string(1 + i % 9) +
                "</string><key>name</key><string>Part " + std::to_string(i) +
                "</string><key>size</key><integer>1</integer></dict>";
    }
    write(writable + "handbook/res/data/handbook_en.plist", text + "</array></dict></plist>");
}

void BM_HandbookPage(benchmark::State& state) {
    setUp();
    FileUtils* files = FileUtils::getInstance();
    handbook(static_cast<int>(state.range(0)));
    files->setSearchPaths({writable + "handbook/", "res"});
    engine::RefPtr<CourseBookList> book(CourseBookList::create());
    files->setSearchPaths({"res"});
    for (auto _ : state) {
        book->showBuild();
        drain();
    }
}

// Course 1 of the program gallery with a sample of 200 blocks.
void BM_ProgramGalleryPage(benchmark::State& state) {
    setUp();
    catalogue(1);
    write(CourseFolder::path(1, true) + "pro_sample.json", sim::CourseFixture::sampleProgram(200));
    FileUtils::getInstance()->purgeCachedEntries();
    engine::RefPtr<MyProgram> gallery(MyProgram::create());
    const CourseListInfo course = CourseManager::getInstance()->getCourseInfo(1);
    for (auto _ : state) {
        gallery->initOther(course);
        drain();
    }
}

void BM_SampleAlone(benchmark::State& state) {
    setUp();
    const std::string text = sim::CourseFixture::sampleProgram(200);
    for (auto _ : state) {
        engine::RefPtr<engine::Node> node(engine::Node::create());
        ProgrammingData::getInstance()->jsonLoadingByData(text, node.get(), false);
        node = nullptr;
        drain();
    }
}

}  // namespace

BENCHMARK(BM_InitList)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileLayoutsAndTests)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RereadTiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileTests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconRetry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconTests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureAfterOpenings)->Args({3, 3})->Args({300, 3})->Args({100, 100})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandbookPage)->Arg(12)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgramGalleryPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleAlone)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons;
    for (const char* n : {"30", "100", "300"}) {
        comparisons.push_back({std::string("grid / tile layouts and tests, ") + n, std::string("BM_InitList/") + n,
                               std::string("BM_TileLayoutsAndTests/") + n, 1.5});
    }
    comparisons.push_back({"grid of 300 / grid of 30", "BM_InitList/300", "BM_InitList/30", 12});
    comparisons.push_back({"grid of 30", "BM_InitList/30", "", 2e6});
    comparisons.push_back({"100 tiles re-read / their tests", "BM_RereadTiles", "BM_TileTests", 2});
    comparisons.push_back({"icon retry of 30 / 30 existence tests", "BM_IconRetry", "BM_IconTests", 1.5});
    comparisons.push_back({"frame, 30 tiles with icons / no tiles", "BM_FrameWithTiles/1", "BM_FrameWithTiles/0", 1.2});
    comparisons.push_back({"picture after 300 openings of 3 / after 3", "BM_PictureAfterOpenings/300/3",
                           "BM_PictureAfterOpenings/3/3", 1.2});
    comparisons.push_back({"picture after 100 distinct courses", "BM_PictureAfterOpenings/100/100", "", 1e6});
    comparisons.push_back({"handbook page of 1000 / of 12", "BM_HandbookPage/1000", "BM_HandbookPage/12", 1.3});
    comparisons.push_back({"program gallery page / sample alone", "BM_ProgramGalleryPage", "BM_SampleAlone", 1.3});
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
