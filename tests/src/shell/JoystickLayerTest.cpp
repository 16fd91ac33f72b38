/*
 * Runs JoystickLayer on a scene with simulated touches and fixed-length frames, and checks what
 * reaches the screen, the analytics and a simulated robot. A test sets the device list first,
 * because the layer's handles come from it, then calls open() and drives the layer through touches
 * and frame steps. The speeds the robot receives pile up in one list, so tests note its size
 * before an action and look only past that point. open() reuses the running scene, so a test that
 * opens several layers on one scene removes each before the next.
 */
#include "shell/JoystickLayer.h"

#include <new>

#include <filesystem>

#include "ble/BleData.h"
#include "ble/BlueService.h"
#include "ble/DeviceList.h"
#include "ble/BlueDataManager.h"
#include "engine/base/Random.h"
#include "sim/SimController.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "shell/JoystickGuide.h"
#include "shell/JoystickItem.h"
#include "src/shell/ShellFixture.h"

namespace {

class JoystickLayerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Stored as done so that open() gives a bare joystick with no guide on top; the guide test
        // sets it back to false for itself.
        store()->setBoolForKey(JoystickGuide::kDoneKey, true);
    }

    // The joystick as its openers make it, on a scene of its own.
    JoystickLayer* open() {
        // A scene is made only when none is running, so repeated opens in one test add to the same
        // scene.
        if (!runningScene()) runScene(engine::Scene::create());
        auto* layer = new (std::nothrow) JoystickLayer();
        // A layer whose init() fails is not in the autorelease pool yet, so it has to be deleted
        // by hand here. The caller sees null, which the missing layout test relies on.
        if (!layer || !layer->init()) {
            delete layer;
            return nullptr;
        }
        // From here the pool drops the creating reference and the scene's reference from addChild
        // keeps the layer alive. Removing the layer from its parent can therefore free it, and
        // callers must not use the pointer after that.
        layer->autorelease();
        runningScene()->addChild(layer, 0);
        return layer;
    }
    // Motors numbered from 1, with the same number for both arguments: motors(3) gives 1, 2 and 3.
    // Handle i is later expected to have colour i + 1, which also serves as its channel.
    static std::vector<DeviceInfo> motors(int count) {
        std::vector<DeviceInfo> list;
        for (int i = 1; i <= count; ++i) list.push_back(motor(i, i));
        return list;
    }
};

}  // namespace

TEST_F(JoystickLayerTest, HandlesStandInRowsOfThreeWhereverTheScreenIsWide) {
    for (float screen : {2048.0f, 2730.0f}) {
        restart(screen);
        const float w = screen;
        // Three columns at one sixth, one half and five sixths of the width, with rows 600 apart.
        // At 2048 the columns are about 341, 1024 and 1707. The seventh handle starts a third row
        // at y -300, below the bottom edge.
        const engine::Vec2 expected[] = {{w / 6, 900},  {w / 2, 900},  {5 * w / 6, 900}, {w / 6, 300},
                                         {w / 2, 300},  {5 * w / 6, 300}, {w / 6, -300}};
        for (int count = 1; count <= 7; ++count) {
            std::vector<DeviceInfo> list = motors(count);
            DeviceInfo sensor;
            sensor.id = 99;
            sensor.type = 18012;
            // The sensor goes in front of the motors, so a layer that counted it or used plain
            // list positions would give one item too many or shift the colours.
            list.insert(list.begin(), sensor);
            CommonManager::getInstance()->setDeviceList(list);
            JoystickLayer* layer = open();
            ASSERT_NE(layer, nullptr);
            ASSERT_EQ(layer->getItems().size(), static_cast<size_t>(count)) << "motors only";
            for (int i = 0; i < count; ++i) {
                JoystickItem* item = layer->getItems()[i];
                // The handle area's origin is the screen's, so a handle's world position is its place.
                const engine::Vec2 world = item->convertToWorldSpace(engine::Vec2(310, 200));
                EXPECT_NEAR(world.x, expected[i].x, 0.01) << screen << " " << count << " " << i;
                EXPECT_NEAR(world.y, expected[i].y, 0.01) << screen << " " << count << " " << i;
                EXPECT_EQ(item->getColorId(), i + 1);
            }
            // Seven layers are opened on the same scene at each width, so each one goes before the
            // next is added.
            layer->removeFromParent();
        }
    }
}

