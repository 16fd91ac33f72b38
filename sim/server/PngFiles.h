#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Writes and reads PNG files straight through libpng, independently of the engine, so tests and
// the course fixtures can make pictures of any size and check that what the engine wrote really
// is a PNG.
class PngFiles {
public:
    enum class Kind { Rgba, Rgb, Gray, Rgba16 };

    struct Picture {
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
        std::vector<uint8_t> rgba;  // 8-bit RGBA, rows top first
    };

    // Every pixel in one colour (r, g, b, a); false when libpng refuses.
    static bool write(const std::string& path, int width, int height, Kind kind = Kind::Rgba,
                      const uint8_t rgba[4] = nullptr);
    // False for anything libpng cannot read.
    static bool read(const std::string& path, Picture& out);
    static std::vector<uint8_t> bytesOf(const std::string& path);
    // The PNG bytes of a picture in one colour (8-bit RGBA); empty when libpng refuses.
    static std::string encode(int width, int height, const uint8_t rgba[4]);
};

}  // namespace sim
