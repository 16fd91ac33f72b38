/*
 * Compares a rendered image with a PNG fixture pixel by pixel and reports the result as a gtest
 * assertion. Both public checks share one routine: same() allows no difference, near() passes its
 * limits on. A missing image, an unreadable fixture or a different size fails before any pixel is
 * read.
 */
#include "support/PictureCheck.h"

#include <cstdlib>
#include <sstream>

#include "engine/renderer/Image.h"
#include "sim/server/PngFiles.h"

using sim::PngFiles;

std::string PictureCheck::fixture(const std::string& name) { return std::string(ORRIN_FIXTURES_DIR) + "/renderer/" + name; }

namespace {

::testing::AssertionResult compare(const engine::Image* image, const std::string& name, int tolerance,
                                   int coverageMisses) {
    if (!image) return ::testing::AssertionFailure() << "no picture";
    PngFiles::Picture expected;
    if (!PngFiles::read(PictureCheck::fixture(name), expected)) {
        return ::testing::AssertionFailure() << "cannot read fixture " << name;
    }
    if (image->getWidth() != expected.width || image->getHeight() != expected.height) {
        return ::testing::AssertionFailure() << "size " << image->getWidth() << "x" << image->getHeight()
                                             << ", expected " << expected.width << "x" << expected.height;
    }
    std::ostringstream report;
    int bad = 0;
    int coverage = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            engine::Color4B got = image->getPixel(x, y);
            // Rows are packed with four bytes per pixel: at width 10, pixel (3,2) starts at byte
            // (2 * 10 + 3) * 4 = 92.
            const uint8_t* want = &expected.rgba[(size_t(y) * size_t(expected.width) + size_t(x)) * 4];
            const int g[4] = {got.r, got.g, got.b, got.a};
            bool wrong = false;
            // Drawn in one picture only. With coverageMisses 3 the first three such pixels are
            // forgiven and the fourth onwards count as wrong; their colours are not compared.
            if ((g[3] == 0) != (want[3] == 0)) {
                ++coverage;
                wrong = coverage > coverageMisses;
            } else if (g[3] != 0) {
                // Pixels with zero alpha in both skip this, so their hidden colours do not matter.
                // With tolerance 2, 100 against 102 passes and 103 fails.
                for (int k = 0; k < 4; ++k) wrong = wrong || std::abs(g[k] - int(want[k])) > tolerance;
            }
            // The count goes on past six, but only the first six are described, which keeps the
            // message short.
            if (wrong && ++bad <= 6) {
                report << " (" << x << "," << y << ") is " << g[0] << "," << g[1] << "," << g[2] << "," << g[3]
                       << " not " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << ","
                       << int(want[3]) << ";";
            }
        }
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ:" << report.str();
}

}  // namespace

::testing::AssertionResult PictureCheck::same(const engine::Image* image, const std::string& fixtureName) {
    return compare(image, fixtureName, 0, 0);
}

::testing::AssertionResult PictureCheck::near(const engine::Image* image, const std::string& fixtureName,
                                              int tolerance, int coverageMisses) {
    return compare(image, fixtureName, tolerance, coverageMisses);
}