TEST_F(JoystickLayerTest, TheTitleButtonsKeepTheirEdgesOnWideScreens) {
    setView(2730);
    JoystickLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const engine::Vec2 back = testing_support::TouchInjector::worldCenter(find("return"));
    const engine::Vec2 colour = testing_support::TouchInjector::worldCenter(find("colorBtn"));
    EXPECT_NEAR(back.x, 100, 0.5);
    // The button keeps its distance from the right edge: 2048 - 1940 = 108, so at 2730 it stands
    // at 2622. The return button keeps its 100 from the left edge.
    EXPECT_NEAR(colour.x, 2730 - (2048 - 1940), 0.5);
}

TEST_F(JoystickLayerTest, TheGuideRunsOverTheJoystickUntilItsFlagIsStored) {
    // Undoes the value SetUp() stored, so that this open() puts the guide over the layer.
    store()->setBoolForKey(JoystickGuide::kDoneKey, false);
    JoystickLayer* layer = open();
    auto* guide = findClass<JoystickGuide>(layer);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), 10);
    // The first layer and its guide leave the scene before the flag changes, so the second open()
    // is judged on its own.
    layer->removeFromParent();
    store()->setBoolForKey(JoystickGuide::kDoneKey, true);
    EXPECT_EQ(findClass<JoystickGuide>(open()), nullptr);
}

