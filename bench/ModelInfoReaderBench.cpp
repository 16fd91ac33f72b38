// Reading build-instruction files of three sizes against TinyXML-2's bare parse of the same bytes:
// S 100 items and 50 steps of 4 parts, M 100 items and 40 steps of 8, L 1,000 items and 400 steps
// of 8 (about 2 MB, ten times M's bytes). Then the vector text form against bare from_chars.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <charconv>
#include <string>
#include <vector>

#include "course/ModelInfoReader.h"
#include "course/ModelTextForms.h"
#include "support/MedianRatioReporter.h"

namespace {

// The whole part lies between -1000 and 999 and the digits after the point between 0 and 96. For i
// = 1 and salt = 1 it is 48 - 1000, which gives "-952.1". Nothing is random, so every run reads
// the same text.
std::string number(int i, int salt) { return std::to_string((i * 37 + salt * 11) % 2000 - 1000) + "." + std::to_string(i % 97); }

// Neighbouring salts move the whole part by 11, so vec(1, 1) is "(-952.1,-941.1,-930.1)".
std::string vec(int i, int salt) { return "(" + number(i, salt) + "," + number(i, salt + 1) + "," + number(i, salt + 2) + ")"; }

// Writes the item list first, then the steps, each in a tag that carries its own number from step1
// on. `items` must not be zero when there are steps, since the part numbers are taken modulo it.
std::string modelFile(int items, int steps, int parts) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<modelInfo>\n";
    for (int i = 0; i < items; ++i) {
        text += "<item><modelTypeName>part" + std::to_string(i) + "</modelTypeName><modelFileName>" +
                std::to_string(110101 + i % 40) + "</modelFileName><color>(0.5,0.25,1,1)</color><colorID>" +
                std::to_string(i % 12) + "</colorID></item>\n";
    }
    text += "<stepAll>\n";
    for (int s = 0; s < steps; ++s) {
        text += "<step" + std::to_string(s + 1) + ">";
        std::string display;
        for (int p = 0; p < parts; ++p) {
            // Steps go on through the items where the last one stopped and wrap at the end. With
            // 100 items and 8 parts a step, s = 12 and p = 4 give 100 % 100, so part0 comes up
            // again.
            const int i = (s * parts + p) % items;
            const std::string name = "part" + std::to_string(i);
            // Salts 1 and 7 set the two positions of a part 66 apart on each axis, unless the
            // modulo wraps between them: part1 goes from -952.1 to -886.1 on the first.
            text += "<modelTypeName>" + name + "</modelTypeName><pos1>" + vec(i, 1) + "</pos1><scale1>(1,1,1)</scale1>"
                    "<rotation1>(0,0,0,1)</rotation1><pos2>" + vec(i, 7) + "</pos2><scale2>(1,1,1)</scale2>"
                    "<rotation2>(0,0.7071068,0,0.7071068)</rotation2>";
            // Each name is followed by a comma, the last one too.
            display += name + ",";
        }
        text += "<display>" + display + "</display><show>part" + std::to_string(s % items) + "</show><tips>Step " +
                std::to_string(s + 1) + "</tips></step" + std::to_string(s + 1) + ">\n";
    }
    return text + "</stepAll>\n</modelInfo>\n";
}

const std::string& file(int64_t size) {
    // All three texts are built on the first call and kept. The benchmarks call file() before
    // their timed loops, so building them is not measured. The index must be 0, 1 or 2.
    static const std::string files[] = {modelFile(100, 50, 4), modelFile(100, 40, 8), modelFile(1000, 400, 8)};
    return files[size];
}

void BM_Reader(benchmark::State& state) {
    const std::string& text = file(state.range(0));
    for (auto _ : state) {
        // The result and `derived` are made anew and destroyed within each iteration, so freeing
        // them is timed too, as it is for the document in the bare parse.
        ModelInfoReader::Derived derived;
        ModelInfoReader::Result r = ModelInfoReader::read(text.data(), text.size(), derived);
        if (!r.data) state.SkipWithError(r.reason.c_str());
        benchmark::DoNotOptimize(r.data.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_BareParse(benchmark::State& state) {
    const std::string& text = file(state.range(0));
    for (auto _ : state) {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

std::vector<std::string> vectorTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 10000; ++i) texts.push_back(vec(i, 3));
    return texts;
}

void BM_VectorForm(benchmark::State& state) {
    // Built once, before the loop. BM_BareFromChars makes its own copy from the same function, so
    // both convert equal texts.
    static const std::vector<std::string> texts = vectorTexts();
    for (auto _ : state) {
        float sum = 0;
        for (const std::string& t : texts) {
            const engine::Vec3 v = ModelTextForms::vector(t);
            // Adding up every component keeps the compiler from dropping conversions whose results
            // would otherwise go unused.
            sum += v.x + v.y + v.z;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The same numbers straight through from_chars: what the form costs over the conversion itself.
void BM_BareFromChars(benchmark::State& state) {
    static const std::vector<std::string> texts = vectorTexts();
    for (auto _ : state) {
        float sum = 0;
        for (const std::string& t : texts) {
            // `p` starts after the opening bracket and `end` is the closing one. In
            // "(-967.0,-956.0,-945.0)" the first conversion stops at the comma at index 7, and
            // r.ptr + 1 moves on to index 8. After the third number `p` lies past `end` and is not
            // read again.
            const char* p = t.data() + 1;
            const char* end = t.data() + t.size() - 1;
            for (int k = 0; k < 3; ++k) {
                float v = 0;
                auto r = std::from_chars(p, end, v);
                sum += v;
                p = r.ptr + 1;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

// The arguments are indexes into file(), not sizes: 0 is S, 1 is M and 2 is L. The names in main()
// end in the same indexes.
BENCHMARK(BM_Reader)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_BareParse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_VectorForm)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_BareFromChars)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

int main(int argc, char** argv) {
    // L has ten times the items and steps of M, so a reader whose time grows with the bytes comes
    // out near 10 in the L to M row, and 12.0 leaves some room for noise. A quadratic one would
    // come out near 100.
    return bench_support::runWithMedianRatios(
        argc, argv,
        {
            {"reader / bare parse, S", "BM_Reader/0", "BM_BareParse/0", 2.0},
            {"reader / bare parse, M", "BM_Reader/1", "BM_BareParse/1", 2.0},
            {"reader / bare parse, L (2 MB)", "BM_Reader/2", "BM_BareParse/2", 2.0},
            {"reader, S (100 items, 50 x 4)", "BM_Reader/0", "", 2e6},
            {"reader L / reader M (10x bytes)", "BM_Reader/2", "BM_Reader/1", 12.0},
            {"vector form / bare from_chars", "BM_VectorForm", "BM_BareFromChars", 2.0},
        });
}
