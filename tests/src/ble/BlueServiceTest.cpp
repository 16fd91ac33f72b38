/*
 * Checks how BlueService keeps its link flags, which writes it lets through and what it raises for
 * the callbacks of the radio side. Callbacks are called directly, either on the service or through
 * the native methods, and no simulated controller answers. BleRig records the events, dialogs and
 * writes that follow, so a test usually brings the link to a state, clears the records and then
 * looks at what one call added. The Java registry counts the calls that went down to
 * BluetoothUtils.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/NativeMethods.h"
#include "ble/BleReplyMessageData.h"
#include "ble/BlueCommon.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/Scene.h"
#include "support/BleRig.h"

using android::JavaLayer;
using testsupport::BleRig;

namespace {

using Bytes = std::vector<unsigned char>;

BlueService* service() { return BlueService::getInstance(); }

// Counts since the registry was last cleared, so a test that expects 1 relies on no earlier call
// of that method.
size_t javaCalls(const char* method) {
    return JavaLayer::getInstance()->registry().countCalls("BluetoothUtils", method);
}

// A module-query reply for one module, as the controller sends it.
const Bytes kModuleReply{0x50, 0x02, 0x11, 0x50, 0x00, 0x00, 0x01, 0x01, 0x07,
                         0x02, 0x11, 0x09, 0x0C, 0x00, 0x03, 0x04, 0x05};

// Puts one module into CommonManager by the same path as a real reply. getId() is then 1, which
// lets a test tell a list that was emptied from one left alone.
void listOneModule() {
    BleReplyMessageData reply;
    reply.createMessageData(kModuleReply.data(), static_cast<int>(kModuleReply.size()));
    ASSERT_TRUE(CommonManager::getInstance()->addDevice(reply));
}

class BlueServiceTest : public ::testing::Test {
protected:
    BleRig rig;
};

// Walks the flags through one sequence in which each step starts from the state the last one left,
// so the order of the rows matters. Code 1 adds reading, code 2 adds writing, an unknown code such
// as 7 changes nothing, and -1 or -2 clears all three flags. Code 0 raises dataInterWork even when
// neither 1 nor 2 has come yet.
TEST_F(BlueServiceTest, LinkFlagsFollowTheCallbackCodes) {
    struct Step {
        const char* what;
        std::function<void()> call;
        bool linkUp, canRead, canWrite;
        const char* event;  // raised by the step, or null
    };
    // The second "connected" row brings the link up again. Without it -2 would meet a link that is
    // already down, and disconnect() makes no radio call in that state.
    const Step steps[] = {
        {"connected", [] { service()->deviceConnected("Orrin", "AA"); }, true, false, false, "deviceConnected"},
        {"code 0 before 1 and 2", [] { service()->didDiscoverCharacteristicsForService(0); }, true, false, false,
         "dataInterWork"},
        {"code 1", [] { service()->didDiscoverCharacteristicsForService(1); }, true, true, false, nullptr},
        {"code 7", [] { service()->didDiscoverCharacteristicsForService(7); }, true, true, false, nullptr},
        {"code 2", [] { service()->didDiscoverCharacteristicsForService(2); }, true, true, true, nullptr},
        {"code -1", [] { service()->didDiscoverCharacteristicsForService(-1); }, false, false, false, nullptr},
        {"connected again", [] { service()->deviceConnected("Orrin", "AA"); }, true, false, false, "deviceConnected"},
        {"code -2", [] { service()->didDiscoverCharacteristicsForService(-2); }, false, false, false, nullptr},
    };
    for (const Step& s : steps) {
        // Cleared before each step, so the size check below sees only what this step raised.
        rig.events.clear();
        s.call();
        EXPECT_EQ(service()->getLinkUp(), s.linkUp) << s.what;
        EXPECT_EQ(service()->getCanRead(), s.canRead) << s.what;
        EXPECT_EQ(service()->getCanWrite(), s.canWrite) << s.what;
        // getIsConnected() has to be the three flags together; after code 1, for example, the link
        // is up and readable but not yet connected.
        EXPECT_EQ(service()->getIsConnected(), s.linkUp && s.canRead && s.canWrite) << s.what;
        if (s.event) {
            ASSERT_EQ(rig.events.size(), 1u) << s.what;
            EXPECT_EQ(rig.events[0].name, s.event) << s.what;
        } else {
            EXPECT_TRUE(rig.events.empty()) << s.what;
        }
    }
    // Codes -1 and -2 did what disconnect() does: the radio was asked twice.
    EXPECT_EQ(javaCalls("disconnect"), 2u);
    EXPECT_EQ(service()->getCurStatusOfBluetooth(), BLUETOOTH_STATUS_DISCONNECTED);
}

// With no link there is nothing to take down: the radio is not called, the module list stays, and
// the status remains NONE instead of becoming DISCONNECTED.
TEST_F(BlueServiceTest, DisconnectWhileDownDoesNothing) {
    listOneModule();
    service()->disconnect();
    EXPECT_EQ(javaCalls("disconnect"), 0u);
    EXPECT_EQ(CommonManager::getInstance()->getId(), 1);
    EXPECT_EQ(service()->getCurStatusOfBluetooth(), BLUETOOTH_STATUS_NONE);
}

// The app's own disconnect() clears the link flag and the module list but not canRead and
// canWrite, and raises no event. getIsConnected() still turns false, as it needs the link flag as
// well. The other two flags are cleared by deviceDisconnected().
TEST_F(BlueServiceTest, DisconnectLeavesTheCharacteristicFlags) {
    rig.linkUp();
    listOneModule();
    rig.forgetRecords();
    service()->disconnect();
    EXPECT_EQ(javaCalls("disconnect"), 1u);
    EXPECT_FALSE(service()->getLinkUp());
    EXPECT_TRUE(service()->getCanRead());
    EXPECT_TRUE(service()->getCanWrite());
    EXPECT_EQ(CommonManager::getInstance()->getId(), 0);
    EXPECT_TRUE(rig.events.empty());
}

// The overload with a pointer and a length asks for the link flag only, so it works before codes 1
// and 2 have come. The overload that takes a vector asks for more.
TEST_F(BlueServiceTest, SizedWriteNeedsOnlyTheLinkAndRaisesSendData) {
    service()->deviceConnected("Orrin", "AA");
    rig.events.clear();
    const Bytes tap{0x50, 0x02, 0x0A, 0x50, 0x01, 0x00, 0x01, 0x02, 0x00, 0x0A};
    service()->sendBytes(tap.data(), 10);
    ASSERT_EQ(rig.writes().size(), 1u);
    EXPECT_EQ(rig.writes()[0], std::vector<uint8_t>(tap.begin(), tap.end()));
    ASSERT_EQ(rig.eventsNamed("sendData").size(), 1u);
    EXPECT_EQ(rig.eventsNamed("sendData")[0].bytes, tap);
    EXPECT_TRUE(rig.dialogs.empty());
}

// A sendData listener may send again while the first write is still being announced. The outer
// event must then still carry its own bytes, whatever happens to the caller's buffer or to the
// inner write.
TEST_F(BlueServiceTest, AWriteFromASendDataListenerLeavesTheOuterWriteAlone) {
    service()->deviceConnected("Orrin", "AA");
    rig.events.clear();
    Bytes outer{0x91, 0x16};
    const Bytes inner{0x88, 0x01};
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The rig has recorded the outer event by the time this runs, so the size is 1 and the inner
    // write goes out. The inner event makes it 2, which ends the recursion.
    auto* nested = dispatcher->addCustomEventListener("sendData", [&](engine::EventCustom*) {
        // Once, and the caller's buffer changes under the write as well.
        if (rig.events.size() != 1) return;
        outer = {0, 0};
        service()->sendBytes(inner.data(), 2);
    });
    // Registered after the nested listener, so for the outer event it runs once the inner write is
    // over. That is the moment when a shared buffer would show the wrong bytes.
    std::vector<Bytes> seenLater;
    auto* later = dispatcher->addCustomEventListener("sendData", [&](engine::EventCustom* e) {
        const auto* data = static_cast<const unsigned char*>(e->getUserData());
        seenLater.emplace_back(data, data + 2);
    });
    // Kept apart because the listener overwrites outer with zeros during the call.
    const Bytes sent = outer;
    service()->sendBytes(outer.data(), 2);
    dispatcher->removeEventListener(nested);
    dispatcher->removeEventListener(later);
    // The outer bytes reach the radio before the event is raised, so they come first here. The
    // later listener sees the reverse order, as the inner event finishes inside the outer one.
    EXPECT_EQ(rig.writes(), (std::vector<std::vector<uint8_t>>{{0x91, 0x16}, {0x88, 0x01}}));
    EXPECT_EQ(seenLater, (std::vector<Bytes>{inner, sent}));
}

// After deviceConnected() alone the vector overload writes nothing and shows a dialog. Once
// rig.linkUp() has completed the link, the same frame goes out unchanged and raises sendData.
TEST_F(BlueServiceTest, FrameWriteNeedsTheFullLink) {
    const Bytes frame{0x50, 0x02, 0x0A, 0x56, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0D};
    service()->deviceConnected("Orrin", "AA");
    service()->sendBytes(frame);
    EXPECT_TRUE(rig.writes().empty());
    EXPECT_EQ(rig.dialogs.size(), 1u);
    rig.linkUp();
    rig.forgetRecords();
    service()->sendBytes(frame);
    ASSERT_EQ(rig.writes().size(), 1u);
    EXPECT_EQ(rig.writes()[0], std::vector<uint8_t>(frame.begin(), frame.end()));
    EXPECT_EQ(rig.eventsNamed("sendData").size(), 1u);
}

// The scene has to be running first, because the dialog's answer adds the BlueCommon host to it.
TEST_F(BlueServiceTest, RefusedWritePromptsToConnectAndOkOpensTheHost) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    const Bytes speed{0x91, 0x16};
    service()->sendBytes(speed.data(), 2);
    EXPECT_TRUE(rig.writes().empty());
    EXPECT_TRUE(rig.events.empty());
    ASSERT_EQ(rig.dialogs.size(), 1u);
    EXPECT_EQ(rig.dialogs[0].title, "Note");
    EXPECT_EQ(rig.dialogs[0].text, "未连接主控，请先连接");
    EXPECT_FALSE(rig.dialogs[0].onlyOk);
    EXPECT_EQ(rig.dialogs[0].name, "dialog");
    // The answer is passed to the recorded callback by hand: 0 leaves the scene as it was, 1 opens
    // the host in its scan state.
    rig.dialogs[0].callback(0);
    EXPECT_EQ(scene->getChildByName("BlueCommon"), nullptr);
    rig.dialogs[0].callback(1);
    auto* host = dynamic_cast<BlueCommon*>(scene->getChildByName("BlueCommon"));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getLocalZOrder(), 1);
    EXPECT_EQ(host->getBlueType(), BLUE_TYPE_SCAN);
}

// The Bluetooth setting decides which prompt a refused write gets. The radio is not switched on
// when the dialog appears, only when it is answered with 1.
TEST_F(BlueServiceTest, RefusedWriteWithBluetoothOffOffersToSwitchItOn) {
    JavaLayer::getInstance()->bluetoothUtils().settings().bluetoothOn = false;
    service()->sendBytes(Bytes{0x91, 0x16});
    ASSERT_EQ(rig.dialogs.size(), 1u);
    EXPECT_EQ(rig.dialogs[0].text, "蓝牙未开启，请先开启");
    EXPECT_EQ(javaCalls("enableBluetooth"), 0u);
    rig.dialogs[0].callback(1);
    EXPECT_EQ(javaCalls("enableBluetooth"), 1u);
}

// Fills the state before the loss: keep-alive checking on, one module listed and a query waiting
// for its answer. The zeros and falses that follow therefore show what deviceDisconnected()
// cleared.
TEST_F(BlueServiceTest, LinkLossEmptiesEverythingAndShowsTheDialog) {
    CommonManager::getInstance()->setSysVersion({1, 0, 0, 0});
    BlueDataManager::getInstance()->setCheckBle(true);
    rig.linkUp();
    listOneModule();
    BlueDataManager::getInstance()->query();
    // Two frames let the queue send the query. Until it has gone out there is no reply to wait
    // for, and the check below would prove nothing.
    rig.frames(2);
    ASSERT_TRUE(BlueDataManager::getInstance()->getNeedReply());
    rig.forgetRecords();

    service()->deviceDisconnected();
    EXPECT_FALSE(service()->getLinkUp());
    EXPECT_FALSE(service()->getCanRead());
    EXPECT_FALSE(service()->getCanWrite());
    EXPECT_EQ(BlueDataManager::getInstance()->getQueueSize(), 0u);
    EXPECT_FALSE(BlueDataManager::getInstance()->getCheckBle());
    EXPECT_FALSE(BlueDataManager::getInstance()->getNeedReply());
    EXPECT_EQ(CommonManager::getInstance()->getId(), 0);
    ASSERT_EQ(rig.events.size(), 1u);
    EXPECT_EQ(rig.events[0].name, "deviceDisconnected");
    ASSERT_EQ(rig.dialogs.size(), 1u);
    EXPECT_EQ(rig.dialogs[0].text, "The robot is disconnected");
    // This dialog only informs, so it has one button; the prompts for a refused write offer a
    // choice.
    EXPECT_TRUE(rig.dialogs[0].onlyOk);
}

// The radio's report is treated as a loss even if the app ended the link itself. Code that wants
// no dialog has to set the quiet state beforehand.
TEST_F(BlueServiceTest, LinkLossAfterTheAppsOwnDisconnectStillShowsTheDialog) {
    rig.linkUp();
    service()->disconnect();
    service()->deviceDisconnected();
    EXPECT_EQ(rig.dialogs.size(), 1u);
}

// The quiet state covers one loss only. The first deviceDisconnected() uses it up and sets NORMAL
// again, so the second one shows its dialog.
TEST_F(BlueServiceTest, QuietStateSkipsOneDialog) {
    service()->setDisconnectState(DISCONNECT_STATE_QUIET);
    service()->deviceDisconnected();
    EXPECT_TRUE(rig.dialogs.empty());
    EXPECT_EQ(service()->getDisconnectState(), DISCONNECT_STATE_NORMAL);
    service()->deviceDisconnected();
    EXPECT_EQ(rig.dialogs.size(), 1u);
}

// Eight native calls give five events: codes 1 and 2 only set flags, and getRecivedState() only
// returns a value.
TEST_F(BlueServiceTest, NativeMethodsRaiseTheEventsWithTheirData) {
    Java_com_tolvex_orrin_cpp_BluetoothUtils_foundedDeviceChanged("Orrin-RC01&C8:FD:19:4A:00:01");
    Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    Java_com_tolvex_orrin_cpp_BluetoothUtils_didDiscoverCharacteristicsForService(1);
    Java_com_tolvex_orrin_cpp_BluetoothUtils_didDiscoverCharacteristicsForService(2);
    Java_com_tolvex_orrin_cpp_BluetoothUtils_didDiscoverCharacteristicsForService(0);
    Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived({0x50, 0x02, 0x0A, 0x55, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0E});
    EXPECT_EQ(Java_com_tolvex_orrin_cpp_BluetoothUtils_getRecivedState(), 0);
    Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceDisconnected();
    ASSERT_EQ(rig.events.size(), 5u);
    EXPECT_EQ(rig.events[0].name, "blueNameEvent");
    EXPECT_EQ(rig.events[0].text, "Orrin-RC01&C8:FD:19:4A:00:01");
    EXPECT_EQ(rig.events[1].name, "deviceConnected");
    EXPECT_EQ(rig.events[2].name, "dataInterWork");
    EXPECT_EQ(rig.events[3].name, "ReceiveData");
    // Byte 3 goes in as 0x55 and reaches the listeners as 0x00; the other nine bytes are
    // unchanged. Listeners must not expect the received value there.
    EXPECT_EQ(rig.events[3].bytes, (Bytes{0x50, 0x02, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0E}));
    EXPECT_EQ(rig.events[4].name, "deviceDisconnected");
}

// Byte 2 holds the length of the whole frame, as in kModuleReply, where 0x11 stands for its 17
// bytes. A notification with fewer bytes than that raises no event.
TEST_F(BlueServiceTest, NotificationsTooShortOrTruncatedAreDropped) {
    rig.linkUp();
    rig.forgetRecords();
    // One byte never reaches the service; two bytes do and are ignored for their 0 length byte.
    Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived({0x50});
    Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived({0x50, 0x02});
    // A length byte of 17 on a 12-byte notification.
    Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived(
        {0x50, 0x02, 0x11, 0x50, 0x00, 0x00, 0x01, 0x01, 0x07, 0x02, 0x11, 0x09});
    EXPECT_TRUE(rig.events.empty());
    EXPECT_FALSE(BlueDataManager::getInstance()->getNeedReply());
}

}  // namespace
