/*
 * Runs the firmware update screen against a simulated robot and follows an update through check,
 * download, begin, data blocks, finish, run and reset. The rig offers an image, opens the screen
 * and steps frames of 1/64 s, while the simulated firmware records each exchange and can be told
 * to fail at a chosen step. Tests then compare the dialog, the recorded analytics values, the
 * stored version and the frames sent. The fixture tests look closely at timing and stray replies;
 * the table of drills further down puts one fault at a time through the same ending.
 */
#include "settings/FirmwareUpdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "sim/SimController.h"
#include "sim/SimFirmware.h"
#include "sim/SimFrame.h"
#include "sim/SimFrameDump.h"
#include "support/FirmwareRig.h"

using sim::SimFirmware;
using testsupport::FirmwareRig;
using Step = SimFirmware::Step;

namespace {

// Image bytes carried by one data frame, for the controller and for the module. Test images are
// whole multiples of these, so the number of blocks is also the number of data exchanges expected.
constexpr size_t kControllerBlock = 188;
constexpr size_t kModuleBlock = 28;

// The steps the simulated target heard, in order, each with its answer's status:
// "check begin data:0 data:0 finish:0 run reset".
std::string exchangeOf(const SimFirmware& fw) {
    std::string text;
    for (const SimFirmware::Exchange& e : fw.exchanges()) {
        text += text.empty() ? "" : " ";
        text += SimFirmware::stepName(e.step);
        if (e.status >= 0) text += ":" + std::to_string(e.status);
        // A status of -2 shows as ":none", except on a reset, which stays a bare "reset" in the
        // expected strings. Other negative values add nothing.
        if (e.status == -2 && e.step != Step::Reset) text += ":none";
    }
    return text;
}

// Frames (of the rig's count) at which the robot received a whole frame of `command` in `group`.
std::vector<uint64_t> sendFrames(FirmwareRig& rig, uint8_t group, uint8_t command) {
    std::vector<uint64_t> at;
    for (const auto& e : rig.ble().eventsNamed("sendData")) {
        const auto& b = e.bytes;
        // The size is tested first because byte 9 is read below. Byte 2 must equal the size of the
        // write, so a piece of a longer frame is not counted: this finds only commands that fit in
        // a single write.
        if (b.size() >= 10 && b[0] == 0x50 && b[2] == b.size() && b[7] == group && b[9] == command) at.push_back(e.frame);
    }
    return at;
}

class FirmwareUpdateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.connect()); }

    // Offers an image of exactly `blocks` data frames and opens the screen on it. The link must be
    // up already, which SetUp sees to.
    FirmwareUpdate* openFor(int module, size_t blocks) {
        const size_t per = module == FIRMWARE_CONTROLLER ? kControllerBlock : kModuleBlock;
        rig.offer(module, "2.1.0", module == FIRMWARE_CONTROLLER ? "main.bin" : "motor.bin",
                  FirmwareRig::image(blocks * per));
        // Drops the traffic recorded so far, so that writes().front() is the first write of this
        // screen and sendFrames counts only what it sent.
        rig.ble().forgetRecords();
        FirmwareUpdate* screen = rig.open(static_cast<FirmwareModule>(module));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Until the screen has its begin frame out: the download is over.
    bool untilPrepared(FirmwareUpdate* screen) {
        // Also ends when the screen goes on to some other state, a failure included, so callers
        // still wait for or check the state they need.
        return rig.waitUntil([screen] { return screen->getState() != FirmwareUpdate::State::Checking &&
                                               screen->getState() != FirmwareUpdate::State::Downloading; });
    }
    bool shown(const char* key) const {
        for (const auto& d : rig.dialogs) {
            if (d.text == FirmwareRig::text(key)) return true;
        }
        return false;
    }

    FirmwareRig rig;
};

}  // namespace

