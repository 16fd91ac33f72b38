/*
 * Drives the simulated controller through firmware updates as a client would, frame by frame, and
 * judges the replies, the stored session and the installed version. The fixture holds one robot
 * whose link is already Ready, and its helpers build frames, cut them into writes, step the
 * simulation and read the status byte. An update runs in a fixed order: check, begin, data blocks,
 * finish, run. The tests follow that order to the end, or break it with bad bytes, wrong sizes,
 * injected faults or a lost link. Time moves only through step(), so delays are counted in steps.
 */
#include "sim/SimFirmware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/SimController.h"
#include "sim/SimFrameDump.h"

namespace {

using Bytes = std::vector<uint8_t>;
using sim::SimFirmware;

// 1/64 is exact in binary, so adding up steps gives no rounding error and 64 of them make exactly
// one second; the step counts below rely on this.
constexpr double kDt = 1.0 / 64;
// Command group of the controller's own update frames; it answers for target 0 only.
constexpr uint8_t kMain = 0x03;
// Command group of a module's update frames, where the target is the module's number.
constexpr uint8_t kBus = 0x10;

// build() wants the target before the group, the reverse of the order here; swapping them would
// address another receiver.
Bytes control(uint8_t group, uint8_t target, uint8_t command, const Bytes& payload = {}) {
    return sim::SimFrame::build(target, 0, group, command, payload);
}

// Payload shared by begin and finish: the size, low byte first, then the XOR of the image. A size
// of 2048 gives 00 08 00 00 and then x.
Bytes sizeAndXor(uint32_t size, uint8_t x) {
    return {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size >> 16),
            static_cast<uint8_t>(size >> 24), x};
}

// A data frame as the wire rules have it: index, image bytes, their XOR.
Bytes dataFrame(uint8_t group, uint8_t target, int index, const uint8_t* bytes, size_t count) {
    // The index is a single byte and would wrap after 255; the largest count here is 37 blocks,
    // for 1024 bytes in blocks of 28.
    Bytes payload{static_cast<uint8_t>(index)};
    uint8_t x = 0;
    for (size_t i = 0; i < count; ++i) {
        payload.push_back(bytes[i]);
        x ^= bytes[i];
    }
    // The XOR covers the image bytes but not the index.
    payload.push_back(x);
    return sim::SimFrame::build(target, 0, group, 5, payload);
}

uint8_t xorOf(const Bytes& bytes) {
    uint8_t x = 0;
    for (uint8_t b : bytes) x ^= b;
    return x;
}

