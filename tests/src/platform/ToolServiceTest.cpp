#include <filesystem>
#include <string>
#include <vector>

#include "android/NativeMethods.h"
#include "platform/NativeHandlers.h"
#include "platform/ToolPlugin.h"
#include "platform/ToolPluginBase.h"
#include "platform/ToolService.h"
#include "tests/src/platform/PlatformFixture.h"

using android::JavaValue;
using android::Keltool;

namespace {

class ToolServiceTest : public PlatformFixture {
protected:
    // The handlers are registered after the base SetUp because that clears the callback slots; in
    // the other order Java's answers would reach nobody.
    void SetUp() override {
        PlatformFixture::SetUp();
        registerNativeHandlers();
        service = ToolService::getInstance();
        ASSERT_NE(service, nullptr);
    }

    ToolService::PhotoCallback recorder() {
        return [this](bool ok) { results.push_back(ok); };
    }
    std::string lastArg(const std::string& cls, const std::string& method) {
        const auto calls = registry().callsTo(cls, method);
        return calls.empty() ? "<none>" : calls.back().args.at(0).asString();
    }

    ToolService* service = nullptr;
    std::vector<bool> results;
};

// A frame runs between the two getInstance calls, so the service has to hold a reference that
// survives it.
TEST_F(ToolServiceTest, ComesOnceAndOutlivesTheFrame) {
    frame();
    EXPECT_EQ(ToolService::getInstance(), service);
    EXPECT_GE(service->getReferenceCount(), 1u);
    ASSERT_NE(service->getPlugin(), nullptr);
}

TEST_F(ToolServiceTest, CameraGetsTheWritableFolderAndTheNameAndTheResultComesOnTheMainThread) {
    service->openCamera("course_share_3.png", recorder());
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // Folder and file name go to Java as one text joined by a comma, so the argument ends in
    // writable/,course_share_3.png.
    EXPECT_EQ(lastArg("Keltool", "camera"), writable + ",course_share_3.png");
    EXPECT_FALSE(service->getIsUsePhoto());

    frame();  // Java reports the picture; native code posts it on
    EXPECT_TRUE(results.empty());
    frame();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(std::filesystem::exists(writable + "course_share_3.png"));
}

TEST_F(ToolServiceTest, GalleryGetsTheNameAloneAndTheResultClearsTheFlag) {
    java().keltool().settings().galleryFolder = engine::FileUtils::getInstance()->getWritablePath();
    service->usePhoto("pick.png", recorder());
    EXPECT_EQ(lastArg("Keltool", "gallery"), "pick.png");
    EXPECT_TRUE(service->getIsUsePhoto());
    frame();
    frame();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(service->getIsUsePhoto());
}

// An empty path means that no picture was taken. It takes the same queued way as a real one, so
// the callback hears false in the next frame and not inside the Java call.
TEST_F(ToolServiceTest, AnEmptyResultIsStillPostedAndGivesFalse) {
    service->openCamera("a.png", recorder());
    Java_com_tolvex_orrin_sdk_1utils_Keltool_cameraCallback("");
    EXPECT_TRUE(results.empty());
    frame();
    EXPECT_EQ(results.front(), false);
}

// The first result uses up the callback, even when it is a failure, so the path that follows finds
// nobody to tell.
TEST_F(ToolServiceTest, AResultReachesItsRequestOnceAndALateOneIsDropped) {
    java().keltool().settings().camera = Keltool::PhotoAnswer::Silent;
    service->openCamera("a.png", recorder());
    service->cameraCallback("");
    service->cameraCallback("/w/a.png");
    EXPECT_EQ(results, std::vector<bool>{false});

    // A newer request replaces the waiting one.
    std::vector<int> owners;
    // One slot holds the waiting callback: the request for c.png overwrites that for b.png, whose
    // owner is not told.
    service->openCamera("b.png", [&](bool) { owners.push_back(1); });
    service->openCamera("c.png", [&](bool) { owners.push_back(2); });
    service->cameraCallback("/w/c.png");
    EXPECT_EQ(owners, std::vector<int>{2});
}

// The service has to let go of the old callback before running it. If it cleared the slot
// afterwards, it would erase the request for b.png made inside, and the second result would be
// lost.
TEST_F(ToolServiceTest, ACallbackMayStartTheNextRequest) {
    java().keltool().settings().camera = Keltool::PhotoAnswer::Silent;
    service->openCamera("a.png", [this](bool ok) {
        results.push_back(ok);
        service->openCamera("b.png", recorder());
    });
    service->cameraCallback("/w/a.png");
    service->cameraCallback("/w/b.png");
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

TEST_F(ToolServiceTest, AResultWithoutARequestOnlyLogs) {
    service->cameraCallback("/w/x.png");
    service->cameraCallback("");
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(service->getIsUsePhoto());
}

// An offer with a package address starts the download of that address within one frame, with no
// dialog set in this test.
TEST_F(ToolServiceTest, UpdateOfferDownloadsThePackage) {
    java().keltool().settings().update = Keltool::UpdateAnswer::Package;
    java().keltool().settings().updateTitle = "2.0";
    java().keltool().settings().updateNotes = "notes";
    java().keltool().settings().updateUrl = "http://h/app-2.0.apk";
    service->checkUpdate();
    EXPECT_EQ(registry().countCalls("Keltool", "checkUpdate"), 1u);
    frame();
    EXPECT_EQ(java().updateHelper().downloads(), std::vector<std::string>{"http://h/app-2.0.apk"});
}

TEST_F(ToolServiceTest, StoreUpdateDialogIsOkOnlyWithTheUpgradeLabelAndAnyButtonOpensTheStore) {
    // The dialog texts come from this language file, so it must exist before the update is
    // reported: toast gives the title, versionUpdate the text and upgrade the button label.
    writeResource("res/data/ch.xml",
                  "<resources><string name=\"toast\">提示</string><string name=\"versionUpdate\">有新版本</string>"
                  "<string name=\"upgrade\">升级</string></resources>");
    struct Shown {
        std::string title, text, ok;
        std::function<void(int)> handler;
    };
    std::vector<Shown> shown;
    service->setUpdateDialog([&](const std::string& title, const std::string& text, const std::string& ok,
                                 std::function<void(int)> handler) { shown.push_back({title, text, ok, handler}); });
    java().keltool().settings().update = Keltool::UpdateAnswer::StoreUpdate;
    service->checkUpdate();
    frame();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "提示");
    EXPECT_EQ(shown[0].text, "有新版本");
    EXPECT_EQ(shown[0].ok, "升级");
    // The handler ignores which button was pressed: indexes 0 and 1 both open the store, which
    // makes two requests.
    shown[0].handler(0);
    shown[0].handler(1);
    EXPECT_EQ(java().keltool().storeRequests(), 2);
}

TEST_F(ToolServiceTest, StoreUpdateWithoutADialogDoesNothing) {
    Java_com_tolvex_orrin_sdk_1utils_Keltool_updateToast();
    EXPECT_EQ(java().keltool().storeRequests(), 0);
}

// The argument of lightSend does not change the answer, and nothing is cached: two calls ask Java
// twice.
TEST_F(ToolServiceTest, VersionAndLightTextsComeFromJavaOrAreEmpty) {
    java().updateHelper().settings().localVersion = "2.4.1";
    java().sdkCommonUtils().settings().lightLevel = "318";
    EXPECT_EQ(service->getLocalVersionNumber(), "2.4.1");
    EXPECT_EQ(service->lightSend(""), "318");
    EXPECT_EQ(service->lightSend("anything"), "318");
    EXPECT_EQ(registry().countCalls("SDKCommonUtils", "getLightSensorValue"), 2u);

    // Removes the Java classes, so the same getters now fall back to empty text.
    registry().clear();
    EXPECT_EQ(service->getLocalVersionNumber(), "");
    EXPECT_EQ(service->lightSend("x"), "");
}

TEST_F(ToolServiceTest, ForwardersReachJava) {
    // The flag does not hold the call back; the store opens with false as well.
    service->gotoAppStore(false);
    EXPECT_EQ(java().keltool().storeRequests(), 1);
    service->downloadVersion("http://h/p.apk");
    EXPECT_EQ(java().updateHelper().downloads(), std::vector<std::string>{"http://h/p.apk"});
    service->checkTolvexUpdateVersion(3, 1);
    const auto calls = registry().callsTo("UpdateHelper", "checkTolvexUpdateVersion");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{JavaValue(int32_t(3)), JavaValue(int32_t(1))}));
    java().updateHelper().settings().compareResult = true;
    EXPECT_TRUE(service->compareVersion("1.0"));
}