TEST_F(FirmwareUpdateTest, BothTargetsUpdateToSuccess) {
    // The module update needs a listed module; without one it ends in "update failed1", as the
    // NoModuleOne drill shows. The controller comes second because its restart takes the link
    // down.
    rig.listModule();
    const struct {
        int module;
        const char* event;
        uint8_t group;
    } cases[] = {{FIRMWARE_MODULE, "upgrade_bal", 0x10}, {FIRMWARE_CONTROLLER, "upgrade_cc", 0x03}};
    for (const auto& c : cases) {
        rig.firmware().clearFaults();
        // The firmware's record runs on through both rounds. This marks where the present round
        // starts, so the loop below reads only its own steps.
        const size_t exchanged = rig.firmware().exchanges().size();
        FirmwareUpdate* screen = openFor(c.module, 3);
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(BlueDataManager::getInstance()->getCheckBle()) << "the link's own traffic pauses";
        // The first write is the check frame offering 0.2.1.0.
        ASSERT_FALSE(rig.ble().writes().empty());
        const auto check = rig.ble().writes().front();
        // From byte 7 on: the group, 0x04, the command at byte 9 (1 for check), then four version
        // bytes. The offered "2.1.0" has three numbers and goes out with a zero in front.
        EXPECT_EQ(std::vector<uint8_t>(check.begin() + 7, check.end()),
                  (std::vector<uint8_t>{c.group, 0x04, 0x01, 0x00, 0x02, 0x01, 0x00}));

        std::vector<std::string> percents;
        auto* percent = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("jindu", screen));
        ASSERT_NE(percent, nullptr);
        ASSERT_TRUE(rig.waitUntil([&] {
            // Stores a text only when it differs from the last one, so the list does not depend on
            // how many frames a percentage stays up. With three blocks the steps are 100/3 = 33,
            // 200/3 = 66 and 100, rounded down.
            if (percents.empty() || percents.back() != percent->getString()) percents.push_back(percent->getString());
            return rig.openDialog() != nullptr;
        }));
        EXPECT_EQ(percents, (std::vector<std::string>{"0%", "33%", "66%", "100%"}));
        EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text("Update complete"));
        EXPECT_TRUE(rig.dialogs.back().onlyOk);
        EXPECT_EQ(rig.analytics(c.event), std::vector<int>{0});

        std::string heard;
        const auto& all = rig.firmware().exchanges();
        for (size_t i = exchanged; i < all.size(); ++i) {
            heard += (heard.empty() ? "" : " ") + std::string(SimFirmware::stepName(all[i].step));
            if (all[i].status >= 0) heard += ":" + std::to_string(all[i].status);
        }
        EXPECT_EQ(heard, "check begin data:0 data:0 data:0 finish:0 run reset");
        const VersionCode stored = c.module == FIRMWARE_CONTROLLER ? CommonManager::getInstance()->getSysVersion()
                                                                   : CommonManager::getInstance()->getDeviceInfo(1).version;
        EXPECT_EQ(stored, (VersionCode{0, 2, 1, 0}));
        EXPECT_EQ(screen->getBytesTaken(), 3 * (c.module == FIRMWARE_CONTROLLER ? kControllerBlock : kModuleBlock));

        // The answer closes the screen and gives the keep-alive back (the controller is past 0.2).
        ASSERT_TRUE(rig.answer(true));
        EXPECT_EQ(screen->getParent(), nullptr);
        EXPECT_TRUE(BlueDataManager::getInstance()->getCheckBle());
    }
    // The controller restarts after its reset: the link drops, and no link dialog comes.
    ASSERT_TRUE(rig.framesUntil([] { return !BlueService::getInstance()->getLinkUp(); }, 64));
    // Here the robot itself reports the new version after its restart; the check in the loop read
    // only what the app had stored.
    EXPECT_EQ(rig.robot().version(), (std::array<uint8_t, 4>{0, 2, 1, 0}));
}

