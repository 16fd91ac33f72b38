// Reading a course list reply of 1,000, 10,000 and 100,000 entries (sorting the reply and building
// the records) against a bare RapidJSON DOM parse of the same body.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "net/ReplyReader.h"
#include "net/ServerReply.h"
#include "support/MedianRatioReporter.h"

namespace {

// Times the reading of a generated course list at three sizes, next to two parses of the same text
// that build no records. The bodies are made before the timed loops and shared by the benchmarks,
// so text building is not measured. Numbers are sent as strings: entry 12 has id "12", is_program
// "0" and version_num "1.2". The names mix scripts, so the text holds multi-byte characters.
std::string courseListBody(int count) {
    std::string body = "{\"error\":0,\"info\":[";
    for (int i = 1; i <= count; ++i) {
        if (i > 1) body += ",";
        const std::string id = std::to_string(i);
        body += "{\"id\":\"" + id + "\",\"is_program\":\"" + std::to_string(i % 2) + "\",\"version_num\":\"1." +
                std::to_string(i % 10) + "\",\"name\":\"课程" + id + "\",\"hk_name\":\"課程" + id +
                "\",\"en_name\":\"Course " + id + "\",\"ru_name\":\"Курс " + id + "\",\"sp_name\":\"Curso " + id +
                "\",\"picture\":\"courseIcon/" + id + ".png\"}";
    }
    return body + "]}";
}

// The first call builds all three bodies, and later calls return references to them. A count other
// than 1000 or 10000 selects the largest.
const std::string& body(int64_t count) {
    static const std::string texts[] = {courseListBody(1000), courseListBody(10000), courseListBody(100000)};
    return texts[count == 1000 ? 0 : count == 10000 ? 1 : 2];
}

void BM_BareDomParse(benchmark::State& state) {
    const std::string& text = body(state.range(0));
    for (auto _ : state) {
        rapidjson::Document d;
        // Parsing with a length leaves the text unchanged, so the next iteration can read it
        // again. The document is also freed inside the timed loop.
        d.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The parse alone as the reply reader runs it (iterative, so no nesting can exhaust the stack).
void BM_IterativeDomParse(benchmark::State& state) {
    const std::string& text = body(state.range(0));
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseAndReadCourseList(benchmark::State& state) {
    const std::string& text = body(state.range(0));
    for (auto _ : state) {
        ServerReply reply(text);
        std::vector<CourseListInfo> list = ReplyReader::courseList(reply.info(), "http://127.0.0.1:18081/");
        benchmark::DoNotOptimize(list.data());
        // Dropped or duplicated entries would make the timing meaningless, so a wrong record count
        // marks the run as an error.
        if (list.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("wrong count");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_BareDomParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_IterativeDomParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_ParseAndReadCourseList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.2);

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons;
    for (const char* n : {"1000", "10000", "100000"}) {
        // The baseline is the default recursive parse, so the ratio also includes the cost of the
        // reader's iterative mode.
        comparisons.push_back({std::string("course list read / bare parse, ") + n, std::string("BM_ParseAndReadCourseList/") + n,
                               std::string("BM_BareDomParse/") + n, 0});
    }
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