// An image of our format: body, then the CRC-32 of it.
Bytes image(size_t body) {
    // The trailer adds four bytes, so image(2044) is 2048 bytes long. The pattern makes
    // neighbouring bytes differ, so a shifted or repeated block would show.
    Bytes b(body);
    for (size_t i = 0; i < body; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    return SimFirmware::withTrailer(b);
}

class SimFirmwareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a gap between link events, one step after connect() is enough to reach Ready.
        robot.setLinkEventInterval(0);
        // The module starts without a number, so module frames get no answer until numberModule()
        // is called.
        robot.addModule(sim::SimModule::ofType(17091, 1, 3));
        ASSERT_NE(robot.firmware(), nullptr);
        connect();
    }

    void connect() {
        ASSERT_TRUE(robot.connect(robot.address()));
        robot.step(kDt);
        ASSERT_EQ(robot.linkState(), sim::SimController::LinkState::Ready);
    }
    // Numbers the module as the connection flow does (id 1).
    void numberModule() {
        robot.modules()[0].assigned = true;
        robot.modules()[0].id = 1;
    }
    SimFirmware& fw() { return *robot.firmware(); }

    // Writes `bytes` in writes of at most 20, then steps once: the notifications that came.
    std::vector<Bytes> send(const Bytes& bytes) {
        // All pieces are written before the single step: a 200-byte frame goes out as ten writes
        // and its reply is collected once.
        for (size_t at = 0; at < bytes.size(); at += 20) {
            const size_t n = std::min<size_t>(20, bytes.size() - at);
            EXPECT_TRUE(robot.write(bytes.data() + at, n));
        }
        return step();
    }
    std::vector<Bytes> step() {
        std::vector<Bytes> out;
        // Outputs of other kinds are discarded, so an empty result means no notification, not that
        // nothing happened.
        for (const sim::SimOutput& o : robot.step(kDt)) {
            if (o.kind == sim::SimOutput::Kind::Notification) out.push_back(o.bytes);
        }
        return out;
    }
    // The status byte of the single reply of command `command`; -1 when there is none.
    int statusOf(const std::vector<Bytes>& replies, uint8_t command) {
        // Byte 9 of a frame is its command and byte 10 the first payload byte. Two replies also
        // give -1, so a duplicate cannot pass as success, while a reply without payload counts as
        // status 0.
        if (replies.size() != 1 || replies[0].size() < 10 || replies[0][9] != command) return -1;
        return replies[0].size() > 10 ? replies[0][10] : 0;
    }

    // Check, begin and every data frame of `img` for the target of `group`/`target`.
    void transfer(uint8_t group, uint8_t target, const Bytes& img, size_t per, const Bytes& version = {0, 2, 1, 0}) {
        // A reply carries the command of its request plus one: 1 is answered by 2, 3 by 4, 5 by 6.
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_EQ(statusOf(send(control(group, target, 1, version)), 2), 0);
        ASSERT_EQ(statusOf(send(control(group, target, 3, sizeAndXor(img.size(), xorOf(img)))), 4), 0);
        // Offset and index advance together, and the last block may be shorter: 2048 bytes in
        // blocks of 188 make ten full blocks and one of 168.
        for (size_t at = 0, i = 0; at < img.size(); at += per, ++i) {
            const size_t n = std::min(per, img.size() - at);
            ASSERT_EQ(statusOf(send(dataFrame(group, target, static_cast<int>(i), img.data() + at, n)), 6), 0)
                << "block " << i << "\n" << sim::SimFrameDump::format(robot.received());
        }
    }

    sim::SimController robot;
};

}  // namespace

TEST_F(SimFirmwareTest, TheControllerTakesAnUpdateInstallsItAndRestarts) {
    const Bytes img = image(2044);
    transfer(kMain, 0, img, 188);
    EXPECT_EQ(fw().session(SimFirmware::kController).frames, 11);
    EXPECT_EQ(statusOf(send(control(kMain, 0, 7, sizeAndXor(2048, xorOf(img)))), 8), 0);
    EXPECT_EQ(robot.version(), (std::array<uint8_t, 4>{0, 2, 0, 0})) << "installed only by the run frame";
    EXPECT_EQ(statusOf(send(control(kMain, 0, 9)), 10), 0);
    EXPECT_EQ(robot.version(), (std::array<uint8_t, 4>{0, 2, 1, 0}));
    EXPECT_EQ(statusOf(send(control(kMain, 0, 9)), 10), 0) << "a repeated run is answered again";

    // The reset frame: the link drops 0.3 s later, the controller is found again 1 s after that.
    EXPECT_TRUE(send(control(0x20, 0, 9)).empty());
    int frames = 0;
    // The cap ends the loop if the link never drops; the count below then fails instead of the
    // test hanging.
    while (robot.linkState() != sim::SimController::LinkState::Down && frames < 100) {
        robot.step(kDt);
        ++frames;
    }
    // send() has already made one step. With 19 more, 20/64 = 0.3125 s have passed, the first step
    // at or beyond 0.3 s; 19/64 would be 0.297 s.
    EXPECT_EQ(frames, 19);  // 0.3 s at 1/64 s a frame, counted from the step after the write
    EXPECT_TRUE(robot.scan().empty());
    // 63 steps fall one short of the second, and the 64th brings the controller back.
    for (int i = 0; i < 63; ++i) robot.step(kDt);
    EXPECT_TRUE(robot.scan().empty());
    robot.step(kDt);
    EXPECT_EQ(robot.scan().size(), 1u);
    // What it reports after the restart.
    connect();
    EXPECT_EQ(send(control(0x20, 0, 3)).at(0), sim::SimFrame::build(0, 0, 0x20, 4, {0, 2, 1, 0}));
}

