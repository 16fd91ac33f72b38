#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "programming/model/VariableData.h"

// Which names a new variable or voice-command text may have: one or more characters, each an
// ASCII letter or digit or an ideograph from U+4E00 to U+9FA5, in at most 99 bytes of UTF-8.
// Judged by code point, whatever the process locale; text that is not valid UTF-8 is refused.
class VariableNameRule {
public:
    static constexpr size_t kMaxBytes = 99;

    static bool isValid(const std::string& name);
    // Valid, and no entry of that type has it byte for byte.
    static bool accepts(const std::string& name, int32_t type, const std::vector<VariableData>& table);
};
