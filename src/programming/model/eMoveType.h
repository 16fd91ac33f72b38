#pragma once

#include <cstdint>

// Where a dragged block would land on its snap target.
using eMoveType = int32_t;

constexpr eMoveType MOVE_ABOVE = 0;         // above the top block of a chain
constexpr eMoveType MOVE_BELOW = 1;         // below a block, or at the head of a mouth
constexpr eMoveType MOVE_INTO_CENTR = 2;    // into the first value slot
constexpr eMoveType MOVE_INTO_CENTR2 = 3;   // into the second value slot