TEST_F(FirmwareUpdateTest, AControlFrameGoesOutFourTimesHalfASecondApartThenTheUpdateFails) {
    rig.firmware().fault(Step::Check).silent = true;
    const uint64_t start = rig.frameCount();
    ASSERT_NE(openFor(FIRMWARE_CONTROLLER, 3), nullptr);
    // Half a second is 32 frames, so the sends fall at 0, 32, 64 and 96, and the wait after the
    // fourth ends at 128. After 127 frames there must be no dialog yet; one more frame brings it.
    rig.frames(127);
    EXPECT_EQ(sendFrames(rig, 0x03, 1), (std::vector<uint64_t>{start, start + 32, start + 64, start + 96}));
    EXPECT_EQ(rig.openDialog(), nullptr);
    rig.frames(1);
    ASSERT_NE(rig.openDialog(), nullptr);
    EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text("update failed1"));
    EXPECT_EQ(rig.analytics("upgrade_cc"), std::vector<int>{2});
}

TEST_F(FirmwareUpdateTest, ADataFrameUnansweredTimesOutAfterItsPiecesAndOneSecond) {
    // 1.3 s for a controller frame of ten pieces, 1.06 s for a module frame of two, on the 1/64 s
    // clock: the frame the first piece went out in counts its own step, so the 84th (68th) step
    // from there, 1.3125 s (1.0625 s), ends the wait.
    rig.listModule();
    const struct {
        int module;
        const char* event;
        // Frames from the first piece to the dialog, one fewer than the steps counted above: 1.3 s
        // * 64 = 83.2 needs 84 steps, 1.06 s * 64 = 67.84 needs 68.
        int frames;
    } cases[] = {{FIRMWARE_CONTROLLER, "upgrade_cc", 83}, {FIRMWARE_MODULE, "upgrade_bal", 67}};
    for (const auto& c : cases) {
        rig.dialogs.clear();
        rig.firmware().fault(Step::Data).silent = true;
        FirmwareUpdate* screen = openFor(c.module, 2);
        ASSERT_TRUE(untilPrepared(screen));
        ASSERT_TRUE(rig.framesUntil([screen] { return screen->getState() == FirmwareUpdate::State::Transferring; }, 8));
        // Read as soon as the state turns to Transferring, while the latest write is still the
        // first piece. Later pieces would move back() on and shorten the measured wait.
        const uint64_t first = rig.ble().eventsNamed("sendData").back().frame;
        ASSERT_TRUE(rig.framesUntil([this] { return rig.openDialog() != nullptr; }, 200));
        EXPECT_EQ(rig.frameCount() - first, static_cast<uint64_t>(c.frames)) << c.event;
        EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text("update failed4"));
        EXPECT_EQ(rig.analytics(c.event), std::vector<int>{9});
        // Unlike control frames, a data frame has a single try, so one lost answer ends the update
        // with the index still at the first block.
        EXPECT_EQ(screen->getDataIndex(), 0u) << "never sent again";
        ASSERT_TRUE(rig.answer(true));
    }
}

TEST_F(FirmwareUpdateTest, AnUnansweredRunFrameGoesOutFiveTimes) {
    rig.firmware().fault(Step::Run).silent = true;
    FirmwareUpdate* screen = openFor(FIRMWARE_CONTROLLER, 1);
    ASSERT_TRUE(untilPrepared(screen));
    ASSERT_TRUE(rig.framesUntil([screen] { return screen->getState() == FirmwareUpdate::State::Starting; }, 200));
    ASSERT_TRUE(rig.framesUntil([this] { return rig.openDialog() != nullptr; }, 400));
    // Command 9 in the controller's group is the run frame. It gets five tries, 32 frames apart,
    // where the check frame gets four.
    const std::vector<uint64_t> runs = sendFrames(rig, 0x03, 9);
    ASSERT_EQ(runs.size(), 5u);
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i] - runs[i - 1], 32u);
    EXPECT_EQ(rig.frameCount() - runs.back(), 32u);
    // Five entries of 4, one for each wait that ran out. The parentheses matter: with braces this
    // would be the two values 5 and 4.
    EXPECT_EQ(rig.analytics("upgrade_cc"), std::vector<int>(5, 4));
    EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text("update failed1"));
    // The new version is stored only once the run is confirmed, so the old one is still there
    // although all the data went over.
    EXPECT_EQ(CommonManager::getInstance()->getSysVersion(), (VersionCode{0, 2, 0, 0}));
}

