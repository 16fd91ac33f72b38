/*
 * Runs the Bluetooth connect flow against a simulated robot and compares the requests it received,
 * the recorded analytics values, the dialogs and the device list with what is expected. A test
 * sets up the robot's modules and faults, opens the host screen, then steps time until that screen
 * is gone or a chosen point in the flow is reached. The robot, the singletons and the dialog list
 * outlive one row of a table test, so the loops reset what their checks read, then disconnect and
 * step a little before the next row.
 */
#include <string>
#include <vector>

#include "ble/BlueConnet.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Text.h"
#include "sim/SimFrameDump.h"
#include "tests/src/ble/ConnectionFixture.h"

namespace sim {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of SimRequest. With it a failed comparison of request lists prints names where it would
// otherwise print bare values.
inline void PrintTo(SimRequest request, std::ostream* out) { *out << SimFrameDump::requestName(request); }
}  // namespace sim

using sim::SimFrame;
using sim::SimModule;
using sim::SimRequest;

namespace {

// The connect-and-initialise flow from the scan's pick to the host's removal.
class BlueConnetTest : public ConnectionFixture {
protected:
    // Two new modules: a motor (colour 3) and a sensor (colours 5 and 2).
    void addTwoModules() {
        robot().addModule(SimModule::ofType(17091, 1, 3, 0, {1, 2, 3, 4}));
        robot().addModule(SimModule::ofType(18012, 2, 5, 2, {2, 0, 0, 1}));
    }
    // Opens the host and runs the flow to its end.
    void connectAndRun(double limit = 30) {
        // A fatal assertion in a helper leaves only the helper, not the test that called it. The
        // tests therefore still check the outcome themselves after this returns.
        ASSERT_NE(openHost(), nullptr);
        ASSERT_TRUE(runUntilHostGone(limit)) << sim::SimFrameDump::format(robot().received());
    }
    // Null when the host is gone, has no layout root yet or has no child of that name, so a test
    // can poll this until the screen appears.
    BlueConnet* connectScreen() const {
        engine::Node* root = host() ? static_cast<BlueCommon*>(host())->getLayoutRoot() : nullptr;
        return root ? dynamic_cast<BlueConnet*>(root->getChildByName("BlueConnet")) : nullptr;
    }
    std::vector<std::string> dialogTexts() const {
        std::vector<std::string> texts;
        for (const Shown& d : dialogs) texts.push_back(d.text);
        return texts;
    }
    // Requests up to and including the first serial request.
    std::vector<SimRequest> untilSerial() const {
        std::vector<SimRequest> kinds = requests();
        // The end is moved one past the match so the serial request is part of the result. Without
        // a serial request the whole list is returned, which makes the comparison fail visibly
        // rather than stop here.
        auto end = std::find(kinds.begin(), kinds.end(), SimRequest::ControllerSerial);
        if (end != kinds.end()) ++end;
        return std::vector<SimRequest>(kinds.begin(), end);
    }
    static std::vector<SimRequest> repeated(SimRequest kind, int n) { return std::vector<SimRequest>(n, kind); }
    static std::vector<SimRequest> joined(std::initializer_list<std::vector<SimRequest>> parts) {
        std::vector<SimRequest> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    // Builds the serial text from the seven identity bytes: the first six take two digits each,
    // the seventh is written as it is. For example 20, 12, 3, 5, 0, 9, 7 gives "2012030500097".
    static std::string serialOf(const SimModule& m) {
        std::string sn;
        for (int i = 0; i < 6; ++i) sn += (m.identity[i] < 10 ? "0" : "") + std::to_string(m.identity[i]);
        return sn + std::to_string(m.identity[6]);
    }
};

TEST_F(BlueConnetTest, TwoNewModulesAreNumberedReadAndTheHostGoes) {
    addTwoModules();
    connectAndRun();
    // The serial is asked once the flow is over; its reply is posted, and the keep-alive runs.
    step(8);
    const SimModule a = robot().modules()[0];
    const SimModule b = robot().modules()[1];

    using R = SimRequest;
    // Reset awaits no reply and is written three times. Each answered query is followed by one
    // numbering; the query after the last module finds nobody left to answer and uses up its ten
    // writes, which is how the flow learns that the enumeration is over. The remaining requests
    // are answered at the first write and so appear once per module or once for the controller.
    EXPECT_EQ(untilSerial(), joined({repeated(R::ResetModules, 3), {R::Query, R::AssignId, R::Query, R::AssignId},
                                     repeated(R::Query, 10), {R::ReadColour, R::ReadColour, R::ControllerVersion},
                                     {R::ModuleVersion, R::ModuleVersion, R::ControllerSerial}}));
    // The frames as written, byte for byte.
    std::vector<uint8_t> setA(a.identity.begin(), a.identity.end()), setB(b.identity.begin(), b.identity.end());
    // A numbering frame carries the seven identity bytes followed by the new number, eight bytes
    // in all, so only the module with that identity takes it.
    setA.push_back(1);
    setB.push_back(2);
    // Reset, query and numbering go to address 0xFF because the modules have no numbers yet.
    // Colour and version requests go to address 1 or 2, and those for the controller to address 0.
    const std::vector<std::vector<uint8_t>> expected = {
        SimFrame::build(0xFF, 0, 1, 10), SimFrame::build(0xFF, 0, 1, 1), SimFrame::build(0xFF, 0, 1, 3, setA),
        SimFrame::build(0xFF, 0, 1, 1), SimFrame::build(0xFF, 0, 1, 3, setB), SimFrame::build(0xFF, 0, 1, 1),
        SimFrame::build(1, 0, 1, 5),
        SimFrame::build(2, 0, 1, 5),    SimFrame::build(0, 0, 32, 3),        SimFrame::build(1, 0, 32, 7),
        SimFrame::build(2, 0, 32, 7),   SimFrame::build(0, 0, 32, 1)};
    std::vector<std::vector<uint8_t>> written;
    for (const sim::SimReceived& r : robot().received()) {
        // Equal neighbours are folded into one, so the retries do not show: three resets become
        // one entry, as do the ten last queries. The three separate query entries stay, because a
        // numbering frame lies between them.
        if (written.empty() || written.back() != r.bytes) written.push_back(r.bytes);
        // The serial is the last frame compared; whatever follows it, such as the keep-alive,
        // depends on how long the test steps.
        if (r.request == R::ControllerSerial) break;
    }
    EXPECT_EQ(written, expected);

    const std::vector<DeviceInfo> listed = CommonManager::getInstance()->getDeviceList();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, 1);
    EXPECT_EQ(listed[0].sn, serialOf(a));
    EXPECT_EQ(listed[0].type, 17091);
    EXPECT_EQ(listed[0].colorId, 3);
    EXPECT_EQ(listed[0].version, (VersionCode{1, 2, 3, 4}));
    EXPECT_EQ(listed[1].id, 2);
    EXPECT_EQ(listed[1].type, 18012);
    EXPECT_EQ(listed[1].colorId, 5);
    EXPECT_EQ(listed[1].colorId2, 2);
    EXPECT_EQ(listed[1].version, (VersionCode{2, 0, 0, 1}));
    EXPECT_EQ(CommonManager::getInstance()->getSysVersion(), (VersionCode{1, 0, 0, 0}));
    // Looks from the robot's side: the number in the device list must be the one the module with
    // that identity has really taken.
    EXPECT_EQ(robot().moduleById(1)->identity, a.identity);
    EXPECT_EQ(robot().moduleById(2)->identity, b.identity);

