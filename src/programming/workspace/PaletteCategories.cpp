/*
 * Looks up the block kinds of a palette category in a fixed table.
 */
#include "programming/workspace/PaletteCategories.h"

namespace {

constexpr int kCounts[PaletteCategories::kCount] = {3, 4, 2, 9};
constexpr eElementIndex kKinds[PaletteCategories::kCount][PaletteCategories::kMaxKinds] = {
    {ELEMENT_WHEN_TILTED, ELEMENT_WHEN_LOUDER, ELEMENT_BACK_TO_START},
    {ELEMENT_WAIT, ELEMENT_REPEAT, ELEMENT_IF, ELEMENT_IF_ELSE},
    {ELEMENT_MOTOR_SPEED, ELEMENT_PLAY_SOUND},
    {ELEMENT_VARIABLE, ELEMENT_TILT_VALUE, ELEMENT_SOUND_LEVEL, ELEMENT_NUMBER, ELEMENT_COMPARE, ELEMENT_ARITHMETIC,
     ELEMENT_RANDOM, ELEMENT_SET_VARIABLE, ELEMENT_CHANGE_VARIABLE},
};

}  // namespace

int PaletteCategories::count(int c) { return c >= 0 && c < kCount ? kCounts[c] : 0; }

// count gives 0 for a bad category, so the table is not read outside its bounds: kind(2, 2) is 0,
// as that row has two kinds.
eElementIndex PaletteCategories::kind(int c, int i) { return i >= 0 && i < count(c) ? kKinds[c][i] : 0; }
