// Reading a course list reply of 10,000 entries (sorting the reply and building the records)
// against a bare RapidJSON DOM parse of the same body.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "net/ReplyReader.h"
#include "net/ServerReply.h"

namespace {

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

const std::string& body() {
    static const std::string text = courseListBody(10000);
    return text;
}

void BM_BareDomParse(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(body().data(), body().size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body().size()));
}

// The parse alone as the reply reader runs it (iterative, so no nesting can exhaust the stack).
void BM_IterativeDomParse(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse<rapidjson::kParseIterativeFlag>(body().data(), body().size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body().size()));
}

void BM_ParseAndReadCourseList(benchmark::State& state) {
    for (auto _ : state) {
        ServerReply reply(body());
        std::vector<CourseListInfo> list = ReplyReader::courseList(reply.info(), "http://127.0.0.1:18081/");
        benchmark::DoNotOptimize(list.data());
        if (list.size() != 10000) state.SkipWithError("wrong count");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body().size()));
}

}  // namespace

BENCHMARK(BM_BareDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IterativeDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndReadCourseList)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