TEST_F(FirmwareUpdateTest, TheRestartAfterSuccessShowsNoLinkDialogAndRecordsNothingMore) {
    // Once with the restart after the reset, once with the link gone before the reset is due.
    for (const bool early : {false, true}) {
        if (!early) {
            openFor(FIRMWARE_CONTROLLER, 1);
        } else {
            ASSERT_TRUE(rig.framesUntil([this] { return !rig.robot().scan().empty(); }, 200));
            rig.robot().setVersion({0, 2, 0, 0});
            ASSERT_TRUE(rig.connect());
            // Removes dialogs left from the first pass and the reconnection, so that the emptiness
            // check below speaks for this update alone.
            rig.ble().dialogs.clear();
            openFor(FIRMWARE_CONTROLLER, 1);
        }
        FirmwareUpdate* screen = static_cast<FirmwareUpdate*>(rig.scene()->getChildByName(FirmwareUpdate::kName));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(untilPrepared(screen));
        ASSERT_TRUE(rig.framesUntil([screen] { return screen->getState() == FirmwareUpdate::State::Done; }, 400));
        // Done is reached before the reset frame is due, so dropping the link at this point leaves
        // the reset with nowhere to go.
        if (early) rig.robot().dropLink();
        ASSERT_TRUE(rig.framesUntil([] { return !BlueService::getInstance()->getLinkUp(); }, 120));
        // One more second, so that a late link dialog or a second analytics entry would have time
        // to appear.
        rig.frames(64);
        ASSERT_NE(rig.openDialog(), nullptr);
        EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text("Update complete"));
        EXPECT_TRUE(rig.ble().dialogs.empty());
        // Analytics add up over both passes, hence one 0 after the first and two after the second.
        // Sent frames do not, because openFor forgets the records.
        EXPECT_EQ(rig.analytics("upgrade_cc"), (early ? std::vector<int>{0, 0} : std::vector<int>{0}));
        EXPECT_EQ(CommonManager::getInstance()->getSysVersion(), (VersionCode{0, 2, 1, 0}));
        // Early, no reset went to the dead link.
        EXPECT_EQ(sendFrames(rig, 0x20, 9).size(), early ? 0u : 1u);
        ASSERT_TRUE(rig.answer(true));
        EXPECT_EQ(screen->getParent(), nullptr);
        CommonManager::getInstance()->setSysVersion({0, 2, 0, 0});
    }
}

TEST_F(FirmwareUpdateTest, RepliesCountOnlyInTheStateThatAwaitsThem) {
    FirmwareUpdate* screen = openFor(FIRMWARE_CONTROLLER, 2);
    // An answer carries the number of its command plus one: check goes out as 1 and comes back as
    // 2, run as 9 and 10. The check answer is missing from this list because it is the one reply
    // the screen may be waiting for before the download.
    const std::vector<std::vector<uint8_t>> strays = {
        sim::SimFrame::build(0, 0, 0x02, 14),           // a late keep-alive reply
        sim::SimFrame::build(0, 0, 0x03, 4),            // begin accepted, before its frame
        sim::SimFrame::build(0, 0, 0x03, 6, {0}),       // a data answer, before any data
        sim::SimFrame::build(0, 0, 0x03, 10),           // run confirmed
        sim::SimFrame::build(0, 0, 0x03, 12),           // no such reply
        sim::SimFrame::build(0, 0, 0x10, 2),            // the module group
    };
    for (const auto& stray : strays) ASSERT_TRUE(rig.robot().inject(stray));
    rig.frames(2);
    // Taking the early begin answer, for one, would have moved the screen past the download with
    // no image to send.
    EXPECT_EQ(screen->getState(), FirmwareUpdate::State::Downloading);
    ASSERT_TRUE(untilPrepared(screen));
    // A duplicate check answer and a short status answer while the frames go out change nothing.
    ASSERT_TRUE(rig.framesUntil([screen] { return screen->getState() == FirmwareUpdate::State::Transferring; }, 8));
    rig.robot().inject(sim::SimFrame::build(0, 0, 0x03, 2));
    // Carries no status byte. Reading the missing status as 0 would move the screen on to the next
    // block before the robot had answered for the current one.
    rig.robot().inject(sim::SimFrame::build(0, 0, 0x03, 6));
    rig.robot().inject(sim::SimFrame::build(0, 0, 0x02, 14));
    ASSERT_TRUE(rig.framesUntil([this] { return rig.openDialog() != nullptr; }, 400));
    EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text("Update complete"));
    // Each step appears once and both blocks are there, so no stray led to a resend or a skipped
    // block.
    EXPECT_EQ(exchangeOf(rig.firmware()), "check begin data:0 data:0 finish:0 run reset");
    EXPECT_EQ(rig.analytics("upgrade_cc"), std::vector<int>{0});
}

