// Pictures come from downloaded course packages, notice downloads and the photo the platform writes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PngCodec.h"
#include "engine/renderer/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int headerWidth = 0;
    int headerHeight = 0;
    bool header = engine::Texture2D::readPngSize(data, size, headerWidth, headerHeight);

    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();  // the handle holds the only reference
    if (!image->initWithImageData(data, size)) return 0;

    // What libpng decodes has the size its header gives.
    if (!header || image->getWidth() != headerWidth || image->getHeight() != headerHeight) __builtin_trap();
    if (image->getDataLen() != size_t(headerWidth) * size_t(headerHeight) * 4) __builtin_trap();

    // Written out again, the pixels read back unchanged.
    std::vector<uint8_t> png;
    if (!engine::PngCodec::encode(image->getData(), image->getWidth(), image->getHeight(), true, png)) __builtin_trap();
    int width = 0;
    int height = 0;
    std::vector<uint8_t> again;
    if (!engine::PngCodec::decode(png.data(), png.size(), width, height, again)) __builtin_trap();
    if (width != image->getWidth() || height != image->getHeight()) __builtin_trap();
    if (again != std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())) __builtin_trap();
    return 0;
}
