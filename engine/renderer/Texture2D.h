#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Size.h"

namespace engine {

// A picture known by its file and pixel size. Nothing is decoded: the size comes from the PNG
// header. A texture whose file is missing or not a PNG is empty (size 0).
class Texture2D : public Ref {
public:
    Texture2D() = default;
    bool init() { return true; }
    static Texture2D* create();

    // Reads the size from the file's PNG header; false (and an empty texture) when it cannot.
    bool initWithFile(const std::string& fullPath);

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    bool hasPicture() const { return width_ > 0 && height_ > 0; }

    // Width and height from the first 24 bytes of a PNG file: signature, then an IHDR chunk of
    // length 13. False for anything else, including a zero or oversized dimension.
    static bool readPngSize(const uint8_t* data, size_t size, int& width, int& height);

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