TEST_F(FirmwareUpdateTest, AScreenBelowKeepsItsListenersAndTheKeepAliveComesBackOnce) {
    // A screen of the connection kind under the update hears the robot after the update has gone.
    struct Below : BaseBlueLayer {
        int heard = 0;
        void initClick() override { addBlueEventListener("ReceiveData"); }
        void eventCallback(engine::EventCustom*) override { ++heard; }
    };
    auto* below = new Below();
    below->init();
    below->autorelease();
    rig.scene()->addChild(below);
    // A silent check ends the update without a restart, so the link is still up for the frame
    // injected below. It also keeps the robot quiet, so `heard` counts that frame alone.
    rig.firmware().fault(Step::Check).silent = true;
    FirmwareUpdate* screen = openFor(FIRMWARE_CONTROLLER, 1);
    ASSERT_TRUE(rig.framesUntil([this] { return rig.openDialog() != nullptr; }, 200));
    ASSERT_TRUE(rig.answer(true));
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_TRUE(BlueDataManager::getInstance()->getCheckBle());
    rig.robot().inject(sim::SimFrame::build(0, 0, 0x02, 14));
    rig.frames(2);
    // Exactly one: the closing update took its own listeners away without removing those of this
    // screen, which listens for the same event.
    EXPECT_EQ(below->heard, 1);

    // Asked back once for every screen, whichever way it went: a failed creation, a screen that
    // never entered the scene.
    const struct {
        const char* what;
        bool add;
    } ways[] = {{"never added", false}, {"added and closed", true}};
    for (const auto& way : ways) {
        // Starts with the keep-alive off, so the true at the end of the round can only come from
        // this screen giving it back.
        BlueDataManager::getInstance()->setCheckBle(false);
        FirmwareUpdate* other = FirmwareUpdate::create(FIRMWARE_CONTROLLER);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(BlueDataManager::getInstance()->getCheckBle()) << way.what;
        if (way.add) {
            rig.scene()->addChild(other);
            other->removeFromParent();
        }
        // A screen that was never added has no owner by the end of this frame, so giving back the
        // keep-alive must not depend on entering or leaving the scene.
        rig.frames(1);
        EXPECT_TRUE(BlueDataManager::getInstance()->getCheckBle()) << way.what;
    }
}

// --- every fault at every step, and what the app brings itself

