/*
 * Evaluates a comparison or an arithmetic operator chosen by tag, with every arithmetic result
 * brought into the int range by toInt.
 */
#include "programming/model/ValueOperators.h"

#include <climits>
#include <cmath>

int ValueOperators::compare(float a, float b, int tag) {
    switch (tag) {
        case 0: return a > b ? 1 : 0;
        case 1: return a < b ? 1 : 0;
        case 2: return a >= b ? 1 : 0;
        case 3: return a <= b ? 1 : 0;
        case 4: return a == b ? 1 : 0;
        case 5: return a != b ? 1 : 0;
        default: return 0;
    }
}

// Tags 0 to 3 calculate in float and truncate once, so 7 / 2 gives 3. The later tags truncate the
// operands first: 7.9 and 2.5 with tag 4 become 7 % 2, which is 1.
int ValueOperators::operation(float a, float b, int tag) {
    switch (tag) {
        case 0: return toInt(a + b);
        case 1: return toInt(a - b);
        case 2: return toInt(a * b);
        case 3: return toInt(a / b);
        default: break;
    }
    const int x = toInt(a);
    const int y = toInt(b);
    switch (tag) {
        case 4:
            // INT_MIN % -1 would trap; the rule gives 0 for every dividend.
            if (y == 0) return x;
            if (y == -1) return 0;
            return x % y;
        case 5: return x & y;
        case 6: return x | y;
        default: return 0;
    }
}

int ValueOperators::toInt(float value) { return toInt(static_cast<double>(value)); }

int ValueOperators::toInt(double value) {
    // Converting an out-of-range or NaN float to int is undefined, so the bounds are tested first.
    if (std::isnan(value)) return 0;
    // Both bounds are the first whole numbers outside int, and double holds them exactly;
    // -2147483648.5 passes and truncates to INT_MIN.
    if (value >= 2147483648.0) return INT_MAX;
    if (value <= -2147483649.0) return INT_MIN;
    return static_cast<int>(value);
}
