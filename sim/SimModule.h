#pragma once

#include <array>
#include <cstdint>

namespace sim {

// One module hanging off the simulated controller: what it reports and the id the app gave it.
struct SimModule {
    // Answered to a query (reply bytes 10 to 16); bytes 0 to 2 carry the type code.
    std::array<uint8_t, 7> identity{};
    uint8_t colour = 0;
    uint8_t colour2 = 0;
    std::array<uint8_t, 4> version{1, 0, 0, 0};

    // Faults: a deaf module never takes the id it is given (it stays unnumbered, answers no
    // assign-id and keeps answering queries); a sticky one answers queries also once numbered,
    // when no unnumbered module does.
    bool deafId = false;
    bool sticky = false;

    // Run-time state: set by an assign-id frame, cleared by a reset.
    bool assigned = false;
    int id = 0;

    // type = identity[0] * 1000 + identity[1] * 10 + identity[2] / 10 (17091 is the motor).
    int typeCode() const;

    // A module of the given type code whose identity bytes 3 to 6 hold `unit` in base-100
    // digits, so that distinct units give distinct identities. Type codes above 255999 do not fit.
    static SimModule ofType(int typeCode, uint32_t unit, uint8_t colour, uint8_t colour2 = 0,
                            std::array<uint8_t, 4> version = {1, 0, 0, 0});
};

}  // namespace sim
