/*
 * Tests a simulated robot controller at the level of the bytes a phone exchanges with it. Frames
 * are written as hex strings, turned into bytes and given to the controller, and the notifications
 * of the following steps are turned back into hex for comparison. The controller has its own
 * clock, moved only by step, so link events, reply delays and faults fall on predictable steps.
 * Most tests connect first; those that address modules by number also need the ids given out by
 * assignBoth. Fault settings live in the controller and stay until they are used up or reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sim/SimController.h"
#include "sim/SimFrameDump.h"

namespace {

// A power of two has an exact binary form, so adding up steps brings no rounding error into the
// times.
constexpr double kDt = 1.0 / 64;

// Reads blank-separated hex pairs. Reading stops at the first token that is not hex, so a typing
// error shortens the frame instead of raising an error.
std::vector<uint8_t> bytesOf(const std::string& hex) {
    std::istringstream in(hex);
    std::vector<uint8_t> out;
    unsigned value = 0;
    while (in >> std::hex >> value) out.push_back(static_cast<uint8_t>(value));
    return out;
}

// Layout of a frame: 50 02, total length, check byte, receiver, sender, 01, group, payload length,
// command, payload. The check byte is the XOR of the other bytes; here 50, 02, 0A, FF, 00, 01, 01,
// 00 and 0A give AD.
const char* const kReset = "50 02 0A AD FF 00 01 01 00 0A";
const char* const kQuery = "50 02 0A A6 FF 00 01 01 00 01";
const char* const kKeepAlive = "50 02 0A 56 00 00 01 02 00 0D";
const char* const kKeepAliveReply = "50 02 0A 55 00 00 01 02 00 0E";
// The payload is the module's seven identity bytes followed by the id it is to take, 01, so its
// length is 8 and the frame's is 12 hex, or 18.
const char* const kSetIdA = "50 02 12 A3 FF 00 01 01 08 03 11 09 0C 00 03 04 05 01";
// The sender is 00 because the module has no id yet; its identity in the payload is what tells it
// apart.
const char* const kIdentityAReply = "50 02 11 50 00 00 01 01 07 02 11 09 0C 00 03 04 05";
const char* const kIdentityBReply = "50 02 11 40 00 00 01 01 07 02 12 01 14 00 00 00 01";

class SimControllerTest : public ::testing::Test {
protected:
    // Module A is added before B, and that order decides which answers a query first. With a link
    // event interval of 0, the link comes up within a single step.
    void SetUp() override {
        sim::SimModule a;
        a.identity = {0x11, 0x09, 0x0C, 0x00, 0x03, 0x04, 0x05};
        a.colour = 5;
        a.version = {1, 0, 0, 0};
        robot.addModule(a);
        robot.addModule(sim::SimModule::ofType(18012, 1, 7, 3, {1, 2, 3, 4}));
        robot.setLinkEventInterval(0);
    }

    // Needs the link to be down and earlier events to have been stepped out, since it expects
    // exactly the four link-up events from its one step. That count also relies on the interval of
    // 0 from the set-up.
    void connect() {
        ASSERT_TRUE(robot.connect(robot.address()));
        const std::vector<sim::SimOutput> events = robot.step(kDt);
        ASSERT_EQ(events.size(), 4u);
        ASSERT_EQ(robot.linkState(), sim::SimController::LinkState::Ready);
    }

    // Writes the frame and returns the hex of every notification of the next step.
    std::vector<std::string> send(const std::string& hex) {
        // Only for well-formed frames: the newest record must show no problem. Malformed bytes
        // have to go through write directly. A reply that is due later than one step is not in the
        // result.
        const std::vector<uint8_t> bytes = bytesOf(hex);
        EXPECT_TRUE(robot.write(bytes.data(), bytes.size()));
        EXPECT_EQ(robot.received().back().problem, sim::SimMalformed::None) << hex;
        return notifications(robot.step(kDt));
    }

    static std::vector<std::string> notifications(const std::vector<sim::SimOutput>& outputs) {
        std::vector<std::string> hex;
        for (const sim::SimOutput& o : outputs) {
            if (o.kind == sim::SimOutput::Kind::Notification) hex.push_back(sim::SimFrameDump::hex(o.bytes));
        }
        return hex;
    }

    // Steps `seconds` of frames and collects the notifications.
    std::vector<std::string> run(double seconds) {
        // Takes whole steps until the time is reached, so 0.2 s becomes 13 steps, or 0.203 s.
        std::vector<std::string> hex;
        for (double t = 0; t < seconds; t += kDt) {
            for (const std::string& h : notifications(robot.step(kDt))) hex.push_back(h);
        }
        return hex;
    }

    // Starts with a reset, so it can be called again when ids are already given out. It leaves A
    // with id 1 and B with id 2, and the replies are not checked here.
    void assignBoth() {
        send(kReset);
        send(kQuery);
        send(kSetIdA);
        send(kQuery);
        send("50 02 12 B0 FF 00 01 01 08 03 12 01 14 00 00 00 01 02");
    }

    using Strings = std::vector<std::string>;
    sim::SimController robot;
};

}  // namespace

TEST_F(SimControllerTest, ConnectRaisesLinkEventsInPhoneOrderOnLaterSteps) {
    // Spreads the four events over time, 0.05 s apart; the 20 steps below cover 0.31 s, enough for
    // the last one at 0.2 s.
    robot.setLinkEventInterval(0.05);
    const std::vector<std::string> found = robot.scan();
    ASSERT_EQ(found.size(), 1u);
    // A scan entry joins name and address with "&".
    EXPECT_EQ(found[0], robot.name() + "&" + robot.address());
    EXPECT_NE(found[0].find("Orrin"), std::string::npos);
    EXPECT_FALSE(robot.connect("00:11:22:33:44:55"));

    ASSERT_TRUE(robot.connect(robot.address()));
    // A second connect is refused while the first is still coming up.
    EXPECT_FALSE(robot.connect(robot.address()));
    const std::vector<uint8_t> keepAlive = bytesOf(kKeepAlive);
    std::vector<sim::SimOutput> events;
    for (int i = 0; i < 20; ++i) {
        for (const sim::SimOutput& o : robot.step(kDt)) events.push_back(o);
        // The third event announces that writing is possible. Before it, write returns false,
        // counts the attempt as rejected and leaves no record, as the two checks after the loop
        // confirm.
        if (events.size() < 3) {
            EXPECT_FALSE(robot.write(keepAlive.data(), keepAlive.size())) << "written before the characteristic";
        }
    }
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, sim::SimOutput::Kind::Connected);
    EXPECT_EQ(events[0].name, robot.name());
    EXPECT_EQ(events[0].address, robot.address());
    EXPECT_EQ(events[1].kind, sim::SimOutput::Kind::ReadReady);
    EXPECT_EQ(events[1].code, 1);
    EXPECT_EQ(events[2].kind, sim::SimOutput::Kind::WriteReady);
    EXPECT_EQ(events[2].code, 2);
    EXPECT_EQ(events[3].kind, sim::SimOutput::Kind::AllReady);
    EXPECT_EQ(events[3].code, 0);
    for (size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].time, events[i - 1].time);
    EXPECT_TRUE(robot.received().empty());
    EXPECT_GT(robot.rejectedWrites(), 0);

    EXPECT_TRUE(robot.scan().empty()) << "a connected controller does not advertise";
    // Turned off before the link is dropped, so that the controller is free again but hidden:
    // neither scan nor connect may find it.
    robot.setAdvertising(false);
    robot.disconnect();
    robot.step(kDt);
    EXPECT_TRUE(robot.scan().empty());
    EXPECT_FALSE(robot.connect(robot.address()));
}

TEST_F(SimControllerTest, EnumeratesModulesInOrderAndFallsSilentOnceAllHaveIds) {
    connect();
    EXPECT_EQ(send(kReset), Strings{});
    EXPECT_EQ(send(kQuery), Strings{kIdentityAReply});
    EXPECT_EQ(send(kQuery), Strings{kIdentityAReply}) << "without an id the same module answers again";
    // Only the last identity byte differs, 06 for 05. That is enough for no module to take the id
    // or answer.
    EXPECT_EQ(send("50 02 12 A0 FF 00 01 01 08 03 11 09 0C 00 03 04 06 01"), Strings{}) << "unknown identity";
    // The acknowledgement already carries the new id as its sender, 01.
    EXPECT_EQ(send(kSetIdA), Strings{"50 02 0A 5D 00 01 01 01 00 04"});
    EXPECT_EQ(send(kQuery), Strings{kIdentityBReply});
    EXPECT_EQ(send("50 02 12 B0 FF 00 01 01 08 03 12 01 14 00 00 00 01 02"),
              Strings{"50 02 0A 5E 00 02 01 01 00 04"});
    // Silence is how the sender of queries learns that there are no modules left without an id.
    EXPECT_EQ(send(kQuery), Strings{});
    ASSERT_NE(robot.moduleById(1), nullptr);
    ASSERT_NE(robot.moduleById(2), nullptr);
    EXPECT_EQ(robot.moduleById(2)->typeCode(), 18012);

    EXPECT_EQ(send(kReset), Strings{});
    EXPECT_EQ(robot.moduleById(1), nullptr) << "reset clears the ids";
    EXPECT_EQ(send(kQuery), Strings{kIdentityAReply});
}

// Replies come back with receiver and sender swapped: a request to 01 from 00 is answered to 00
// from 01. Requests for id 9, which no module holds, stay unanswered, and so do the resets, the
// off check and the unknown command.
TEST_F(SimControllerTest, AnswersEveryRequestOfTheMessageTable) {
    connect();
    assignBoth();
    struct Case {
        const char* name;
        const char* request;
        Strings replies;
    };
    const Case cases[] = {
        {"keep-alive", kKeepAlive, {kKeepAliveReply}},
        {"serial", "50 02 0A 78 00 00 01 20 00 01", {"50 02 11 77 00 00 01 20 07 02 14 0C 03 05 00 09 07"}},
        {"controller version", "50 02 0A 7A 00 00 01 20 00 03", {"50 02 0E 7F 00 00 01 20 04 04 00 02 00 00"}},
        {"colour of 1", "50 02 0A 5C 01 00 01 01 00 05", {"50 02 0C 5E 00 01 01 01 02 06 05 00"}},
        {"colour of 2", "50 02 0A 5F 02 00 01 01 00 05", {"50 02 0C 5C 00 02 01 01 02 06 07 03"}},
        {"colour of 9", "50 02 0A 54 09 00 01 01 00 05", {}},
        {"version of 1", "50 02 0A 7F 01 00 01 20 00 07", {"50 02 0E 71 00 01 01 20 04 08 01 00 00 00"}},
        {"version of 2", "50 02 0A 7C 02 00 01 20 00 07", {"50 02 0E 77 00 02 01 20 04 08 01 02 03 04"}},
        {"version of 9", "50 02 0A 77 09 00 01 20 00 07", {}},
        {"end of setup", "50 02 0A 50 00 00 01 01 00 08", {"50 02 0A 51 00 00 01 01 00 09"}},
        {"controller reset", "50 02 0A 70 00 00 01 20 00 09", {}},
        {"module reset", "50 02 0A 72 00 01 01 20 00 0A", {}},
        {"off check", "50 02 0A 50 00 01 01 02 00 0A", {}},
        {"unknown command", "50 02 0A 1E 00 00 01 40 00 07", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send(c.request), c.replies);
    }
    // The "end of setup" case sets this, and the cases after it do not undo it. The check of the
    // newest record below relies on the unknown command being last in the table.
    EXPECT_TRUE(robot.setupFinished());
    EXPECT_EQ(robot.received().back().request, sim::SimRequest::Unknown);
}

TEST_F(SimControllerTest, RecordsDirectCommandsAndSpeedsWithoutAnswering) {
    connect();
    assignBoth();
    EXPECT_EQ(send("50 02 0C 59 02 00 01 02 02 01 05 00"), Strings{});
    EXPECT_EQ(send("50 02 0B 51 00 00 01 02 01 09 03"), Strings{});
    EXPECT_EQ(send("50 02 0A 50 01 00 01 02 00 0A"), Strings{});
    // A speed is two bytes without a frame. In 91 the top bit marks a speed, the next four bits
    // give channel 2, and the low three bits, here 1, count 128 each: 128 + 16 hex (22) is code
    // 150, speed 50. Likewise 88 64 is channel 1, code 100, speed -100.
    EXPECT_EQ(send("91 16"), Strings{});
    EXPECT_EQ(send("88 64"), Strings{});

    // Values come from the frame's first payload byte, 5 for the colour and 3 for the volume; ids
    // come from the receiver byte. The tap has no payload.
    ASSERT_EQ(robot.directs().size(), 3u);
    EXPECT_EQ(robot.directs()[0].kind, sim::SimRequest::ModuleColour);
    EXPECT_EQ(robot.directs()[0].id, 2);
    EXPECT_EQ(robot.directs()[0].value, 5);
    EXPECT_EQ(robot.directs()[1].kind, sim::SimRequest::Volume);
    EXPECT_EQ(robot.directs()[1].value, 3);
    EXPECT_EQ(robot.directs()[2].kind, sim::SimRequest::Tap);
    EXPECT_EQ(robot.directs()[2].id, 1);
    EXPECT_EQ(robot.volume(), 3);

    ASSERT_EQ(robot.speeds().size(), 2u);
    EXPECT_EQ(robot.speeds()[0].channel, 2);
    EXPECT_EQ(robot.speeds()[0].value, 50);
    EXPECT_EQ(robot.speeds()[1].channel, 1);
    EXPECT_EQ(robot.speeds()[1].value, -100);
    EXPECT_GT(robot.speeds()[1].time, robot.speeds()[0].time);

    // The colour set on the module is what it reports from then on.
    EXPECT_EQ(send("50 02 0A 5F 02 00 01 01 00 05"), Strings{"50 02 0C 5D 00 02 01 01 02 06 05 00"});
}

// Even with no latency a reply is held until the next step. Code that writes is therefore not
// called back from inside its own write.
TEST_F(SimControllerTest, RepliesComeOnlyOnALaterStepAfterTheLatency) {
    connect();
    std::vector<sim::SimOutput> viaSink;
    auto calls = std::make_shared<int>(0);
    robot.setSink([&, calls](const sim::SimOutput& o) {
        viaSink.push_back(o);
        // A write from inside the delivery is answered later, not in this step.
        if (++*calls == 1) {
            const std::vector<uint8_t> again = bytesOf(kKeepAlive);
            robot.write(again.data(), again.size());
        } else {
            robot.setSink(nullptr);  // a sink may remove itself while it runs
            EXPECT_EQ(*calls, 2);
        }
    });
    const std::vector<uint8_t> keepAlive = bytesOf(kKeepAlive);
    ASSERT_TRUE(robot.write(keepAlive.data(), keepAlive.size()));
    EXPECT_TRUE(viaSink.empty()) << "nothing is delivered inside write()";
    // The sink and the returned list carry the same outputs. This step delivers the first reply;
    // the one to the sink's own write follows in the next.
    EXPECT_EQ(notifications(robot.step(kDt)), Strings{kKeepAliveReply});
    EXPECT_EQ(viaSink.size(), 1u);
    EXPECT_EQ(notifications(robot.step(kDt)), Strings{kKeepAliveReply});
    EXPECT_EQ(viaSink.size(), 2u);

    // The reply must come on the first step that reaches the latency, so at most one step late.
    // 0.1 s is 6.4 steps, which makes it the seventh.
    robot.setReplyLatency(0.1);
    ASSERT_TRUE(robot.write(keepAlive.data(), keepAlive.size()));
    const double sent = robot.now();
    // The loop gives up after one simulated second, so a lost reply fails the size check instead
    // of hanging the test.
    std::vector<sim::SimOutput> out;
    while (out.empty() && robot.now() < sent + 1) out = robot.step(kDt);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GE(out[0].time, sent + 0.1);
    EXPECT_LT(out[0].time, sent + 0.1 + kDt);
}

// The counted faults use themselves up, one for each reply concerned, and then replies are normal
// again. The silent flag, the delay and kEvery stay in force, so the test resets them before the
// next group.
TEST_F(SimControllerTest, ReplyFaults) {
    connect();
    const std::vector<uint8_t> reply = bytesOf(kKeepAliveReply);

    robot.faults().silent = true;
    EXPECT_EQ(send(kKeepAlive), Strings{});
    // A silenced reply is dropped, not put off: a further second brings nothing.
    EXPECT_EQ(run(1.0), Strings{});
    robot.faults().silent = false;

    robot.faults().dropReplies = 2;
    EXPECT_EQ(send(kKeepAlive), Strings{});
    EXPECT_EQ(send(kKeepAlive), Strings{});
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply});

    robot.faults().duplicateReplies = 1;
    EXPECT_EQ(send(kKeepAlive), (Strings{kKeepAliveReply, kKeepAliveReply}));
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply});

    // With a gap, the first copy comes at its normal time and the second 0.1 s later, so they land
    // in different calls.
    robot.faults().duplicateReplies = 1;
    robot.faults().duplicateGap = 0.1;
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply});
    EXPECT_EQ(run(0.2), Strings{kKeepAliveReply});

    robot.faults().truncateReplies = 1;
    robot.faults().truncateTo = 4;
    EXPECT_EQ(send(kKeepAlive), Strings{"50 02 0A 55"});
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply});

    robot.faults().corruptReplies = sim::SimFault::kEvery;
    for (int i = 0; i < 2; ++i) {
        const std::vector<uint8_t> keepAlive = bytesOf(kKeepAlive);
        ASSERT_TRUE(robot.write(keepAlive.data(), keepAlive.size()));
        const std::vector<sim::SimOutput> out = robot.step(kDt);
        ASSERT_EQ(out.size(), 1u);
        std::vector<uint8_t> bytes = out[0].bytes;
        // The corrupted byte is the check byte itself. Putting the right one back must restore the
        // whole reply.
        EXPECT_NE(bytes[3], sim::SimFrame::checkByte(bytes.data(), bytes.size()));
        bytes[3] = reply[3];
        EXPECT_EQ(bytes, reply) << "only the check byte differs";
    }
    robot.faults().corruptReplies = 0;

    // 0.25 s is 16 steps. The send takes 1 and the first run 13, which is 14 and too early; the 7
    // steps of the second run pass the mark.
    robot.faults().replyDelay = 0.25;
    EXPECT_EQ(send(kKeepAlive), Strings{});
    EXPECT_EQ(run(0.2), Strings{});
    EXPECT_EQ(run(0.1), Strings{kKeepAliveReply});
    robot.faults().replyDelay = 0;

    // Faults can be narrowed to one reply key.
    assignBoth();
    robot.faults().silent = true;
    // The key joins group and command of the reply: group 20 hex is 32 and the command is 8, so 32
    // x 10000 + 8. The keep-alive reply has another key and gets through.
    robot.faults().onlyKey = 320008;
    EXPECT_EQ(send("50 02 0A 7F 01 00 01 20 00 07"), Strings{});
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply});
}

TEST_F(SimControllerTest, InjectsUnsolicitedFrames) {
    EXPECT_FALSE(robot.inject(bytesOf(kKeepAliveReply))) << "no link to carry it";
    connect();
    robot.faults().silent = true;  // injections bypass the reply faults
    // The bytes go out as given: the check byte 00 is not recomputed. The delay of 0.05 s is 3.2
    // steps, so the first step brings nothing and the four steps of the run do.
    ASSERT_TRUE(robot.inject(bytesOf("50 02 0A 00 00 00 01 01 00 02"), 0.05));
    EXPECT_EQ(notifications(robot.step(kDt)), Strings{});
    EXPECT_EQ(run(0.05), Strings{"50 02 0A 00 00 00 01 01 00 02"});
}

// A drop empties the queue of pending outputs and refuses writes at once, but the Disconnected
// event itself waits for the next step. Its code tells a lost link from a requested one.
TEST_F(SimControllerTest, LinkDropsNowAfterWritesOrOnRequest) {
    connect();
    const std::vector<uint8_t> keepAlive = bytesOf(kKeepAlive);
    ASSERT_TRUE(robot.write(keepAlive.data(), keepAlive.size()));
    robot.dropLink();
    EXPECT_FALSE(robot.write(keepAlive.data(), keepAlive.size()));
    std::vector<sim::SimOutput> out = robot.step(kDt);
    ASSERT_EQ(out.size(), 1u) << "the pending reply is lost with the link";
    EXPECT_EQ(out[0].kind, sim::SimOutput::Kind::Disconnected);
    EXPECT_EQ(out[0].code, sim::SimOutput::kLost);
    EXPECT_EQ(robot.scan().size(), 1u);
    // With the link already down, neither call queues another Disconnected event.
    robot.dropLink();
    robot.disconnect();
    EXPECT_TRUE(robot.step(kDt).empty()) << "nothing to drop twice";

    connect();
    const size_t before = robot.received().size();
    // The second write is accepted and recorded but gets no reply, because the link goes down with
    // it. Hence two more records but only one answer.
    robot.faults().dropLinkAfterWrites = 2;
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply});
    ASSERT_TRUE(robot.write(keepAlive.data(), keepAlive.size()));
    out = robot.step(kDt);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, sim::SimOutput::Kind::Disconnected);
    EXPECT_EQ(robot.received().size(), before + 2);
    EXPECT_FALSE(robot.write(keepAlive.data(), keepAlive.size()));

    connect();
    robot.disconnect();
    out = robot.step(kDt);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, sim::SimOutput::Kind::Disconnected);
    EXPECT_EQ(out[0].code, sim::SimOutput::kRequested);

    // Dropping from inside a delivery stops the rest of that step's outputs.
    connect();
    // Two copies of the reply are due in the same step. The sink drops the link on the first, so
    // the second must not be delivered, and the Disconnected event comes one step later.
    robot.faults().duplicateReplies = 1;
    int delivered = 0;
    robot.setSink([&](const sim::SimOutput& o) {
        if (o.kind == sim::SimOutput::Kind::Notification && ++delivered == 1) robot.dropLink();
    });
    ASSERT_TRUE(robot.write(keepAlive.data(), keepAlive.size()));
    robot.step(kDt);
    EXPECT_EQ(delivered, 1);
    out = robot.step(kDt);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, sim::SimOutput::Kind::Disconnected);
}

// These faults are tied to one kind of request and leave the others alone. Assigning a fresh
// SimRequestFault clears one group before the next is set.
TEST_F(SimControllerTest, FaultsOfOneKindOfRequest) {
    connect();
    const char* const kVersion = "50 02 0A 7A 00 00 01 20 00 03";
    const char* const kVersionReply = "50 02 0E 7F 00 00 01 20 04 04 00 02 00 00";
    using R = sim::SimRequest;
    // A reference into the controller's own fault table, so changes to it take effect directly.
    sim::SimRequestFault& version = robot.faults().onRequest[R::ControllerVersion];

    version.silent = true;
    EXPECT_EQ(send(kVersion), Strings{});
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply}) << "other requests are answered";
    version = sim::SimRequestFault();

    // The given answer takes the place of the built-in one, and the second frame follows it in the
    // same step. Both are sent as they are, without a new check byte.
    version.answer = bytesOf("50 02 0A 00 00 09 01 20 00 04");
    version.after = bytesOf(kKeepAliveReply);
    EXPECT_EQ(send(kVersion), (Strings{"50 02 0A 00 00 09 01 20 00 04", kKeepAliveReply}));
    version = sim::SimRequestFault();

    version.dropReplies = 1;
    EXPECT_EQ(send(kVersion), Strings{});
    EXPECT_EQ(send(kVersion), Strings{kVersionReply});

    // A given answer also for a request that is never answered: the module reset.
    robot.faults().onRequest[R::ResetModules].answer = bytesOf(kKeepAliveReply);
    EXPECT_EQ(send(kReset), Strings{kKeepAliveReply});

    // The link drops when the request arrives, once; it is not carried out.
    assignBoth();
    robot.faults().onRequest[R::ResetModules] = sim::SimRequestFault();
    robot.faults().onRequest[R::ResetModules].dropLink = true;
    const std::vector<uint8_t> reset = bytesOf(kReset);
    ASSERT_TRUE(robot.write(reset.data(), reset.size()));
    // The state changes inside write, without a step.
    EXPECT_EQ(robot.linkState(), sim::SimController::LinkState::Down);
    EXPECT_TRUE(robot.modules()[0].assigned);
    // Takes the Disconnected event out of the queue. Left there, it would be counted by the next
    // connect, which expects four events.
    robot.step(kDt);
    connect();
    // The fault was spent on the first reset, so this one clears the ids.
    EXPECT_EQ(send(kReset), Strings{});
    EXPECT_FALSE(robot.modules()[0].assigned);
}

// Covers two misbehaving modules. One ignores the id it is given and so keeps answering queries;
// the other takes its id but goes on answering all the same.
TEST_F(SimControllerTest, ModulesThatStayDeafOrKeepAnswering) {
    connect();
    send(kReset);
    robot.modules()[0].deafId = true;
    EXPECT_EQ(send(kQuery), Strings{kIdentityAReply});
    EXPECT_EQ(send(kSetIdA), Strings{}) << "a deaf module never takes its id";
    EXPECT_EQ(send(kQuery), Strings{kIdentityAReply});

    robot.modules()[0].deafId = false;
    robot.modules()[0].sticky = true;
    send(kSetIdA);
    // A now has an id but still answers, so B, which has none, goes first. Once B is numbered too,
    // the query brings A again instead of silence.
    EXPECT_EQ(send(kQuery), Strings{kIdentityBReply}) << "an unnumbered module answers first";
    send("50 02 12 B0 FF 00 01 01 08 03 12 01 14 00 00 00 01 02");
    EXPECT_EQ(send(kQuery), Strings{kIdentityAReply});
}

// Each case lists the events that must come and the state the link must be left in. A silent link
// stays at Connecting; without the ready event it stops at Connected.
TEST_F(SimControllerTest, LinkUpFaults) {
    using K = sim::SimOutput::Kind;
    struct Case {
        const char* name;
        void (*set)(sim::SimFault&);
        std::vector<K> events;
        sim::SimController::LinkState state;
    };
    const Case cases[] = {
        {"silent", [](sim::SimFault& f) { f.linkSilent = true; }, {}, sim::SimController::LinkState::Connecting},
        {"early ready", [](sim::SimFault& f) { f.earlyReady = true; },
         {K::Connected, K::AllReady, K::ReadReady, K::WriteReady}, sim::SimController::LinkState::Ready},
        {"no ready", [](sim::SimFault& f) { f.noReady = true; }, {K::Connected, K::ReadReady, K::WriteReady},
         sim::SimController::LinkState::Connected},
        {"dropped in discovery", [](sim::SimFault& f) { f.dropInDiscovery = true; },
         {K::Connected, K::ReadReady, K::Disconnected}, sim::SimController::LinkState::Down},
    };
    for (const Case& c : cases) {
        // A new controller for each case, so no fault carries over. It has no modules, which the
        // link does not need to come up.
        sim::SimController fresh;
        fresh.setLinkEventInterval(0);
        c.set(fresh.faults());
        ASSERT_TRUE(fresh.connect(fresh.address())) << c.name;
        std::vector<K> kinds;
        for (int i = 0; i < 4; ++i) {
            for (const sim::SimOutput& o : fresh.step(kDt)) kinds.push_back(o.kind);
        }
        EXPECT_EQ(kinds, c.events) << c.name;
        EXPECT_EQ(fresh.linkState(), c.state) << c.name;
    }
    // Slow link events: each one that much later.
    sim::SimController slow;
    slow.setLinkEventInterval(0.05);
    // The delay adds to the interval, so events come every 0.5 s: none at 0.45, the first at 0.5
    // and the other three by 2.0.
    slow.faults().linkDelay = 0.45;
    ASSERT_TRUE(slow.connect(slow.address()));
    EXPECT_TRUE(slow.step(0.45).empty());
    EXPECT_EQ(slow.step(0.05).size(), 1u);
    EXPECT_EQ(slow.step(1.5).size(), 3u);
}

// The phone would be connected here without a characteristic to write to, so the link exists but
// refuses every write in this test.
TEST_F(SimControllerTest, FailedDiscoveryLeavesTheLinkUnwritable) {
    robot.faults().failDiscovery = true;
    ASSERT_TRUE(robot.connect(robot.address()));
    const std::vector<sim::SimOutput> out = robot.step(kDt);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, sim::SimOutput::Kind::Connected);
    EXPECT_EQ(out[1].kind, sim::SimOutput::Kind::DiscoveryFailed);
    EXPECT_EQ(out[1].code, -1);
    const std::vector<uint8_t> keepAlive = bytesOf(kKeepAlive);
    EXPECT_FALSE(robot.write(keepAlive.data(), keepAlive.size()));
}

// The write itself succeeds, since the link carries whatever it is given. Judging the bytes comes
// after that and shows only in the record.
TEST_F(SimControllerTest, MalformedWritesAreRecordedAndNeverAnswered) {
    connect();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        sim::SimRequest request;
        sim::SimMalformed problem;
    };
    const std::vector<uint8_t> query = bytesOf(kQuery);
    std::vector<uint8_t> badCheck = query;
    badCheck[3] = 0;
    // Claims 17 bytes where 10 were sent. The check byte no longer fits either, but the expected
    // problem is the length, so the length has to be judged first.
    std::vector<uint8_t> lying = query;
    lying[2] = 0x11;
    // Seven identity bytes without the id after them. Lengths and check byte are made to fit, so
    // only the payload can be at fault, and the request is still recognised as AssignId.
    std::vector<uint8_t> shortSetId = bytesOf("50 02 11 00 FF 00 01 01 07 03 11 09 0C 00 03 04 05");
    shortSetId[3] = sim::SimFrame::checkByte(shortSetId.data(), shortSetId.size());
    // A frame needs at least 10 bytes, so the query cut to 9 is too short. The bad speed is 91 16
    // with the top bit of its first byte cleared.
    const Case cases[] = {
        {"empty", {}, sim::SimRequest::Malformed, sim::SimMalformed::TooShort},
        {"one byte", {0x50}, sim::SimRequest::Malformed, sim::SimMalformed::TooShort},
        {"two frame bytes", {0x50, 0x02}, sim::SimRequest::Malformed, sim::SimMalformed::TooShort},
        {"three raw bytes", {0x91, 0x16, 0x00}, sim::SimRequest::Malformed, sim::SimMalformed::TooShort},
        {"twelve raw bytes", std::vector<uint8_t>(12, 0xAA), sim::SimRequest::Malformed, sim::SimMalformed::BadHeader},
        {"cut query", std::vector<uint8_t>(query.begin(), query.begin() + 9), sim::SimRequest::Malformed,
         sim::SimMalformed::TooShort},
        {"check byte", badCheck, sim::SimRequest::Malformed, sim::SimMalformed::BadCheck},
        {"length byte lies", lying, sim::SimRequest::Malformed, sim::SimMalformed::LengthMismatch},
        {"bad speed", {0x11, 0x16}, sim::SimRequest::Malformed, sim::SimMalformed::BadSpeed},
        {"assign id without id", shortSetId, sim::SimRequest::AssignId, sim::SimMalformed::BadPayload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(robot.write(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(notifications(robot.step(kDt)), Strings{});
        EXPECT_EQ(robot.received().back().bytes, c.bytes);
        EXPECT_EQ(robot.received().back().request, c.request);
        EXPECT_EQ(robot.received().back().problem, c.problem);
    }
    // A null pointer with a size is recorded as too short instead of being read.
    EXPECT_TRUE(robot.write(nullptr, 5));
    EXPECT_EQ(robot.received().back().problem, sim::SimMalformed::TooShort);
    // The faulty writes must have left no trace in the state: no id given out and no speed
    // recorded.
    EXPECT_EQ(robot.moduleById(1), nullptr);
    EXPECT_TRUE(robot.speeds().empty());
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply}) << "still answering after the garbage";
}

namespace {

// Answers group 3 command 1 with command 2 and swallows 20-byte pieces starting with 0xEE.
class EchoExtension : public sim::SimExtension {
public:
    // Sees the raw bytes of a write. Returning true takes the write for the extension, so it is
    // not read as a frame or a speed.
    bool takeWrite(sim::SimController&, const uint8_t* bytes, size_t size, sim::SimReceived&) override {
        return size == 20 && bytes[0] == 0xEE;
    }
    bool handleFrame(sim::SimController& controller, const sim::SimFrame& frame, sim::SimReceived&) override {
        // False hands the frame back as not handled; the reply below is queued through the
        // controller like the built-in ones.
        if (frame.group != 3 || frame.command != 1) return false;
        controller.reply(sim::SimFrame::build(0, 0, 3, 2, {0}));
        return true;
    }
};

}  // namespace

TEST_F(SimControllerTest, ExtensionTakesFramesTheControllerDoesNotKnow) {
    robot.setExtension(std::make_unique<EchoExtension>());
    connect();
    // Group 3, command 1 with four payload bytes. The answer built from receiver 0, sender 0,
    // group 3, command 2 and one zero byte gets its length 0B and check byte 58 from build.
    EXPECT_EQ(send("50 02 0E 5B 00 00 01 03 04 01 00 01 02 03"), Strings{"50 02 0B 58 00 00 01 03 01 02 00"});
    EXPECT_EQ(robot.received().back().request, sim::SimRequest::Extension);
    // Twenty bytes without the 50 02 header would be recorded as malformed if the extension did
    // not take them first.
    std::vector<uint8_t> piece(20, 0);
    piece[0] = 0xEE;
    ASSERT_TRUE(robot.write(piece.data(), piece.size()));
    EXPECT_EQ(robot.received().back().request, sim::SimRequest::Extension);
    EXPECT_EQ(send(kKeepAlive), Strings{kKeepAliveReply}) << "other frames keep their built-in answers";
}

// The record may grow to twice the limit before old entries go, so with a limit of 4 the size lies
// between 4 and 8. The total counts the 20 writes, however many are still held.
TEST_F(SimControllerTest, ABoundedRecordKeepsTheNewestAndCountsEveryWrite) {
    connect();
    robot.setRecordLimit(4);
    const uint8_t first[] = {0x88, 40};  // channel 1, code 40
    ASSERT_TRUE(robot.write(first, sizeof first));
    for (int i = 0; i < 19; ++i) {
        // 91 is channel 2 with 128 to add, so the last of these has code 128 + 19 = 147.
        const uint8_t speed[] = {0x91, static_cast<uint8_t>(i + 1)};
        ASSERT_TRUE(robot.write(speed, sizeof speed));
    }
    EXPECT_EQ(robot.receivedTotal(), 20u);
    EXPECT_GE(robot.received().size(), 4u);
    EXPECT_LE(robot.received().size(), 8u);
    EXPECT_EQ(robot.received().back().bytes, (std::vector<uint8_t>{0x91, 19}));
    EXPECT_LE(robot.speeds().size(), 8u);
    EXPECT_EQ(robot.received().back().request, sim::SimRequest::Speed);
    EXPECT_EQ(robot.speeds().back().code, robot.received().back().speed.code);
    // The newest speed of each channel outlives the bounded record, until the records are cleared.
    ASSERT_NE(robot.latestSpeed(1), nullptr);
    // The write for channel 1 was the first of 20 and has long left the record, yet its code 40 is
    // still known.
    EXPECT_EQ(robot.latestSpeed(1)->code, 40);
    ASSERT_NE(robot.latestSpeed(2), nullptr);
    EXPECT_EQ(robot.latestSpeed(2)->code, 128 + 19);
    // Channels 0 and 16 got no speed, and asking for them gives null.
    EXPECT_EQ(robot.latestSpeed(0), nullptr);
    EXPECT_EQ(robot.latestSpeed(16), nullptr);
    // Clearing empties the record and the newest speeds, while the total of writes runs on.
    robot.clearRecords();
    EXPECT_TRUE(robot.received().empty());
    EXPECT_EQ(robot.latestSpeed(2), nullptr);
    EXPECT_EQ(robot.receivedTotal(), 20u);
}
