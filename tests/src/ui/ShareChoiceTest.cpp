/*
 * Follows a share from the chooser's buttons to the platform layer and on to a local server. A tap
 * on a target button closes the chooser and hands title, text, picture and link to the fake share
 * SDK, which appends them to a list that grows through the whole test. With a service address set,
 * the SDK also publishes the share and writes the outcome into the same record. That happens in
 * the background, so the test runs the main loop until the record is no longer "pending".
 */
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "core/AppSettings.h"
#include "core/KelTool.h"
#include "tests/src/ui/UiFixture.h"
#include "sim/server/AppServer.h"
#include "support/MainLoopWaiter.h"
#include "ui/ShareChoice.h"

namespace {

class ShareChoiceTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it sets the writable path used below.
        UiFixture::SetUp();
        // The signed-out user's avatar is there, so the share service starts no download of it.
        const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
        // An ofstream does not create folders, so the writable folder has to exist before the
        // avatar is written.
        std::filesystem::create_directories(writable);
        std::ofstream(writable + ".png") << "avatar";
    }
    ShareChoice* open(const std::string& title, const std::string& text) {
        ShareChoice* chooser = keep(ShareChoice::create());
        EXPECT_NE(chooser, nullptr);
        // An empty argument skips the setter altogether, which stands for an opener that never
        // sets that text.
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
        // Shares from earlier rounds stay in the list, so its size equals the number of the
        // current target and back() is the share just made.
        ASSERT_EQ(shares().size(), static_cast<size_t>(target));
        const auto& shared = shares().back();
        EXPECT_EQ(shared.title, texts ? "My build" : "") << target;
        EXPECT_EQ(shared.text, texts ? "Look at it" : "") << target;
        EXPECT_EQ(shared.imagePath, "files/" + picture) << target;
        EXPECT_EQ(shared.link, AppSettings::getInstance()->getShareLink()) << target;
        // The first number is 2 for all five targets, while the second is the target's own number.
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
        // Gives 1948 on the 2048 wide view and 2630 on the 2730 wide one. The view is set before
        // the chooser is created, and the same x is expected in the parent's coordinates and on
        // the screen.
        EXPECT_FLOAT_EQ(close->getPositionX(), width - 100) << width;
        EXPECT_FLOAT_EQ(testing_support::TouchInjector::worldCenter(close).x, width - 100) << width;
        tap(chooser, "close");
        EXPECT_EQ(chooser->getParent(), nullptr) << width;
    }
    EXPECT_TRUE(shares().empty());
}

// The platform's share service, pointed at the local server, publishes what the chooser hands
// it: the fixed picture's own bytes go out; a failed publish is only recorded, and the app hears
// nothing of it (no dialog).
TEST_F(ShareChoiceTest, TheShareServicePublishesEachShareAndRecordsHowItWent) {
    sim::AppServer server({"", "", ""});
    ASSERT_TRUE(server.start());
    auto& service = android::JavaLayer::getInstance()->shareSDKUtils();
    // The address is known once the server has started, and it must be set before the first tap,
    // as a share without an address is not published.
    service.settings().serviceAddress = server.baseUrl();
    const std::string picture = engine::FileUtils::getInstance()->fullPathForFilename(ShareChoice::kPicture);
    std::ifstream in(picture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());

    struct Case {
        sim::ServerFault fault;
        const char* outcome;  // its start
        size_t kept;          // shares on the server afterwards
    };
    // The three failures lie between two successes. The count on the server stays at 1 through
    // them, and the last share is published as 2, so a failed attempt uses up no number.
    const Case cases[] = {
        {sim::ServerFault::none(), "published as 1", 1},
        {sim::ServerFault::withStatus(500), "failed (status 500)", 1},
        {sim::ServerFault::notJson(), "failed (answer <html>", 1},
        {sim::ServerFault::refuse(), "failed (", 1},
        {sim::ServerFault::none(), "published as 2", 2},
    };
    int target = 0;
    for (const Case& c : cases) {
        ++target;
        // Set anew for each case, so none() in the last one also lifts the refusal of the case
        // before it.
        server.setFault("share", "publish", c.fault);
        tap(open("", "Look at it"), "shareBtn" + std::to_string(target));
        ASSERT_EQ(shares().size(), static_cast<size_t>(target));
        // The outcome changes while the main loop runs, so the record is read afresh on each
        // check.
        ASSERT_TRUE(testsupport::MainLoopWaiter::waitUntil([&] { return shares().back().publish != "pending"; }));
        // rfind with position 0 matches at the very start only, so this compares the beginning and
        // leaves the rest of the message open.
        EXPECT_EQ(shares().back().publish.rfind(c.outcome, 0), 0u) << target << ": " << shares().back().publish;
        EXPECT_EQ(server.shareBoard().shares().size(), c.kept) << target;
        EXPECT_EQ(KelTool::getNodeByName("dialog", scene), nullptr) << target;
    }
    const auto kept = server.shareBoard().shares();
    EXPECT_EQ(kept[0].picture, bytes);
    EXPECT_EQ(kept[0].pictureName, "shareImg.png");
    EXPECT_EQ(kept[0].text, "Look at it");
    EXPECT_EQ(kept[0].link, AppSettings::getInstance()->getShareLink());
    EXPECT_EQ(kept[0].kind, 2);
    // The second share kept is that of the fifth case, whose target number was 5; targets 2 to 4
    // failed.
    EXPECT_EQ(kept[1].target, 5);

    // Without a service address the share is only recorded.
    service.settings().serviceAddress.clear();
    // The count is taken before the tap and compared after the loop has run for a while, so a late
    // request would show too.
    const size_t requests = server.requests().size();
    tap(open("", ""), "shareBtn1");
    testsupport::MainLoopWaiter::runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(shares().back().publish, "");
    EXPECT_EQ(server.requests().size(), requests);
}

}  // namespace