// The second exchange follows without a restart in between, so a version left over from the first
// would show.
TEST_F(SimFirmwareTest, ANewExchangeInstallsItsOwnVersion) {
    const Bytes img = image(2044);
    for (const Bytes& version : {Bytes{0, 2, 1, 0}, Bytes{0, 2, 2, 0}}) {
        transfer(kMain, 0, img, 188, version);
        ASSERT_EQ(statusOf(send(control(kMain, 0, 7, sizeAndXor(2048, xorOf(img)))), 8), 0);
        ASSERT_EQ(statusOf(send(control(kMain, 0, 9)), 10), 0);
        EXPECT_EQ(Bytes(robot.version().begin(), robot.version().end()), version);
    }
}

TEST_F(SimFirmwareTest, ARestartThatStaysAwayAndAModuleThatRestartsInPlace) {
    // A negative time means that the controller does not come back by itself; it must be set
    // before the reset frame goes out.
    fw().setRestartSeconds(-1);
    send(control(0x20, 0, 9));
    // 400 steps are 6.25 s, well beyond the 1.3 s that an ordinary restart takes.
    for (int i = 0; i < 400; ++i) robot.step(kDt);
    EXPECT_EQ(robot.linkState(), sim::SimController::LinkState::Down);
    EXPECT_TRUE(robot.scan().empty());

    fw().setRestartSeconds(1);
    // Advertising is switched on by hand here, since the restart above did not do it.
    robot.setAdvertising(true);
    connect();
    numberModule();
    const Bytes img = image(1020);
    transfer(kBus, 1, img, 28);
    EXPECT_EQ(statusOf(send(control(kBus, 1, 7, sizeAndXor(1024, xorOf(img)))), 8), 0);
    EXPECT_EQ(statusOf(send(control(kBus, 1, 9)), 10), 0);
    EXPECT_EQ(robot.modules()[0].version, (std::array<uint8_t, 4>{0, 2, 1, 0}));
    // Restarting the module is command 10 sent to its number, while the controller's reset is
    // command 9 to target 0. The link must stay Ready throughout.
    send(control(0x20, 1, 10));
    for (int i = 0; i < 200; ++i) robot.step(kDt);
    EXPECT_EQ(robot.linkState(), sim::SimController::LinkState::Ready);
    EXPECT_EQ(fw().session(SimFirmware::kModule).restarts, 1);
}

TEST_F(SimFirmwareTest, WithoutModuleOneTheModuleTargetStaysSilent) {
    for (const Bytes& frame : {control(kBus, 1, 1, {0, 1, 0, 1}), control(kBus, 1, 3, sizeAndXor(28, 0))}) {
        EXPECT_TRUE(send(frame).empty());
    }
    // Other targets of the module group are nobody's; the controller group answers only target 0.
    numberModule();
    EXPECT_TRUE(send(control(kBus, 2, 1, {0, 1, 0, 1})).empty());
    EXPECT_TRUE(send(control(kMain, 1, 1, {0, 1, 0, 1})).empty());
    EXPECT_EQ(statusOf(send(control(kBus, 1, 1, {0, 1, 0, 1})), 2), 0);
}

