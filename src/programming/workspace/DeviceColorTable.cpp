/*
 * Looks up a module colour in a fixed RGB table and answers white for an index outside it.
 */
#include "programming/workspace/DeviceColorTable.h"

namespace {

// The row number is the colour index, so the order matters; rows 0 and 1 are equal.
constexpr unsigned char kColors[DeviceColorTable::kColorCount][3] = {
    {253, 201, 30}, {253, 201, 30}, {255, 134, 61}, {213, 64, 48},  {187, 36, 86},  {191, 43, 172}, {125, 70, 176},
    {54, 110, 213}, {33, 157, 203}, {29, 187, 178}, {14, 129, 112}, {51, 153, 99},  {78, 78, 78},   {163, 125, 104},
};

}  // namespace

engine::Color3B DeviceColorTable::getColor(int index) {
    if (!hasColor(index)) return engine::Color3B::WHITE;
    const unsigned char* c = kColors[index];
    return engine::Color3B(c[0], c[1], c[2]);
}
