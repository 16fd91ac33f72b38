/*
 * Exercises the module list screen: its tile grid, the colour screen a tap opens, the way back to
 * the opener and the first-use guide. Tests put modules into the app's device list first and open
 * the screen afterwards, then act on it through injected touches. The fixture's simulated
 * controller shows which frames a tap sent, and helpers find tiles, buttons and labels by node
 * name, so those names in the layouts matter here.
 */
#include <new>
#include <string>
#include <vector>

#include "ble/ColorChoice.h"
#include "ble/DeviceList.h"
#include "ble/DeviceListGuide.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "tests/src/ble/ConnectionFixture.h"

namespace {

// The serial is derived from the id, so module 3 gets "sn3" and no two ids share one.
DeviceInfo module(int id, int type, int colour) {
    DeviceInfo info;
    info.id = id;
    info.type = type;
    info.colorId = colour;
    info.sn = "sn" + std::to_string(id);
    return info;
}

// The size test comes first because the subtraction is unsigned and would wrap when the text is
// shorter than the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The module list opened as the joystick opens it, over modules the app lists.
class DeviceListTest : public ConnectionFixture {
protected:
    // Until init succeeds nothing else holds the list, so a failure deletes it here and returns
    // null. After that the scene keeps it alive and callers must not delete it. The close callback
    // is set before the list joins the scene.
    DeviceList* openList(std::function<void()> close = nullptr) {
        auto* list = new (std::nothrow) DeviceList();
        if (!list || !list->init()) {
            delete list;
            return nullptr;
        }
        list->autorelease();
        if (close) list->setCloseCallBack(std::move(close));
        scene->addChild(list);
        return list;
    }
    static std::vector<engine::Node*> tiles(DeviceList* list) { return list->getList()->getChildren(); }
    static engine::ui::Button* buttonOf(engine::Node* tile) {
        return dynamic_cast<engine::ui::Button*>(testing_support::TouchInjector::findNode(tile, "btn"));
    }
    // A missing label gives "?", so the comparison fails with a readable value instead of
    // dereferencing null.
    static std::string textOf(engine::Node* tile) {
        auto* label = dynamic_cast<engine::ui::Text*>(testing_support::TouchInjector::findNode(tile, "tx"));
        return label ? label->getString() : "?";
    }
    // Searches the scene's direct children by type and returns null when no colour screen is open,
    // which the tests use to check that it has closed.
    ColorChoice* colourScreen() const {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* screen = dynamic_cast<ColorChoice*>(child)) return screen;
        }
        return nullptr;
    }
};

TEST_F(DeviceListTest, TilesGoFourToARowWithThePictureAndNameOfTheirType) {
    const int types[] = {17091, 18012, 21030};
    std::vector<DeviceInfo> modules;
    // Types repeat every three modules while colours run from 0 to 12, so the expected picture and
    // name can be worked out from the index alone.
    for (int i = 0; i < 13; ++i) modules.push_back(module(i + 1, types[i % 3], i));
    CommonManager::getInstance()->setDeviceList(modules);
    DeviceList* list = openList();
    ASSERT_NE(list, nullptr);
    const std::vector<engine::Node*> shown = tiles(list);
    ASSERT_EQ(shown.size(), 13u);
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        const int type = types[i % 3];
        // Each column is a quarter of the width, with the tile at its middle, and rows go down by
        // 300. On a width of 2048, index 5 is column 1, row 1: 512 * 2 - 256 = 768 and 900 - 300 =
        // 600.
        EXPECT_EQ(shown[i]->getPosition(), engine::Vec2(w * 0.25f * (i % 4 + 1) - w * 0.125f, 900.0f - (i / 4) * 300.0f));
        EXPECT_EQ(shown[i]->getPosition(), list->getItemPos(i));
        const std::string picture = type == 17091 ? "electric_machinery_" : "sensor_";
        EXPECT_TRUE(endsWith(buttonOf(shown[i])->getNormalFile(), picture + std::to_string(i) + ".png"))
            << buttonOf(shown[i])->getNormalFile();
        EXPECT_EQ(textOf(shown[i]), text(type == 17091 ? "setDeviceName1" : type == 18012 ? "setDeviceName2"
                                                                                           : "setDeviceName3"));
    }
    EXPECT_EQ(shown[5]->getPosition(), engine::Vec2(768, 600));
    // The tiles take their size from the pictures.
    EXPECT_EQ(buttonOf(shown[0])->getContentSize(), engine::Size(260, 260));
    // Past the twelfth the tiles lie at the bottom edge and below.
    EXPECT_LE(shown[12]->convertToWorldSpace(engine::Vec2()).y, 0.0f);
}