TEST_F(SimFirmwareTest, DataFramesAreJudgedByTheirBytesIndexAndTheAnnouncedSize) {
    const Bytes img = image(60);
    // A check frame alone opens no transfer: data is refused until a begin frame has announced
    // size and XOR.
    send(control(kMain, 0, 1, {0, 2, 1, 0}));
    EXPECT_EQ(statusOf(send(dataFrame(kMain, 0, 0, img.data(), 20)), 6), 1) << "no begin frame";
    send(control(kMain, 0, 3, sizeAndXor(img.size(), xorOf(img))));

    struct Case {
        const char* what;
        Bytes frame;
        int status;
    };
    // Byte 3 is the check byte, the XOR of all other bytes in the frame.
    Bytes badCheck = dataFrame(kMain, 0, 0, img.data(), 20);
    badCheck[3] ^= 1;
    Bytes badXor = dataFrame(kMain, 0, 0, img.data(), 20);
    badXor.back() ^= 1;
    badXor[3] ^= 1;  // the check byte still right
    Bytes badLength = dataFrame(kMain, 0, 0, img.data(), 20);
    // Byte 8 is the payload length, here 22: index, 20 image bytes and XOR. The check byte is
    // corrected first, while the old length is still there (22 ^ 9 = 0x1F), so only the length is
    // wrong.
    badLength[3] ^= badLength[8] ^ 9;
    badLength[8] = 9;
    const Case cases[] = {
        {"check byte", badCheck, 1},
        {"trailing XOR", badXor, 1},
        {"byte 8", badLength, 1},
        {"index 1 first", dataFrame(kMain, 0, 1, img.data(), 20), 1},
        {"block 0", dataFrame(kMain, 0, 0, img.data(), 20), 0},
        {"block 0 again", dataFrame(kMain, 0, 0, img.data(), 20), 1},
        {"block 1, past the size", dataFrame(kMain, 0, 1, img.data() + 20, 45), 1},
        {"block 1", dataFrame(kMain, 0, 1, img.data() + 20, 44), 0},
    };
    // The cases share one exchange, so their order matters. A refused frame changes nothing: block
    // 0 is still expected after four refusals, and blocks of 20 and 44 bytes then complete the 64.
    for (const Case& c : cases) EXPECT_EQ(statusOf(send(c.frame), 6), c.status) << c.what;
    EXPECT_EQ(fw().session(SimFirmware::kController).image, img);
}

