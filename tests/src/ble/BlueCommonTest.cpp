/*
 * Checks the screen that hosts the Bluetooth flow, together with its moving landscape, return
 * button and first-use guide. Tests open a host in some mode, step frames or tap buttons, and then
 * look at the nodes, the recorded Java calls and the stored settings. Nodes are found by name and
 * looked up again whenever a host has been replaced. The guide's tests have their own fixture,
 * which switches the guide on.
 */
#include <string>
#include <vector>

#include "ble/BlueConnet.h"
#include "ble/BlueGuide.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/src/ble/ConnectionFixture.h"

namespace {

class BlueCommonTest : public ConnectionFixture {
protected:
    engine::Node* find(const std::string& name) const { return testing_support::TouchInjector::findNode(scene, name); }
    // Counts the recorded scanLeDevice calls by their boolean argument, "Z:1" for a start and
    // "Z:0" for a stop.
    size_t scans(bool on) const {
        size_t n = 0;
        for (const std::string& arg : callsTo("scanLeDevice")) n += arg == (on ? "Z:1" : "Z:0") ? 1 : 0;
        return n;
    }
};

TEST_F(BlueCommonTest, TheLandscapeMovesByTheFirstNameItContainsAndWraps) {
    BlueCommon* host = openHost(static_cast<BlueType>(0));
    ASSERT_NE(host, nullptr);
    const float w = host->getVisibleWidth();
    struct Case {
        const char* name;
        float x;
        float dt;
        float after;
    };
    // "tree2_treeNode" holds two known names and moves by 13 like tree2, not by 16 like treeNode.
    // "cloud" matches none and stays put. A node past -w or w jumps by 2w - 2 towards the other
    // side: tree2 goes from -w - 1 to w - 3. The move comes before the wrap, so grass starts
    // inside at -w + 10, moves by -22 to -w - 12 and wraps in the same call.
    const Case cases[] = {
        {"tree4_a", 100, 1, 93},        {"tree3_a", 100, 1, 90},  {"tree2_treeNode", 100, 1, 87},
        {"treeNode_a", 100, 1, 84},     {"wave_1", 100, 1, 119},  {"grass_0", 100, 1, 78},
        {"cloud", 100, 1, 100},         {"tree2", -w - 1, 0, w - 3}, {"wave", w + 1, 0, -w + 3},
        {"grass", -w + 10, 1, -w - 12 + 2 * w - 2},
    };
    for (const Case& c : cases) {
        engine::Node* node = engine::Node::create();
        node->setName(c.name);
        node->setPositionX(c.x);
        host->movingBackground(node, c.dt);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.after) << c.name;
    }
    // On screen, one frame moves the groups' children and the strips by their speeds.
    engine::Node* tree = find("tree2_b");
    engine::Node* wave = find("wave");
    ASSERT_TRUE(tree && wave);
    // Both positions are read before the step, because the expected values are offsets from them.
    const float treeX = tree->getPositionX();
    const float waveX = wave->getPositionX();
    step();
    EXPECT_FLOAT_EQ(tree->getPositionX(), treeX + BlueCommon::kTree2Speed * kDt);
    EXPECT_FLOAT_EQ(wave->getPositionX(), waveX + BlueCommon::kWaveSpeed * kDt);
}

TEST_F(BlueCommonTest, TheReturnButtonDependsOnTheMode) {
    // Scanning: it stops the scan and the host goes; it keeps its place at the visible left edge.
    ASSERT_NE(openHost(), nullptr);
    step(2);
    engine::Node* back = find("return");
    ASSERT_NE(back, nullptr);
    // Half the button's width is its middle in its own coordinates, so 110 is the world x of its
    // centre.
    EXPECT_FLOAT_EQ(back->convertToWorldSpace(engine::Vec2(back->getContentSize().width / 2, 0)).x, 110);
    ASSERT_TRUE(tap("return"));
    EXPECT_EQ(host(), nullptr);
    // The button's stop and the scan screen's own as it goes.
    EXPECT_EQ(scans(false), 2u);

    // Connecting: hidden, and reached all the same it ends the flow at once.
    BlueCommon* connecting = openHost(BLUE_TYPE_CONNECT);
    ASSERT_NE(connecting, nullptr);
    // Has to be looked up again: the earlier pointer belonged to the host that has just gone.
    back = find("return");
    EXPECT_FALSE(back->isVisible());
    // Shown by hand so that the tap can reach the button's handler in this mode.
    back->setVisible(true);
    ASSERT_TRUE(tap("return"));
    EXPECT_EQ(host(), nullptr);
    EXPECT_EQ(analytics("ble_connect_error"), (std::vector<int>{3, 0}));
    ASSERT_TRUE(answerOk());

    // Another mode: only the landscape; the button plays its sound and nothing else.
    ASSERT_NE(openHost(static_cast<BlueType>(5)), nullptr);
    EXPECT_EQ(find("BluetoothList"), nullptr);
    EXPECT_EQ(find("BlueConnet"), nullptr);
    ASSERT_TRUE(tap("return"));
    EXPECT_NE(host(), nullptr);
}

