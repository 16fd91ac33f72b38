#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Size.h"

namespace engine {

class Bitmap;
class Image;

// A picture known by its size. From a file the size comes from the PNG header, and a file that is
// missing or not a PNG gives an empty texture (size 0); the pixels are decoded only when the
// picture is first drawn, and kept. From an image the size and a copy of its RGBA8888 pixels are
// kept, so tests can look at what would have been uploaded.
class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;
    bool init() { return true; }
    static Texture2D* create();

    // Reads the size from the file's PNG header; false (and an empty texture) when it cannot.
    bool initWithFile(const std::string& fullPath);
    // False (and an empty texture) for a null or empty image.
    bool initWithImage(Image* image);

    // The file it was read from (the image's file for an image; empty for raw pixels).
    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool hasPicture() const { return width_ > 0 && height_ > 0; }
    // RGBA8888 rows top first when made from an image; empty for a file texture.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }

    // The pixels to draw, premultiplied: the file decoded through PngCodec on the first call and kept
    // (a new texture of the same file decodes it again), or the image's pixels. Level n is the
    // picture halved n times, made when first asked for (the last level is 1 x 1). Null for an empty
    // texture and for a file that does not decode (logged once).
    const Bitmap* getBitmap(int level = 0);

    // Width and height from the first 24 bytes of a PNG file: signature, then an IHDR chunk of
    // length 13. False for anything else, including a zero or oversized dimension.
    static bool readPngSize(const uint8_t* data, size_t size, int& width, int& height);

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
    bool decodeTried_ = false;
    std::vector<std::unique_ptr<Bitmap>> levels_;
};

}  // namespace engine
