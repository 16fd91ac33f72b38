/*
 * Converts between PNG bytes in memory and straight RGBA pixels, each call working through its own
 * png_image on the stack. Both directions build their result in a local vector and swap it into
 * the caller's only after the last libpng step has succeeded, so a failed call leaves the outputs
 * as they were.
 */
#include "engine/renderer/PngCodec.h"

#include <png.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Signature (8 bytes), then the first chunk's length and type.
constexpr size_t kFirstChunkTypeAt = 12;
constexpr size_t kFirstChunkEnd = 16;

}  // namespace

bool PngCodec::decode(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!data || size == 0) return false;
    // The format puts IHDR first. libpng also takes a file with an ancillary chunk before it, which
    // every other reader of pictures here refuses.
    if (size < kFirstChunkEnd || std::memcmp(data + kFirstChunkTypeAt, "IHDR", 4) != 0) {
        log("PngCodec: the first chunk is not IHDR");
        return false;
    }
    png_image image;
    // libpng expects the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        log("PngCodec: cannot read PNG: %s", image.message);
        return false;
    }
    // Widened to 64 bits before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit.
    uint64_t pixels = uint64_t{image.width} * image.height;
    if (image.width == 0 || image.height == 0 || pixels > kMaxPixels) {
        log("PngCodec: PNG of %ux%u refused", image.width, image.height);
        // A successful begin leaves read state attached to the image, so giving up before the
        // finish call has to free it.
        png_image_free(&image);
        return false;
    }
    // Must be set before the buffer is sized, since PNG_IMAGE_SIZE counts bytes from the format,
    // here 4 a pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        log("PngCodec: cannot decode PNG: %s", image.message);
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba.swap(buffer);
    return true;
}

bool PngCodec::encode(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out) {
    if (!rgba || width <= 0 || height <= 0) return false;
    if (uint64_t(width) * uint64_t(height) > kMaxPixels) return false;
    size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> rgb;
    const uint8_t* source = rgba;
    if (!withAlpha) {
        rgb.resize(count * 3);
        for (size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        source = rgb.data();
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // With a null buffer libpng only stores the size needed in bytes.
    png_alloc_size_t bytes = 0;
    // First pass measures, second writes.
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, source, 0, nullptr)) {
        log("PngCodec: cannot encode PNG: %s", image.message);
        return false;
    }
    std::vector<uint8_t> buffer(bytes);
    if (!png_image_write_to_memory(&image, buffer.data(), &bytes, 0, source, 0, nullptr)) {
        log("PngCodec: cannot encode PNG: %s", image.message);
        return false;
    }
    // The second call sets bytes to the length really written, so the buffer is trimmed to it.
    buffer.resize(bytes);
    out.swap(buffer);
    return true;
}

}  // namespace engine
