/*
 * Tests the web page dialog in plain and in consent mode, with the web view's callbacks simulated,
 * so nothing is loaded from the network. A page opens with a spinner; a finished load removes it
 * and, in consent mode, brings up the agree and disagree buttons. A failed load leads to a message
 * dialog instead. Outcomes are read from the scene's children, the stored consent flag, the
 * Director's end request and the sound log.
 */
#include <string>
#include <thread>
#include <vector>

#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/media/WebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "settings/RegionLayer.h"
#include "tests/src/ui/TouchRecorder.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"
#include "ui/WebProp.h"

namespace {

constexpr const char* kPage = "http://127.0.0.1:18084/HelpCenter/zan_privacy_statement?language=en";

class WebPropTest : public UiFixture {
protected:
    WebProp* open(int mode) {
        // Kept because agreeing or returning removes the page from the scene, while tests still
        // ask for its parent or its web view.
        WebProp* page = keep(WebProp::create());
        EXPECT_NE(page, nullptr);
        // The title, address and mode are set before the page enters the scene.
        page->initOther("Privacy", kPage, mode);
        scene->addChild(page);
        return page;
    }
    // Searches the whole scene, so where a page and a dialog both have an "ok", the tests search
    // inside the dialog instead.
    engine::Node* find(const std::string& name) const { return KelTool::getNodeByName(name, scene); }
    void tap(const std::string& name) { touches.tap(testing_support::TouchInjector::worldCenter(find(name))); }
    static std::string label(engine::Node* button) {
        auto* tx = dynamic_cast<engine::ui::Text*>(button->getChildByName("tx"));
        return tx ? tx->getString() : "<none>";
    }
    // Looks at direct children of the scene and knows these two class names; for another name the
    // result is empty.
    std::vector<engine::Node*> childrenOf(const std::string& className) const {
        std::vector<engine::Node*> out;
        for (engine::Node* child : scene->getChildren()) {
            if ((className == "RegionLayer" && dynamic_cast<RegionLayer*>(child)) ||
                (className == "PopMenu" && dynamic_cast<PopMenu*>(child))) {
                out.push_back(child);
            }
        }
        return out;
    }
    bool spinning() const { return find("Node_loading") != nullptr; }
};

TEST_F(WebPropTest, ConsentModeOffersNothingUntilThePageHasLoaded) {
    auto* below = TouchRecorder::create();
    // Lies under the page, so a touch the page let through would be noted here.
    scene->addChild(below, -1);
    WebProp* page = open(WebProp::kModeConsent);
    EXPECT_EQ(page->getName(), "WebPropLayer");
    EXPECT_EQ(page->getWebView()->getURL(), kPage);
    EXPECT_EQ(page->getWebView()->getName(), "web");
    EXPECT_EQ(page->getWebView()->getContentSize(), engine::Size(1300, 800));
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(find("title"))->getString(), "Privacy");
    EXPECT_FALSE(find("return")->isVisible());
    EXPECT_FLOAT_EQ(find("bg")->getPositionY(), 768 + 100);
    // Where return, agree and disagree will be, and anywhere else: nothing reacts.
    for (const char* name : {"return", "ok", "cancel"}) tap(name);
    touches.tap(engine::Vec2(100, 100));
    EXPECT_EQ(page->getParent(), scene);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    EXPECT_TRUE(below->seen.empty());
    // The spinner turns 30 degrees every 0.13 s.
    frames.stepSeconds(0.27f);
    // Two turns fit into 0.27 s, at 0.13 and 0.26, which makes 60 degrees.
    EXPECT_FLOAT_EQ(find("Image_2")->getRotation(), 60.0f);

    // A page may finish twice (a redirect): the spinner goes once, the buttons are set up again.
    page->getWebView()->simulateDidFinishLoading(kPage);
    page->getWebView()->simulateDidFinishLoading(kPage);
    EXPECT_FALSE(spinning());
    EXPECT_TRUE(find("Node_1")->isVisible());
    EXPECT_EQ(label(find("ok")), "I agree");
    EXPECT_EQ(label(find("cancel")), "I disagree");
    tap("cancel");
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
    // Disagreeing asks the app to end and leaves the page where it is.
    EXPECT_EQ(page->getParent(), scene);
}

