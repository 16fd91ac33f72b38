/*
 * Holds a picture as a size first and as drawable bitmaps later. initWithFile reads just the PNG
 * header, while initWithImage copies the pixels; both drop the earlier levels and reset
 * decodeTried_. The first getBitmap call then builds level 0 from the copied pixels or the file,
 * and smaller levels are added on demand.
 */
#include "engine/renderer/Texture2D.h"

#include <cstring>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Bitmap.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PngCodec.h"

namespace engine {

namespace {

// 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each for width and height.
constexpr size_t kPngHeaderBytes = 24;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The bytes 00 00 01 00 give 256.
uint32_t readBigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() = default;

Texture2D* Texture2D::create() { return createObject<Texture2D>(); }

const Bitmap* Texture2D::getBitmap(int level) {
    if (level < 0) level = 0;
    if (!decodeTried_) {
        // Set before the attempt, so a file that fails to decode is neither read nor logged again
        // until the texture is initialised anew.
        decodeTried_ = true;
        // Copied pixels go first: a texture made from an image may have a path too, but must show
        // the image's pixels.
        if (!pixels_.empty()) {
            Bitmap base = premultiplied_ ? Bitmap::fromPremultiplied(pixels_.data(), width_, height_)
                                         : Bitmap::fromStraight(pixels_.data(), width_, height_);
            levels_.push_back(std::make_unique<Bitmap>(std::move(base)));
        } else if (hasPicture()) {
            FileUtils::Data bytes = FileUtils::getInstance()->getDataFromFile(path_);
            int w = 0;
            int h = 0;
            std::vector<uint8_t> rgba;
            if (!bytes.empty() && PngCodec::decode(bytes.data(), bytes.size(), w, h, rgba)) {
                levels_.push_back(std::make_unique<Bitmap>(Bitmap::fromStraight(rgba.data(), w, h)));
            } else {
                log("Texture2D: cannot decode picture \"%s\"; it is not drawn", path_.c_str());
            }
        }
    }
    if (levels_.empty()) return nullptr;
    // Each level is made from the one before, so asking for level 2 first also builds level 1. A
    // level beyond 1 x 1 gives the last one. Bitmaps sit behind unique_ptr, so pointers handed out
    // earlier survive the vector's growth, though not a new init.
    while (int(levels_.size()) <= level) {
        const Bitmap& last = *levels_.back();
        if (last.width() <= 1 && last.height() <= 1) break;
        levels_.push_back(std::make_unique<Bitmap>(last.halved()));
    }
    return levels_[size_t(std::min(level, int(levels_.size()) - 1))].get();
}

bool Texture2D::readPngSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (!data || size < kPngHeaderBytes) return false;
    if (std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0) return false;
    // The first chunk must be IHDR with its fixed length of 13, or the bytes at 16 and 20 are not
    // the dimensions. The outputs are written only on success.
    if (readBigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    uint32_t w = readBigEndian(data + 16);
    uint32_t h = readBigEndian(data + 20);
    // PNG limits each dimension to 2^31 - 1.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    path_ = fullPath;
    // Cleared before the file is opened, so each failure below leaves size 0 and hasPicture()
    // false.
    width_ = height_ = 0;
    pixels_.clear();
    levels_.clear();
    decodeTried_ = false;
    std::ifstream in(fullPath, std::ios::binary);
    uint8_t header[kPngHeaderBytes] = {};
    // A file shorter than 24 bytes fails here as well.
    if (!in || !in.read(reinterpret_cast<char*>(header), sizeof(header))) {
        log("Texture2D: cannot read picture \"%s\"", fullPath.c_str());
        return false;
    }
    int w = 0;
    int h = 0;
    if (!readPngSize(header, sizeof(header), w, h)) {
        log("Texture2D: \"%s\" is not a PNG picture", fullPath.c_str());
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    width_ = height_ = 0;
    pixels_.clear();
    path_.clear();
    levels_.clear();
    decodeTried_ = false;
    if (!image || image->isEmpty()) {
        log("Texture2D: no image to make a texture from");
        return false;
    }
    path_ = image->getFilePath();
    width_ = image->getWidth();
    height_ = image->getHeight();
    // Kept with the pixels because getBitmap chooses its conversion by it; straight pixels still
    // have to be multiplied by alpha.
    premultiplied_ = image->isPremultipliedAlpha();
    pixels_.assign(image->getData(), image->getData() + image->getDataLen());
    return true;
}

}  // namespace engine
