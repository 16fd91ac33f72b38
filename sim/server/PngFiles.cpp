/*
 * Makes one-colour PNG pictures, on disk or in memory, and reads PNG files back as 8-bit RGBA
 * through libpng's simplified API. Each call sets up its own png_image and shares no state with
 * the others. Writers fill a whole pixel buffer first and then hand it to libpng.
 */
#include "sim/server/PngFiles.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace sim {

bool PngFiles::write(const std::string& path, int width, int height, Kind kind, const uint8_t rgba[4]) {
    static const uint8_t kDefault[4] = {10, 20, 30, 255};
    const uint8_t* colour = rgba ? rgba : kDefault;
    png_image image;
    // libpng wants the struct zeroed and its version set before any other call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    size_t channels = 4;
    size_t componentBytes = 1;
    switch (kind) {
        case Kind::Rgba: image.format = PNG_FORMAT_RGBA; break;
        case Kind::Rgb: image.format = PNG_FORMAT_RGB; channels = 3; break;
        case Kind::Gray: image.format = PNG_FORMAT_GRAY; channels = 1; break;
        case Kind::Rgba16: image.format = PNG_FORMAT_LINEAR_RGB_ALPHA; componentBytes = 2; break;
    }
    size_t pixels = size_t(width) * size_t(height);
    std::vector<uint8_t> buffer(pixels * channels * componentBytes);
    for (size_t i = 0; i < pixels; ++i) {
        // Gray takes just the first component as its level, and Rgb leaves out the alpha.
        for (size_t c = 0; c < channels; ++c) {
            uint8_t value = colour[c];
            if (componentBytes == 1) {
                buffer[i * channels + c] = value;
            } else {
                // Multiplying by 257 spreads 8 bits over the full 16-bit range: 20 becomes 5140
                // and 255 becomes 65535. The copy keeps the host's byte order, which libpng
                // expects for 16-bit samples.
                uint16_t wide = static_cast<uint16_t>(value * 257);
                std::memcpy(&buffer[(i * channels + c) * 2], &wide, 2);
            }
        }
    }
    // The first 0 keeps 16-bit samples from being cut to 8 bits; the second lets libpng work out
    // the row stride.
    return png_image_write_to_file(&image, path.c_str(), 0, buffer.data(), 0, nullptr) != 0;
}

bool PngFiles::read(const std::string& path, Picture& out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // This must be read before the next line replaces the file's format with the one wanted for
    // output.
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // The size macro uses the format just set, so it comes to four bytes a pixel.
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // On failure the picture already has its size and a buffer, so callers must go by the result.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> PngFiles::bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string PngFiles::encode(int width, int height, const uint8_t rgba[4]) {
    if (width <= 0 || height <= 0) return std::string();
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // The colour must not be null here, as there is no default like the one in write().
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], rgba, 4);
    png_alloc_size_t size = 0;
    // With a null buffer libpng just reports the size needed; the second call fills the string and
    // sets the size really used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return std::string();
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, pixels.data(), 0, nullptr)) return std::string();
    out.resize(size);
    return out;
}

}  // namespace sim
