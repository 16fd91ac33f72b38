// Label text comes from language tables and the server: any bytes must measure and wrap without
// fault, and wrapping must keep every line within the limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    float fontSize = static_cast<float>(data[0] % 80 + 1);
    float wrapWidth = static_cast<float>(data[1]) * 4.0f;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    auto lines = engine::Label::wrap(text, fontSize, wrapWidth);
    size_t limit = wrapWidth > 0 ? static_cast<size_t>(wrapWidth / (fontSize * 0.5f)) : 0;
    if (limit == 0 && wrapWidth > 0) limit = 1;
    for (const std::string& line : lines) {
        if (limit > 0 && engine::Label::countGlyphs(line) > limit) __builtin_trap();
    }
    engine::Size measured = engine::Label::measure(text, fontSize, engine::Size(wrapWidth, 0.0f));
    if (measured.width < 0 || measured.height < 0) __builtin_trap();
    return 0;
}