TEST_F(WebPropTest, AgreeStoresTheConsentAndOpensTheRegionChooserAboveEveryDialog) {
    WebProp* page = open(WebProp::kModeConsent);
    PopMenu* earlier = DialogFactory::getInstance()->showDialog("Note", "shown before", nullptr, nullptr, true);
    ASSERT_NE(earlier, nullptr);
    page->getWebView()->simulateDidFinishLoading(kPage);
    // The earlier dialog lies above the page: answer it first.
    touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName("ok", earlier)));
    tap("ok");
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isShowPrivacy", false));
    const std::vector<engine::Node*> choosers = childrenOf("RegionLayer");
    ASSERT_EQ(choosers.size(), 1u);
    // The order number goes up by one with each opening: the earlier dialog took zStart + 1, so
    // the chooser gets zStart + 2 and lies above both.
    EXPECT_EQ(choosers.front()->getLocalZOrder(), zStart + 2);
    EXPECT_EQ(CommonManager::getInstance()->dialogZOrder, zStart + 2);
    EXPECT_EQ(find("WebPropLayer"), nullptr);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_CLOSE)});
}

TEST_F(WebPropTest, AFailedLoadShowsTheNetworkDialogAFrameLaterAndLeavesThePage) {
    for (int mode : {0, WebProp::kModeConsent}) {
        WebProp* page = open(mode);
        // The failure is reported from another thread, as a platform callback may be. The dialog
        // must not be built there: after the join there is none, and it appears with the next
        // frame of the main loop.
        std::thread platform([page] { page->getWebView()->simulateDidFailLoading(kPage); });
        platform.join();
        EXPECT_TRUE(childrenOf("PopMenu").empty()) << mode;
        frames.step();
        const std::vector<engine::Node*> dialogs = childrenOf("PopMenu");
        ASSERT_EQ(dialogs.size(), 1u) << mode;
        auto* dialog = static_cast<PopMenu*>(dialogs.front());
        EXPECT_GT(dialog->getLocalZOrder(), page->getLocalZOrder());
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("context", dialog))->getString(), "No network");
        EXPECT_FALSE(KelTool::getNodeByName("cancel", dialog)->isVisible());
        touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName("ok", dialog)));
        EXPECT_TRUE(childrenOf("PopMenu").empty());
        // A failed load leaves the spinner in place; closing the message does not remove it
        // either.
        EXPECT_TRUE(spinning()) << mode;
        // Plain mode still closes by return; consent mode cannot be left.
        tap("return");
        EXPECT_EQ(page->getParent() == scene, mode == WebProp::kModeConsent) << mode;
        // The consent page is still in the scene and would otherwise stay there after its round.
        if (page->getParent()) page->removeFromParent();
    }
}

TEST_F(WebPropTest, ReturnKeepsItsDistanceFromTheVisibleLeftEdgeAndCloses) {
    for (float width : {2048.0f, 2730.0f}) {
        setView(width, engine::ResolutionPolicy::FIXED_HEIGHT);
        WebProp* page = open(0);
        page->getWebView()->simulateDidFinishLoading(kPage);
        // Plain mode keeps the agree and disagree part hidden even after a finished load.
        EXPECT_FALSE(find("Node_1")->isVisible()) << width;
        const engine::Node* back = find("return");
        // The button's world x is 120 at both widths, so its distance is measured from the visible
        // left edge and not from the centre of the design.
        EXPECT_FLOAT_EQ(testing_support::TouchInjector::worldCenter(back).x, 120.0f) << width;
        tap("return");
        EXPECT_EQ(find("WebPropLayer"), nullptr) << width;
    }
    // One sound for each of the two closings.
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

}  // namespace
