/*
 * Feeds one connected controller a series of valid, damaged and unknown messages and compares the
 * whole dump text, so any change to its wording or spacing shows here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/SimController.h"
#include "sim/SimFrameDump.h"

namespace {

void write(sim::SimController& robot, std::vector<uint8_t> bytes) {
    ASSERT_TRUE(robot.write(bytes.data(), bytes.size()));
}

}  // namespace

TEST(SimFrameDump, PrintsEveryReceivedFrameWithTimeHexAndMeaning) {
    sim::SimController robot;
    robot.setLinkEventInterval(0);
    ASSERT_TRUE(robot.connect(robot.address()));
    // Steps alone move the clock: the first frame is stamped 0.250, and all those written after
    // the next step share 1.250.
    robot.step(0.25);
    write(robot, {0x50, 0x02, 0x0A, 0xA6, 0xFF, 0x00, 0x01, 0x01, 0x00, 0x01});
    robot.step(1.0);
    write(robot, {0x91, 0x16});
    // The id is the last payload byte, after the seven identity bytes, though the dump prints it
    // first.
    write(robot, {0x50, 0x02, 0x12, 0xA3, 0xFF, 0x00, 0x01, 0x01, 0x08, 0x03, 0x11, 0x09, 0x0C, 0x00, 0x03, 0x04,
                  0x05, 0x01});
    write(robot, {0x50, 0x02, 0x0C, 0x5A, 0x01, 0x00, 0x01, 0x02, 0x02, 0x01, 0x05, 0x00});
    // The query again with a wrong check byte; it is still logged, as malformed.
    write(robot, {0x50, 0x02, 0x0A, 0x00, 0xFF, 0x00, 0x01, 0x01, 0x00, 0x01});
    write(robot, {0x50, 0x02, 0x0A, 0x1E, 0x00, 0x00, 0x01, 0x40, 0x00, 0x07});

    const std::string dump = sim::SimFrameDump::format(robot.received());
    EXPECT_EQ(dump,
              "     0.250  50 02 0A A6 FF 00 01 01 00 01  query\n"
              "     1.250  91 16  speed channel 2 value 50 (code 150)\n"
              "     1.250  50 02 12 A3 FF 00 01 01 08 03 11 09 0C 00 03 04 05 01  assign id 1 identity 11 09 0C 00 03 "
              "04 05\n"
              "     1.250  50 02 0C 5A 01 00 01 02 02 01 05 00  module colour module 1 colour 5 second 0\n"
              "     1.250  50 02 0A 00 FF 00 01 01 00 01  malformed: bad check byte\n"
              "     1.250  50 02 0A 1E 00 00 01 40 00 07  unknown command group 64 command 7\n");
    // A null pointer gives an empty string even with a nonzero count.
    EXPECT_EQ(sim::SimFrameDump::hex(nullptr, 4), "");
    EXPECT_EQ(sim::SimFrameDump::hex({}), "");
}
