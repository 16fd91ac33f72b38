#include <string>

#include "core/AppSettings.h"
#include "core/KelTool.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/ShareChoice.h"

namespace {

class ShareChoiceTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The signed-out user's avatar is there, so the share service starts no download of it.
        const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
        std::filesystem::create_directories(writable);
        std::ofstream(writable + ".png") << "avatar";
    }
    ShareChoice* open(const std::string& title, const std::string& text) {
        ShareChoice* chooser = keep(ShareChoice::create());
        EXPECT_NE(chooser, nullptr);
        if (!title.empty()) chooser->setTitleString(title);
        if (!text.empty()) chooser->setContentString(text);
        scene->addChild(chooser);
        return chooser;
    }
    void tap(ShareChoice* chooser, const std::string& name) {
        touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName(name, chooser)));
    }
    static const std::vector<android::ShareSDKUtils::Share>& shares() {
        return android::JavaLayer::getInstance()->shareSDKUtils().shares();
    }
};

TEST_F(ShareChoiceTest, EachTargetSharesTheTextsPictureAndLinkWithItsNumber) {
    const std::string picture = engine::FileUtils::getInstance()->fullPathForFilename(ShareChoice::kPicture);
    ASSERT_FALSE(picture.empty());
    for (int target = 1; target <= 5; ++target) {
        const bool texts = target != 2;  // the second opener sets no texts
        ShareChoice* chooser = open(texts ? "My build" : "", texts ? "Look at it" : "");
        tap(chooser, "shareBtn" + std::to_string(target));
        EXPECT_EQ(chooser->getParent(), nullptr) << target;
        ASSERT_EQ(shares().size(), static_cast<size_t>(target));
        const auto& shared = shares().back();
        EXPECT_EQ(shared.title, texts ? "My build" : "") << target;
        EXPECT_EQ(shared.text, texts ? "Look at it" : "") << target;
        EXPECT_EQ(shared.imagePath, "files/" + picture) << target;
        EXPECT_EQ(shared.link, AppSettings::getInstance()->getShareLink()) << target;
        EXPECT_EQ(shared.first, 2) << target;
        EXPECT_EQ(shared.second, target) << target;
        const auto& events = android::JavaLayer::getInstance()->dataTolstatHelper().events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "share_choice");
        EXPECT_EQ(events.back().value, target);
    }
}

TEST_F(ShareChoiceTest, CloseSitsAHundredFromTheRightEdgeAndSharesNothing) {
    for (float width : {2048.0f, 2730.0f}) {
        setView(width, engine::ResolutionPolicy::FIXED_HEIGHT);
        ShareChoice* chooser = open("", "");
        engine::Node* close = KelTool::getNodeByName("close", chooser);
        EXPECT_FLOAT_EQ(close->getPositionX(), width - 100) << width;
        EXPECT_FLOAT_EQ(testing_support::TouchInjector::worldCenter(close).x, width - 100) << width;
        tap(chooser, "close");
        EXPECT_EQ(chooser->getParent(), nullptr) << width;
    }
    EXPECT_TRUE(shares().empty());
}

}  // namespace
