#pragma once

#include <string>

#include "engine/base/Value.h"

// Type-checked reads from a dictionary of a stored plist: a member that is missing or of another
// kind than the app writes reads as the given default, never as a converted guess.
class StoreField {
public:
    // An integer (a plist integer within the int range).
    static int integer(const engine::ValueMap& map, const std::string& key, int fallback = 0);
    // A real or an integer, narrowed to float.
    static float real(const engine::ValueMap& map, const std::string& key, float fallback = 0.0f);
    static bool boolean(const engine::ValueMap& map, const std::string& key, bool fallback = false);
    static std::string text(const engine::ValueMap& map, const std::string& key);
    // The dictionary under the key, or null when it is missing or not a dictionary.
    static const engine::ValueMap* dict(const engine::ValueMap& map, const std::string& key);

    // Double to float without leaving the float range undefined: beyond it gives an infinity.
    static float narrow(double value);
};
