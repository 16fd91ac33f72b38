#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Color4B.h"

namespace engine {

// Pixels in memory: RGBA, 8 bits per component, rows top first, straight (not premultiplied)
// alpha unless made from premultiplied raw data. Made from raw pixels, or decoded from a PNG file
// when its pixels are needed; saved as a PNG file.
class Image : public Ref {
public:
    enum class Format { UNKNOWN, PNG, RAW_DATA };

    // Larger pictures are refused (a guard against sizes read from outside).
    static constexpr int kMaxDimension = 16384;

    Image() = default;
    static Image* create() { return createObject<Image>(); }
    bool init() { return true; }

    // width x height pixels of 4 bytes from data, which must hold at least that many bytes.
    // Only 8 bits per component is supported. The bytes are copied.
    bool initWithRawData(const unsigned char* data, size_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);
    // A PNG file, found through the file utilities, decoded to RGBA8888.
    bool initWithImageFile(const std::string& path);
    // PNG bytes in memory.
    bool initWithImageData(const unsigned char* data, size_t dataLen);

    const unsigned char* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getBitPerPixel() const { return 32; }
    bool hasAlpha() const { return true; }
    bool isPremultipliedAlpha() const { return premultiplied_; }
    Format getFileType() const { return format_; }
    // The full path of the file it was read from; empty for raw data.
    const std::string& getFilePath() const { return filePath_; }
    bool isEmpty() const { return pixels_.empty(); }
    // Transparent black outside the picture. (x, y) counts from the top-left pixel.
    Color4B getPixel(int x, int y) const;

    // Writes a PNG file at path (as given, atomically: temporary file then rename). isToRGB true
    // drops the alpha channel; false keeps it. Only names ending in ".png" are supported.
    bool saveToFile(const std::string& path, bool isToRGB = true) const;

private:
    bool takePixels(int width, int height, std::vector<uint8_t> pixels);

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    Format format_ = Format::UNKNOWN;
    std::string filePath_;
};

}  // namespace engine