// These are the answers a platform without its own plugin gives. Location counts as enabled by
// default, while compareVersion is false.
TEST(ToolPluginBaseTest, DefaultsWithoutJava) {
    ToolPluginBase base;
    EXPECT_EQ(base.lightSend("x"), "");
    EXPECT_EQ(base.gpslongitude("x"), "");
    EXPECT_EQ(base.gpslatitude("x"), "");
    EXPECT_TRUE(base.isLocationEnable());
    EXPECT_FALSE(base.compareVersion("1"));
    EXPECT_EQ(base.getUpdateChannel(), 0);
    EXPECT_EQ(base.getLocalVersionNumber(), "");
}

// Even the two void calls must leave the Java log empty. The log is cleared first because this
// test runs without the fixture's reset.
TEST(ToolPluginTest, KeepsTheBaseAnswersWhereItHasNoJavaCall) {
    android::JavaLayer::getInstance()->registry().clearCalls();
    ToolPlugin plugin;
    EXPECT_EQ(plugin.gpslongitude("x"), "");
    EXPECT_TRUE(plugin.isLocationEnable());
    EXPECT_EQ(plugin.getUpdateChannel(), 0);
    plugin.hideKeyboard();
    plugin.settingLocationEnable();
    EXPECT_TRUE(android::JavaLayer::getInstance()->registry().calls().empty());
}

}  // namespace
