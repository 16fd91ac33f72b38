#pragma once

// Runs a program's benchmarks as interleaved repetitions and prints, after the console table, the
// median over repetitions of each benchmark's time against its baseline of the same run: repetition
// i of the benchmark over repetition i of the baseline, the median of those ratios. A comparison
// without a baseline prints the median time itself. Each line shows its aim and whether it holds.
//
// The defaults (9 repetitions, random interleaving, only the medians on the console) apply unless
// the command line gives its own --benchmark_repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

struct Comparison {
    std::string label;
    std::string measured;  // run name without min_time and repeats: "BM_Name/arg1/arg2"
    std::string baseline;  // "" for an absolute aim
    double aim = 0;        // the largest acceptable ratio, or time in ns without a baseline; 0: none
    // The thread's CPU time instead of the wall clock's: for work on the main thread alone, whose
    // wall time on a loaded machine is mostly the waits of other programs.
    bool cpuTime = false;
};

class MedianRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianRatioReporter(std::vector<Comparison> comparisons) : comparisons_(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                if (!run.error_occurred) {
                    times_[nameOf(run)].push_back(run.GetAdjustedRealTime() * toNanoseconds(run));
                    cpuTimes_[nameOf(run)].push_back(run.GetAdjustedCPUTime() * toNanoseconds(run));
                }
                if (run.repetitions <= 1) shown.push_back(run);
            } else if (run.aggregate_name == "median") {
                shown.push_back(run);
            }
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %14s %14s %9s %9s\n", "comparison", "median", "baseline", "ratio", "aim");
        for (const Comparison& c : comparisons_) {
            const std::vector<double>* measured = find(c.measured, c.cpuTime);
            const std::vector<double>* baseline = c.baseline.empty() ? nullptr : find(c.baseline, c.cpuTime);
            if (!measured || (!c.baseline.empty() && !baseline)) {
                std::printf("%-44s (not run)\n", c.label.c_str());
                continue;
            }
            const double time = median(*measured);
            if (!baseline) {
                const bool met = c.aim <= 0 || time <= c.aim;
                std::printf("%-44s %14s %14s %9s %9s %s\n", c.label.c_str(), formatTime(time).c_str(), "", "",
                            c.aim > 0 ? formatTime(c.aim).c_str() : "", c.aim > 0 ? (met ? "met" : "MISSED") : "");
                continue;
            }
            std::vector<double> ratios;
            const size_t n = std::min(measured->size(), baseline->size());
            for (size_t i = 0; i < n; ++i) {
                if ((*baseline)[i] > 0) ratios.push_back((*measured)[i] / (*baseline)[i]);
            }
            if (ratios.empty()) continue;
            const double ratio = median(ratios);
            char aim[32] = "";
            if (c.aim > 0) std::snprintf(aim, sizeof aim, "%.2fx", c.aim);
            std::printf("%-44s %14s %14s %8.2fx %9s %s\n", c.label.c_str(), formatTime(time).c_str(),
                        formatTime(median(*baseline)).c_str(), ratio, aim,
                        c.aim > 0 ? (ratio <= c.aim ? "met" : "MISSED") : "");
        }
        std::fflush(stdout);
    }

private:
    static std::string nameOf(const Run& run) {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }
    static double toNanoseconds(const Run& run) {
        return 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    static std::string formatTime(double ns) {
        char text[32];
        if (ns < 1e3) {
            std::snprintf(text, sizeof text, "%.1f ns", ns);
        } else if (ns < 1e6) {
            std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
        } else if (ns < 1e9) {
            std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
        } else {
            std::snprintf(text, sizeof text, "%.3f s", ns / 1e9);
        }
        return text;
    }
    const std::vector<double>* find(const std::string& name, bool cpu) const {
        const auto& times = cpu ? cpuTimes_ : times_;
        auto it = times.find(name);
        return it == times.end() || it->second.empty() ? nullptr : &it->second;
    }

    std::vector<Comparison> comparisons_;
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, std::vector<double>> cpuTimes_;
};

// Initialises the library with the defaults above, runs every registered benchmark and prints the
// comparisons. Returns the program's exit status.
inline int runWithMedianRatios(int argc, char** argv, std::vector<Comparison> comparisons, int repetitions = 9) {
    std::vector<std::string> extra;
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
    }
    if (!repetitionsGiven) {
        extra.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
        extra.push_back("--benchmark_enable_random_interleaving=true");
    }
    std::vector<char*> args(argv, argv + argc);
    for (std::string& e : extra) args.push_back(e.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    MedianRatioReporter reporter(std::move(comparisons));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
