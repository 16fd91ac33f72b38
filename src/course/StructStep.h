#pragma once

#include <string>

// One part movement of a step: the model it moves and the texts of its start and end pose, as the
// file wrote them (vector and quaternion forms, read when used).
struct StructStep {
    std::string modelTypeName;
    std::string pos1;
    std::string scale1;
    std::string rotation1;
    std::string pos2;
    std::string scale2;
    std::string rotation2;
};