TEST_F(BlueCommonTest, TheHostGoesWithItsConnectScreen) {
    robot().addModule(sim::SimModule::ofType(17091, 1, 3));
    ASSERT_NE(openHost(), nullptr);
    // The test taps nothing, so the scan has to lead to the connect screen by itself.
    ASSERT_TRUE(until([&] { return find("BlueConnet") != nullptr; }, 64));
    EXPECT_FALSE(find("return")->isVisible());
    // Searching from the connect screen keeps a node called "name" elsewhere in the scene from
    // being picked.
    auto* name = dynamic_cast<engine::ui::Text*>(testing_support::TouchInjector::findNode(find("BlueConnet"), "name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), text("deviceName"));
    // The label and the button must be checked before this, since their nodes go with the host.
    ASSERT_TRUE(runUntilHostGone(20));
    bool paged = false;
    for (const auto& e : android::JavaLayer::getInstance()->dataTolstatHelper().events()) {
        paged = paged || (e.kind == "recordPage" && e.name == "bluetooth");
    }
    EXPECT_TRUE(paged);
}

class BlueGuideTest : public ConnectionFixture {
protected:
    // The guide tests need the guide to appear when the host opens, so this fixture answers true.
    bool guides() const override { return true; }
    // Finds the guide by type among the host's direct children. Without a host the loop runs over
    // an empty vector, so the result is nullptr, just as for a host with no guide.
    BlueGuide* guide() const {
        engine::Node* root = host();
        for (engine::Node* child : root ? root->getChildren() : std::vector<engine::Node*>()) {
            if (auto* g = dynamic_cast<BlueGuide*>(child)) return g;
        }
        return nullptr;
    }
};

TEST_F(BlueGuideTest, ThreeNextsEndTheGuideForGood) {
    ASSERT_NE(openHost(), nullptr);
    BlueGuide* shown = guide();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), 10);
    const float half = engine::Director::getInstance()->getVisibleSize().width / 2;
    // These nodes are fetched once and checked through all the steps, so the guide has to change
    // them in place rather than build new ones.
    auto* toast = dynamic_cast<engine::ui::Text*>(testing_support::TouchInjector::findNode(shown, "toast"));
    auto* arrow = dynamic_cast<engine::Sprite*>(testing_support::TouchInjector::findNode(shown, "jiantou"));
    engine::Node* guide2 = testing_support::TouchInjector::findNode(shown, "guide2");
    ASSERT_TRUE(toast && arrow && guide2);
    EXPECT_EQ(toast->getString(), text("guide_ble_1"));
    EXPECT_EQ(toast->getPosition(), engine::Vec2(1015, 745));
    EXPECT_TRUE(arrow->isFlippedY());
    // Dimmed to 77 of 255 in each channel for the first step; the third step brings it back to
    // white.
    EXPECT_EQ(guide2->getColor(), engine::Color3B(77, 77, 77));
    for (engine::Node* child : guide2->getChildren()) EXPECT_FLOAT_EQ(child->getPositionX(), half);

    ASSERT_TRUE(tap("next"));
    EXPECT_EQ(toast->getString(), text("guide_ble_2"));
    EXPECT_EQ(toast->getPosition(), engine::Vec2(half + 276, 480));
    EXPECT_FALSE(arrow->isFlippedY());
    EXPECT_TRUE(testing_support::TouchInjector::findNode(shown, "refresh")->isVisible());
    ASSERT_TRUE(tap("next"));
    EXPECT_EQ(toast->getString(), text("guide_ble_3"));
    EXPECT_TRUE(testing_support::TouchInjector::findNode(shown, "hand")->isVisible());
    EXPECT_EQ(guide2->getColor(), engine::Color3B::WHITE);
    // Two taps must not store the flag yet; it is the third that writes it and removes the guide.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("bleGuide", false));
    ASSERT_TRUE(tap("next"));
    // The guide's nodes have gone, so shown, toast and arrow must not be used from here on.
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("bleGuide", false));

    // Seen once, it stays away.
    host()->removeFromParent();
    ASSERT_NE(openHost(), nullptr);
    EXPECT_EQ(guide(), nullptr);
}

TEST_F(BlueGuideTest, AGuideClosedEarlyShowsAgain) {
    ASSERT_NE(openHost(), nullptr);
    ASSERT_TRUE(tap("next"));
    // Closes the host after one tap, with the guide unfinished and its flag unset.
    host()->removeFromParent();
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("bleGuide", false));
    ASSERT_NE(openHost(), nullptr);
    ASSERT_NE(guide(), nullptr);
    // The new guide begins at step 1 again and does not go on from where the tap had left the old
    // one.
    EXPECT_EQ(guide()->getStep(), 1);
}

}  // namespace
