/*
 * Runs the Bluetooth connection flow against a simulated controller once per fault and checks that
 * it settles in an allowed end state. The drill table pairs request kinds with faults and adds
 * link and module faults; each entry carries a closure that sets its fault on the controller it is
 * given. The test adds three modules, applies the fault, opens the host, waits until the host has
 * gone and then lets the link run on. Only then does it compare the app's device list with the
 * simulated modules, so a fault that shows up late still counts.
 */
#include <functional>
#include <string>
#include <vector>

#include "sim/SimFrameDump.h"
#include "tests/src/ble/ConnectionFixture.h"

namespace {

using sim::SimRequest;

// One drill: a fault set on the simulated controller before the Bluetooth entry is used.
struct Drill {
    std::string name;
    std::function<void(sim::SimController&)> apply;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Drill. Failure messages then show the drill's name instead of a dump of its bytes.
void PrintTo(const Drill& drill, std::ostream* out) { *out << drill.name; }

// The request kinds of each phase of the flow, and the faults each of them meets.
std::vector<Drill> drills() {
    // The order has to match the table of asked frames below, because the loop reads both with the
    // same index.
    const std::vector<std::pair<const char*, SimRequest>> phases = {
        {"Reset", SimRequest::ResetModules},       {"Query", SimRequest::Query},
        {"SetId", SimRequest::AssignId},           {"Colour", SimRequest::ReadColour},
        {"Version", SimRequest::ControllerVersion}, {"ModuleVersion", SimRequest::ModuleVersion},
        {"EndOfSetup", SimRequest::EndOfSetup},    {"Serial", SimRequest::ControllerSerial},
        {"KeepAlive", SimRequest::KeepAlive},
    };
    using Set = std::function<void(sim::SimRequestFault&, const sim::SimFrame&)>;
    // Each setter gets the fault to fill in and the request frame it applies to. WrongAnswer is
    // the one that reads the frame; the others set fixed values.
    const std::vector<std::pair<const char*, Set>> faults = {
        {"Silent", [](sim::SimRequestFault& f, const sim::SimFrame&) { f.silent = true; }},
        {"DropOne", [](sim::SimRequestFault& f, const sim::SimFrame&) { f.dropReplies = 1; }},
        {"Late", [](sim::SimRequestFault& f, const sim::SimFrame&) { f.replyDelay = 0.5; }},
        {"Doubled",
         [](sim::SimRequestFault& f, const sim::SimFrame&) {
             f.duplicateReplies = sim::SimFault::kEvery;
             f.duplicateGap = 0.1;
         }},
        {"Truncated",
         [](sim::SimRequestFault& f, const sim::SimFrame&) {
             f.truncateReplies = 1;
             f.truncateTo = 8;
         }},
        {"Corrupted", [](sim::SimRequestFault& f, const sim::SimFrame&) { f.corruptReplies = 1; }},
        // A colour answer for a module nobody has, right after each reply.
        {"Unsolicited",
         [](sim::SimRequestFault& f, const sim::SimFrame&) { f.after = sim::SimFrame::build(0, 9, 1, 6, {4, 0}); }},
        // The answer's key, naming module 9, with no payload.
        {"WrongAnswer",
         [](sim::SimRequestFault& f, const sim::SimFrame& asked) {
             // The answer's command is the request's plus one within the same group: a Query asked
             // as group 1, command 1 gets a frame with group 1, command 2.
             f.answer = sim::SimFrame::build(0, 9, asked.group, static_cast<uint8_t>(asked.command + 1));
         }},
        {"LinkDropped", [](sim::SimRequestFault& f, const sim::SimFrame&) { f.dropLink = true; }},
    };
    // Only the frame of each pair is read below, so a row's position ties it to its phase. A phase
    // added above needs its row at the same place here.
    const std::vector<std::pair<SimRequest, sim::SimFrame>> asked = {
        {SimRequest::ResetModules, {0xFF, 0, 1, 1, 10, {}}}, {SimRequest::Query, {0xFF, 0, 1, 1, 1, {}}},
        {SimRequest::AssignId, {0xFF, 0, 1, 1, 3, {}}},     {SimRequest::ReadColour, {1, 0, 1, 1, 5, {}}},
        {SimRequest::ControllerVersion, {0, 0, 1, 32, 3, {}}}, {SimRequest::ModuleVersion, {1, 0, 1, 32, 7, {}}},
        {SimRequest::EndOfSetup, {0, 0, 1, 1, 8, {}}},     {SimRequest::ControllerSerial, {0, 0, 1, 32, 1, {}}},
        {SimRequest::KeepAlive, {0, 0, 1, 2, 13, {}}},
    };
    std::vector<Drill> all;
    // Nine phases by nine faults give 81 drills, with joined names such as ResetSilent or
    // QueryDropOne. The six link faults and two module faults that follow bring the total to 89.
    for (size_t p = 0; p < phases.size(); ++p) {
        for (const auto& [faultName, set] : faults) {
            const SimRequest kind = phases[p].second;
            const sim::SimFrame frame = asked[p].second;
            // Copied into a plain local because a structured binding can't be captured by a lambda
            // before C++20. The closure holds its values by copy, since the tables are gone once
            // this function returns.
            const Set apply = set;
            all.push_back({std::string(phases[p].first) + faultName,
                           [kind, frame, apply](sim::SimController& c) { apply(c.faults().onRequest[kind], frame); }});
        }
    }
    const std::vector<std::pair<const char*, std::function<void(sim::SimFault&)>>> link = {
        {"LinkSilent", [](sim::SimFault& f) { f.linkSilent = true; }},
        {"LinkSlow", [](sim::SimFault& f) { f.linkDelay = 1.0; }},
        {"LinkEarlyReady", [](sim::SimFault& f) { f.earlyReady = true; }},
        {"LinkNoReady", [](sim::SimFault& f) { f.noReady = true; }},
        {"LinkFailedDiscovery", [](sim::SimFault& f) { f.failDiscovery = true; }},
        {"LinkDroppedInDiscovery", [](sim::SimFault& f) { f.dropInDiscovery = true; }},
    };
    for (const auto& [name, set] : link) {
        const auto apply = set;
        all.push_back({name, [apply](sim::SimController& c) { apply(c.faults()); }});
    }
    // Indexes the second module, so the modules have to be on the controller before this drill is
    // applied.
    all.push_back({"ModuleDeafToItsId", [](sim::SimController& c) { c.modules()[1].deafId = true; }});
    all.push_back({"ModuleAnsweringWhenNumbered", [](sim::SimController& c) { c.modules()[0].sticky = true; }});
    return all;
}

class ConnectDrillTest : public ConnectionFixture, public ::testing::WithParamInterface<Drill> {};

TEST_P(ConnectDrillTest, TheFlowEndsWithALinkDownAndNothingListedOrWithEveryModuleNumberedAndRead) {
    robot().addModule(sim::SimModule::ofType(17091, 1, 3));
    robot().addModule(sim::SimModule::ofType(18012, 2, 5, 2));
    robot().addModule(sim::SimModule::ofType(21030, 3, 8));
    // Comes after the modules are added, because two drills index into them, and before the host
    // opens, so the fault is in place for the first request.
    GetParam().apply(robot());
    ASSERT_NE(openHost(), nullptr);
    // At 64 frames a second, 45 seconds is at most 2880 frames. The helper taps OK on a dialog
    // left open for more than 32 frames, so one that waits for an answer doesn't stall the run.
    ASSERT_TRUE(runUntilHostGone(45)) << sim::SimFrameDump::format(robot().received());
    // What the link's keep-alive meets comes after the host.
    step(static_cast<int>(10 / kDt));

    const std::vector<DeviceInfo> listed = CommonManager::getInstance()->getDeviceList();
    // With the link down nothing may stay listed, and the last dialog has to be the disconnect
    // text. Earlier dialogs are allowed.
    if (!BlueService::getInstance()->getLinkUp()) {
        EXPECT_TRUE(listed.empty());
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.back().text, text("ble_connect_dis"));
        return;
    }
    // Up with nothing listed, the flow said so; with modules listed it ended without a word (no
    // update is offered here).
    if (listed.empty()) {
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.back().text, text("Please check battery3"));
    } else {
        EXPECT_TRUE(dialogs.empty()) << dialogs.front().text;
    }
    size_t numbered = 0;
    for (const sim::SimModule& m : robot().modules()) numbered += m.assigned ? 1 : 0;
    // A module that never took an id must not be listed, and one that did must not be missing.
    EXPECT_EQ(listed.size(), numbered);
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        // Ids run from 1 without gaps in list order: the entry at index 0 has id 1.
        EXPECT_EQ(listed[i].id, static_cast<int>(i) + 1);
        const sim::SimModule* m = robot().moduleById(listed[i].id);
        ASSERT_NE(m, nullptr);
        std::string sn;
        // The first six identity bytes are padded to two digits and the seventh is appended as it
        // is, so a 5 reads "05" among the first six but "5" at the end.
        for (int b = 0; b < 6; ++b) sn += (m->identity[b] < 10 ? "0" : "") + std::to_string(m->identity[b]);
        EXPECT_EQ(listed[i].sn, sn + std::to_string(m->identity[6]));
        EXPECT_EQ(listed[i].colorId, m->colour);
        EXPECT_EQ(listed[i].colorId2, m->colour2);
    }
}

// The drill's name becomes part of the test name, so names have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachFaultAtEachPhase, ConnectDrillTest, ::testing::ValuesIn(drills()),
                         [](const ::testing::TestParamInfo<Drill>& info) { return info.param.name; });

}  // namespace
