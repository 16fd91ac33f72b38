/*
 * Drives the CommonManager singleton over a BleRig test link and checks which robot commands are
 * written at once, which wait in the BlueDataManager queue, and what initBlue decides in each
 * state of the phone. A test lists modules by feeding hand-made reply frames, brings the link up
 * if it needs one, and then usually calls forgetRecords so that later counts cover just the calls
 * under test. The outcome is read back from rig.writes(), rig.dialogs and the registry of Java
 * calls. Since the hub is shared, the order of these steps decides what a count means.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "ble/BleReplyMessageData.h"
#include "ble/BlueCommon.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "support/BleRig.h"

using android::JavaLayer;
using testsupport::BleRig;

namespace {

using Bytes = std::vector<uint8_t>;

CommonManager* hub() { return CommonManager::getInstance(); }

// The frames differ in their last byte alone, which is the loop index. The tests then address the
// modules from 1 upwards, so after listModules(1) the id 3 is unknown.
void listModules(int count) {
    for (int i = 0; i < count; ++i) {
        const std::vector<unsigned char> frame{0x50, 0x02, 0x11, 0x00, 0x00, 0x00, 0x01, 0x01, 0x07, 0x02,
                                               17,   9,    12,   0,    3,    4,    static_cast<unsigned char>(i)};
        BleReplyMessageData reply;
        reply.createMessageData(frame.data(), static_cast<int>(frame.size()));
        hub()->addDevice(reply);
    }
}

size_t javaCalls(const char* method) {
    return JavaLayer::getInstance()->registry().countCalls("BluetoothUtils", method);
}

class CommonManagerRobotTest : public ::testing::Test {
protected:
    BleRig rig;
};

TEST_F(CommonManagerRobotTest, SetColorWritesTheColourFrameAtOnceAndRecordsIt) {
    rig.linkUp();
    listModules(2);
    // changeColor runs before setColor, so the 5 and 0 expected of module 2 further down must hold
    // even after a colour reply has been taken in.
    hub()->changeColor([] {
        BleReplyMessageData r;
        const std::vector<unsigned char> f{0x50, 0x02, 0x0C, 0, 0, 2, 1, 1, 2, 6, 9, 4};
        r.createMessageData(f.data(), 12);
        return r;
    }());
    rig.forgetRecords();
    hub()->setColor(2, 5);
    hub()->setColor(1, 5);
    const auto w = rig.writes();
    ASSERT_EQ(w.size(), 2u);
    // The fourth byte equals the XOR of all the others. For module 2 that gives 0x59, and changing
    // the module byte from 2 to 1 turns it into 0x5A.
    EXPECT_EQ(w[0], (Bytes{0x50, 0x02, 0x0C, 0x59, 0x02, 0x00, 0x01, 0x02, 0x02, 0x01, 0x05, 0x00}));
    EXPECT_EQ(w[1], (Bytes{0x50, 0x02, 0x0C, 0x5A, 0x01, 0x00, 0x01, 0x02, 0x02, 0x01, 0x05, 0x00}));
    EXPECT_EQ(rig.eventsNamed("sendData").size(), 2u);
    EXPECT_EQ(hub()->getDeviceInfo(2).colorId, 5);
    EXPECT_EQ(hub()->getDeviceInfo(2).colorId2, 0);
    // Nothing went through the queue.
    EXPECT_EQ(BlueDataManager::getInstance()->getQueueSize(), 0u);
}

TEST_F(CommonManagerRobotTest, SetColorOfAnUnlistedModuleDoesNothing) {
    rig.linkUp();
    listModules(1);
    rig.forgetRecords();
    // The link is up here, so the missing write comes from the unknown id, and no prompt is shown
    // for it either.
    hub()->setColor(3, 5);
    EXPECT_TRUE(rig.writes().empty());
    EXPECT_TRUE(rig.dialogs.empty());
}

TEST_F(CommonManagerRobotTest, SetColorWhileDownRecordsTheColourAndPrompts) {
    listModules(1);
    // Without linkUp the colour is still recorded before the user is prompted. 300 does not fit in
    // a byte, which shows that the record keeps the full int.
    hub()->setColor(1, 300);
    EXPECT_TRUE(rig.writes().empty());
    EXPECT_EQ(rig.dialogs.size(), 1u);
    EXPECT_EQ(hub()->getDeviceInfo(1).colorId, 300);
}

TEST_F(CommonManagerRobotTest, VolumeFrame) {
    rig.linkUp();
    rig.forgetRecords();
    hub()->changeVoice(3);
    hub()->changeVoice(0x152);  // only the low 8 bits go out
    const auto w = rig.writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], (Bytes{0x50, 0x02, 0x0B, 0x51, 0x00, 0x00, 0x01, 0x02, 0x01, 0x09, 0x03}));
    // With 0x52 as the last byte the XOR of the other bytes comes to 0x00, so the zero in fourth
    // place is a computed value.
    EXPECT_EQ(w[1], (Bytes{0x50, 0x02, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x02, 0x01, 0x09, 0x52}));
}

TEST_F(CommonManagerRobotTest, ChangeSpeedGoesThroughTheQueue) {
    rig.linkUp();
    rig.forgetRecords();
    hub()->changeSpeed(2, 150);
    hub()->changeSpeed(0, 0);
    EXPECT_TRUE(rig.writes().empty());
    ASSERT_EQ(BlueDataManager::getInstance()->getQueueSize(), 2u);
    rig.frames(1);
    rig.frames(1);
    const auto w = rig.writes();
    ASSERT_EQ(w.size(), 2u);
    // 150 is 1 * 128 + 22, and the two bytes match 0x80 + 2 * 8 + 1 = 0x91 and 22 = 0x16. The zero
    // command still sends its 0x80.
    EXPECT_EQ(w[0], (Bytes{0x91, 0x16}));
    EXPECT_EQ(w[1], (Bytes{0x80, 0x00}));
}

// The conditions are tested in a fixed order, Bluetooth, location, permission, then connection,
// and the first that fails decides alone. With everything off just enableBluetooth is asked for,
// and the case without permission is connected yet shows no dialog.
TEST_F(CommonManagerRobotTest, InitBlueDecisions) {
    struct Case {
        const char* name;
        bool bluetooth, location, permission, connected;
        const char* asks;  // the Java request made, or null
        bool dialog;
        bool host;
    };
    const Case cases[] = {
        {"bluetooth off", false, false, false, false, "enableBluetooth", false, false},
        {"location off", true, false, false, false, "openGPS", false, false},
        {"no permission", true, true, false, true, "requestLocationPermission", false, false},
        {"connected", true, true, true, true, nullptr, true, false},
        {"not connected", true, true, true, false, nullptr, false, true},
    };
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    for (const Case& c : cases) {
        // A host left in the scene by an earlier case would be mistaken for one made by this call.
        scene->removeChildByName("BlueCommon");
        auto& settings = JavaLayer::getInstance()->bluetoothUtils().settings();
        settings.bluetoothOn = c.bluetooth;
        settings.locationOn = c.location;
        settings.permissionGiven = c.permission;
        if (c.connected) {
            rig.linkUp();
        } else {
            BlueService::getInstance()->deviceDisconnected();
        }
        // Comes after the link has been set up or dropped, so that Java calls and dialogs from
        // that step do not count for initBlue.
        rig.forgetRecords();

        hub()->initBlue();
        for (const char* request : {"enableBluetooth", "openGPS", "requestLocationPermission"}) {
            // The null test must come first, because building a std::string from a null pointer is
            // undefined.
            const bool asked = c.asks && std::string(c.asks) == request;
            EXPECT_EQ(javaCalls(request), asked ? 1u : 0u) << c.name << ": " << request;
        }
        EXPECT_EQ(rig.dialogs.size(), c.dialog ? 1u : 0u) << c.name;
        auto* host = dynamic_cast<BlueCommon*>(scene->getChildByName("BlueCommon"));
        EXPECT_EQ(host != nullptr, c.host) << c.name;
        if (host) {
            EXPECT_EQ(host->getLocalZOrder(), 1);
            EXPECT_EQ(host->getBlueType(), BLUE_TYPE_SCAN);
        }
    }
}

TEST_F(CommonManagerRobotTest, DisconnectOfferOnlyActsOnOk) {
    rig.linkUp();
    rig.forgetRecords();
    hub()->initBlue();
    ASSERT_EQ(rig.dialogs.size(), 1u);
    EXPECT_EQ(rig.dialogs[0].title, "Note");
    EXPECT_EQ(rig.dialogs[0].text, "Disconnect the robot?");
    EXPECT_FALSE(rig.dialogs[0].onlyOk);
    EXPECT_EQ(rig.dialogs[0].name, "dialog");
    // Answer 0 leaves the link alone. Answer 1 on the same dialog drops it and makes one Java
    // disconnect call.
    rig.dialogs[0].callback(0);
    EXPECT_TRUE(BlueService::getInstance()->getIsConnected());
    EXPECT_EQ(javaCalls("disconnect"), 0u);
    rig.dialogs[0].callback(1);
    EXPECT_FALSE(BlueService::getInstance()->getIsConnected());
    EXPECT_EQ(javaCalls("disconnect"), 1u);
}

}  // namespace
