#include <gtest/gtest.h>

#include <vector>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"
#include "platform/BluetoothJNI.h"

using android::JavaLayer;

namespace {

using Bytes = std::vector<unsigned char>;

class BluetoothJNITest : public ::testing::Test {
protected:
    void SetUp() override { JavaLayer::getInstance()->reset(); }
    void TearDown() override { JavaLayer::getInstance()->reset(); }
    android::JavaRegistry& registry() { return JavaLayer::getInstance()->registry(); }
    // The arrays handed to writeDataToDevice, in order.
    std::vector<std::vector<uint8_t>> written() {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& call : registry().callsTo("BluetoothUtils", "writeDataToDevice")) {
            out.push_back(call.args.at(0).asBytes());
        }
        return out;
    }
};

// A frame that starts with 0x50 carries its length in byte 2: 0x0E sends 14 of the 30 bytes, and 0
// falls back to 20. The frame that starts with 0x91 sends 2 bytes although its byte 2 holds 0x33.
TEST_F(BluetoothJNITest, FrameWriteTakesItsLengthFromTheFrame) {
    Bytes fourteen(30, 0x11);
    fourteen[0] = 0x50;
    fourteen[2] = 0x0E;
    Bytes zero(30, 0x22);
    zero[0] = 0x50;
    zero[2] = 0x00;
    const Bytes speed{0x91, 0x16, 0x33, 0x44};
    BluetoothJNI_writeDataToDevice(fourteen);
    BluetoothJNI_writeDataToDevice(zero);
    BluetoothJNI_writeDataToDevice(speed);
    const auto w = written();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], std::vector<uint8_t>(fourteen.begin(), fourteen.begin() + 14));
    EXPECT_EQ(w[1], std::vector<uint8_t>(zero.begin(), zero.begin() + 20));
    EXPECT_EQ(w[2], (std::vector<uint8_t>{0x91, 0x16}));
}

// The length is capped at what the buffer holds: byte 2 claims 255 but 5 bytes go out, and the
// fallback of 20 shrinks to 4. The empty frame makes no call, so four writes leave three records.
TEST_F(BluetoothJNITest, FrameWriteNeverReadsPastItsBuffer) {
    const Bytes claimsMore{0x50, 0x02, 0xFF, 0x00, 0x01};
    const Bytes claimsTwenty{0x50, 0x02, 0x00, 0x00};
    BluetoothJNI_writeDataToDevice(claimsMore);
    BluetoothJNI_writeDataToDevice(claimsTwenty);
    BluetoothJNI_writeDataToDevice(Bytes{});
    BluetoothJNI_writeDataToDevice(Bytes{0x80});
    const auto w = written();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], std::vector<uint8_t>(claimsMore.begin(), claimsMore.end()));
    EXPECT_EQ(w[1], std::vector<uint8_t>(claimsTwenty.begin(), claimsTwenty.end()));
    EXPECT_EQ(w[2], (std::vector<uint8_t>{0x80}));
}

// The count wins over the frame's own length byte, 3 bytes here against 0x0A. A negative count or
// a null pointer is dropped before Java is called.
TEST_F(BluetoothJNITest, SizedWriteTakesTheCallersCount) {
    const Bytes frame{0x50, 0x02, 0x0A, 0x56, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0D, 0x99};
    BluetoothJNI_writeDataToDeviceBySize(frame.data(), 3);
    BluetoothJNI_writeDataToDeviceBySize(frame.data(), -1);
    BluetoothJNI_writeDataToDeviceBySize(nullptr, 4);
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], (std::vector<uint8_t>{0x50, 0x02, 0x0A}));
}

TEST_F(BluetoothJNITest, CallsReachTheirJavaMethods) {
    BluetoothJNI_startScan();
    BluetoothJNI_stopScan();
    BluetoothJNI_connect("AA:01");
    BluetoothJNI_disconnect();
    auto scans = registry().callsTo("BluetoothUtils", "scanLeDevice");
    ASSERT_EQ(scans.size(), 2u);
    EXPECT_TRUE(scans[0].args.at(0).asBool());
    EXPECT_FALSE(scans[1].args.at(0).asBool());
    auto connects = registry().callsTo("BluetoothUtils", "connect");
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].args.at(0).asString(), "AA:01");
    EXPECT_EQ(registry().countCalls("BluetoothUtils", "disconnect"), 1u);
    EXPECT_TRUE(BluetoothJNI_isBluetoothEnable());
    EXPECT_TRUE(BluetoothJNI_isGPSEnable());
    EXPECT_TRUE(BluetoothJNI_checkLocationPermission());
}

// With the class gone the lookup fails, so the queries must fall back to false. The reference
// count shows that the failing path leaves no JNI local reference behind.
TEST_F(BluetoothJNITest, MissingMethodsAnswerFalseAndWriteNothing) {
    registry().removeClass(android::JniHelper::appClass("cpp/BluetoothUtils"));
    EXPECT_FALSE(BluetoothJNI_isBluetoothEnable());
    EXPECT_FALSE(BluetoothJNI_isGPSEnable());
    EXPECT_FALSE(BluetoothJNI_checkLocationPermission());
    BluetoothJNI_enableBluetooth();
    BluetoothJNI_writeDataToDevice(Bytes{0x91, 0x16});
    EXPECT_TRUE(registry().calls().empty());
    EXPECT_EQ(JavaLayer::getInstance()->env().localRefCount(), 0u);
}

}  // namespace
