#include <gtest/gtest.h>

#include <thread>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"
#include "android/NativeCallbacks.h"
#include "engine/base/Director.h"

using android::BleRadio;
using android::BleRadioListener;
using android::JavaLayer;
using android::JniHelper;
using android::NativeCallbacks;

namespace {

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 64); }

// Answers at once, from inside the call, the way a careless radio might.
class EagerRadio : public BleRadio {
public:
    // The layer passes null here to detach, so the listener is valid only while the radio is set.
    void setListener(BleRadioListener* l) override { listener = l; }
    void startScan() override {
        ++scans;
        listener->onDeviceFound("Orrin-01", "AA:01");
    }
    void stopScan() override { ++stops; }
    // Reports the connection and all three statuses before returning, so the caller hears of them
    // while still inside its own call.
    bool connect(const std::string& address) override {
        listener->onConnected("Orrin-01", address);
        listener->onCharacteristics(1);
        listener->onCharacteristics(2);
        listener->onCharacteristics(0);
        return true;
    }
    void disconnect() override { listener->onDisconnected(); }
    void write(const std::vector<uint8_t>& bytes) override {
        written.push_back(bytes);
        // The reply has three bytes whatever was written; its last one carries the length of the
        // write.
        listener->onBytesReceived({0x50, 0x02, static_cast<uint8_t>(bytes.size())});
    }

    BleRadioListener* listener = nullptr;
    int scans = 0;
    int stops = 0;
    std::vector<std::vector<uint8_t>> written;
};

class BluetoothUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaLayer::getInstance()->reset();
        NativeCallbacks::getInstance()->clear();
        auto& bt = NativeCallbacks::getInstance()->bluetoothUtils;
        bt.foundedDeviceChanged = [this](const std::string& t) { events.push_back("found " + t); };
        bt.deviceConnected = [this](const std::string& n, const std::string& a) { events.push_back("connected " + n + " " + a); };
        bt.didDiscoverCharacteristicsForService = [this](int s) { events.push_back("status " + std::to_string(s)); };
        bt.bytesReceived = [this](const std::vector<uint8_t>& b) { events.push_back("bytes " + std::to_string(b.size())); };
        bt.deviceDisconnected = [this] { events.push_back("disconnected"); };
    }
    // The reset takes the radio off the layer, which otherwise lives on into the next test.
    void TearDown() override {
        JavaLayer::getInstance()->reset();
        NativeCallbacks::getInstance()->clear();
    }

    static std::string cls() { return JniHelper::appClass("cpp/BluetoothUtils"); }
    static bool ask(const char* method) { return JniHelper::callStaticBooleanMethod(cls(), method, "()Z"); }
    static void tell(const char* method) { JniHelper::callStaticVoidMethod(cls(), method, "()V"); }
    static void scan(bool on) { JniHelper::callStaticVoidMethod(cls(), "scanLeDevice", "(Z)V", {on}); }
    static void connect(const std::string& a) {
        // The returned boolean is ignored; the tests judge a connection by the events and
        // isConnected.
        JniHelper::callStaticBooleanMethod(cls(), "connect", "(Ljava/lang/String;)Z", {a});
    }
    static void write(std::vector<uint8_t> b) {
        JniHelper::callStaticVoidMethod(cls(), "writeDataToDevice", "([B)V", {std::move(b)});
    }

    android::BluetoothUtils& stand() { return JavaLayer::getInstance()->bluetoothUtils(); }
    std::vector<std::string> events;
};

TEST_F(BluetoothUtilsTest, QueriesAnswerFromSettingsAndRequestsAreGrantedOrRefused) {
    auto& s = stand().settings();
    // Everything starts switched off, so each true further down must come from a granted request.
    s.bluetoothOn = s.locationOn = s.permissionGiven = false;
    EXPECT_FALSE(ask("isBluetoothEnable"));
    EXPECT_FALSE(ask("GPSisOPen"));
    EXPECT_FALSE(ask("checkLocationPermission"));

    s.grantsRequests = false;
    tell("enableBluetooth");
    EXPECT_FALSE(ask("isBluetoothEnable"));

    s.grantsRequests = true;
    tell("enableBluetooth");
    tell("openGPS");
    tell("requestLocationPermission");
    EXPECT_TRUE(ask("isBluetoothEnable"));
    EXPECT_TRUE(ask("GPSisOPen"));
    EXPECT_TRUE(ask("checkLocationPermission"));
    // The refused request is recorded as well as the granted one.
    EXPECT_EQ(JavaLayer::getInstance()->registry().countCalls("BluetoothUtils", "enableBluetooth"), 2u);
}

