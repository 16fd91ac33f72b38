/*
 * Checks that the sensor getters return the settings text unchanged, read anew at each call.
 */
#include <gtest/gtest.h>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"

using android::JavaLayer;
using android::JniHelper;

namespace {

TEST(SDKCommonUtils, LevelsAreTheSettingsText) {
    JavaLayer::getInstance()->reset();
    // A reference to the live settings, so the assignments below take effect on the next call.
    auto& s = JavaLayer::getInstance()->sdkCommonUtils().settings();
    const std::string cls = JniHelper::appClass("sdk_utils/SDKCommonUtils");
    const char* sig = "()Ljava/lang/String;";
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls, "getAudioSensorValue", sig), "0");
    s.soundLevel = "57";
    s.lightLevel = "12.5";
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls, "getAudioSensorValue", sig), "57");
    // Passed on as text, so the fraction is not lost.
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls, "getLightSensorValue", sig), "12.5");
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls, "getLongitudeValue", sig), "");
}

}  // namespace
