#pragma once

#include <string>

// One part model of a build-instruction file: its instance name, model file, colour text and
// colour identifier, as the file wrote them. The key (model file name followed by the colour
// identifier) is the part's handbook id.
struct StructModelAll {
    std::string modelTypeName;
    std::string modelFileName;
    std::string color;
    std::string colorID;
    std::string key;
};