    EXPECT_EQ(serials, std::vector<std::string>{"2012030500097"});
    EXPECT_TRUE(BlueDataManager::getInstance()->getCheckBle());
    EXPECT_EQ(analytics("ble_connet").size(), 1u);
    EXPECT_EQ(analytics("ble_connect_error"), (std::vector<int>{1, 0}));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(robot().setupFinished()) << "the end of set-up is sent only on the short paths";
}

TEST_F(BlueConnetTest, TheUpdateOffersFollowColoursAndTheServersList) {
    struct Case {
        const char* name;
        int colour2;             // of the second module
        const char* controller;  // version offered for the controller, "" none
        const char* module;      // for the modules
        const char* dialog;      // key of the dialog shown, "" none
        std::vector<int> values;
    };
    // The first module reports version 0.2.3.4. An offer of 2.3.4 counts as installed, so the last
    // three parts are what is compared, while 1.2.3 brings the dialog although it is the lower
    // number. In the last row the colour 255 decides before the controller update is looked at, so
    // the values stay 1, 0 instead of 2, 0.
    const Case cases[] = {
        {"nothing due", 2, "", "", "", {1, 0}},
        {"controller update", 2, "2.0.0", "", "ble_upgrade_toast", {2, 0}},
        {"module update", 2, "", "1.2.3", "ble_upgrade_toast", {1, 0}},
        {"module update offered, installed already", 2, "", "2.3.4", "", {1, 0}},
        {"colour 255 before a due controller update", 255, "2.0.0", "", "Continue update", {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        robot().setModules({SimModule::ofType(17091, 1, 3, 0, {0, 2, 3, 4}), SimModule::ofType(18012, 2, 5, c.colour2)});
        // The firmware list lives in a singleton, so an offer left from the row before would make
        // this row's update due as well.
        CommonManager::getInstance()->setFirmInfoList({});
        // Kind 3 marks an offer for the controller and kind 1 an offer for the modules. An empty
        // version text adds no entry at all.
        for (auto [kind, version] : {std::make_pair(3, c.controller), std::make_pair(1, c.module)}) {
            if (*version) {
                CommonManager::getInstance()->addFirmware(
                    {{"firmware_module", engine::Value(kind)}, {"firm_version", engine::Value(version)}});
            }
        }
        // The expected values and the single dialog are those of one run, so both records start
        // afresh for each row.
        android::JavaLayer::getInstance()->dataTolstatHelper().restoreDefaults();
        dialogs.clear();
        connectAndRun();
        EXPECT_EQ(analytics("ble_connect_error"), c.values);
        if (*c.dialog) {
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(dialogs[0].text, text(c.dialog));
            PopMenu* offer = openDialog();
            ASSERT_NE(offer, nullptr);
            auto* label = dynamic_cast<engine::ui::Text*>(testing_support::TouchInjector::findNode(
                testing_support::TouchInjector::findNode(offer, "ok"), "tx"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), text("upgrade"));
            // OK opens the update screen, which holds the keep-alive off until it leaves.
            ASSERT_TRUE(answerOk());
            step();
            engine::Node* update = scene->getChildByName("firmwareUpdate");
            ASSERT_NE(update, nullptr);
            EXPECT_FALSE(BlueDataManager::getInstance()->getCheckBle());
            update->removeFromParent();
            EXPECT_TRUE(BlueDataManager::getInstance()->getCheckBle());
        } else {
            EXPECT_TRUE(dialogs.empty()) << dialogs[0].text;
        }
        // Ends this row's connection and gives the disconnect time to be worked off before the
        // next row opens a host again.
        BlueService::getInstance()->disconnect();
        step(16);
    }
}

// Each time-out row of the flow: which request runs out, what is recorded, which dialog ends it.
TEST_F(BlueConnetTest, TimeOutsTakeTheirRows) {
    using R = SimRequest;
    struct Case {
        const char* name;
        int modules;
        R silent;            // the request whose replies never come
        bool deaf;           // the first module never takes its id
        R clearListDuring;   // the module list is emptied while this request is retried
        std::vector<int> values;
        const char* dialog;  // the first dialog shown, "" none
        bool endOfSetup;     // the end-of-set-up message was written
    };
    // Stands for "no request" in both columns that hold one, the silenced request and the one
    // during which the list is emptied.
    const R none = R::Unknown;
    // The rows with a battery dialog end their values in 3, 0. The two version failures end in 1,
    // 0 like a finished flow, because a missing version does not stop it; there a silent
    // controller adds 8 and each of the two silent modules adds 9. A numbering that runs out gives
    // 6 while the module list has entries and 5 when it is empty, whereas a colour request gives 6
    // either way.
    const Case cases[] = {
        {"query, no module", 0, none, false, none, {7, 9, 3, 0}, "Please check battery3", true},
        {"controller version, no module", 0, R::ControllerVersion, false, none, {7, 8, 3, 0}, "Please check battery3",
         true},
        {"setId, modules listed", 1, none, true, none, {6, 3, 0}, "Please check battery2", false},
        {"setId, no module", 1, none, true, R::AssignId, {5, 3, 0}, "Please check battery", false},
        {"colour, modules listed", 2, R::ReadColour, false, none, {6, 3, 0}, "Please check battery2", false},
        {"colour, no module", 1, R::ReadColour, false, R::ReadColour, {6, 3, 0}, "Please check battery2", false},
        {"module versions", 2, R::ModuleVersion, false, none, {9, 9, 1, 0}, "", true},
        {"controller version", 1, R::ControllerVersion, false, none, {8, 1, 0}, "", false},
        {"end of set-up", 0, R::EndOfSetup, false, none, {7, 9, 3, 0}, "Please check battery3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        robot().setModules({});
        for (int i = 0; i < c.modules; ++i) robot().addModule(SimModule::ofType(17091, i + 1, 3));
        // Needs at least one module, which the rows with this flag have.
        if (c.deaf) robot().modules()[0].deafId = true;
        robot().faults() = sim::SimFault();
        if (c.silent != none) robot().faults().onRequest[c.silent].silent = true;
        robot().clearRecords();
        // Drops messages and a reply wait that the row before may have left in the shared queue;
        // otherwise they could be written or time out during this row.
        BlueDataManager::getInstance()->stopCheckBlueOff();
        android::JavaLayer::getInstance()->dataTolstatHelper().restoreDefaults();
        dialogs.clear();
        ASSERT_NE(openHost(), nullptr);
        if (c.clearListDuring != none) {
            // Waits until the request has been received once and empties the list while its
            // retries are still to come. The time-out that follows then finds an empty list, a
            // state the flow does not reach by itself at this point.
            ASSERT_TRUE(until([&] { return count(c.clearListDuring) > 0; }, 64 * 10));
            CommonManager::getInstance()->clearDevice();
        }
        ASSERT_TRUE(runUntilHostGone(40));
        EXPECT_EQ(analytics("ble_connect_error"), c.values);
        EXPECT_EQ(dialogs.empty() ? "" : dialogs[0].text, *c.dialog ? text(c.dialog) : "");
        EXPECT_EQ(count(R::EndOfSetup) > 0, c.endOfSetup) << sim::SimFrameDump::format(robot().received());
        BlueService::getInstance()->disconnect();
        step(16);
    }
}

TEST_F(BlueConnetTest, ASecondDataInterWorkDoesNotRestartTheFlow) {
    addTwoModules();
    ASSERT_NE(openHost(), nullptr);
    // One numbering written means the flow is in the middle of the enumeration, where a restart
    // would do the most harm.
    ASSERT_TRUE(until([&] { return count(SimRequest::AssignId) == 1; }, 64 * 5));
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("dataInterWork");
    ASSERT_TRUE(runUntilHostGone(30));
    // Three is the number of writes of a single reset message. A restarted flow would queue a
    // second one and bring the count to six.
    EXPECT_EQ(count(SimRequest::ResetModules), 3u);
    EXPECT_EQ(CommonManager::getInstance()->getId(), 2);
}

TEST_F(BlueConnetTest, AListedSerialIsQueriedAgainWithoutANumber) {
    // The first module answers every query, numbered or not: its serial is listed from the second
    // answer on, so each further answer asks again, ten times at most.
    addTwoModules();
    robot().modules()[0].sticky = true;
    connectAndRun();
    EXPECT_EQ(count(SimRequest::AssignId), 2u);
    // Two queries bring the new modules; the others follow answers with a serial that is already
    // listed, until the limit ends the enumeration. No silent retries are in this count, because
    // the sticky module answers every query.
    EXPECT_EQ(count(SimRequest::Query), 2u + BlueConnet::kMaxIdleAnswers);
    EXPECT_EQ(CommonManager::getInstance()->getId(), 2);
    EXPECT_EQ(analytics("ble_connect_error"), (std::vector<int>{1, 0}));
}

// Late, doubled and foreign answers: nothing is skipped and no step is taken twice.
TEST_F(BlueConnetTest, OnlyTheAnswerToTheRequestInFlightCounts) {
    using R = SimRequest;
    struct Case {
        const char* name;
        R request;
        sim::SimRequestFault fault;
        std::vector<int> values;
        size_t colourReads;  // or 0: not checked
    };
    sim::SimRequestFault doubled;
    // The second copy comes 0.1 seconds after the first, when the next request is already out. The
    // colour of module 1 thus arrives again while module 2 is being asked, and must not be stored
    // for module 2.
    doubled.duplicateReplies = sim::SimFault::kEvery;
    doubled.duplicateGap = 0.1;
    sim::SimRequestFault late;
    // A reply is awaited for 0.3 seconds and the retry follows about 0.02 seconds later, so an
    // answer after 0.35 seconds arrives just behind the second write. It answers the first write
    // while the second is already under way.
    late.replyDelay = 0.35;
    sim::SimRequestFault otherModule;  // every colour answer names module 9
    otherModule.answer = SimFrame::build(0, 9, 1, 6, {4, 0});
    sim::SimRequestFault tooShort;
    // A version reply without payload holds no version to read, so it ends in the same values as a
    // module that stays silent.
    tooShort.answer = SimFrame::build(0, 1, 32, 8);
    sim::SimRequestFault foreign;  // a colour answer for module 9 after every numbering
    foreign.after = SimFrame::build(0, 9, 1, 6, {4, 0});
    // A colour answer that names another module leads to a new question, up to the limit of
    // reasks, and then to the values of a colour time-out. The late rows leave the read count
    // unchecked because their retries add to it.
    const Case cases[] = {
        {"doubled colours", R::ReadColour, doubled, {1, 0}, 2},
        {"doubled versions", R::ModuleVersion, doubled, {1, 0}, 0},
        {"doubled numbering", R::AssignId, doubled, {1, 0}, 2},
        {"late colours", R::ReadColour, late, {1, 0}, 0},
        {"late versions", R::ModuleVersion, late, {1, 0}, 0},
        {"colours of another module", R::ReadColour, otherModule, {6, 3, 0}, 1 + BlueConnet::kMaxReasks},
        {"module versions too short", R::ModuleVersion, tooShort, {9, 9, 1, 0}, 0},
        {"foreign colour answers", R::AssignId, foreign, {1, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        robot().setModules({});
        addTwoModules();
        robot().faults() = sim::SimFault();
        robot().faults().onRequest[c.request] = c.fault;
        robot().clearRecords();
        android::JavaLayer::getInstance()->dataTolstatHelper().restoreDefaults();
        connectAndRun();
        EXPECT_EQ(analytics("ble_connect_error"), c.values);
        if (c.colourReads) {
            EXPECT_EQ(count(R::ReadColour), c.colourReads);
        }
        // Only a run whose values begin with 1 has a complete list; in the failing rows colours or
        // versions are missing, so there is nothing to compare.
        if (c.values.front() == 1) {
            const std::vector<DeviceInfo> listed = CommonManager::getInstance()->getDeviceList();
            ASSERT_EQ(listed.size(), 2u);
            EXPECT_EQ(listed[0].colorId, 3);
            EXPECT_EQ(listed[1].colorId, 5);
            EXPECT_EQ(listed[0].version, (VersionCode{1, 2, 3, 4}));
            EXPECT_EQ(listed[1].version, (VersionCode{2, 0, 0, 1}));
        }
        BlueService::getInstance()->disconnect();
        step(16);
    }
}

TEST_F(BlueConnetTest, TheEnumerationEndsAtTwoHundredFiftyFourModules) {
    // Two more modules than can be numbered. The highest number is 254, which keeps 0xFF free as
    // the address that reaches modules without a number.
    for (uint32_t unit = 1; unit <= 256; ++unit) robot().addModule(SimModule::ofType(18012, unit, 1));
    // The counts below cover the whole run, so the robot's records must not be cut short.
    robot().setRecordLimit(0);
    connectAndRun(240);
    EXPECT_EQ(CommonManager::getInstance()->getId(), BlueConnet::kMaxModules);
    EXPECT_EQ(count(SimRequest::AssignId), static_cast<size_t>(BlueConnet::kMaxModules));
    EXPECT_EQ(count(SimRequest::ReadColour), static_cast<size_t>(BlueConnet::kMaxModules));
    // Numbers start at 1 and the vector at 0, so the module numbered 254 is the one at index 253.
    EXPECT_EQ(robot().moduleById(254)->identity, robot().modules()[253].identity);
}

// The watchdog ends a flow that stopped moving, as a lost link.
TEST_F(BlueConnetTest, AFlowWithoutProgressEndsAfterFifteenSeconds) {
    robot().faults().linkSilent = true;
    ASSERT_NE(openHost(), nullptr);
    ASSERT_TRUE(until([&] { return connectScreen() != nullptr; }, 64));
    // The watchdog is measured from the moment the screen exists, not from the opening of the
    // host, which comes earlier.
    const double made = seconds();
    // The limit is longer than the watchdog time, so a watchdog that fires late fails at the time
    // check below rather than here.
    ASSERT_TRUE(until([&] { return !host(); }, 64 * 20));
    EXPECT_NEAR(seconds() - made, BlueConnet::kWatchdogSeconds, 2 * kDt);
    EXPECT_EQ(callsTo("disconnect").size(), 1u);
    // The closing 4 also ends the values of a dropped link, since the watchdog closes the
    // connection itself and the flow then ends as for a lost one.
    EXPECT_EQ(analytics("ble_connect_error"), (std::vector<int>{3, 0, 4}));
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().text, text("ble_connect_dis"));
    step(8);
    EXPECT_EQ(robot().linkState(), sim::SimController::LinkState::Down);
}

TEST_F(BlueConnetTest, TheWatchdogWaitsForABatteryDialog) {
    addTwoModules();
    robot().faults().onRequest[SimRequest::ReadColour].silent = true;
    ASSERT_NE(openHost(), nullptr);
    ASSERT_TRUE(until([&] { return openDialog() != nullptr; }, 64 * 20));
    // Twice the watchdog time passes with the dialog open. An unanswered dialog is no lack of
    // progress, so host and link must both still be there.
    step(64 * 30);
    ASSERT_NE(host(), nullptr);
    EXPECT_TRUE(BlueService::getInstance()->getIsConnected());
    ASSERT_TRUE(answerOk());
    // Checked without a further step: the answer itself removes the host.
    EXPECT_EQ(host(), nullptr);
    EXPECT_EQ(analytics("ble_connect_error"), (std::vector<int>{6, 3, 0}));
    EXPECT_EQ(CommonManager::getInstance()->getId(), 0);
}

TEST_F(BlueConnetTest, ABatteryDialogAnsweredAfterItsScreenWentDoesNothing) {
    addTwoModules();
    robot().faults().onRequest[SimRequest::ReadColour].silent = true;
    ASSERT_NE(openHost(), nullptr);
    ASSERT_TRUE(until([&] { return openDialog() != nullptr; }, 64 * 20));
    host()->removeFromParent();
    step();
    // Clears what was received up to here, so the check below counts only what the answer to the
    // dialog causes.
    robot().clearRecords();
    ASSERT_TRUE(answerOk());
    step(8);
    // The dialog outlives its screen, so its handler has to notice that the screen is gone and
    // neither write to the robot nor cut the link.
    EXPECT_EQ(count(SimRequest::EndOfSetup), 0u);
    EXPECT_TRUE(BlueService::getInstance()->getIsConnected());
}

// The flow starts when both have come: "dataInterWork" and the two ready characteristics.
TEST_F(BlueConnetTest, AReadyCodeBeforeTheCharacteristicsStillStartsTheFlow) {
    addTwoModules();
    robot().faults().earlyReady = true;
    connectAndRun();
    EXPECT_EQ(CommonManager::getInstance()->getId(), 2);
    EXPECT_EQ(analytics("ble_connect_error"), (std::vector<int>{1, 0}));
}

TEST_F(BlueConnetTest, ALostLinkFinishesAndTellsSo) {
    addTwoModules();
    ASSERT_NE(openHost(), nullptr);
    ASSERT_TRUE(until([&] { return count(SimRequest::ReadColour) > 0; }, 64 * 10));
    robot().dropLink();
    // The limit is shorter than the 0.3 second wait for a reply, so the end must come from the
    // lost link and not from a time-out of the colour request.
    ASSERT_TRUE(until([&] { return !host(); }, 16));
    EXPECT_EQ(analytics("ble_connect_error"), (std::vector<int>{1, 0, 4}));
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().text, text("ble_connect_dis"));
    // A lost link also empties the module list, although both modules had been numbered by then.
    EXPECT_EQ(CommonManager::getInstance()->getId(), 0);
}

}  // namespace
