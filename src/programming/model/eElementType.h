#pragma once

#include <cstdint>

// The role of a block: on the canvas, on the palette (or shown only), or the snap marker.
using eElementType = int32_t;

constexpr eElementType ELEMENT_TYPE_CANVAS = 0;
constexpr eElementType ELEMENT_TYPE_PALETTE = 1;
constexpr eElementType ELEMENT_TYPE_SIGN = 2;
