/*
 * Checks the base classes for screens, rows and scenes built from a layout file. A small layout is
 * written to the test's resources, a subclass is created from it, and the tests look at hook
 * order, placement, touch handling, listener removal and lookup by name. Touch tests put a
 * counting button beneath the screen and tap its position, so the counter tells whether the touch
 * got through.
 */
#include <string>
#include <vector>

#include "core/KelTool.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/ui/Button.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/BaseCsbLayer.h"
#include "ui/BaseCsbNode.h"
#include "ui/BaseCsbScene.h"

namespace {

// 400 x 300 with a button "inner" near its lower-left corner.
constexpr const char* kScreen = R"({"root": {"type": "Node", "name": "screenRoot", "size": [400, 300], "children": [
  {"type": "Button", "name": "inner", "picture": "res/ui/common/pop_btn_ok.png", "position": [150, 50]},
  {"type": "Node", "name": "group", "children": [
    {"type": "Node", "name": "twin", "children": [{"type": "Node", "name": "deep"}]}]},
  {"type": "Node", "name": "twin", "tag": 2}
]}})";

// Notes each hook as it is called. Passing modal as false leaves out the base initClick, which
// gives the tests a screen that does not block touches.
class RecordingScreen : public BaseCsbLayer {
public:
    static RecordingScreen* create(const std::string& path, bool modal = true) {
        // The hooks run inside createWithCsb, which is given just the path, so the flag travels
        // through a static that the constructor copies. It must be set before the call, or
        // initClick would see the value of the previous screen.
        s_modal = modal;
        return createWithCsb<RecordingScreen>(path);
    }
    // The text depends on layoutRoot, so the recorded list also proves that the layout was there
    // before the first hook ran.
    void initUI() override { calls.push_back(layoutRoot ? "initUI (layout loaded)" : "initUI"); }
    void initData() override { calls.push_back("initData"); }
    void initClick() override {
        calls.push_back("initClick");
        if (modal) BaseCsbLayer::initClick();
    }
    RecordingScreen() : modal(s_modal) {}

    std::vector<std::string> calls;
    bool modal;
    static inline bool s_modal = true;
};

class BaseCsbLayerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        put("res/csb/test/screen.csb", kScreen);
    }

    // A button on the scene below everything else, at (1500, 1200).
    engine::ui::Button* buttonBelow(int* clicks) {
        // The 400 x 300 layout centred at (1024, 768) spans x 824 to 1224 and y 618 to 918. A tap
        // at (1500, 1200) is outside it, so what stops that tap is the layer itself and not a
        // widget. The click handler keeps the raw pointer, so the counter must outlive the button.
        auto* button = engine::ui::Button::create("res/ui/common/pop_btn_ok.png");
        button->setPosition(engine::Vec2(1500, 1200));
        button->addClickEventListener([clicks](engine::Ref*) { ++*clicks; });
        scene->addChild(button, 0);
        return button;
    }
};

TEST_F(BaseCsbLayerTest, CreateLoadsTheLayoutThenRunsTheHooksInOrder) {
    auto* screen = RecordingScreen::create("res/csb/test/screen.csb");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"initUI (layout loaded)", "initData", "initClick"}));
    engine::Node* root = screen->getLayoutRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), screen);
    EXPECT_EQ(root->getLocalZOrder(), 1);
    EXPECT_EQ(root->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // Half of the 2048 x 1536 visible size.
    EXPECT_EQ(root->getPosition(), engine::Vec2(1024, 768));
}

TEST_F(BaseCsbLayerTest, NoLayoutNoScreen) {
    put("res/csb/test/broken.csb", "{\"root\": [");
    // An empty path, an absent file and JSON that ends inside an array each yield null and not a
    // screen without content.
    for (const char* path : {"", "res/csb/test/missing.csb", "res/csb/test/broken.csb"}) {
        EXPECT_EQ(RecordingScreen::create(path), nullptr) << path;
    }
    // The plain create of the base classes names no layout, so it fails in the same way.
    EXPECT_EQ(BaseCsbLayer::create(), nullptr);
    EXPECT_EQ(BaseCsbNode::create(), nullptr);
    EXPECT_EQ(BaseCsbScene::create(), nullptr);
}

TEST_F(BaseCsbLayerTest, LayoutIsCentredOnTheVisibleSizeNotItsOrigin) {
    // A narrow frame with the no-border policy: the visible area starts right of x 0.
    setView(1536, engine::ResolutionPolicy::NO_BORDER, 1536);
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // With an origin of 0 the check below could not tell a centre that includes the origin from
    // one that leaves it out.
    ASSERT_GT(origin.x, 0);
    auto* screen = RecordingScreen::create("res/csb/test/screen.csb");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLayoutRoot()->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
}

