// Loading and saving the course store (500, 5,000 and 50,000 stage records and as many catalogue
// entries) against a bare TinyXML-2 parse and write of the same two files. Both sides write into
// the same folder, so onto the same file system.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <tinyxml2.h>

#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "net/CourseManager.h"
#include "net/CourseTool.h"
#include "support/MedianRatioReporter.h"

namespace {


// Times the course store's load and save beside plain TinyXML-2 work on the same two files. Each
// benchmark first calls fillStore, which puts generated records into the CourseManager singleton
// and has CourseTool save them, so the files exist at the right size before timing starts. The
// folder is created on the first call and its path kept in a static, so later callers share it.
// main pairs the timings by benchmark name into ratios and removes the folder once the runs are
// over.
std::string folder() {
    static const std::string path = [] {
        // mkdtemp overwrites the X characters in place, so the template has to be a writable
        // array, not a pointer to a literal.
        char name[] = "/tmp/orrin_course_store_bench_XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return path;
}

// Every value derives from the index alone, so two calls with the same count produce the same
// records. On return the manager's lists and the saved files describe the same data.
void fillStore(int records) {
    engine::FileUtils::getInstance()->setWritablePath(folder());
    std::vector<CourseStageInfo> stages;
    std::vector<CourseListInfo> catalogue;
    for (int i = 0; i < records; ++i) {
        CourseStageInfo s;
        s.courseId = i;
        s.stage = i % 2 ? 4 : 0;
        // The last two numbers cycle through 1 to 12 and 1 to 28: record 13 gets 2 and 14.
        s.shareData = {"Builder " + std::to_string(i), i % 2, 8, 1, 30, 2024, 1 + i % 12, 1 + i % 28, "a tower"};
        stages.push_back(s);
        CourseListInfo c;
        c.courseId = i;
        c.isProgram = i % 2;
        // Cycles through ten values from 1.0 to 1.9; entry 27 gets 1.7.
        c.version = 1.0f + (i % 10) / 10.0f;
        c.name = "课程" + std::to_string(i);
        c.hk_name = "課程" + std::to_string(i);
        c.en_name = "Course " + std::to_string(i);
        c.ru_name = "Курс " + std::to_string(i);
        c.sp_name = "Curso " + std::to_string(i);
        c.fillLangNames();
        c.picture = "http://127.0.0.1:18081/courseIcon/" + std::to_string(i) + ".png";
        c.isRefresh = i % 3 == 0;
        catalogue.push_back(c);
    }
    CourseManager::getInstance()->setStageInfoList(stages);
    CourseManager::getInstance()->setCourseListInfo(catalogue);
    CourseTool::saveCourseInfo();
    CourseTool::saveCourseListInfo();
}

void BM_LoadCourseStore(benchmark::State& state) {
    const size_t records = static_cast<size_t>(state.range(0));
    fillStore(static_cast<int>(records));
    CourseManager* m = CourseManager::getInstance();
    for (auto _ : state) {
        // Emptied on each pass so that the catalogue count checked below comes from this load and
        // not from fillStore or the pass before. The clearing is part of the measured time.
        m->setCourseListInfo({});
        CourseTool::initCourseInfo();
        CourseTool::initCourseListInfo();
        if (m->getCourseListInfo().size() != records || m->getStageInfoList().size() != records) {
            state.SkipWithError("wrong count");
        }
    }
}

// Both documents are built and destroyed inside the loop, so freeing the node trees counts towards
// the time as well.
void BM_BareXmlParse(benchmark::State& state) {
    fillStore(static_cast<int>(state.range(0)));
    const std::string stage = CourseTool::stageFilePath();
    const std::string catalogue = CourseTool::catalogueFilePath();
    for (auto _ : state) {
        tinyxml2::XMLDocument a;
        tinyxml2::XMLDocument b;
        if (a.LoadFile(stage.c_str()) != tinyxml2::XML_SUCCESS || b.LoadFile(catalogue.c_str()) != tinyxml2::XML_SUCCESS) {
            state.SkipWithError("parse failed");
        }
        // Marks the parsed roots as used, which keeps the optimiser from dropping work whose
        // result is otherwise unread.
        benchmark::DoNotOptimize(a.RootElement());
        benchmark::DoNotOptimize(b.RootElement());
    }
}

void BM_SaveCourseStore(benchmark::State& state) {
    fillStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CourseTool::saveCourseInfo();
        CourseTool::saveCourseListInfo();
    }
}

// The documents are parsed once before timing, so the loop measures only serialising and writing.
// The output goes to separate names, leaving the store's own files as they were.
void BM_BareXmlWrite(benchmark::State& state) {
    fillStore(static_cast<int>(state.range(0)));
    tinyxml2::XMLDocument a;
    tinyxml2::XMLDocument b;
    a.LoadFile(CourseTool::stageFilePath().c_str());
    b.LoadFile(CourseTool::catalogueFilePath().c_str());
    const std::string outA = folder() + "bare_stage.xml";
    const std::string outB = folder() + "bare_catalogue.xml";
    for (auto _ : state) {
        if (a.SaveFile(outA.c_str()) != tinyxml2::XML_SUCCESS || b.SaveFile(outB.c_str()) != tinyxml2::XML_SUCCESS) {
            state.SkipWithError("write failed");
        }
    }
}

}  // namespace

BENCHMARK(BM_BareXmlParse)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_LoadCourseStore)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_BareXmlWrite)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_SaveCourseStore)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(0.2);

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons;
    for (const char* n : {"500", "5000", "50000"}) {
        // Store timing first, bare timing second, so a ratio of 2 means the store took twice as
        // long. The names must match the registered functions and their Arg values.
        comparisons.push_back({std::string("store load / bare parse, ") + n, std::string("BM_LoadCourseStore/") + n,
                               std::string("BM_BareXmlParse/") + n, 0});
        comparisons.push_back({std::string("store save / bare write, ") + n, std::string("BM_SaveCourseStore/") + n,
                               std::string("BM_BareXmlWrite/") + n, 0});
    }
    int status = bench_support::runWithMedianRatios(argc, argv, comparisons);
    // With an error_code, remove_all reports failure without throwing, so a failed cleanup cannot
    // replace the benchmark status.
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    return status;
}
