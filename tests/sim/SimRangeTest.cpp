/*
 * Drives a simulated radio range by hand, one step at a time, and checks what a scan reports and
 * which connections are accepted. Time passes only through step, whose result carries the devices
 * found and the link outputs of that step. Calls such as startScan, connect and disconnect
 * therefore show their effects in the step that follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimRange.h"

namespace {

// 1/64 is exact in binary, so adding steps up brings no rounding error.
constexpr double kDt = 1.0 / 64;

using Strings = std::vector<std::string>;

TEST(SimRangeTest, AScanHearsEachDeviceOnceStrongestFirstWhenItsDelayHasPassed) {
    sim::SimRange range;
    range.addController("Orrin-A", "AA:01", -70, 0.0);
    range.addController("Orrin-B", "AA:02", -50, 0.1);
    range.addDevice("Headset", "BB:01", -30, 0.0);
    range.addDevice("Far", "BB:02", -101, 0.0);
    range.addDevice("Speaker", "BB:03", -60, 0.1);
    EXPECT_TRUE(range.step(kDt).found.empty()) << "not scanning";
    range.startScan();
    EXPECT_EQ(range.step(kDt).found, (Strings{"Headset&BB:01", "Orrin-A&AA:01"}));
    EXPECT_TRUE(range.step(kDt).found.empty());
    sim::SimRange::Step later;
    // A delay of 0.1 is 6.4 steps, so it has passed by the seventh step of the scan, well within
    // this bound.
    for (int i = 0; i < 8 && later.found.empty(); ++i) later = range.step(kDt);
    EXPECT_EQ(later.found, (Strings{"Orrin-B&AA:02", "Speaker&BB:03"}));
    for (int i = 0; i < 64; ++i) EXPECT_TRUE(range.step(kDt).found.empty());
    EXPECT_EQ(range.reports().size(), 4u);

    // A new scan hears them again, and texts given as they are go out as given.
    range.startScan();
    range.report("no separator");
    range.report("Orrin&&AA:09");
    // Delays count afresh, so the two peers with delay 0.1 are missing from this first step;
    // reported texts follow the heard devices.
    const Strings again = range.step(kDt).found;
    EXPECT_EQ(again, (Strings{"Headset&BB:01", "Orrin-A&AA:01", "no separator", "Orrin&&AA:09"}));
}

TEST(SimRangeTest, OneLinkAtATimeAndForeignDevicesRefuse) {
    sim::SimRange range;
    // These references are used after more peers are added, so adding must not move existing
    // controllers.
    sim::SimController& a = range.addController("Orrin-A", "AA:01");
    sim::SimController& b = range.addController("Orrin-B", "AA:02");
    a.setLinkEventInterval(0);
    b.setLinkEventInterval(0);
    range.addDevice("Headset", "BB:01");
    range.addController("Orrin-Far", "AA:03", -120);
    EXPECT_FALSE(range.connect("BB:01"));
    EXPECT_FALSE(range.connect("CC:00"));
    EXPECT_FALSE(range.connect("AA:03")) << "out of range";
    EXPECT_TRUE(range.connect("AA:01"));
    EXPECT_FALSE(range.connect("AA:02")) << "while a link is being made";
    // With the interval at 0, the four outputs of making a link fall into one step.
    EXPECT_EQ(range.step(kDt).outputs.size(), 4u);
    EXPECT_FALSE(range.connect("AA:02")) << "while a link exists";
    EXPECT_EQ(range.linked(), &a);

    // A linked controller is not heard by a scan; writes go to it.
    range.startScan();
    EXPECT_EQ(range.step(kDt).found, (Strings{"Orrin-B&AA:02", "Headset&BB:01"}));
    const std::vector<uint8_t> keepAlive = {0x50, 0x02, 0x0A, 0x56, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0D};
    EXPECT_TRUE(range.write(keepAlive.data(), keepAlive.size()));
    EXPECT_EQ(a.received().size(), 1u);
    EXPECT_TRUE(b.received().empty());

    range.disconnect();
    EXPECT_EQ(range.step(kDt).outputs.back().kind, sim::SimOutput::Kind::Disconnected);
    EXPECT_TRUE(range.connect("AA:02"));
    // No step has run since connect, so linked() already names a controller whose link is still
    // being made.
    EXPECT_EQ(range.linked(), &b);
    range.clear();
    EXPECT_EQ(range.linked(), nullptr);
    EXPECT_TRUE(range.peers().empty());
}

}  // namespace
