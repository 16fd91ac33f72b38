#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"
#include "android/NativeCallbacks.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"

using android::JavaLayer;
using android::JniHelper;
using android::Keltool;
using android::NativeCallbacks;
namespace fs = std::filesystem;

namespace {

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 64); }

class KeltoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaLayer::getInstance()->reset();
        NativeCallbacks::getInstance()->clear();
        NativeCallbacks::getInstance()->keltool.cameraCallback = [this](const std::string& p) { results.push_back(p); };
        NativeCallbacks::getInstance()->keltool.updateToast = [this] { results.push_back("toast"); };
        NativeCallbacks::getInstance()->updateHelper.showDialog =
            [this](const std::string& a, const std::string& b, const std::string& url) { results.push_back(a + b + url); };
        // The test name keeps the folders of different tests apart, and what an earlier run left
        // under the same name is removed first.
        dir = fs::temp_directory_path() / ("keltool-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        NativeCallbacks::getInstance()->clear();
    }

    Keltool& stand() { return JavaLayer::getInstance()->keltool(); }
    static void call(const char* method, const std::string& arg) {
        JniHelper::callStaticVoidMethod(JniHelper::appClass("sdk_utils/Keltool"), method, "(Ljava/lang/String;)V", {arg});
    }
    // Ends in a slash because the camera request and the expected paths join folder and file name
    // as plain text.
    std::string folder() const { return dir.string() + "/"; }

    fs::path dir;
    std::vector<std::string> results;
};

TEST_F(KeltoolTest, CameraWritesThePictureIntoTheGivenFolderAndReportsItsPath) {
    stand().settings().picture = {1, 2, 3};
    // The request is folder and file name with a comma between them; the reported path joins the
    // two without it.
    call("camera", folder() + ",course_share_3.png");
    EXPECT_TRUE(results.empty());
    frame();
    const std::string path = folder() + "course_share_3.png";
    ASSERT_EQ(results, std::vector<std::string>{path});
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, (std::vector<char>{1, 2, 3}));
    // No temporary file may stay beside the finished picture.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// Each photo that cannot be placed still gets an answer, so the caller is not left waiting: a
// cancelled one, a name that leaves the folder, an empty name, a request without a comma, and a
// folder that does not exist.
TEST_F(KeltoolTest, CancelledOrUnplaceablePhotosReportAnEmptyPath) {
    struct Case {
        Keltool::PhotoAnswer answer;
        std::string request;
    } cases[] = {
        {Keltool::PhotoAnswer::Cancel, folder() + ",a.png"},
        {Keltool::PhotoAnswer::Picture, folder() + ",../escape.png"},
        {Keltool::PhotoAnswer::Picture, folder() + ","},
        {Keltool::PhotoAnswer::Picture, "no-comma"},
        {Keltool::PhotoAnswer::Picture, folder() + "missing/,a.png"},
    };
    for (const Case& c : cases) {
        stand().settings().camera = c.answer;
        call("camera", c.request);
    }
    frame();
    EXPECT_EQ(results, std::vector<std::string>(5, ""));
    // The picture must not land one level above the given folder either.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.png"));

    stand().settings().camera = Keltool::PhotoAnswer::Silent;
    call("camera", folder() + ",a.png");
    frame();
    // Silent gives no answer at all, so the five from before are all there is.
    EXPECT_EQ(results.size(), 5u);
}

TEST_F(KeltoolTest, GalleryPicksGoToItsFolderOrTheWritableFolder) {
    auto* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    // The writable path belongs to a singleton, so the old one is kept and put back before the
    // checks.
    files->setWritablePath(folder() + "app/");
    fs::create_directories(dir / "app");
    // Sent before a gallery folder is set, so the picture goes to the writable folder.
    call("gallery", "pick.png");
    // Given without a closing slash; the reported path has one all the same.
    stand().settings().galleryFolder = dir.string();
    call("gallery", "pick.png");
    frame();
    files->setWritablePath(writable);
    EXPECT_EQ(results, (std::vector<std::string>{folder() + "app/pick.png", folder() + "pick.png"}));
    EXPECT_TRUE(fs::exists(dir / "pick.png"));
    EXPECT_TRUE(fs::exists(dir / "app" / "pick.png"));
}

TEST_F(KeltoolTest, UpdateCheckAnswersAsConfigured) {
    const std::string cls = JniHelper::appClass("sdk_utils/Keltool");
    // With the default setting a check gives no answer, which is why three checks lead to two
    // results.
    JniHelper::callStaticVoidMethod(cls, "checkUpdate", "()V");
    stand().settings().update = Keltool::UpdateAnswer::StoreUpdate;
    JniHelper::callStaticVoidMethod(cls, "checkUpdate", "()V");
    // Changing this before the frame does not alter the answer to the check above: each is settled
    // when its call is made.
    stand().settings().update = Keltool::UpdateAnswer::Package;
    stand().settings().updateTitle = "t";
    stand().settings().updateNotes = "n";
    stand().settings().updateUrl = "http://example.invalid/app.apk";
    JniHelper::callStaticVoidMethod(cls, "checkUpdate", "()V");
    frame();
    // The dialog text is title, notes and address run together: "t", "n", then the URL.
    EXPECT_EQ(results, (std::vector<std::string>{"toast", "tnhttp://example.invalid/app.apk"}));

    JniHelper::callStaticVoidMethod(cls, "gotoAppStore", "()V");
    EXPECT_EQ(stand().storeRequests(), 1);
}

}  // namespace
