#pragma once

#include <cstdint>
#include <string>

// One entry of the variable table: a variable (type 0) or a voice-command text (type 1). Built-in
// entries have small ids (variables 0..4, voice texts 0..3); user-made ones the creation time in
// seconds. The value lives only while a program runs.
struct VariableData {
    int32_t variableID = 0;
    float value = 0.0f;
    std::string variableName;
    int32_t variableType = 0;
};