namespace {

// One row of the fault table: a fault to set up and the ending expected from it.
struct Drill {
    const char* name;
    // Runs when the link is up and a good three-block image is on offer, but before the screen
    // opens. A row can therefore break the link, the firmware or the offer itself.
    void (*arrange)(FirmwareRig& rig);
    // The dialog's key and the analytics values; "Update complete" for success.
    const char* dialog;
    // The complete list for the update, in order. In this table 0 is success, 1 a lost link, 2 a
    // control frame without a usable answer, 3 an image that could not be fetched or stored, 4 a
    // refused block or one unanswered run frame, 6 no address, 7 a refused finish or a bad image,
    // 8 an image too large and 9 a block without a usable answer.
    std::vector<int> values;
    int module = FIRMWARE_CONTROLLER;
};

// For a row that needs no arranging: NoModuleOne fails simply because no module was listed.
void none(FirmwareRig&) {}

class FirmwareDrillTest : public ::testing::TestWithParam<Drill> {};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Drill. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const Drill& drill, std::ostream* out) { *out << drill.name; }

// The name becomes part of the test's name, so each row needs its own, made of letters and digits
// without blanks.
std::string drillName(const ::testing::TestParamInfo<Drill>& info) { return info.param.name; }

// A reply count of -1 affects each reply, a positive count only that many. Control frames are
// resent, so CheckDroppedOnce recovers, while one lost data answer is final. Delays are set
// against the controller's 1.3 s data wait: 0.6 s passes and 1.5 s does not.
const Drill kDrills[] = {
    {"CheckSilent", [](FirmwareRig& r) { r.firmware().fault(Step::Check).silent = true; }, "update failed1", {2}},
    {"CheckDroppedOnce", [](FirmwareRig& r) { r.firmware().fault(Step::Check).dropReplies = 1; }, "Update complete", {0}},
    {"CheckDuplicated", [](FirmwareRig& r) { r.firmware().fault(Step::Check).duplicateReplies = -1; }, "Update complete", {0}},
    {"CheckCorrupted", [](FirmwareRig& r) { r.firmware().fault(Step::Check).corruptReplies = -1; }, "update failed1", {2}},
    {"CheckTruncated", [](FirmwareRig& r) {
         r.firmware().fault(Step::Check).truncateReplies = -1;
         // Nine bytes are 0 to 8, so the cut falls just before the command at byte 9 and the
         // answer cannot be recognised.
         r.firmware().fault(Step::Check).truncateTo = 9;
     }, "update failed1", {2}},
    {"CheckDropsTheLink", [](FirmwareRig& r) { r.firmware().fault(Step::Check).dropLink = true; }, "update failed1", {1}},
    {"BeginSilent", [](FirmwareRig& r) { r.firmware().fault(Step::Begin).silent = true; }, "update failed1", {2}},
    {"BeginDuplicated", [](FirmwareRig& r) { r.firmware().fault(Step::Begin).duplicateReplies = -1; }, "Update complete", {0}},
    {"BeginDropsTheLink", [](FirmwareRig& r) { r.firmware().fault(Step::Begin).dropLink = true; }, "update failed1", {1}},
    {"DataSilent", [](FirmwareRig& r) { r.firmware().fault(Step::Data).silent = true; }, "update failed4", {9}},
    {"DataDroppedFromBlock1", [](FirmwareRig& r) {
         r.firmware().fault(Step::Data).dropReplies = 1;
         // Blocks count from 0: the first block is answered as usual and the second loses its
         // answer.
         r.firmware().fault(Step::Data).from = 1;
     }, "update failed4", {9}},
    {"DataRefusedAtBlock2", [](FirmwareRig& r) {
         r.firmware().fault(Step::Data).refuse = 1;
         r.firmware().fault(Step::Data).from = 2;
     }, "update failed1", {4}},
    {"DataCorrupted", [](FirmwareRig& r) { r.firmware().fault(Step::Data).corruptReplies = 1; }, "update failed4", {9}},
    {"DataStatusCutOff", [](FirmwareRig& r) {
         r.firmware().fault(Step::Data).truncateReplies = 1;
         // Ten bytes keep the command at byte 9 but lose the status behind it. The answer must not
         // pass for a success, so the wait runs out.
         r.firmware().fault(Step::Data).truncateTo = 10;
     }, "update failed4", {9}},
    {"DataAnsweredWithoutStatus", [](FirmwareRig& r) {
         // A well-formed frame that simply has no status. It ends like silence, with 9, and not
         // like a refusal, with 4.
         r.firmware().fault(Step::Data).answer = sim::SimFrame::build(0, 0, 0x03, 6);
     }, "update failed4", {9}},
    {"DataDuplicated", [](FirmwareRig& r) { r.firmware().fault(Step::Data).duplicateReplies = -1; }, "Update complete", {0}},
    {"DataLate", [](FirmwareRig& r) { r.firmware().fault(Step::Data).replyDelay = 0.6; }, "Update complete", {0}},
    {"DataTooLate", [](FirmwareRig& r) { r.firmware().fault(Step::Data).replyDelay = 1.5; }, "update failed4", {9}},
    {"DataDropsTheLinkAtBlock1", [](FirmwareRig& r) {
         r.firmware().fault(Step::Data).dropLink = true;
         r.firmware().fault(Step::Data).from = 1;
     }, "update failed1", {1}},
    {"FinishSilent", [](FirmwareRig& r) { r.firmware().fault(Step::Finish).silent = true; }, "update failed1", {2}},
    {"FinishRefused", [](FirmwareRig& r) { r.firmware().fault(Step::Finish).refuse = 1; }, "update failed1", {7}},
    {"FinishStatusCutOff", [](FirmwareRig& r) {
         // Has to hit each reply: the finish frame is resent, and a single cut answer would be
         // made good by the next one.
         r.firmware().fault(Step::Finish).truncateReplies = -1;
         r.firmware().fault(Step::Finish).truncateTo = 10;
     }, "update failed1", {2}},
    {"FinishAnsweredWithoutStatus", [](FirmwareRig& r) {
         r.firmware().fault(Step::Finish).answer = sim::SimFrame::build(0, 0, 0x03, 8);
     }, "update failed1", {2}},
    {"RunSilent", [](FirmwareRig& r) { r.firmware().fault(Step::Run).silent = true; }, "update failed1", {4, 4, 4, 4, 4}},
    {"RunDropsTheLink", [](FirmwareRig& r) { r.firmware().fault(Step::Run).dropLink = true; }, "update failed1", {1}},
    {"ResetDropsTheLink", [](FirmwareRig& r) { r.firmware().fault(Step::Reset).dropLink = true; }, "Update complete", {0}},
    {"ResetIgnored", [](FirmwareRig& r) { r.firmware().fault(Step::Reset).silent = true; }, "Update complete", {0}},
    // Late enough for a resend at every step: the second answers change nothing, but the run
    // frame's wait records its 4 before the success.
    {"EveryReplyLate", [](FirmwareRig& r) { r.robot().faults().replyDelay = 0.6; }, "Update complete", {4, 0}},
    {"KeepAliveReplyAfterEveryBlock", [](FirmwareRig& r) {
         r.firmware().fault(Step::Data).after = sim::SimFrame::build(0, 0, 0x02, 14);
     }, "Update complete", {0}},
    {"NoAddress", [](FirmwareRig& r) {
         // Clears the good offer made before arrange ran, leaving the record with the empty
         // address as the only one.
         CommonManager::getInstance()->setFirmInfoList({});
         r.addRecord(FIRMWARE_CONTROLLER, "2.1.0", "main.bin", "");
     }, "update failed3", {6}},
    {"MissingImage", [](FirmwareRig& r) {
         CommonManager::getInstance()->setFirmInfoList({});
         r.addRecord(FIRMWARE_CONTROLLER, "2.1.0", "main.bin", r.url("gone.bin"));
     }, "update failed1", {3}},
    {"NameOutsideTheFolder", [](FirmwareRig& r) {
         CommonManager::getInstance()->setFirmInfoList({});
         // The address is that of the good image, so the name leading out of the folder is all
         // that can make this fail.
         r.addRecord(FIRMWARE_CONTROLLER, "2.1.0", "../main.bin", r.url("main.bin"));
     }, "update failed1", {3}},
    {"ImageOver16MiB", [](FirmwareRig& r) {
         CommonManager::getInstance()->setFirmInfoList({});
         // One byte over the limit: 16 * 1024 * 1024 + 1 = 16777217.
         r.offer(FIRMWARE_CONTROLLER, "2.1.0", "big.bin", std::vector<uint8_t>(16 * 1024 * 1024 + 1, 7));
     }, "update failed1", {8}},
    {"ImageFailsItsCheck", [](FirmwareRig& r) {
         CommonManager::getInstance()->setFirmInfoList({});
         std::vector<uint8_t> image = FirmwareRig::image(3 * kControllerBlock);
         // Flipping the same bit in two bytes leaves the length and an XOR over all bytes
         // unchanged, and the image must still be found bad.
         image[0] ^= 0x10;
         image[1] ^= 0x10;
         r.offer(FIRMWARE_CONTROLLER, "2.1.0", "main.bin", image);
     }, "update failed1", {7}},
    {"NotConnectedAtOpen", [](FirmwareRig& r) {
         r.robot().dropLink();
         // Gives the app two frames to notice the loss before the screen opens. The update never
         // starts, so nothing is recorded.
         r.frames(2);
     }, "update failed2", {}},
    {"NoModuleOne", none, "update failed1", {2}, FIRMWARE_MODULE},
};

}  // namespace