TEST_F(JoystickLayerTest, TheColourButtonPausesTheHandlesUntilTheModuleListClosesOrAtOnceWithoutOne) {
    // With the list, the handles stay paused until it is closed. Without it there is nothing to
    // close, so the same tap has to pause and wake them; otherwise they would stay dead.
    for (bool listBuilt : {true, false}) {
        SCOPED_TRACE(listBuilt ? "with the module list" : "without it");
        restart();
        store()->setBoolForKey("devlistGuide", true);
        if (!listBuilt) {
            // A resource root whose module list layout is missing.
            const std::filesystem::path repo = std::filesystem::path(ORRIN_RES_DIR).parent_path();
            const std::string root = top_ + "res-copy/";
            std::filesystem::remove_all(root);
            std::filesystem::create_directories(root);
            std::filesystem::copy(repo / "res", root + "res", std::filesystem::copy_options::recursive);
            // Only the module list's layout is taken out of the copy, so the joystick itself still
            // loads from the new root.
            std::filesystem::remove(root + DeviceList::kLayout);
            engine::FileUtils::getInstance()->setResourceRoot(root);
            // Paths found under the old root must be forgotten, or the removed layout could still
            // be found.
            engine::FileUtils::getInstance()->purgeCachedEntries();
        }
        connectRobot(motors(2));
        JoystickLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        JoystickItem* held = layer->getItems()[1];
        const engine::Vec2 knob = testing_support::TouchInjector::worldCenter(held->getHandle());
        // Finger 1 stays down on the second handle until the end of the run, so the handle is in
        // use while it is paused and woken.
        touches.down(1, knob);
        touches.move(1, knob + engine::Vec2(0, 80));
        frames.step(6);
        auto list = CommonManager::getInstance()->getDeviceList();
        // The stored colour changes from 2 to 9 under a handle that is already shown. The handle
        // is expected to notice only when it wakes.
        list[1].colorId = 9;
        CommonManager::getInstance()->setDeviceList(list);
        const size_t before = robot().speeds().size();
        const size_t opened = analytics("recordCountEvent", "o_deviceList");

        tap(find("colorBtn"));
        EXPECT_EQ(analytics("recordCountEvent", "o_deviceList"), opened + 1);
        // Each handle was paused (its stop on its own channel).
        frames.step(6);
        // Keeps just the zero codes sent since the tap. The second stop is expected on channel 2,
        // not 9, because the motor was running on the old channel when the pause came.
        std::vector<std::pair<int, int>> stops;
        for (size_t i = before; i < robot().speeds().size(); ++i) {
            if (robot().speeds()[i].code == 0) stops.emplace_back(robot().speeds()[i].channel, 0);
        }
        EXPECT_EQ(stops, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
        DeviceList* shown = findClass<DeviceList>();
        EXPECT_EQ(shown != nullptr, listBuilt);
        if (shown) {
            // Paused while the list is open: a moving finger sends nothing, the colour is the old one.
            touches.move(1, knob + engine::Vec2(0, 60));
            const size_t paused = robot().speeds().size();
            frames.step(6);
            EXPECT_EQ(robot().speeds().size(), paused);
            EXPECT_EQ(held->getColorId(), 2);
            // Searched inside the list, because the joystick has a return button of the same name.
            tap(find("return", shown));
            EXPECT_EQ(findClass<DeviceList>(), nullptr);
        }
        // Woken with the colours read anew.
        EXPECT_EQ(held->getColorId(), 9);
        EXPECT_EQ(find<engine::ui::ImageView>("before", held)->getRenderFile(),
                  "res/ui/joystick/before/control_handle_colour_9.png");
        EXPECT_TRUE(layer->isScheduled("updateMap"));
        // Woken, a handle sends on its new channel once it moves again.
        touches.move(1, knob + engine::Vec2(0, 40));
        frames.step(6);
        EXPECT_EQ(robot().speeds().back().channel, 9);
        // With the knob 40 above its rest the code is 40, and it goes out on the colour just read,
        // 9.
        EXPECT_EQ(robot().speeds().back().code, 40);
        touches.up(1, knob + engine::Vec2(0, 40));
        frames.step(2);
        BlueService::getInstance()->disconnect();
        // Disconnecting may take some frames. The loop gives it up to 64, so the next run does not
        // begin on the old connection and a failed disconnect cannot hang the test.
        for (int i = 0; i < 64 && BlueService::getInstance()->getIsConnected(); ++i) frames.step();
    }
}

TEST_F(JoystickLayerTest, ReturnLeavesWithEveryHandlesStopAndTheHomeMusic) {
    connectRobot(motors(3));
    JoystickLayer* layer = open();
    ASSERT_EQ(layer->getItems().size(), 3u);
    const size_t before = robot().speeds().size();
    tap(find("return"));
    EXPECT_EQ(findClass<JoystickLayer>(), nullptr);
    // The layer is already gone at this point; the frames let the stops it left in the queue be
    // written.
    frames.step(6);
    std::vector<int> stopped;
    // Takes the channel of each write since the tap, whatever its code, so an extra write or a
    // different order fails the comparison.
    for (size_t i = before; i < robot().speeds().size(); ++i) stopped.push_back(robot().speeds()[i].channel);
    EXPECT_EQ(stopped, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(musicPlayed().back(), "res/music/app_bgm.mp3");
    EXPECT_EQ(analytics("recordCountEvent", "o_backBtn"), 1u);
}

TEST_F(JoystickLayerTest, FishSwimAcrossOnCurvesAndTheWaveWrapsPastTheDesignWidth) {
    // A fixed seed makes the waits and curves the same on each run.
    engine::Random::getInstance()->seed(7);
    JoystickLayer* layer = open();
    engine::Node* root = layer->getLayoutRoot();
    const auto fishCount = [root] {
        int n = 0;
        for (engine::Node* child : root->getChildren()) n += child->getName() == JoystickLayer::kFishName ? 1 : 0;
        return n;
    };
    frames.step(1);
    EXPECT_EQ(fishCount(), 0) << "both times start at 0 and the test is strict";
    frames.step(1);
    ASSERT_EQ(fishCount(), 1);
    const float wait = layer->getNextFishTime();
    EXPECT_GE(wait, 1.0f);
    EXPECT_LE(wait, 7.0f);
    engine::Node* fish = root->getChildByName(JoystickLayer::kFishName);
    EXPECT_LT(fish->getPositionX(), -20.0f) << "starts at -30, one step along";
    ASSERT_EQ(fish->getChildrenCount(), 1u);
    // The child's height is taken relative to half the fish's height less 5, which leaves a random
    // part from 0 to 10. In a fish 100 high the child sits between 45 and 55, within 5 of the
    // middle.
    const float tail = fish->getChildren()[0]->getPositionY() - (fish->getContentSize().height / 2 - 5);
    EXPECT_GE(tail, 0.0f);
    EXPECT_LE(tail, 10.0f);

    // The next fish on the frame after the wait has passed: the wait's frames, one more to pass it,
    // and the spawn frame, which adds no time.
    const int framesToNext = static_cast<int>(wait * 64) + 2;
    // A wait of 2.5 s gives 2.5 * 64 + 2 = 162 frames: after 161 there is still one fish, and
    // frame 162 brings the second.
    frames.step(framesToNext - 1);
    EXPECT_EQ(fishCount(), 1);
    frames.step(1);
    EXPECT_EQ(fishCount(), 2);
    // A fish is gone once its 20 s have passed.
    frames.stepSeconds(20.0f);
    // Younger fish share the name, so the lookup may well find one. Only the pointers are
    // compared; the old fish may be freed and must not be read.
    EXPECT_EQ(root->getChildByName(JoystickLayer::kFishName) == fish, false);

    engine::Node* wave = root->getChildByName("wave");
    // The wave moves 22 units a second. From 2040, half a second leads to 2051, past 2048, and the
    // wave restarts at 0 rather than at the remainder 3. The next half second brings it to 11.
    wave->setPositionX(2040);
    layer->movingBackground(wave, 0.5f);
    EXPECT_FLOAT_EQ(wave->getPositionX(), 0.0f);
    layer->movingBackground(wave, 0.5f);
    EXPECT_FLOAT_EQ(wave->getPositionX(), 11.0f);
}

TEST_F(JoystickLayerTest, PlantsBounceWhenTappedAndIgnoreTapsWhileTheyDo) {
    JoystickLayer* layer = open();
    (void)layer;
    auto* kelp = find<engine::ui::Widget>("kelp_1");
    auto* coral = find<engine::ui::Widget>("aquatic_1");
    auto* both = find<engine::ui::Widget>("kelp_aquatic_1");
    ASSERT_TRUE(kelp && coral && both);
    tap(kelp);
    frames.step(19);  // 0.3 s at 1/64
    EXPECT_NEAR(kelp->getScaleX(), 0.5f, 0.02f);
    EXPECT_NEAR(kelp->getScaleY(), 1.5f, 0.02f);
    // Lands in the middle of the bounce. Had it queued or restarted the action, the plant would
    // still be moving after the next 20 frames, about 0.6 s from the first tap.
    tap(kelp);
    frames.step(20);
    EXPECT_NEAR(kelp->getScaleY(), 1.0f, 1e-3) << "the second tap added nothing";
    EXPECT_EQ(kelp->getNumberOfRunningActions(), 0u);

    // These plants swing to 20 degrees by 0.2 s, to -20 by 0.6 s and back to 0 by 0.8 s. The 13,
    // 26 and 13 frames of 1/64 s stop close to those turning points.
    for (engine::ui::Widget* rocker : {coral, both}) {
        tap(rocker);
        frames.step(13);  // 0.2 s
        EXPECT_NEAR(rocker->getRotation(), 20.0f, 0.5f) << rocker->getName();
        frames.step(26);  // 0.6 s
        EXPECT_NEAR(rocker->getRotation(), -20.0f, 1.0f) << rocker->getName();
        frames.step(13);
        EXPECT_NEAR(rocker->getRotation(), 0.0f, 1e-3) << rocker->getName();
        EXPECT_NEAR(rocker->getScaleY(), 1.0f, 1e-3) << rocker->getName() << " rocks, does not squash";
    }
}

TEST_F(JoystickLayerTest, WithoutItsLayoutTheJoystickIsRefusedAndAPartlyMissingOneLeavesPartsInert) {
    const std::string root = top_ + "res-root/";
    std::filesystem::create_directories(root + "res/data");
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    files->purgeCachedEntries();
    EXPECT_EQ(open(), nullptr);

    // A layout with only its wave: no handles, no buttons, the decoration still runs.
    std::filesystem::create_directories(root + "res/csb/device");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the layer reads it.
    std::ofstream(root + "res/csb/device/joystick1.csb")
        << R"({"root": {"type": "Node", "size": [3500, 1536], "children": [{"type": "Node", "name": "wave"}]}})";
    // The failed open() looked for this same path, so a remembered miss has to be cleared before
    // the new file can be found.
    files->purgeCachedEntries();
    CommonManager::getInstance()->setDeviceList(motors(2));
    JoystickLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getItems().empty());
    frames.step(10);
    EXPECT_GT(layer->getLayoutRoot()->getChildByName("wave")->getPositionX(), 0.0f);
}

// Holds one to six handles at three frame rates and checks that stale speeds do not pile up: the
// queue holds at most one nonzero speed per channel, and a new speed arrives within as many frames
// as there are handles.
TEST_F(JoystickLayerTest, HeldHandlesKeepTheQueueShortAndTheirNewestSpeedsFresh) {
    connectRobot(motors(6));
    BlueDataManager* queue = BlueDataManager::getInstance();
    for (int fps : {30, 60, 120}) {
        const float dt = 1.0f / static_cast<float>(fps);
        for (int k = 1; k <= 6; ++k) {
            const std::string which = std::to_string(k) + " handles at " + std::to_string(fps) + " fps";
            CommonManager::getInstance()->setDeviceList(motors(k));
            JoystickLayer* layer = open();
            std::vector<engine::Vec2> knobs;
            for (int i = 0; i < k; ++i) {
                knobs.push_back(testing_support::TouchInjector::worldCenter(layer->getItems()[i]->getHandle()));
                touches.down(i, knobs[i]);
                touches.move(i, knobs[i] + engine::Vec2(0, 40));
            }
            // Ten seconds of frames, with the speed change after nine: at 30 fps, 300 frames and
            // the change at frame 270. The long steady hold gives a growing queue time to show.
            const int total = 10 * fps;
            const int change = 9 * fps;
            // Per channel: the frame its newest speed (code 60) was first queued, and first received.
            std::vector<int> queuedAt(k + 1, -1);
            std::vector<int> receivedAt(k + 1, -1);
            size_t longest = 0;
            for (int frame = 0; frame < total; ++frame) {
                if (frame == change) {
                    for (int i = 0; i < k; ++i) touches.move(i, knobs[i] + engine::Vec2(0, 80));
                }
                frames.step(1, dt);
                longest = std::max(longest, queue->getQueueSize());
                std::vector<int> perChannel(16, 0);
                for (const BleData& record : queue->getQueue()) {
                    // The first byte is 0x80 plus eight times the channel plus the code's upper
                    // bits; the second byte holds the lower seven. For 0x90 and 60, the channel is
                    // 16 / 8 = 2 and the code 0 * 128 + 60 = 60.
                    const int channel = (record.data[0] - 0x80) / 8;
                    const int code = (record.data[0] - 0x80) % 8 * 128 + record.data[1];
                    // Stops are left out of the count, so a stop may wait beside a speed of the
                    // same channel.
                    if (code == 0) continue;
                    ASSERT_LE(++perChannel[channel], 1) << which << ": two speeds of channel " << channel;
                    if (code == 60 && queuedAt[channel] < 0) queuedAt[channel] = frame;
                }
                for (int c = 1; c <= k; ++c) {
                    // There is no latest speed for a channel until the robot has received one,
                    // hence the null check.
                    const sim::SimSpeed* latest = robot().latestSpeed(c);
                    if (latest && latest->code == 60 && receivedAt[c] < 0) receivedAt[c] = frame;
                }
            }
            EXPECT_LE(longest, static_cast<size_t>(k)) << which;
            for (int c = 1; c <= k; ++c) {
                ASSERT_GE(receivedAt[c], 0) << which << " channel " << c;
                // Queued and written on the same frame shows as never queued at a frame's end.
                const int from = queuedAt[c] < 0 ? receivedAt[c] : queuedAt[c];
                EXPECT_LE(receivedAt[c] - from, k) << which << " channel " << c;
            }
            // Let go: the first release stop is written within k + 1 frames.
            for (int i = 0; i < k; ++i) touches.up(i, knobs[i] + engine::Vec2(0, 80));
            const size_t before = robot().speeds().size();
            int stopFrame = -1;
            for (int frame = 1; frame <= k + 1 && stopFrame < 0; ++frame) {
                frames.step(1, dt);
                for (size_t i = before; i < robot().speeds().size(); ++i) {
                    // The release stop is looked for on channel 0, unlike the pause stops, which
                    // go out on each handle's own channel.
                    if (robot().speeds()[i].channel == 0 && robot().speeds()[i].code == 0) stopFrame = frame;
                }
            }
            EXPECT_GE(stopFrame, 1) << which;
            layer->removeFromParent();
            // Frames to empty the queue, 26 of them for six handles, so that the next round does
            // not measure leftovers.
            frames.step(3 * k + 8, dt);
            EXPECT_EQ(queue->getQueueSize(), 0u) << which;
        }
    }
}