TEST_F(DeviceListTest, ATapWritesTheTapFrameAndOpensTheColourScreen) {
    CommonManager::getInstance()->setDeviceList({module(1, 17091, 3), module(2, 18012, 5)});
    // Connected, so the frame is written.
    BlueService::getInstance()->connect(robot().address());
    // Connecting takes some frames, so the test waits up to 32 of them, half a second, before it
    // opens the list.
    ASSERT_TRUE(until([] { return BlueService::getInstance()->getIsConnected(); }, 32));
    DeviceList* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(tap("btn"));
    // The frame reaches the simulated controller a little after the tap, so a few frames are
    // allowed for it.
    ASSERT_TRUE(until([&] { return !robot().directs().empty(); }, 4));
    ASSERT_NE(colourScreen(), nullptr);
    EXPECT_EQ(colourScreen()->getDeviceId(), 1);
    EXPECT_EQ(robot().received().back().bytes, sim::SimFrame::build(1, 0, 2, 10));
    EXPECT_EQ(robot().directs().back().kind, sim::SimRequest::Tap);

    // The colour chosen there comes back to the tile's picture when the screen closes.
    colourScreen()->setDeviceColor(9);
    // Fetched while the colour screen is open and read after it closes, so this check relies on
    // the tile being updated in place. If closing rebuilt the tiles, the pointer would be left
    // dangling.
    engine::ui::Button* first = buttonOf(tiles(list)[0]);
    // Looked up beneath the colour screen because the list behind it has a "return" node of its
    // own.
    engine::Node* back = testing_support::TouchInjector::findNode(colourScreen(), "return");
    touches.tap(testing_support::TouchInjector::worldCenter(back));
    EXPECT_EQ(colourScreen(), nullptr);
    EXPECT_TRUE(endsWith(first->getNormalFile(), "electric_machinery_9.png"));
    EXPECT_EQ(textOf(tiles(list)[0]), text("setDeviceName1"));
}

TEST_F(DeviceListTest, ATapWithTheLinkDownStillOpensTheColourScreen) {
    CommonManager::getInstance()->setDeviceList({module(1, 18012, 2)});
    ASSERT_NE(openList(), nullptr);
    ASSERT_TRUE(tap("btn"));
    EXPECT_NE(colourScreen(), nullptr);
    // With no connection the tap still works on screen, but nothing may reach the controller.
    EXPECT_TRUE(robot().received().empty());
}

TEST_F(DeviceListTest, ReturnTellsTheOpenerAndGoes) {
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback);
        int closed = 0;
        DeviceList* list = withCallback ? openList([&closed] { ++closed; }) : openList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(tap("return"));
        EXPECT_EQ(closed, withCallback ? 1 : 0);
        // The list has to be gone before the next pass, or the next tap on "return" could hit the
        // old one.
        for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<DeviceList*>(child), nullptr);
    }
    // One event per pass, with or without a callback.
    EXPECT_EQ(analytics("devlist_back").size(), 2u);
}

class DeviceListGuideTest : public DeviceListTest {
protected:
    // SetUp stores the opposite of this value under each guide key, so true marks the guides as
    // not yet seen.
    bool guides() const override { return true; }
};

TEST_F(DeviceListGuideTest, TheGuideEndsOnTheSecondNext) {
    DeviceList* list = openList();
    ASSERT_NE(list, nullptr);
    auto* toast = dynamic_cast<engine::ui::Text*>(testing_support::TouchInjector::findNode(list, "toast"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getString(), text("guide_joystick_4"));
    ASSERT_TRUE(tap("next"));
    EXPECT_EQ(toast->getString(), text("guide_joystick_5"));
    EXPECT_TRUE(testing_support::TouchInjector::findNode(list, "hand")->isVisible());
    // The guide counts as seen only after its last step, so leaving after the first "next" must
    // not store the key.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("devlistGuide", false));
    ASSERT_TRUE(tap("next"));
    // Looked up afresh, since the earlier toast pointer may no longer be valid once the guide has
    // been removed.
    EXPECT_EQ(testing_support::TouchInjector::findNode(list, "toast"), nullptr);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("devlistGuide", false));
}

}  // namespace
