// Picture headers come from downloaded and packaged files: any bytes must give a size or a refusal.
#include <cstddef>
#include <cstdint>

#include "engine/renderer/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    if (engine::Texture2D::readPngSize(data, size, width, height)) {
        if (width <= 0 || height <= 0) __builtin_trap();
    }
    return 0;
}
