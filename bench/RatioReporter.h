// The console report plus the figures that matter: for each pair of benchmarks, the median over
// repetitions of measured / baseline at every size both ran, and for a family the growth of its
// time from its smallest size. Repetitions are interleaved at random (unless the command line
// says otherwise), so the i-th repetitions of two benchmarks ran close together and their ratio
// cancels most of the noise of a shared machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // measured / baseline at each size; `aim` (0 for none) is the largest ratio wanted.
    void addRatio(std::string label, std::string measured, std::string baseline, double aim = 0.0) {
        ratios_.push_back({std::move(label), std::move(measured), std::move(baseline), aim});
    }
    // time(size) / time(smallest size) for one family, or with `stepwise` time(size) / time(the
    // size before); `aim` as above.
    void addGrowth(std::string label, std::string family, double aim = 0.0, bool stepwise = false) {
        growths_.push_back({std::move(label), std::move(family), aim, stepwise});
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto& reps = times_[run.run_name.function_name][run.run_name.args];
            size_t index = run.repetition_index < 0 ? 0 : static_cast<size_t>(run.repetition_index);
            if (reps.size() <= index) reps.resize(index + 1, -1.0);
            reps[index] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const Ratio& r : ratios_) {
            for (const auto& size : sizesOf(r.measured)) {
                const auto* baseline = find(r.baseline, size);
                if (!baseline) continue;
                const auto& measured = *find(r.measured, size);
                std::printf("ratio  %-34s %8s: %6.2f  (%.3g vs %.3g)%s\n", r.label.c_str(), size.c_str(),
                            medianRatio(measured, *baseline), median(measured), median(*baseline),
                            aimText(r.aim).c_str());
            }
        }
        for (const Growth& g : growths_) {
            auto sizes = sizesOf(g.family);
            if (sizes.size() < 2) continue;
            for (size_t i = 1; i < sizes.size(); ++i) {
                const std::string& from = g.stepwise ? sizes[i - 1] : sizes.front();
                double growth = medianRatio(*find(g.family, sizes[i]), *find(g.family, from));
                double scale = std::atof(sizes[i].c_str()) / std::atof(from.c_str());
                std::printf("growth %-34s %8s: %6.2f x the time of %s (%.0f x the size)%s\n", g.label.c_str(),
                            sizes[i].c_str(), growth, from.c_str(), scale, aimText(g.aim).c_str());
            }
        }
    }

    // Runs the registered benchmarks with this reporter; by default 9 repetitions, interleaved.
    int run(int argc, char** argv) {
        std::vector<char*> args(argv, argv + argc);
        std::string repetitions = "--benchmark_repetitions=9";
        std::string interleave = "--benchmark_enable_random_interleaving=true";
        // Defaults first, so flags given on the command line win.
        args.insert(args.begin() + 1, {&repetitions[0], &interleave[0]});
        int count = static_cast<int>(args.size());
        benchmark::Initialize(&count, args.data());
        benchmark::RunSpecifiedBenchmarks(this);
        benchmark::Shutdown();
        return 0;
    }

private:
    struct Ratio {
        std::string label, measured, baseline;
        double aim;
    };
    struct Growth {
        std::string label, family;
        double aim;
        bool stepwise;
    };
    using Repetitions = std::vector<double>;

    const Repetitions* find(const std::string& family, const std::string& size) const {
        auto f = times_.find(family);
        if (f == times_.end()) return nullptr;
        auto s = f->second.find(size);
        return s == f->second.end() ? nullptr : &s->second;
    }
    std::vector<std::string> sizesOf(const std::string& family) const {
        std::vector<std::string> sizes;
        auto f = times_.find(family);
        if (f != times_.end()) {
            for (const auto& entry : f->second) sizes.push_back(entry.first);
        }
        std::sort(sizes.begin(), sizes.end(),
                  [](const std::string& a, const std::string& b) { return std::atof(a.c_str()) < std::atof(b.c_str()); });
        return sizes;
    }
    static double median(std::vector<double> values) {
        values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0.0; }), values.end());
        if (values.empty()) return 0.0;
        std::sort(values.begin(), values.end());
        size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
    }
    // Pairs repetition i with repetition i: interleaving ran them close together.
    static double medianRatio(const Repetitions& measured, const Repetitions& baseline) {
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(measured.size(), baseline.size()); ++i) {
            if (measured[i] >= 0.0 && baseline[i] > 0.0) ratios.push_back(measured[i] / baseline[i]);
        }
        return median(ratios);
    }
    static std::string aimText(double aim) {
        if (aim <= 0.0) return {};
        char text[32];
        std::snprintf(text, sizeof text, "  aim <= %.3g", aim);
        return text;
    }

    std::vector<Ratio> ratios_;
    std::vector<Growth> growths_;
    // family -> size (the benchmark's arguments) -> time of each repetition (-1: missing)
    std::map<std::string, std::map<std::string, Repetitions>> times_;
};

}  // namespace bench_support
