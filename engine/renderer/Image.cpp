/*
 * Fills an RGBA pixel buffer from raw bytes, PNG bytes or a PNG file, and writes it back out as
 * PNG. A file is read whole and decoded by initWithImageData; both that and raw input end in
 * takePixels, which stores pixels and size together. Input is validated before any field is
 * written, so a failed load leaves the previous picture in place.
 */
#include "engine/renderer/Image.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/PngCodec.h"

namespace engine {

namespace {

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for bytes outside ASCII.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

}  // namespace

// Trusts its caller: pixels must hold width * height * 4 bytes, since getPixel indexes by these
// dimensions.
bool Image::takePixels(int width, int height, std::vector<uint8_t> pixels) {
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, size_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    if (!data || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        log("Image: raw data of %dx%d refused", width, height);
        return false;
    }
    if (bitsPerComponent != 8) {
        log("Image: %d bits per component is not supported", bitsPerComponent);
        return false;
    }
    // Widened to size_t before multiplying. With both sides at the limit of 16384 the result is
    // 1073741824 bytes.
    size_t needed = size_t(width) * size_t(height) * 4;
    if (dataLen < needed) {
        log("Image: raw data of %zu bytes is short of %dx%d RGBA (%zu bytes)", dataLen, width, height, needed);
        return false;
    }
    premultiplied_ = preMulti;
    format_ = Format::RAW_DATA;
    filePath_.clear();
    // Copies just the needed bytes; anything beyond them in data is ignored.
    return takePixels(width, height, std::vector<uint8_t>(data, data + needed));
}

bool Image::initWithImageData(const unsigned char* data, size_t dataLen) {
    // Decoding goes into locals, so that a broken or oversized PNG does not disturb the current
    // pixels.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    if (!PngCodec::decode(data, dataLen, width, height, pixels)) return false;
    if (width > kMaxDimension || height > kMaxDimension) {
        log("Image: PNG of %dx%d refused", width, height);
        return false;
    }
    premultiplied_ = false;
    format_ = Format::PNG;
    return takePixels(width, height, std::move(pixels));
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("Image: cannot find picture \"%s\"", path.c_str());
        return false;
    }
    FileUtils::Data bytes = files->getDataFromFile(fullPath);
    if (bytes.empty() || !initWithImageData(bytes.data(), bytes.size())) {
        log("Image: cannot read picture \"%s\"", fullPath.c_str());
        return false;
    }
    // Set only after decoding has succeeded, so the path belongs to the pixels held.
    filePath_ = fullPath;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Four bytes per pixel, row by row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) *
    // 4 = 92.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (pixels_.empty()) {
        log("Image: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    if (!endsWithPng(path)) {
        log("Image: only PNG files can be saved, not \"%s\"", path.c_str());
        return false;
    }
    std::vector<uint8_t> png;
    // The encoder's flag says whether to keep alpha, the reverse of isToRGB.
    if (!PngCodec::encode(pixels_.data(), width_, height_, !isToRGB, png)) return false;
    if (!FileUtils::getInstance()->writeDataToFile(png.data(), png.size(), path)) {
        log("Image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
