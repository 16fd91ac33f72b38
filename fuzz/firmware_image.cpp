// Any bytes as the image of either target (the first byte picks it): the data frames must rejoin
// it, every frame's check byte, length bytes, index and trailing XOR must hold, the begin frame
// must announce its size and XOR, and the simulated target, written from the wire rules, must take
// every block in 20-byte pieces and the finish frame (its image check off: the bytes are arbitrary).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ble/FirmwareFrames.h"
#include "sim/SimController.h"
#include "sim/SimFirmware.h"

namespace {

// The single notification of the next step; empty when there is not exactly one.
std::vector<uint8_t> answerTo(sim::SimController& robot, const uint8_t* bytes, size_t size) {
    for (size_t k = 0; k < FirmwareFrames::pieceCount(size); ++k) {
        robot.write(bytes + k * FirmwareFrames::kPieceSize, FirmwareFrames::pieceLength(size, k));
    }
    const std::vector<sim::SimOutput> out = robot.step(1.0 / 64);
    return out.size() == 1 ? out[0].bytes : std::vector<uint8_t>();
}

bool accepted(const std::vector<uint8_t>& reply, uint8_t command) {
    return reply.size() == 11 && reply[9] == command && reply[10] == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool module = data[0] & 1;
    const FirmwareFrames::Target target = FirmwareFrames::targetOf(module ? 1 : 3);
    const uint8_t* image = data + 1;
    const size_t length = size - 1;

    FirmwareFrames::DataFrames frames;
    frames.build(target, image, length);
    const size_t per = target.imageBytesPerFrame();
    if (frames.count() != (length + per - 1) / per || frames.imageSize() != length) __builtin_trap();
    std::vector<uint8_t> rejoined;
    uint8_t all = 0;
    for (size_t i = 0; i < frames.count(); ++i) {
        const uint8_t* f = frames.frame(i);
        const size_t n = frames.frameLength(i);
        uint8_t check = 0;
        uint8_t own = 0;
        for (size_t k = 0; k < n; ++k) check ^= k == 3 ? 0 : f[k];
        for (size_t k = 11; k + 1 < n; ++k) own ^= f[k];
        if (f[0] != 0x50 || f[1] != 0x02 || f[2] != n || f[3] != check || f[7] != target.group || f[8] != n - 10 ||
            f[9] != 5 || f[10] != static_cast<uint8_t>(i) || f[n - 1] != own || n > static_cast<size_t>(target.frameSize)) {
            __builtin_trap();
        }
        rejoined.insert(rejoined.end(), f + 11, f + n - 1);
        all ^= own;
    }
    if (rejoined != std::vector<uint8_t>(image, image + length) || frames.imageXor() != all) __builtin_trap();

    sim::SimController robot;
    robot.setLinkEventInterval(0);
    if (module) {
        sim::SimModule m = sim::SimModule::ofType(17091, 1, 3);
        m.assigned = true;
        m.id = 1;
        robot.addModule(m);
    }
    robot.connect(robot.address());
    robot.step(1.0 / 64);
    robot.firmware()->setImageCheck(false);
    const std::vector<uint8_t> begin = FirmwareFrames::begin(target, frames.imageSize(), frames.imageXor());
    if (answerTo(robot, begin.data(), begin.size()).size() != 10) __builtin_trap();
    for (size_t i = 0; i < frames.count(); ++i) {
        if (!accepted(answerTo(robot, frames.frame(i), frames.frameLength(i)), 6)) __builtin_trap();
    }
    const std::vector<uint8_t> finish = FirmwareFrames::finish(target, frames.imageSize(), frames.imageXor());
    if (!accepted(answerTo(robot, finish.data(), finish.size()), 8)) __builtin_trap();
    if (robot.firmware()->session(module ? sim::SimFirmware::kModule : sim::SimFirmware::kController).image != rejoined) {
        __builtin_trap();
    }
    return 0;
}
