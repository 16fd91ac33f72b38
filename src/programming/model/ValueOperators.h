#pragma once

#include <cstdint>

// The comparison and arithmetic of the value blocks, by the tag of their operator button. Results
// are whole numbers; whatever lies outside the int range becomes the nearest bound.
class ValueOperators {
public:
    // 0 a > b, 1 a < b, 2 a >= b, 3 a <= b, 4 a == b, 5 a != b: 1 or 0; other tags 0.
    static int compare(float a, float b, int tag);
    // 0 a + b, 1 a - b, 2 a * b, 3 a / b (in float, truncated toward zero; a division by zero
    // gives the bound of the dividend's sign, 0 / 0 gives 0); 4 remainder, 5 and, 6 or of the
    // operands truncated to ints (the remainder takes the dividend's sign, a divisor of 0 gives the
    // dividend, -1 gives 0); other tags 0.
    static int operation(float a, float b, int tag);
    // Truncated toward zero and held to the int range; NaN gives 0.
    static int toInt(float value);
    static int toInt(double value);
};