TEST_F(BluetoothUtilsTest, WithoutARadioAScanFindsNothingAndWritesAreOnlyRecorded) {
    scan(true);
    EXPECT_TRUE(stand().isScanning());
    connect("AA:01");
    write({0x80, 0x10});
    frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(stand().writes(), (std::vector<std::vector<uint8_t>>{{0x80, 0x10}}));
    // With no radio the connect above came to nothing, although the bytes were kept by writes().
    EXPECT_FALSE(ask("isCanWrite"));
}

TEST_F(BluetoothUtilsTest, RadioReportsReachNativeCodeOnlyOnTheNextFrame) {
    auto radio = std::make_shared<EagerRadio>();
    stand().setRadio(radio);

    scan(true);
    connect("AA:01");
    // The radio has already reported everything by now; the reports are waiting for the frame.
    EXPECT_TRUE(events.empty());
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"found Orrin-01&AA:01", "connected Orrin-01 AA:01", "status 1",
                                                "status 2", "status 0"}));
    EXPECT_TRUE(ask("isCanWrite"));
    EXPECT_TRUE(ask("isCanRead"));
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls(), "getDeviceInfo", "()Ljava/lang/String;"), "Orrin-01&AA:01");

    events.clear();
    write({0x50, 0x02, 0x0e});
    EXPECT_EQ(radio->written.size(), 1u);
    EXPECT_TRUE(events.empty());
    // Asked for before the frame, with the reply to the write still waiting. Both arrive, in the
    // order they were made.
    tell("disconnect");
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"bytes 3", "disconnected"}));
    EXPECT_FALSE(stand().isConnected());

    // Once disconnected nothing goes to the radio.
    write({0x80, 0x00});
    // The count stays at 1, so the second write never reached the radio.
    EXPECT_EQ(radio->written.size(), 1u);
}

TEST_F(BluetoothUtilsTest, FoundDevicesAfterTheScanStoppedAreDropped) {
    auto radio = std::make_shared<EagerRadio>();
    stand().setRadio(radio);
    scan(true);
    // The radio found its device during the scan, so the report is already waiting when the scan
    // stops. It is dropped because scanning is off by the time of delivery.
    scan(false);
    frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(radio->stops, 1);

    // A switched-off adapter does not scan at all.
    stand().settings().bluetoothOn = false;
    scan(true);
    // Still 1 from the first scan; the request is not passed to the radio.
    EXPECT_EQ(radio->scans, 1);
}

TEST_F(BluetoothUtilsTest, ReportsFromARadioThreadWaitForTheMainLoop) {
    auto radio = std::make_shared<EagerRadio>();
    stand().setRadio(radio);
    std::thread worker([&] {
        // Calls the listener directly from the worker, as a radio with its own thread would.
        for (int i = 0; i < 50; ++i) radio->listener->onBytesReceived({0x50, 0x02});
    });
    // With the thread joined, all 50 reports are in, so one frame must deliver the lot, and the
    // events are touched only by this thread.
    worker.join();
    EXPECT_TRUE(events.empty());
    frame();
    EXPECT_EQ(events, std::vector<std::string>(50, "bytes 2"));
}

TEST_F(BluetoothUtilsTest, ResetDetachesTheRadio) {
    auto radio = std::make_shared<EagerRadio>();
    stand().setRadio(radio);
    JavaLayer::getInstance()->reset();
    // The test shares ownership of the radio, so it can still be inspected after the layer has let
    // go of it.
    EXPECT_EQ(radio->listener, nullptr);
    EXPECT_EQ(stand().radio(), nullptr);
}

}  // namespace
