#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/SimExtension.h"
#include "sim/SimFault.h"

namespace sim {

// The firmware update as the controller and the module with id 1 speak it. Frames of group 0x03
// to target 0 go to the controller, of group 0x10 to target 1 to module 1 (silence when there is
// none); reset frames (group 0x20: 9 to target 0, 10 to target 1) restart them.
//
// Data frames are reassembled from the writes that carry them: a write starting 50 02 whose
// length byte exceeds its size opens one, later writes fill it, a write too long to continue it
// drops it, and so does a lost link. Check (1) keeps the offered version and forgets any earlier exchange, answers 2; begin
// (3) keeps the size and XOR, answers 4; data (5) answers 6 with status 0 when its check byte,
// byte 8, trailing XOR and index (frames taken mod 256) are right and it fits the size, else 1;
// finish (7) answers 8, status 0 only when size and XOR match the begin frame and the bytes taken,
// and the image passes its check (it ends in a little-endian CRC-32 of the rest); run (9) after an
// accepted finish answers 10, also when repeated, and installs the offered version, else nothing.
// A restarted controller drops the link 0.3 s later and advertises again after its restart time;
// a module restarts in place.
class SimFirmware : public SimExtension {
public:
    enum class Step { Check, Begin, Data, Finish, Run, Reset };
    static constexpr int kSteps = 6;
    static constexpr int kController = 0;
    static constexpr int kModule = 1;
    static constexpr double kDropAfterReset = 0.3;

    // How one step's answers go wrong, besides the faults on every reply: those of one kind of
    // request (the reset has no answer: only `silent`, which ignores it, and `dropLink` touch it),
    // and a refusal. Counters: 0 off, N the next N answers, SimFault::kEvery every one.
    struct Fault : SimRequestFault {
        int refuse = 0;  // status 1 (data and finish)
        int from = 0;    // data: only blocks from this index on (frames taken) are touched
    };

    // One target's exchange.
    struct Session {
        std::array<uint8_t, 4> offered{};
        bool checked = false;
        bool begun = false;
        uint32_t size = 0;
        uint8_t imageXor = 0;
        std::vector<uint8_t> image;  // the bytes taken so far
        int frames = 0;              // data frames taken
        bool finished = false;       // finish accepted
        bool installed = false;
        int restarts = 0;
    };

    // What the controller and the module heard and answered, in order.
    struct Exchange {
        double time = 0.0;
        int target = kController;
        Step step = Step::Check;
        int status = -1;  // the status answered, -1 for an answer without one, -2 for none
        std::string detail;
    };

    static const char* stepName(Step step);
    static const char* targetName(int target);

    // Seconds from the link drop after a reset until the controller advertises again; a negative
    // value keeps it away (powered off).
    void setRestartSeconds(double seconds) { restartSeconds_ = seconds; }
    double restartSeconds() const { return restartSeconds_; }
    // Off: finish frames are not checked against the image's CRC trailer.
    void setImageCheck(bool on) { imageCheck_ = on; }
    bool imageCheck() const { return imageCheck_; }

    Fault& fault(Step step) { return faults_[static_cast<int>(step)]; }
    void clearFaults();
    const Session& session(int target) const { return sessions_[target == kModule ? 1 : 0]; }
    const std::vector<Exchange>& exchanges() const { return exchanges_; }
    bool restarting() const { return dropAt_ >= 0.0 || advertiseAt_ >= 0.0; }
    // One line per target: the installed version and where its exchange stands, then the exchanges.
    std::string dump(const class SimController& controller) const;

    // The image format: `body` followed by the little-endian CRC-32 of it.
    static std::vector<uint8_t> withTrailer(const std::vector<uint8_t>& body);
    static uint32_t crc32(const uint8_t* bytes, size_t size);
    // True when the last four bytes are the CRC-32 of the rest.
    static bool trailerHolds(const std::vector<uint8_t>& image);

    bool takeWrite(SimController& controller, const uint8_t* bytes, size_t size, SimReceived& record) override;
    bool handleFrame(SimController& controller, const SimFrame& frame, SimReceived& record) override;
    void advance(SimController& controller) override;

private:
    // Which target a frame of this group and target id goes to; -1 for none of ours.
    static int targetOf(uint8_t group, uint8_t targetId);
    bool present(const SimController& controller, int target) const;
    void data(SimController& controller, int target, const uint8_t* bytes, size_t size, SimReceived& record);
    void restart(SimController& controller, int target);
    // Forgets the data frame being reassembled, noting why.
    void dropPartial(SimController& controller, const std::string& why);
    // Sends `command` with an optional status through the step's faults; notes the exchange.
    // `applies`: the step's faults touch this answer.
    void answer(SimController& controller, int target, Step step, uint8_t command, int status,
                const std::string& detail, SimReceived& record, bool applies = true);
    void note(SimController& controller, int target, Step step, int status, const std::string& detail,
              SimReceived& record);
    Session& sessionOf(int target) { return sessions_[target == kModule ? 1 : 0]; }

    Session sessions_[2];
    Fault faults_[kSteps];
    std::vector<Exchange> exchanges_;
    double restartSeconds_ = 1.0;
    bool imageCheck_ = true;
    // The data frame being reassembled.
    std::vector<uint8_t> partial_;
    size_t partialLength_ = 0;
    uint64_t partialSerial_ = 0;
    uint64_t nextSerial_ = 0;
    // Restart timers on the controller's clock; -1 when none.
    double dropAt_ = -1.0;
    double advertiseAt_ = -1.0;
};

}  // namespace sim
