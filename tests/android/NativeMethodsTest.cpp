/*
 * Checks that the exported native methods, the ones Java calls by name, pass their arguments to
 * the matching callback slot and return its answer. The slots live in a singleton and may be
 * empty, in which case a call does nothing, or answers 0 where a value is due. Here the functions
 * are called directly, without the Java layer and without a frame, so a handler has run by the
 * time the call returns.
 */
#include <gtest/gtest.h>

#include "android/NativeCallbacks.h"
#include "android/NativeMethods.h"

using android::NativeCallbacks;

namespace {

class NativeMethodsTest : public ::testing::Test {
protected:
    void SetUp() override { NativeCallbacks::getInstance()->clear(); }
    // Several handlers refer to locals of a test and must not remain in the singleton.
    void TearDown() override { NativeCallbacks::getInstance()->clear(); }
    NativeCallbacks& slots() { return *NativeCallbacks::getInstance(); }
};

TEST_F(NativeMethodsTest, EachNativeMethodReachesItsSlotWithItsArguments) {
    std::vector<std::string> seen;
    slots().bluetoothUtils.deviceConnected = [&](const std::string& n, const std::string& a) { seen.push_back(n + "|" + a); };
    slots().bluetoothUtils.bytesReceived = [&](const std::vector<uint8_t>& b) { seen.push_back(std::to_string(b.size())); };
    slots().keltool.cameraCallback = [&](const std::string& p) { seen.push_back("camera:" + p); };
    slots().loginHelper.loginCallback = [&](const std::string& u, const std::string& n, const std::string& p, int t) {
        seen.push_back(u + n + p + std::to_string(t));
    };
    slots().bluetoothUtils.getRecivedState = [] { return 3; };

    Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceConnected("Orrin", "AA:BB");
    Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived({0x50, 0x02});
    // In JNI names "_1" stands for an underscore, so this belongs to the package sdk_utils. An
    // empty path is passed on like any other.
    Java_com_tolvex_orrin_sdk_1utils_Keltool_cameraCallback("");
    Java_com_tolvex_orrin_login_LoginHelper_loginCallback("u", "n", "p", 4);
    EXPECT_EQ(Java_com_tolvex_orrin_cpp_BluetoothUtils_getRecivedState(), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Orrin|AA:BB", "2", "camera:", "unp4"}));
}

TEST_F(NativeMethodsTest, EmptySlotsDoNothingAndAnswerZero) {
    Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceDisconnected();
    Java_com_tolvex_orrin_audio_VoiceUitty_encodeCharacters("text");
    Java_com_tolvex_orrin_cpp_PellarLocalStorage_saveID(5);
    EXPECT_EQ(Java_com_tolvex_orrin_cpp_BluetoothUtils_getRecivedState(), 0);
}

TEST_F(NativeMethodsTest, AHandlerMayReplaceItsOwnSlot) {
    int calls = 0;
    std::string marker(64, 'x');  // captured by value, so a destroyed handler would show under ASan
    slots().loginHelper.loginError = [&, marker](int code) {
        // Clears the slot while its handler runs. The captured marker is read afterwards, so the
        // running function has to stay alive until it returns.
        slots().loginHelper.loginError = nullptr;
        calls += code + static_cast<int>(marker.size());
    };
    Java_com_tolvex_orrin_login_LoginHelper_loginError(1);
    Java_com_tolvex_orrin_login_LoginHelper_loginError(1);
    // The first call adds 1 + 64; the second finds the slot empty.
    EXPECT_EQ(calls, 65);
}

}  // namespace
