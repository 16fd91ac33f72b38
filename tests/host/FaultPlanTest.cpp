/*
 * Checks that faults written as lists of words become settings on the simulated robot, on one kind
 * of request, on the link, on the firmware steps and on the simulated server. Most tests walk a
 * table: the words go to a FaultPlan parser, then the target it filled is compared with the row's
 * predicate or text. The parsers return whether they took the words and put the reason for a
 * refusal in an error string. Given a null target, the parsers that are tried with one only check
 * the words. Targets keep what earlier calls set, so a row that needs a clean start makes its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/FaultPlan.h"
#include "sim/SimController.h"
#include "sim/server/ServerFault.h"

using host::FaultPlan;

namespace {

// One row of the robot table. A predicate takes the place of an expected value because each fault
// sets different fields, and a row looks only at the fields it names.
struct RobotCase {
    std::vector<std::string> words;
    std::function<bool(const sim::SimFault&)> holds;
};

TEST(FaultPlanTest, RobotFaultsSetTheControllersFaults) {
    // The word "every" stands for the kEvery count. The gap after a duplicate count may be left
    // out and is then 0, so "duplicate 1" gives a count of 1 with gap 0.0, and "duplicate 3 0.5"
    // gives 3 with gap 0.5.
    const std::vector<RobotCase> table = {
        {{"silent"}, [](const sim::SimFault& f) { return f.silent; }},
        {{"drop", "2"}, [](const sim::SimFault& f) { return f.dropReplies == 2; }},
        {{"drop", "every"}, [](const sim::SimFault& f) { return f.dropReplies == sim::SimFault::kEvery; }},
        {{"delay", "0.25"}, [](const sim::SimFault& f) { return f.replyDelay == 0.25; }},
        {{"duplicate", "1"}, [](const sim::SimFault& f) { return f.duplicateReplies == 1 && f.duplicateGap == 0.0; }},
        {{"duplicate", "3", "0.5"},
         [](const sim::SimFault& f) { return f.duplicateReplies == 3 && f.duplicateGap == 0.5; }},
        {{"truncate", "every", "4"},
         [](const sim::SimFault& f) { return f.truncateReplies == sim::SimFault::kEvery && f.truncateTo == 4; }},
        {{"corrupt", "1"}, [](const sim::SimFault& f) { return f.corruptReplies == 1; }},
        {{"drop-after", "3"}, [](const sim::SimFault& f) { return f.dropLinkAfterWrites == 3; }},
        {{"fail-discovery"}, [](const sim::SimFault& f) { return f.failDiscovery; }},
    };
    for (const RobotCase& row : table) {
        // A new controller for each row, since faults add up: on a shared one a setting left by an
        // earlier row could make a later row pass.
        sim::SimController controller;
        std::string error;
        // The check without a controller must accept the same words as the call that applies them.
        // It may fail and go on, but the second call asserts, as the predicate means nothing when
        // no fault was set.
        EXPECT_TRUE(FaultPlan::robot(row.words, nullptr, error)) << row.words[0] << ": " << error;
        ASSERT_TRUE(FaultPlan::robot(row.words, &controller, error)) << row.words[0] << ": " << error;
        EXPECT_TRUE(row.holds(controller.faults())) << row.words[0];
    }
}

// The two faults live in different fields, so the second call must leave the first one's field
// alone. Only "none" takes both back to zero.
TEST(FaultPlanTest, RobotFaultsAddUpUntilNoneClearsThem) {
    sim::SimController controller;
    std::string error;
    ASSERT_TRUE(FaultPlan::robot({"drop", "1"}, &controller, error));
    ASSERT_TRUE(FaultPlan::robot({"delay", "2"}, &controller, error));
    EXPECT_EQ(controller.faults().dropReplies, 1);
    EXPECT_EQ(controller.faults().replyDelay, 2.0);
    // The firmware steps keep their faults in the firmware object, apart from controller.faults().
    // This refusal is set by hand to show that "none" reaches there as well.
    controller.firmware()->fault(sim::SimFirmware::Step::Data).refuse = 1;
    ASSERT_TRUE(FaultPlan::robot({"none"}, &controller, error));
    EXPECT_EQ(controller.faults().dropReplies, 0);
    EXPECT_EQ(controller.faults().replyDelay, 0.0);
    EXPECT_EQ(controller.firmware()->fault(sim::SimFirmware::Step::Data).refuse, 0) << "the firmware steps' too";
}

// A fault is taken whole or not at all. Here the count 1 is good and the length 999 is not, so the
// count must not be stored before the length has been checked: truncateReplies stays 0, and the 2
// set beforehand survives.
TEST(FaultPlanTest, ABadRobotFaultLeavesTheFaultsAsTheyWere) {
    sim::SimController controller;
    controller.faults().corruptReplies = 2;
    std::string error;
    EXPECT_FALSE(FaultPlan::robot({"truncate", "1", "999"}, &controller, error));
    EXPECT_EQ(controller.faults().truncateReplies, 0);
    EXPECT_EQ(controller.faults().corruptReplies, 2);
}

// On the robot, inject sends its bytes at once and stores nothing for later, so it is refused
// while there is no connection to carry them.
TEST(FaultPlanTest, InjectNeedsTheLinkUp) {
    sim::SimController controller;
    std::string error;
    EXPECT_FALSE(FaultPlan::robot({"inject", "50", "02"}, &controller, error));
    EXPECT_EQ(error, "inject: the robot's link is down");

    ASSERT_TRUE(controller.connect(controller.address()));
    // Connecting takes simulated time. This step lets the link come up and also takes away what
    // the connection itself put out, so the next step returns the injected bytes alone.
    controller.step(1.0);
    ASSERT_TRUE(FaultPlan::robot({"inject", "5002", "0A"}, &controller, error)) << error;
    // A step of no time still delivers the injected bytes, and as one output: the words "5002" and
    // "0A" are joined into the three bytes 50 02 0A.
    const std::vector<sim::SimOutput> out = controller.step(0.0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, (std::vector<uint8_t>{0x50, 0x02, 0x0A}));
}

TEST(FaultPlanTest, RequestAndLinkFaultsSetTheirPartOfTheFaults) {
    struct Case {
        std::vector<std::string> words;
        std::function<bool(const sim::SimRequestFault&)> holds;
    };
    // Hex may be cut into words and spaced freely between bytes, in either case: "50 02" and "0a"
    // give 50 02 0A. For a request, inject is not sent at once as it is for the robot, but stored
    // in the after field.
    const std::vector<Case> requests = {
        {{"silent"}, [](const sim::SimRequestFault& f) { return f.silent; }},
        {{"duplicate", "every", "0.1"},
         [](const sim::SimRequestFault& f) { return f.duplicateReplies == sim::SimFault::kEvery && f.duplicateGap == 0.1; }},
        {{"answer", "50 02", "0a"},
         [](const sim::SimRequestFault& f) { return f.answer == std::vector<uint8_t>{0x50, 0x02, 0x0A}; }},
        {{"inject", "500206"}, [](const sim::SimRequestFault& f) { return f.after == std::vector<uint8_t>{0x50, 0x02, 0x06}; }},
        {{"drop-link"}, [](const sim::SimRequestFault& f) { return f.dropLink; }},
    };
    for (const Case& row : requests) {
        sim::SimRequestFault fault;
        std::string error;
        EXPECT_TRUE(FaultPlan::request(row.words, nullptr, error)) << row.words[0] << ": " << error;
        ASSERT_TRUE(FaultPlan::request(row.words, &fault, error)) << row.words[0] << ": " << error;
        EXPECT_TRUE(row.holds(fault)) << row.words[0];
    }
    std::string error;
    EXPECT_FALSE(FaultPlan::request({"drop-after", "2"}, nullptr, error)) << "a fault of the whole link";
    // One hex digit is half a byte, so it is refused and not padded.
    EXPECT_FALSE(FaultPlan::request({"answer", "5"}, nullptr, error));
    // The scenario's request names need not match the enum's: "setid" stands for AssignId.
    EXPECT_EQ(FaultPlan::requestOf("module-version"), sim::SimRequest::ModuleVersion);
    EXPECT_EQ(FaultPlan::requestOf("setid"), sim::SimRequest::AssignId);

    sim::SimFault link;
    // Set by hand and not by link(), so that the last check can tell a "none" that clears the
    // link's own part from one that clears the whole struct.
    link.silent = true;
    // The three faults add up in one struct. For the link, "drop" takes no count and means a drop
    // during discovery, while for the robot it needs the number of replies.
    for (const auto& words : std::vector<std::vector<std::string>>{{"early-ready"}, {"delay", "1.5"}, {"drop"}}) {
        ASSERT_TRUE(FaultPlan::link(words, &link, error)) << words[0] << ": " << error;
    }
    EXPECT_TRUE(link.earlyReady && link.dropInDiscovery && link.silent);
    EXPECT_EQ(link.linkDelay, 1.5);
    ASSERT_TRUE(FaultPlan::link({"none"}, &link, error));
    EXPECT_FALSE(link.earlyReady || link.dropInDiscovery);
    EXPECT_TRUE(link.silent) << "the reply faults stay";
}

// The expected value is the fault's own description, which shows both its kind and its number:
// "stall 500" reads back as "stall 500ms". A stall of 0 is still a stall and does not turn into
// "none".
TEST(FaultPlanTest, ServerFaultsBuildTheirServerFault) {
    struct Case {
        std::vector<std::string> words;
        const char* described;
    };
    const std::vector<Case> table = {
        {{"refuse"}, "refuse"},
        {{"stall", "500"}, "stall 500ms"},
        {{"stall", "0"}, "stall 0ms"},
        {{"status", "404"}, "status 404"},
        {{"empty"}, "empty body"},
        {{"not-json"}, "not json"},
        {{"bad-signature"}, "bad signature"},
        {{"none"}, "none"},
    };
    for (const Case& row : table) {
        // The target starts as a refusal, so the other rows show that server() replaces the old
        // fault; "none" has to overwrite it too.
        sim::ServerFault fault = sim::ServerFault::refuse();
        std::string error;
        ASSERT_TRUE(FaultPlan::server(row.words, &fault, error)) << row.words[0] << ": " << error;
        EXPECT_EQ(fault.describe(), row.described);
    }
}

TEST(FaultPlanTest, FirmwareStepsTakeTheRequestFaultsARefusalAndAStartingBlock) {
    using Step = sim::SimFirmware::Step;
    using Fault = sim::SimFirmware::Fault;
    struct Case {
        const char* request;
        std::vector<std::string> words;
        std::function<bool(const Fault&)> holds;  // null: refused
    };
    // Which faults a step takes depends on the step: refuse works for fw-data and fw-finish, from
    // for fw-data alone, and the reset takes silent and drop-link but no delay. The refused rows
    // also cover a missing count, a word too many, a negative block and drop-after, which belongs
    // to the whole link.
    const std::vector<Case> table = {
        {"fw-check", {"silent"}, [](const Fault& f) { return f.silent; }},
        {"fw-begin", {"drop", "every"}, [](const Fault& f) { return f.dropReplies == sim::SimFault::kEvery; }},
        {"fw-data", {"refuse", "2"}, [](const Fault& f) { return f.refuse == 2; }},
        {"fw-data", {"from", "10"}, [](const Fault& f) { return f.from == 10; }},
        {"fw-finish", {"refuse", "every"}, [](const Fault& f) { return f.refuse == sim::SimFault::kEvery; }},
        {"fw-run", {"drop-link"}, [](const Fault& f) { return f.dropLink; }},
        {"fw-reset", {"silent"}, [](const Fault& f) { return f.silent; }},
        {"fw-reset", {"drop-link"}, [](const Fault& f) { return f.dropLink; }},
        {"fw-check", {"refuse", "1"}, nullptr},
        {"fw-finish", {"from", "3"}, nullptr},
        {"fw-data", {"from", "-1"}, nullptr},
        {"fw-data", {"refuse"}, nullptr},
        {"fw-data", {"refuse", "1", "2"}, nullptr},
        {"fw-reset", {"delay", "1"}, nullptr},
        {"fw-data", {"drop-after", "2"}, nullptr},
    };
    for (const Case& row : table) {
        Step step = Step::Check;
        ASSERT_TRUE(FaultPlan::firmwareStepOf(row.request, step)) << row.request;
        // The name must survive the way there and back: stepName() leaves out the "fw-" prefix
        // that the scenario word carries.
        EXPECT_EQ(std::string("fw-") + sim::SimFirmware::stepName(step), row.request);
        Fault fault;
        fault.truncateTo = 7;  // what was set stays
        std::string error;
        const bool taken = FaultPlan::firmware(step, row.words, &fault, error);
        // A std::function made from nullptr compares equal to nullptr, so this comparison gives
        // the verdict the row expects.
        EXPECT_EQ(taken, row.holds != nullptr) << row.request << " " << row.words[0] << ": " << error;
        EXPECT_EQ(FaultPlan::firmware(step, row.words, nullptr, error), taken);
        if (taken) {
            EXPECT_TRUE(row.holds(fault) && fault.truncateTo == 7) << row.request << " " << row.words[0];
        } else {
            EXPECT_EQ(fault.truncateTo, 7) << "a refused fault changes nothing";
        }
    }
    Step step = Step::Check;
    // "version" names a request but no firmware step, so the lookup must fail and not fall back to
    // some step.
    EXPECT_FALSE(FaultPlan::firmwareStepOf("version", step));
    Fault fault;
    fault.refuse = 3;
    fault.from = 2;
    fault.silent = true;
    std::string error;
    ASSERT_TRUE(FaultPlan::firmware(Step::Data, {"none"}, &fault, error));
    EXPECT_TRUE(fault.refuse == 0 && fault.from == 0 && !fault.silent);
    // The message for an unknown fault lists the ones this step knows, so for the data step refuse
    // and from must be among them.
    EXPECT_FALSE(FaultPlan::firmware(Step::Data, {"wobble"}, nullptr, error));
    EXPECT_NE(error.find("refuse, from"), std::string::npos) << error;
}

}  // namespace