TEST_F(BaseCsbLayerTest, ModalScreenSwallowsWhatLiesBelowButNotItsOwnWidgets) {
    int below = 0;
    buttonBelow(&below);
    auto* screen = RecordingScreen::create("res/csb/test/screen.csb");
    ASSERT_NE(screen, nullptr);
    int inner = 0;
    dynamic_cast<engine::ui::Button*>(screen->getNodeByName("inner"))->addClickEventListener([&](engine::Ref*) {
        ++inner;
    });
    scene->addChild(screen, 5);

    touches.tap(engine::Vec2(1500, 1200));
    EXPECT_EQ(below, 0);
    ASSERT_TRUE(touches.tapNode("inner"));
    EXPECT_EQ(inner, 1);

    // Once the screen has gone the same tap arrives, which shows that the earlier zero came from
    // the screen and not from a button out of reach.
    screen->removeFromParent();
    touches.tap(engine::Vec2(1500, 1200));
    EXPECT_EQ(below, 1);
}

TEST_F(BaseCsbLayerTest, ScreenWithoutTheBaseInitClickLetsTouchesThrough) {
    int below = 0;
    buttonBelow(&below);
    auto* screen = RecordingScreen::create("res/csb/test/screen.csb", false);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 5);
    touches.tap(engine::Vec2(1500, 1200));
    EXPECT_EQ(below, 1);
}

TEST_F(BaseCsbLayerTest, ExitRemovesTheLayersOwnListenersOnly) {
    auto* screen = RecordingScreen::create("res/csb/test/screen.csb");
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 5);
    std::vector<std::string> heard;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto listen = [&](engine::Node* target, const std::string& who) {
        dispatcher->addEventListenerWithSceneGraphPriority(
            engine::EventListenerCustom::create("ping", [&heard, who](engine::EventCustom*) { heard.push_back(who); }),
            target);
    };
    listen(screen, "screen");
    // The group is a descendant of the screen, so its listener shows whether leaving the scene
    // clears more than the layer's own.
    listen(screen->getNodeByName("group"), "child");
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(heard.size(), 2u);

    // The extra reference keeps the screen alive while it has no parent.
    screen->retain();
    screen->removeFromParentAndCleanup(false);
    scene->addChild(screen, 5);
    screen->release();
    heard.clear();
    dispatcher->dispatchCustomEvent("ping");
    // The screen's listener was dropped on exit and coming back does not restore it, while the
    // child's listener still works. A screen that is re-added has to register its own listeners
    // again.
    EXPECT_EQ(heard, std::vector<std::string>{"child"});

    // The modal listener went too.
    int below = 0;
    // The button is at order 0 and the screen at 5, so a modal listener still in place would have
    // taken this tap.
    buttonBelow(&below);
    touches.tap(engine::Vec2(1500, 1200));
    EXPECT_EQ(below, 1);
}

TEST_F(BaseCsbLayerTest, NodeLookupIsPreOrderFromTheLayerItself) {
    auto* screen = RecordingScreen::create("res/csb/test/screen.csb");
    ASSERT_NE(screen, nullptr);
    screen->setName("me");
    EXPECT_EQ(screen->getNodeByName("me"), screen);
    // The twin inside "group" comes before the later, shallower one.
    engine::Node* twin = screen->getNodeByName("twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getParent()->getName(), "group");
    // The second argument limits the search to that subtree. "deep" is found two levels down,
    // "inner" is a sibling of the group and so is not, and a null start gives null.
    EXPECT_EQ(screen->getNodeByName("deep", screen->getNodeByName("group"))->getName(), "deep");
    EXPECT_EQ(screen->getNodeByName("inner", screen->getNodeByName("group")), nullptr);
    EXPECT_EQ(screen->getNodeByName("twin", nullptr), nullptr);
    EXPECT_EQ(screen->getNodeByName("absent"), nullptr);
}

// A layout piece meant to sit inside something else; it counts its initUI calls so that a second
// run would show.
class RowPiece : public BaseCsbNode {
public:
    static RowPiece* create() { return createWithCsb<RowPiece>("res/csb/test/screen.csb"); }
    void initUI() override { ++hooks; }
    int hooks = 0;
};

TEST_F(BaseCsbLayerTest, LayoutPieceIsExactlyAsLargeAsItsLayoutAndClaimsNoTouch) {
    auto* row = RowPiece::create();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->hooks, 1);
    EXPECT_EQ(row->getContentSize(), engine::Size(400, 300));
    EXPECT_EQ(row->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // Centred in its own 400 x 300 area, unlike a screen, whose layout is centred on the visible
    // size.
    EXPECT_EQ(row->getLayoutRoot()->getPosition(), engine::Vec2(200, 150));
    EXPECT_EQ(row->getLayoutRoot()->getLocalZOrder(), 1);

    int below = 0;
    buttonBelow(&below);
    // The piece now covers x 1300 to 1700 and y 1050 to 1350, so the tap lands within it, away
    // from the centre of "inner" at (1450, 1100), and must still reach the button below.
    row->setPosition(engine::Vec2(1500, 1200));
    scene->addChild(row, 5);
    touches.tap(engine::Vec2(1500, 1200));
    EXPECT_EQ(below, 1);
}

}  // namespace
