/*
 * Checks how calls from Java enter the native side: which callback slots registerNativeHandlers
 * fills, and that a camera result is carried over to the main thread. Results are queued and
 * handled when a frame runs, so the tests call frame() between the Java call and the checks.
 */
#include <thread>

#include "android/NativeMethods.h"
#include "platform/AudioService.h"
#include "platform/NativeHandlers.h"
#include "platform/ToolService.h"
#include "tests/src/platform/PlatformFixture.h"

namespace {

class NativeHandlersTest : public PlatformFixture {};

TEST_F(NativeHandlersTest, CameraResultFromAnyThreadIsHandledOnTheMainThreadAtTheNextFrame) {
    registerNativeHandlers();
    java().keltool().settings().camera = android::Keltool::PhotoAnswer::Silent;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id handledOn;
    int calls = 0;
    ToolService::getInstance()->openCamera("b.png", [&](bool ok) {
        EXPECT_TRUE(ok);
        handledOn = std::this_thread::get_id();
        ++calls;
    });
    // In a JNI function name _1 stands for an underscore, so sdk_1utils is the Java package
    // sdk_utils.
    std::thread java([] { Java_com_tolvex_orrin_sdk_1utils_Keltool_cameraCallback("/w/b.png"); });
    java.join();
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handledOn, mainThread);
}

// Registering twice must leave the same slots filled. The Bluetooth and login slots stay empty
// here.
TEST_F(NativeHandlersTest, EveryHandledSlotIsFilledAndTheOthersAreLeftToTheirServices) {
    registerNativeHandlers();
    registerNativeHandlers();
    const auto* slots = android::NativeCallbacks::getInstance();
    EXPECT_TRUE(slots->updateHelper.showDialog);
    EXPECT_TRUE(slots->keltool.cameraCallback);
    EXPECT_TRUE(slots->keltool.updateToast);
    EXPECT_TRUE(slots->voiceUitty.encodeCharacters);
    EXPECT_TRUE(slots->voiceUitty.voiceIdentiFailure);
    EXPECT_TRUE(slots->appActivity.saveSucess);
    EXPECT_TRUE(slots->pellarLocalStorage.saveID);
    EXPECT_FALSE(slots->bluetoothUtils.bytesReceived);
    EXPECT_FALSE(slots->loginHelper.loginCallback);
}

TEST_F(NativeHandlersTest, ActivityAndStorageMethodsOnlyLog) {
    registerNativeHandlers();
    Java_com_tolvex_orrin_cpp_AppActivity_gamePadkeyDown();
    Java_com_tolvex_orrin_cpp_AppActivity_gamePadMotionEventMove();
    Java_com_tolvex_orrin_cpp_AppActivity_setJoystickMode();
    Java_com_tolvex_orrin_cpp_AppActivity_resetJoystickMode();
    Java_com_tolvex_orrin_cpp_AppActivity_getContextss("ctx");
    Java_com_tolvex_orrin_cpp_AppActivity_saveSucess("/w/1.png");
    Java_com_tolvex_orrin_cpp_AppActivity_cancel();
    Java_com_tolvex_orrin_cpp_PellarLocalStorage_saveID(42);
    frame();
    EXPECT_TRUE(registry().calls().empty());
}

}  // namespace