TEST_F(SimFirmwareTest, AWriteThatCannotContinueAFrameDropsIt) {
    const Bytes img = image(166);
    send(control(kMain, 0, 1, {0, 2, 1, 0}));
    send(control(kMain, 0, 3, sizeAndXor(img.size(), xorOf(img))));
    // 170 image bytes plus index and XOR make a payload of 172, and ten header bytes bring the
    // frame to 182.
    const Bytes frame = dataFrame(kMain, 0, 0, img.data(), img.size());
    ASSERT_EQ(frame.size(), 182u);
    ASSERT_TRUE(robot.write(frame.data(), 20));
    ASSERT_TRUE(robot.write(frame.data() + 20, 20));
    // 142 bytes are missing; a 190-byte write cannot be the rest.
    const Bytes big(190, 0x11);
    ASSERT_TRUE(robot.write(big.data(), big.size()));
    EXPECT_TRUE(step().empty());
    EXPECT_EQ(fw().session(SimFirmware::kController).frames, 0);
    // The whole frame afterwards is taken; its two-byte last piece is no speed message.
    for (size_t at = 0; at < 180; at += 20) ASSERT_TRUE(robot.write(frame.data() + at, 20));
    ASSERT_TRUE(robot.write(frame.data() + 180, 2));
    EXPECT_EQ(statusOf(step(), 6), 0);
    EXPECT_TRUE(robot.speeds().empty());
    // In the dump the frame is one line, its pieces folded.
    const std::string dump = sim::SimFrameDump::format(robot.received());
    EXPECT_NE(dump.find(sim::SimFrameDump::hex(frame) + "  firmware data controller: block 0, 170 bytes, status 0"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("piece of frame 1"), std::string::npos) << "the pieces of the dropped frame stay";
}

TEST_F(SimFirmwareTest, FinishNeedsTheWholeImageAndItsCheck) {
    const Bytes good = image(100);
    Bytes broken = good;
    // Flipping the same bit in two bytes cancels out in the XOR, so only the CRC can tell this
    // image from the good one.
    broken[10] ^= 0x40;
    broken[11] ^= 0x40;  // same XOR, another CRC
    struct Case {
        const char* what;
        const Bytes& img;
        size_t sent;      // bytes sent in data frames
        int sizeDelta;    // finish size minus the real size
        bool checkOn;
        int status;
    };
    // The image has 104 bytes: three blocks of 28 make the 84 of the short case, and a fourth of
    // 20 completes it.
    const Case cases[] = {
        {"whole", good, 104, 0, true, 0},         {"short", good, 84, 0, true, 1},
        {"other size", good, 104, 1, true, 1},    {"bad CRC", broken, 104, 0, true, 1},
        {"bad CRC, check off", broken, 104, 0, false, 0},
    };
    for (const Case& c : cases) {
        fw().setImageCheck(c.checkOn);
        send(control(kMain, 0, 1, {0, 2, 1, 0}));
        send(control(kMain, 0, 3, sizeAndXor(c.img.size(), xorOf(c.img))));
        for (size_t at = 0, i = 0; at < c.sent; at += 28, ++i) {
            send(dataFrame(kMain, 0, static_cast<int>(i), c.img.data() + at, std::min<size_t>(28, c.sent - at)));
        }
        const Bytes finish = control(kMain, 0, 7, sizeAndXor(static_cast<uint32_t>(c.img.size() + c.sizeDelta), xorOf(c.img)));
        EXPECT_EQ(statusOf(send(finish), 8), c.status) << c.what;
        // After a refused finish the run frame gets no valid reply, which statusOf() reports as
        // -1.
        EXPECT_EQ(statusOf(send(control(kMain, 0, 9)), 10), c.status == 0 ? 0 : -1) << c.what;
    }
}

TEST_F(SimFirmwareTest, StepFaults) {
    const Bytes img = image(52);
    const Bytes check = control(kMain, 0, 1, {0, 2, 1, 0});
    const Bytes begin = control(kMain, 0, 3, sizeAndXor(img.size(), xorOf(img)));

    fw().fault(SimFirmware::Step::Check).silent = true;
    EXPECT_TRUE(send(check).empty());
    fw().clearFaults();
    fw().fault(SimFirmware::Step::Check).duplicateReplies = 1;
    EXPECT_EQ(send(check).size(), 2u);
    // The duplicate count was used up by the reply before, so this check brings one reply again
    // without clearFaults().
    fw().fault(SimFirmware::Step::Check).corruptReplies = 1;
    const auto corrupted = send(check);
    ASSERT_EQ(corrupted.size(), 1u);
    EXPECT_NE(corrupted[0][3], sim::SimFrame::checkByte(corrupted[0].data(), corrupted[0].size()));

    // Refusals of data frames from block 1 on.
    send(begin);
    // refuse counts the refusals and from is the first block index they apply to, so block 0
    // passes and block 1 fails once.
    fw().fault(SimFirmware::Step::Data).refuse = 1;
    fw().fault(SimFirmware::Step::Data).from = 1;
    EXPECT_EQ(statusOf(send(dataFrame(kMain, 0, 0, img.data(), 28)), 6), 0);
    EXPECT_EQ(statusOf(send(dataFrame(kMain, 0, 1, img.data() + 28, 28)), 6), 1);
    EXPECT_EQ(statusOf(send(dataFrame(kMain, 0, 1, img.data() + 28, 28)), 6), 0) << "one refusal only";

    // The link drops when the finish frame arrives.
    fw().fault(SimFirmware::Step::Finish).dropLink = true;
    EXPECT_TRUE(send(control(kMain, 0, 7, sizeAndXor(img.size(), xorOf(img)))).empty());
    EXPECT_EQ(robot.linkState(), sim::SimController::LinkState::Down);
    EXPECT_FALSE(fw().session(SimFirmware::kController).finished);
}

TEST_F(SimFirmwareTest, ALostLinkDropsTheFrameItWasCarrying) {
    const Bytes img = image(166);
    send(control(kMain, 0, 1, {0, 2, 1, 0}));
    send(control(kMain, 0, 3, sizeAndXor(img.size(), xorOf(img))));
    const Bytes frame = dataFrame(kMain, 0, 0, img.data(), img.size());
    // 20 of 182 bytes arrive, leaving 162 open; the 14-byte check frame sent after reconnecting
    // would fit into that gap.
    ASSERT_TRUE(robot.write(frame.data(), 20));
    robot.dropLink();
    step();
    connect();
    // Short enough to be the rest of that frame, the next link's first frame is a frame of its own.
    EXPECT_EQ(statusOf(send(control(kMain, 0, 1, {0, 2, 1, 0})), 2), 0);
    const auto& told = fw().exchanges();
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const SimFirmware::Exchange& e) {
        return e.detail == "dropped after 20 of 182 bytes: the link went down";
    }));
}
