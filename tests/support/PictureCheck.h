#pragma once

#include <gtest/gtest.h>

#include <string>

namespace engine {
class Image;
}

// Compares a drawn picture with a PNG fixture of tests/fixtures/renderer/, read by libpng.
class PictureCheck {
public:
    static std::string fixture(const std::string& name);

    // Every pixel equal (straight alpha); the first mismatches are named.
    static ::testing::AssertionResult same(const engine::Image* image, const std::string& fixtureName);
    // Channels within tolerance where both are drawn (alpha above 0), and at most coverageMisses
    // pixels drawn in one picture but not the other.
    static ::testing::AssertionResult near(const engine::Image* image, const std::string& fixtureName, int tolerance,
                                           int coverageMisses);
};