// A single row can be run by its name, for example
// Drills/FirmwareDrillTest.EndsInItsDialogAndGivesTheLinkBack/CheckSilent.
INSTANTIATE_TEST_SUITE_P(Drills, FirmwareDrillTest, ::testing::ValuesIn(kDrills), drillName);

TEST_P(FirmwareDrillTest, EndsInItsDialogAndGivesTheLinkBack) {
    const Drill& d = GetParam();
    FirmwareRig rig;
    ASSERT_TRUE(rig.connect());
    const bool module = d.module == FIRMWARE_MODULE;
    const size_t per = module ? kModuleBlock : kControllerBlock;
    // Offered before arrange, so that rows which only touch the firmware find a good image and the
    // others can replace it.
    rig.offer(d.module, "2.1.0", module ? "motor.bin" : "main.bin", FirmwareRig::image(3 * per));
    d.arrange(rig);
    // Comes after arrange because NotConnectedAtOpen drops the link there, and a dialog from that
    // moment is not the screen's concern.
    rig.ble().dialogs.clear();
    FirmwareUpdate* screen = rig.open(static_cast<FirmwareModule>(d.module));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(rig.waitUntil([&] { return rig.openDialog() != nullptr && rig.dialogs.back().text != ""; }));
    // A success shows its dialog at once; wait out a restart so nothing else comes.
    rig.frames(120);
    ASSERT_FALSE(rig.dialogs.empty());
    const bool success = std::string(d.dialog) == "Update complete";
    EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text(d.dialog)) << exchangeOf(rig.firmware());
    // Only the refusal to open without a connection offers a second choice; the other endings can
    // just be acknowledged.
    EXPECT_EQ(rig.dialogs.back().onlyOk, std::string(d.name) != "NotConnectedAtOpen");
    EXPECT_EQ(rig.analytics(module ? "upgrade_bal" : "upgrade_cc"), d.values) << exchangeOf(rig.firmware());
    // The link's own loss dialog never takes the screen's place.
    for (const auto& shown : rig.ble().dialogs) EXPECT_NE(shown.text, FirmwareRig::text("ble_connect_dis"));
    // The system version suits each row: the successes are all controller updates, and the one
    // module row must leave it untouched.
    const VersionCode version = CommonManager::getInstance()->getSysVersion();
    EXPECT_EQ(version, success ? (VersionCode{0, 2, 1, 0}) : (VersionCode{0, 2, 0, 0}));
    ASSERT_TRUE(rig.answer(true));
    EXPECT_EQ(screen->getParent(), nullptr);
    // The keep-alive has to be back after failures as well as after success, whichever step the
    // update stopped at.
    EXPECT_TRUE(BlueDataManager::getInstance()->getCheckBle());
}
