#pragma once

// Console output plus, at the end, the median ratio of a benchmark to its baseline: repetition i of
// the one against repetition i of the other, with the repetitions interleaved at random, so load
// on the shared machine falls on both sides alike.
//
// runWithRatios() adds "--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true"
// unless the command line sets them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

struct RatioPair {
    std::string label;
    std::string subject;   // the benchmark's full name, e.g. "BM_Tick/1000"
    std::string baseline;  // its baseline's
};

class MedianRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianRatioReporter(std::vector<RatioPair> pairs)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular), pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.str()].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %12s %12s %8s %5s\n", "median of interleaved repetitions", "subject", "baseline",
                    "ratio", "reps");
        for (const RatioPair& pair : pairs_) {
            auto s = times_.find(pair.subject);
            auto b = times_.find(pair.baseline);
            if (s == times_.end() || b == times_.end()) continue;
            const size_t n = std::min(s->second.size(), b->second.size());
            std::vector<double> ratios;
            for (size_t i = 0; i < n; ++i) {
                if (b->second[i] > 0) ratios.push_back(s->second[i] / b->second[i]);
            }
            if (ratios.empty()) continue;
            std::printf("%-44s %12s %12s %8.3f %5zu\n", pair.label.c_str(), shown(median(s->second)).c_str(),
                        shown(median(b->second)).c_str(), median(ratios), ratios.size());
        }
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    // Times come in each benchmark's own unit; shown with it.
    std::string shown(double t) const {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", t);
        return text;
    }

    std::vector<RatioPair> pairs_;
    std::map<std::string, std::vector<double>> times_;
};

inline int runWithRatios(int argc, char** argv, std::vector<RatioPair> pairs) {
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(), [&](const char* a) { return std::strstr(a, flag) != nullptr; });
    };
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    MedianRatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
