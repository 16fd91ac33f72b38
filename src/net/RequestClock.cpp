/*
 * Gives the current time from a replaceable function held in one static, or from the system clock
 * while none is set.
 */
#include "net/RequestClock.h"

#include <ctime>

namespace {

std::function<long()>& source() {
    static std::function<long()> clock;
    return clock;
}

}  // namespace

long RequestClock::now() {
    const auto& clock = source();
    return clock ? clock() : static_cast<long>(std::time(nullptr));
}

void RequestClock::setSource(std::function<long()> clock) { source() = std::move(clock); }
