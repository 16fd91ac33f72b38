/*
 * Drives a simulated Bluetooth radio through the same JNI calls the app makes and checks what
 * comes back through the native callback slots. The fixture resets the shared JavaLayer and
 * NativeCallbacks singletons, fills the slots with recorders and only then installs a fresh radio.
 * A test makes a call, runs some frames and compares the recorded events or bytes. Reports arrive
 * with the Director's main loop rather than inside the call, so expectations on them have to
 * follow enough frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"
#include "android/NativeCallbacks.h"
#include "android/standins/SimRadio.h"
#include "engine/base/Director.h"

using android::JavaLayer;
using android::JniHelper;
using android::NativeCallbacks;
using android::SimRadio;

namespace {

constexpr float kDt = 1.0f / 64;

class SimRadioTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaLayer::getInstance()->reset();
        NativeCallbacks::getInstance()->clear();
        // The reference goes straight to the singleton's slots, so these assignments are what
        // native reports will call during the test.
        auto& bt = NativeCallbacks::getInstance()->bluetoothUtils;
        bt.foundedDeviceChanged = [this](const std::string& t) { events.push_back("found " + t); };
        bt.deviceConnected = [this](const std::string& n, const std::string& a) { events.push_back("connected " + n + " " + a); };
        bt.didDiscoverCharacteristicsForService = [this](int s) { events.push_back("status " + std::to_string(s)); };
        bt.bytesReceived = [this](const std::vector<uint8_t>& b) { received.push_back(b); };
        bt.deviceDisconnected = [this] { events.push_back("disconnected"); };
        radio = std::make_shared<SimRadio>();
        radio->controller().setLinkEventInterval(0);
        JavaLayer::getInstance()->bluetoothUtils().setRadio(radio);
    }
    void TearDown() override {
        JavaLayer::getInstance()->reset();
        // The slots hold lambdas that capture this fixture, so they must be emptied before the
        // fixture is destroyed; a later report would otherwise call into a dead object.
        NativeCallbacks::getInstance()->clear();
    }

    // One frame: the radio steps, its reports reach native code at the start of the next frame.
    void frames(int n) {
        // The main loop comes before the step, so what the last step reports is still waiting when
        // this returns. A request therefore needs at least two frames before its report can be
        // seen.
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance()->mainLoop(kDt);
            radio->step(kDt);
        }
    }
    static std::string cls() { return JniHelper::appClass("cpp/BluetoothUtils"); }
    static void call(const char* method, const std::string& arg) {
        JniHelper::callStaticBooleanMethod(cls(), method, "(Ljava/lang/String;)Z", {arg});
    }
    static void write(std::vector<uint8_t> b) {
        JniHelper::callStaticVoidMethod(cls(), "writeDataToDevice", "([B)V", {std::move(b)});
    }

    std::shared_ptr<SimRadio> radio;
    // Text reports of all kinds share one list, which lets a test check their order across
    // callbacks. Received bytes are kept apart so that they do not disturb those comparisons.
    std::vector<std::string> events;
    std::vector<std::vector<uint8_t>> received;
};

TEST_F(SimRadioTest, ScanReportsTheControllerOncePerScan) {
    JniHelper::callStaticVoidMethod(cls(), "scanLeDevice", "(Z)V", {true});
    EXPECT_TRUE(radio->isScanning());
    // More frames than one report needs, so a controller announced again on a later frame would
    // show up as an extra event.
    frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"found Orrin-RC01&C8:FD:19:4A:00:01"}));
    JniHelper::callStaticVoidMethod(cls(), "scanLeDevice", "(Z)V", {false});
    EXPECT_FALSE(radio->isScanning());
    JniHelper::callStaticVoidMethod(cls(), "scanLeDevice", "(Z)V", {true});
    frames(2);
    // The count goes from 1 to 2: stopping and starting again makes the same controller be
    // reported once more.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SimRadioTest, ConnectWriteAndDisconnectMapToTheCallbacks) {
    call("connect", radio->controller().address());
    frames(3);
    // One connect call yields four reports in this order: the connection itself, then status 1, 2
    // and 0.
    EXPECT_EQ(events, (std::vector<std::string>{"connected Orrin-RC01 C8:FD:19:4A:00:01", "status 1", "status 2",
                                                "status 0"}));
    // Keep-alive, answered with 20014 a frame later.
    write({0x50, 0x02, 0x0A, 0x56, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0D});
    // The write itself delivers nothing: the first frame below steps the radio and the second
    // one's main loop hands over the answer.
    EXPECT_TRUE(received.empty());
    frames(2);
    ASSERT_EQ(received.size(), 1u);
    // In both packets the last byte is the XOR of the nine before it. In the answer 0x55 replaces
    // 0x56, so the closing byte moves from 0x0D to 0x0E.
    EXPECT_EQ(received[0], (std::vector<uint8_t>{0x50, 0x02, 0x0A, 0x55, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0E}));
    ASSERT_EQ(radio->controller().received().size(), 1u);

    JniHelper::callStaticVoidMethod(cls(), "disconnect", "()V");
    frames(2);
    EXPECT_EQ(events.back(), "disconnected");
    EXPECT_FALSE(JavaLayer::getInstance()->bluetoothUtils().isConnected());
}

TEST_F(SimRadioTest, FailedDiscoveryAndLostLinkReachNativeCode) {
    // The fault has to be set before connecting, because discovery runs as part of the frames that
    // follow the connect call.
    radio->controller().faults().failDiscovery = true;
    call("connect", radio->controller().address());
    frames(3);
    EXPECT_EQ(events.back(), "status -1");
    // A link dropped from the controller's side is reported through the same callback as a
    // requested disconnect.
    radio->controller().dropLink();
    frames(2);
    EXPECT_EQ(events.back(), "disconnected");
}

}  // namespace

namespace {

TEST_F(SimRadioTest, AttachedRadioStepsWithTheFrameLoop) {
    radio->attachToFrameLoop();
    EXPECT_TRUE(radio->isAttached());
    call("connect", radio->controller().address());
    // The radio is not stepped by hand here; three main loops alone bring the four connect
    // reports.
    for (int i = 0; i < 3; ++i) engine::Director::getInstance()->mainLoop(kDt);
    EXPECT_EQ(events.size(), 4u);
    // The controller's clock serves as the probe: it must stand still over a main loop once the
    // radio is detached.
    const double clock = radio->controller().now();
    radio->detachFromFrameLoop();
    EXPECT_FALSE(radio->isAttached());
    engine::Director::getInstance()->mainLoop(kDt);
    EXPECT_DOUBLE_EQ(radio->controller().now(), clock);
}

}  // namespace
