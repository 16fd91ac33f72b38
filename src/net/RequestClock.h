#pragma once

#include <functional>

// The wall clock that signed requests read their time from (whole seconds since 1970-01-01 UTC).
// Tests fix it so the exact signed body of a request can be compared.
class RequestClock {
public:
    static long now();
    // An empty function goes back to the system clock.
    static void setSource(std::function<long()> source);
    static void fix(long seconds) {
        setSource([seconds] { return seconds; });
    }
    static void reset() { setSource({}); }
};
