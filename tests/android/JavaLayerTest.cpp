/*
 * Checks that callbacks raised by a Java method wait for a frame of the main loop, and that a
 * reset puts the layer back to its starting state. Layer and callback slots are process-wide
 * singletons, so each test starts from a reset layer and empty slots. The tests drive both through
 * JniHelper, as native code would.
 */
#include <gtest/gtest.h>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"
#include "android/NativeCallbacks.h"
#include "engine/base/Director.h"

using android::JavaLayer;
using android::JniHelper;
using android::NativeCallbacks;

namespace {

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 64); }

class JavaLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaLayer::getInstance()->reset();
        NativeCallbacks::getInstance()->clear();
    }
    // The handlers capture locals of the test body by reference, so they must not stay in the
    // singleton after it ends.
    void TearDown() override { NativeCallbacks::getInstance()->clear(); }
};

TEST_F(JavaLayerTest, CallbacksArriveOnALaterFrameNeverInsideTheCall) {
    std::vector<std::string> events;
    auto& login = NativeCallbacks::getInstance()->loginHelper;
    login.loginCallback = [&](const std::string& uid, const std::string&, const std::string&, int type) {
        events.push_back("login " + uid + " " + std::to_string(type));
    };
    JniHelper::callStaticVoidMethod(JniHelper::appClass("login/LoginHelper"), "tolLogin", "()V");
    events.push_back("returned");
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"returned", "login 10001 4"}));
    // A second frame adds nothing: a callback is delivered once.
    frame();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(JavaLayerTest, ResetRestoresDefaultsReRegistersAndDropsPendingCallbacks) {
    JavaLayer& layer = *JavaLayer::getInstance();
    int errors = 0;
    NativeCallbacks::getInstance()->loginHelper.loginError = [&](int) { ++errors; };
    layer.loginHelper().settings().answer = android::LoginHelper::Answer::Error;
    layer.sdkCommonUtils().settings().lightLevel = "88";
    layer.registry().removeClass(JniHelper::appClass("cpp/BluetoothUtils"));
    // Leaves an error callback waiting when the reset comes; delivered, it would make errors 1.
    JniHelper::callStaticVoidMethod(JniHelper::appClass("login/LoginHelper"), "tolLogin", "()V");

    layer.reset();
    frame();
    EXPECT_EQ(errors, 0);
    // Looked at before the calls below, which are recorded themselves.
    EXPECT_TRUE(layer.registry().calls().empty());
    EXPECT_EQ(JniHelper::callStaticStringMethod(JniHelper::appClass("sdk_utils/SDKCommonUtils"), "getLightSensorValue",
                                                "()Ljava/lang/String;"),
              "0");
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(JniHelper::appClass("cpp/BluetoothUtils"), "isBluetoothEnable", "()Z"));
    EXPECT_EQ(layer.loginHelper().settings().answer, android::LoginHelper::Answer::Success);
}

}  // namespace
