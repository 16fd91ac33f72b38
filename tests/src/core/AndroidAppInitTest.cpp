/*
 * Runs the app's Android start-up function against the fixture's fresh engine state and checks
 * what it leaves behind: a log line, a held delegate registered as the application, locale answers
 * and a Java package. Values that start-up reads are put in place before the call, since it picks
 * them up while running.
 */
#include <string>

#include "AppCoreFixture.h"
#include "android/JavaLayer.h"
#include "core/AndroidAppInit.h"
#include "core/LaunchDelegate.h"
#include "engine/app/Application.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"

namespace {

class AndroidAppInitTest : public AppCoreFixture {
protected:
    void TearDown() override {
        // Goes before the base teardown so that no delegate outlives its test. It must also cope
        // with nothing being held, as one test has already released its own.
        releaseLaunchDelegate();
        // The base fixture restores the settings but not this registry, so a package set by one
        // test would leak into the next.
        android::JavaLayer::getInstance()->registry().setAppPackage(android::JavaRegistry::kDefaultPackage);
        AppCoreFixture::TearDown();
    }
    android::JavaEnv* env() { return &android::JavaLayer::getInstance()->env(); }
};

TEST_F(AndroidAppInitTest, LogsItsNameAndKeepsTheDelegateAsTheApplication) {
    androidAppInit(env());

    const auto& lines = engine::AndroidLog::getInstance()->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].priority, engine::AndroidLog::Debug);
    EXPECT_EQ(lines[0].tag, "main");
    EXPECT_EQ(lines[0].text, "androidAppInit");
    ASSERT_NE(heldLaunchDelegate(), nullptr);
    EXPECT_EQ(engine::Application::getInstance(), heldLaunchDelegate());
}

TEST_F(AndroidAppInitTest, ASecondCallReplacesTheFirstDelegate) {
    androidAppInit(env());
    LaunchDelegate* first = heldLaunchDelegate();
    androidAppInit(env());
    LaunchDelegate* second = heldLaunchDelegate();
    ASSERT_NE(second, nullptr);
    // Made before the first was destroyed (a leak would fail the sanitizer build).
    EXPECT_NE(second, first);
    EXPECT_EQ(engine::Application::getInstance(), second);
    releaseLaunchDelegate();
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST_F(AndroidAppInitTest, ThePhoneLocaleComesFromTheDevice) {
    // SetUp cleared the locale queries, so 7 for "ru-RU" and 3 for "RU" can only come from
    // start-up connecting them to the device.
    auto* device = engine::Device::getInstance();
    device->setLanguageTag("ru-RU");
    device->setCountryCode("RU");
    androidAppInit(env());
    EXPECT_EQ(PhoneLocale::getCurrentLanguage(), 7);
    EXPECT_EQ(PhoneLocale::getCurrentCountryGroup(), 3);
    EXPECT_GE(device->languageQueries(), 1);
}

TEST_F(AndroidAppInitTest, TheJavaPackageComesFromTheSettings) {
    AppSettings::getInstance()->setJavaPackage("org.example.kit");
    androidAppInit(env());
    auto& registry = android::JavaLayer::getInstance()->registry();
    // Dots become slashes and a closing slash is added, so a class name can be appended directly.
    EXPECT_EQ(registry.appPackage(), "org/example/kit/");
    EXPECT_TRUE(registry.hasClass(registry.appClass("cpp/BluetoothUtils")));
}

}  // namespace
