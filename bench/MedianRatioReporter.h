#pragma once

// Benchmarks that compare a case with its baseline: every repetition's time is kept, the
// repetitions run interleaved (so a drift of the shared machine hits both alike), and the table at
// the end gives, per case, the median time of each and the median of the repetitions' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class MedianRatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string label;     // the row's first column
        std::string name;      // the case, as Google Benchmark names the run
        std::string baseline;  // its baseline, likewise
    };

    MedianRatioReporter(std::string title, std::vector<Pair> pairs) : title_(std::move(title)), pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times_[run.run_name.str()].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %14s %14s %14s\n", title_.c_str(), "median", "baseline", "median ratio");
        for (const Pair& pair : pairs_) {
            auto a = times_.find(pair.name);
            auto b = times_.find(pair.baseline);
            if (a == times_.end() || b == times_.end()) continue;
            std::vector<double> ratios;
            for (size_t i = 0; i < a->second.size() && i < b->second.size(); ++i) ratios.push_back(a->second[i] / b->second[i]);
            std::printf("%-24s %14.3f %14.3f %13.2fx\n", pair.label.c_str(), median(a->second), median(b->second),
                        median(ratios));
        }
    }

    // Runs the registered benchmarks with interleaved repetitions unless the command line says
    // otherwise; `before` runs after the flags are read.
    template <class Before>
    static int run(int argc, char** argv, MedianRatioReporter& reporter, Before before) {
        std::vector<char*> args(argv, argv + argc);
        std::string interleave = "--benchmark_enable_random_interleaving=true";
        args.insert(args.begin() + 1, interleave.data());
        int count = static_cast<int>(args.size());
        benchmark::Initialize(&count, args.data());
        before();
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }

private:
    static double median(std::vector<double> values) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::string title_;
    std::vector<Pair> pairs_;
    std::map<std::string, std::vector<double>> times_;
};
