/*
 * Drives the link from scan to loss as the app would, with a simulated controller at the far end.
 * The tests connect through connect(), send through BlueDataManager or CommonManager, step frames,
 * and then compare two records: the events raised on the app side and what the controller
 * received. The radio works on the frame loop, so a wait is a number of frames with an upper
 * limit. The managers are singletons, so the tests set and read the same state that the link code
 * works on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BleReplyMessageData.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "sim/SimFrameDump.h"
#include "support/BleRig.h"

using android::JavaLayer;
using android::SimRadio;
using testsupport::BleRig;

namespace {

// The whole link against the simulated controller: BlueService and the queue above, the bridge
// functions, the BluetoothUtils stand-in and the radio below, all on the frame clock.
class BlueLinkEndToEndTest : public ::testing::Test {
protected:
    // The radio is handed to BluetoothUtils before it joins the frame loop, so it is in place when
    // the first frame runs. The module added here is the one that answers the query in the first
    // test.
    void SetUp() override {
        radio = std::make_shared<SimRadio>();
        radio->controller().addModule(sim::SimModule::ofType(17091, 1, 2));
        JavaLayer::getInstance()->bluetoothUtils().setRadio(radio);
        radio->attachToFrameLoop();
    }
    // Takes the radio off the frame loop before the fixture's members are destroyed, so later
    // frames no longer drive it.
    void TearDown() override { radio->detachFromFrameLoop(); }

    sim::SimController& robot() { return radio->controller(); }
    // Frames until `done` holds, at most `limit`; true when it held.
    bool framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            rig.frames(1);
        }
        // The condition is tested before each frame and once more here, so an event raised by the
        // very last frame still counts, and a limit of 0 still tests once.
        return done();
    }
    // Counts over the whole received() log. The tests do not clear it, so a later count includes
    // the earlier requests.
    int countRequests(sim::SimRequest kind) const {
        int n = 0;
        for (const auto& r : radio->controller().received()) n += r.request == kind ? 1 : 0;
        return n;
    }
    // Waits for dataInterWork rather than deviceConnected, because the link is usable only once
    // reading and writing are possible too. A failed ASSERT leaves this helper only, not the test
    // that called it.
    void connect() {
        BlueService::getInstance()->connect(robot().address());
        ASSERT_TRUE(framesUntil([this] { return !rig.eventsNamed("dataInterWork").empty(); }, 64));
        ASSERT_TRUE(BlueService::getInstance()->getIsConnected());
    }

    // Declared before radio, so it is built first and destroyed last.
    BleRig rig;
    std::shared_ptr<SimRadio> radio;
};

// One session from scan to drop. The steps build on each other: the module list and the version
// come from replies received earlier, and the event and request counts add up along the way.
TEST_F(BlueLinkEndToEndTest, ConnectQueryKeepAliveAndDrop) {
    BlueService::getInstance()->scan();
    ASSERT_TRUE(framesUntil([this] { return !rig.eventsNamed("blueNameEvent").empty(); }, 8));
    EXPECT_EQ(rig.eventsNamed("blueNameEvent")[0].text, "Orrin-RC01&C8:FD:19:4A:00:01");
    BlueService::getInstance()->stopScan();

    connect();
    ASSERT_EQ(rig.eventsNamed("deviceConnected").size(), 1u);

    // A query: the module answers with its identity.
    BlueDataManager::getInstance()->query();
    ASSERT_TRUE(framesUntil([this] { return !rig.eventsNamed("ReceiveData").empty(); }, 64)) << 
        sim::SimFrameDump::format(robot().received());
    const auto reply = rig.eventsNamed("ReceiveData")[0].bytes;
    ASSERT_EQ(reply.size(), 17u);
    // Bytes 7 and 9 are 1 and 2, so the sum is 1 * 10000 + 2 = 10002. The seven bytes from index
    // 10 to the end are the module's identity.
    EXPECT_EQ(reply[7] * 10000 + reply[9], 10002);
    const auto& identity = robot().modules()[0].identity;
    EXPECT_EQ(std::vector<unsigned char>(reply.begin() + 10, reply.end()),
              std::vector<unsigned char>(identity.begin(), identity.end()));
    EXPECT_TRUE(rig.eventsNamed("timeOut").empty());
    BleReplyMessageData record;
    record.createMessageData(reply.data(), static_cast<int>(reply.size()));
    EXPECT_TRUE(CommonManager::getInstance()->addDevice(record));
    EXPECT_EQ(CommonManager::getInstance()->getDeviceInfo(1).type, 17091);

    // The controller's version switches the keep-alive on; an idle link then sends one about every 4 s.
    BlueDataManager::getInstance()->getMainVersion();
    // The query's reply is already recorded, so the version reply is the second ReceiveData event,
    // at index 1.
    ASSERT_TRUE(framesUntil([this] { return rig.eventsNamed("ReceiveData").size() == 2; }, 64));
    const auto version = rig.eventsNamed("ReceiveData")[1].bytes;
    ASSERT_GE(version.size(), 14u);
    CommonManager::getInstance()->setSysVersion({version[10], version[11], version[12], version[13]});
    BlueDataManager::getInstance()->setCheckBle(true);
    ASSERT_TRUE(BlueDataManager::getInstance()->getCheckBle());
    // Nine seconds at 64 frames a second: room for keep-alives near 4 s and 8 s, but not for a
    // third near 12 s.
    rig.frames(64 * 9);
    EXPECT_EQ(countRequests(sim::SimRequest::KeepAlive), 2);
    EXPECT_TRUE(rig.eventsNamed("timeOut").empty());
    EXPECT_TRUE(rig.dialogs.empty());
    EXPECT_TRUE(BlueService::getInstance()->getIsConnected());

    // The controller stops answering: three keep-alives go unanswered and the link is dropped.
    robot().faults().silent = true;
    // Three keep-alives must go out within 6 s here, so unanswered ones follow each other faster
    // than the 4 s idle rhythm. With the two sent before, the total becomes 5.
    ASSERT_TRUE(framesUntil([this] { return !rig.eventsNamed("deviceDisconnected").empty(); }, 64 * 6));
    EXPECT_EQ(countRequests(sim::SimRequest::KeepAlive), 5);
    const auto timeOuts = rig.eventsNamed("timeOut");
    // The three missed answers together raise a single timeOut, not one each.
    ASSERT_EQ(timeOuts.size(), 1u);
    EXPECT_EQ(timeOuts[0].text, "20");
    EXPECT_FALSE(BlueService::getInstance()->getLinkUp());
    EXPECT_FALSE(BlueService::getInstance()->getIsConnected());
    EXPECT_EQ(robot().linkState(), sim::SimController::LinkState::Down);
    EXPECT_EQ(CommonManager::getInstance()->getId(), 0);
    ASSERT_FALSE(rig.dialogs.empty());
    EXPECT_EQ(rig.dialogs.back().text, "The robot is disconnected");
    EXPECT_FALSE(BlueDataManager::getInstance()->getCheckBle());
}

// Speeds and the volume go out without a query and are checked by what the controller decoded. A
// rejected write would show in rejectedWrites().
TEST_F(BlueLinkEndToEndTest, SpeedsAndDirectFramesReachTheController) {
    connect();
    CommonManager::getInstance()->changeSpeed(2, 150);
    CommonManager::getInstance()->changeSpeed(0, 0);
    rig.frames(4);
    ASSERT_EQ(robot().speeds().size(), 2u);
    EXPECT_EQ(robot().speeds()[0].channel, 2);
    // The controller's value for the speed passed in as 150 is 50, so the two scales differ.
    // Compare with the controller's own number when changing this.
    EXPECT_EQ(robot().speeds()[0].value, 50);
    EXPECT_EQ(robot().speeds()[1].code, 0);
    CommonManager::getInstance()->changeVoice(3);
    rig.frames(2);
    EXPECT_EQ(robot().volume(), 3);
    EXPECT_EQ(robot().rejectedWrites(), 0);
}

// The link is dropped one frame after a query, while the queue still has work in hand. The loss
// must empty the queue and show one dialog. The 64 further frames would bring out a timeOut if the
// old query were still being waited for.
TEST_F(BlueLinkEndToEndTest, ALostLinkComesBackAsDeviceDisconnected) {
    connect();
    BlueDataManager::getInstance()->query();
    rig.frames(1);
    robot().dropLink();
    ASSERT_TRUE(framesUntil([this] { return !rig.eventsNamed("deviceDisconnected").empty(); }, 16));
    EXPECT_EQ(BlueDataManager::getInstance()->getQueueSize(), 0u);
    EXPECT_EQ(rig.dialogs.size(), 1u);
    rig.frames(64);
    EXPECT_TRUE(rig.eventsNamed("timeOut").empty());
}

}  // namespace
