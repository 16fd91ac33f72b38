// Plists come from downloaded course packages and from files in the writable folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    auto* files = engine::FileUtils::getInstance();
    engine::ValueMap map = files->getValueMapFromData(text, size);
    engine::ValueVector vector = files->getValueVectorFromData(text, size);

    // Whatever was read writes out, and that text reads back to values that write the same text.
    // (Texts are compared, not values, since a NaN never equals itself.)
    std::string first, second;
    if (!map.empty()) {
        if (!engine::Plist::write(map, first)) __builtin_trap();
        engine::ValueMap again = files->getValueMapFromData(first.data(), first.size());
        if (again.empty() || !engine::Plist::write(again, second) || first != second) __builtin_trap();
    }
    if (!vector.empty()) {
        if (!engine::Plist::write(vector, first)) __builtin_trap();
        engine::ValueVector again = files->getValueVectorFromData(first.data(), first.size());
        if (again.empty() || !engine::Plist::write(again, second) || first != second) __builtin_trap();
    }
    for (const auto& entry : map) {
        (void)entry.second.asInt();
        (void)entry.second.asFloat();
        (void)entry.second.asBool();
        (void)entry.second.asString();
    }
    return 0;
}
