/*
 * Runs key-frame timelines on the node tree built from the same layout file and checks the nodes
 * after a known number of clock steps. The fixture prepares the scene, the tree and a timeline,
 * and a test then picks a range and runs the timeline as an action on a node, whose subtree is all
 * it may change. FrameDriver moves the clock in fixed steps: at 1/60 s a step is one timeline
 * frame, at 1/64 s it is 15/16 of one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/FrameDriver.h"
#include "support/LayoutTestFiles.h"

using engine::LayoutLoader;
using engine::Node;
using engine::Timeline;
using engine::Vec2;

namespace {

// The position track finds its node by actionTag 11 and the others by name, so both ways of
// binding lead to mover. The two animations share frame 30, the end of one and the start of the
// other.
const char* const kAnimated = R"({
    "root": {"name": "root", "children": [
        {"name": "mover", "actionTag": 11},
        {"type": "Sprite", "name": "pic", "picture": "ui/a.png"},
        {"name": "blink"}
    ]},
    "duration": 60,
    "animations": [{"name": "first", "start": 0, "end": 30}, {"name": "second", "start": 30, "end": 60}],
    "timelines": [
        {"actionTag": 11, "property": "position",
         "frames": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [300, 60]}, {"frame": 60, "value": [300, 0]}]},
        {"node": "mover", "property": "scale", "frames": [{"frame": 0, "value": 1}, {"frame": 30, "value": [2, 3]}]},
        {"node": "mover", "property": "rotation", "frames": [{"frame": 10, "value": 0}, {"frame": 20, "value": 90}]},
        {"node": "mover", "property": "opacity", "frames": [{"frame": 0, "value": 255}, {"frame": 30, "value": 0}]},
        {"node": "blink", "property": "visible",
         "frames": [{"frame": 0, "value": true}, {"frame": 10, "value": false}, {"frame": 20, "value": true}]},
        {"node": "pic", "property": "picture", "frames": [{"frame": 0, "value": "ui/a.png"}, {"frame": 15, "value": "ui/b.png"}]}
    ]})";

class TimelineTest : public ::testing::Test {
protected:
    // The files must be written before anything is loaded from them. A fatal failure in here makes
    // gtest skip the test body, so tests can use root and timeline without checking them again.
    void SetUp() override {
        files.putPng("res/ui/a.png", 10, 10);
        files.putPng("res/ui/b.png", 20, 20);
        files.put("res/csb/anim.csb", kAnimated);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        root = LayoutLoader::getInstance()->createNode("csb/anim.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        mover = root->getChildByName("mover");
        timeline = LayoutLoader::getInstance()->createTimeline("csb/anim.csb");
        ASSERT_NE(timeline, nullptr);
    }

    testing_support::LayoutTestFiles files;
    engine::Scene* scene = nullptr;
    Node* root = nullptr;
    Node* mover = nullptr;
    Timeline* timeline = nullptr;
};

}  // namespace

TEST_F(TimelineTest, ValuesFollowTheFramesOnAFixedClock) {
    EXPECT_EQ(timeline->getDuration(), 60);
    timeline->gotoFrameAndPlay(0, false);
    root->runAction(timeline);
    EXPECT_EQ(mover->getPosition(), Vec2(0, 0));  // the start frame shows at once

    testing_support::FrameDriver sixtieth(1.0f / 60.0f);
    sixtieth.step(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    EXPECT_EQ(mover->getRotation(), 0);  // before the track's first key frame
    sixtieth.step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    // Frame 15 is halfway between the keys at 0 and 30, which gives 150 and 30 for position and
    // 1.5 and 2 for scale. It is also halfway between the rotation keys at 10 and 20, hence 45.
    // Opacity is 127.5 there and has to be rounded to 128, not cut to 127.
    EXPECT_FLOAT_EQ(mover->getPositionX(), 150);
    EXPECT_FLOAT_EQ(mover->getPositionY(), 30);
    EXPECT_FLOAT_EQ(mover->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(mover->getScaleY(), 2);
    EXPECT_FLOAT_EQ(mover->getRotation(), 45);
    EXPECT_EQ(mover->getOpacity(), 128);
    sixtieth.step(15);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(mover->getPosition(), Vec2(300, 60));
    EXPECT_EQ(mover->getRotation(), 90);  // after the track's last key frame

    // At 1/64 s a step is 15/16 of a frame: 16 steps make 15 frames.
    timeline->gotoFrameAndPlay(0, false);
    // 1/64 is exact in binary, so the sixteen steps add up to exactly a quarter of a second
    // without rounding error.
    testing_support::FrameDriver(1.0f / 64.0f).step(16);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 150);
}

TEST_F(TimelineTest, PlayingOnceStopsOnTheEndFrameAndCallsBackOnce) {
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    ASSERT_TRUE(timeline->play("first", false));
    root->runAction(timeline);
    testing_support::FrameDriver sixtieth(1.0f / 60.0f);
    sixtieth.step(29);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(timeline->isPlaying());
    sixtieth.step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(mover->getPosition(), Vec2(300, 60));
    // Another 30 steps, a full length of the animation, must neither call back again nor move the
    // frame.
    sixtieth.step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    // It stays on the node, ready to play again.
    EXPECT_TRUE(root->isActionRunning(timeline));
    // An unknown name is refused without touching the range set earlier, which stays 0 to 30.
    EXPECT_FALSE(timeline->play("no such animation", true));
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 30);
}

TEST_F(TimelineTest, ALoopStartsOverAndCallsBackEveryRound) {
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    timeline->gotoFrameAndPlay(0, 30, true);
    root->runAction(timeline);
    testing_support::FrameDriver frames;  // 1/64: one round of 30 frames is 32 steps
    // 31 steps are 29.0625 frames, just short of the end. The next step reaches exactly 30, which
    // a loop shows as frame 0 of the new round.
    frames.step(31);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(timeline->getCurrentFrame(), 29);
    frames.step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(mover->getPosition(), Vec2(0, 0));
    frames.step(8);  // 7.5 frames into the second round
    EXPECT_EQ(timeline->getCurrentFrame(), 7);
    EXPECT_TRUE(timeline->isPlaying());
    // This brings the total to 64 steps, or 60 frames: the end of the second round.
    frames.step(24);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(timeline->isLooping());
}

TEST_F(TimelineTest, VisibilityAndPictureStepAtTheirKeyFrames) {
    // Running the action binds the tracks to the nodes, so the jumps below have something to act
    // on.
    root->runAction(timeline);
    Node* blink = root->getChildByName("blink");
    auto* pic = root->getChildByName<engine::Sprite>("pic");
    struct Expect {
        int frame;
        bool visible;
        const char* picture;
        float width;
    };
    // The frames lie on and just before the keys at 10, 15 and 20, where a stepped value must
    // switch without blending. The last entry jumps back from 59 to 3, so earlier values have to
    // be restored too.
    for (const Expect& e : {Expect{0, true, "a", 10}, Expect{9, true, "a", 10}, Expect{10, false, "a", 10},
                            Expect{14, false, "a", 10}, Expect{15, false, "b", 20}, Expect{19, false, "b", 20},
                            Expect{20, true, "b", 20}, Expect{59, true, "b", 20}, Expect{3, true, "a", 10}}) {
        SCOPED_TRACE(e.frame);
        timeline->gotoFrameAndPause(e.frame);
        EXPECT_FALSE(timeline->isPlaying());
        EXPECT_EQ(blink->isVisible(), e.visible);
        EXPECT_EQ(pic->getResourceName(), files.root() + "res/ui/" + e.picture + ".png");
        EXPECT_EQ(pic->getContentSize().width, e.width);
    }
    // A paused timeline does not move on; resume goes on from where it stands.
    testing_support::FrameDriver(1.0f / 60.0f).step(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 3);
    timeline->resume();
    testing_support::FrameDriver(1.0f / 60.0f).step(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 8);
}

TEST_F(TimelineTest, RunsOnAnyPartOfItsLayoutAndTouchesOnlyThatPart) {
    Node* blink = root->getChildByName("blink");
    blink->setVisible(false);
    timeline->gotoFrameAndPlay(30, 60, false);
    mover->runAction(timeline);
    testing_support::FrameDriver(1.0f / 60.0f).step(15);
    // 15 steps from frame 30 lead to 45, halfway from [300, 60] to [300, 0].
    EXPECT_EQ(mover->getPosition(), Vec2(300, 30));
    // Its own track would show blink from frame 20 on, so staying hidden proves it was left alone.
    EXPECT_FALSE(blink->isVisible());  // outside the target: not bound

    // A second timeline of the same cached file runs on its own.
    Timeline* other = LayoutLoader::getInstance()->createTimeline("csb/anim.csb");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(LayoutLoader::getInstance()->cachedDocumentCount(), 1u);
    other->gotoFrameAndPlay(0, false);
    blink->runAction(other);
    testing_support::FrameDriver(1.0f / 60.0f).step(1);
    EXPECT_TRUE(blink->isVisible());
    // The shared step moved each timeline by one frame from its own position, 45 to 46 and 0 to 1.
    EXPECT_EQ(timeline->getCurrentFrame(), 46);
    EXPECT_EQ(other->getCurrentFrame(), 1);
}

TEST_F(TimelineTest, TheLastFrameCallbackMayChainOrRemoveTheNode) {
    // The callback replaces itself and starts another range while it is still running, so the
    // timeline has to cope with both from inside the call.
    timeline->setLastFrameCallFunc([this] {
        timeline->setLastFrameCallFunc([this] { root->removeFromParent(); });
        timeline->play("second", false);
    });
    timeline->play("first", false);
    // The second callback takes root out of the scene, which drops the scene's reference. This
    // extra one keeps root valid for the checks after that, and the release at the end balances
    // it.
    root->retain();
    root->runAction(timeline);
    testing_support::FrameDriver sixtieth(1.0f / 60.0f);
    sixtieth.step(30);
    EXPECT_EQ(timeline->getStartFrame(), 30);
    EXPECT_TRUE(timeline->isPlaying());
    sixtieth.step(15);
    EXPECT_EQ(mover->getPosition(), Vec2(300, 30));
    sixtieth.step(15);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    // More steps after the removal, to show that nothing still drives the detached node.
    sixtieth.step(5);
    root->release();
}

TEST_F(TimelineTest, BrokenTracksAreLeftOutAndALayoutWithoutOneGivesAnEmptyTimeline) {
    files.put("res/csb/broken.csb", R"({"root": {"name": "n", "actionTag": 3}, "timelines": [
        {"node": "n", "property": "colour", "frames": [{"frame": 0, "value": 1}]},
        {"actionTag": 99, "property": "rotation", "frames": [{"frame": 0, "value": 1}]},
        {"property": "rotation", "frames": [{"frame": 0, "value": 1}]},
        {"node": "n", "property": "rotation", "frames": "none"},
        {"actionTag": 3, "property": "rotation", "frames": [
            {"frame": -1, "value": 10}, {"frame": 5, "value": "x"}, {"value": 3}, 7,
            {"frame": 10, "value": 50}, {"frame": 0, "value": 10}, {"frame": 10, "value": 90}]}
    ], "animations": [{"name": "bad", "start": 9, "end": 3}, {"name": "ok", "start": 0, "end": 10}, {"start": 1}]})");
    Node* node = LayoutLoader::getInstance()->createNode("csb/broken.csb");
    Timeline* broken = LayoutLoader::getInstance()->createTimeline("csb/broken.csb");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(broken, nullptr);
    scene->addChild(node);
    // The layout names no duration; 10 is the last usable key frame and also the end of "ok".
    EXPECT_EQ(broken->getDuration(), 10);
    EXPECT_FALSE(broken->hasAnimation("bad"));
    ASSERT_TRUE(broken->play("ok", false));
    node->runAction(broken);
    testing_support::FrameDriver(1.0f / 60.0f).step(5);
    // Halfway from 10 to 90 is 50. Had the earlier key of 50 on frame 10 won, this would be 30.
    EXPECT_FLOAT_EQ(node->getRotation(), 50);  // keys 0 -> 10 and 10 -> 90: the later one on a frame wins

    files.put("res/csb/still.csb", R"({"root": {"name": "still"}})");
    Timeline* empty = LayoutLoader::getInstance()->createTimeline("csb/still.csb");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0);
    // Looping over a range of length 0 must not divide by that length or wrap forever; the frame
    // just stays at 0.
    empty->gotoFrameAndPlay(0, true);
    root->runAction(empty);
    testing_support::FrameDriver(1.0f / 60.0f).step(3);
    EXPECT_EQ(empty->getCurrentFrame(), 0);
}
