/*
 * Drives the joystick handle by touch and compares what the simulated robot received. A drag sets
 * the handle's offset, the offset becomes a speed code, and while the handle is held the item
 * sends that code on the channel of its module's colour. Speeds are queued and written on a later
 * frame, so the tests step frames before they read. received() hands out only what is new, and
 * calling it without using the result discards earlier traffic.
 */
#include "shell/JoystickItem.h"

#include <algorithm>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ImageView.h"
#include "src/shell/ShellFixture.h"

namespace {

// One speed as the robot got it. A motor of colour 4 held at offset 80 arrives as 4:60, while the
// stop on release arrives as 0:0.
struct Sent {
    int channel;
    int code;
    bool operator==(const Sent& o) const { return channel == o.channel && code == o.code; }
};

// Lets a failed comparison print as 4:60 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sent& s) { return out << s.channel << ":" << s.code; }

class JoystickItemTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        scene_ = engine::Scene::create();
        runScene(scene_);
    }

    JoystickItem* addItem(int colour, const engine::Vec2& at = engine::Vec2(500, 700), int id = 1) {
        DeviceInfo module = motor(id, colour);
        JoystickItem* item = JoystickItem::create(module);
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        item->setPosition(at);
        scene_->addChild(item);
        return item;
    }
    static engine::Vec2 knob(const JoystickItem* item) {
        return testing_support::TouchInjector::worldCenter(item->getHandle());
    }
    // What remains once the speeds a drag had queued before it ended are taken out.
    static std::vector<Sent> withoutDrags(std::vector<Sent> sent, const Sent& drag) {
        // Takes out every entry equal to the drag's, wherever it stands, so 4:60, 0:0, 0:0, 0:0
        // leaves the three stops. A drag with another code would stay in and fail the comparison.
        sent.erase(std::remove(sent.begin(), sent.end(), drag), sent.end());
        return sent;
    }
    // Everything the robot received since the last call, as channel:code.
    std::vector<Sent> received() {
        std::vector<Sent> out;
        const auto& speeds = robot().speeds();
        // seen_ is the index of the first speed not yet handed out; moving it to the end makes the
        // next call start after this one.
        for (size_t i = seen_; i < speeds.size(); ++i) out.push_back(Sent{speeds[i].channel, speeds[i].code});
        seen_ = speeds.size();
        return out;
    }

    engine::Scene* scene_ = nullptr;
    size_t seen_ = 0;
};

}  // namespace

TEST_F(JoystickItemTest, AHandleOffsetMapsToItsSpeedCode) {
    // Upwards the rows fit 20 plus half the offset, so 80 gives 60; downwards they fit 120 plus
    // half the distance, so -160 gives 200. Below 2 either way the code stays at 20, the centre.
    const std::pair<float, int> table[] = {{160, 100}, {80, 60}, {2, 21},    {1.9f, 20},
                                           {0, 20},    {-1.9f, 20}, {-2, 121}, {-160, 200}};
    for (const auto& [offset, code] : table) EXPECT_EQ(JoystickItem::speedCode(offset), code) << offset;
}

TEST_F(JoystickItemTest, AHeldHandleSendsWheneverMoreThanTwoHundredthsHaveGathered) {
    struct Case {
        float dt;
        int firstFrame;  // the frame after the move on which the first speed is written
        int every;
    };
    // A send needs more than 0.02 s gathered. At 1/120 that takes three frames (0.025), so the
    // first write is on frame 4 and then every third. A step of exactly 0.02 is not enough alone
    // and needs two frames, while 1/30 is enough in one.
    const Case cases[] = {{1.0f / 120, 4, 3}, {1.0f / 60, 3, 2}, {0.02f, 3, 2}, {1.0f / 30, 2, 1}};
    connectRobot({motor(1, 4)});
    JoystickItem* item = addItem(4);
    for (const Case& c : cases) {
        // Read before the drag, because the handle's centre moves with it. The later points are
        // all measured from here.
        const engine::Vec2 start = knob(item);
        touches.down(0, start);
        touches.move(0, start + engine::Vec2(0, 80));
        received();
        std::vector<int> written;
        for (int frame = 1; frame <= 12; ++frame) {
            frames.step(1, c.dt);
            for (const Sent& s : received()) {
                EXPECT_EQ(s, (Sent{4, 60})) << c.dt;
                written.push_back(frame);
            }
        }
        ASSERT_FALSE(written.empty()) << c.dt;
        // The speed is queued on the frame its time has gathered and written on the next.
        EXPECT_EQ(written.front(), c.firstFrame) << c.dt;
        for (size_t i = 1; i < written.size(); ++i) EXPECT_EQ(written[i] - written[i - 1], c.every) << c.dt;
        touches.up(0, start + engine::Vec2(0, 80));
        // The stop goes out over several frames, and a drag speed queued before the release may
        // still come with it, hence the filter below.
        frames.step(4, c.dt);
        EXPECT_EQ(withoutDrags(received(), Sent{4, 60}), (std::vector<Sent>{{0, 0}, {0, 0}, {0, 0}}))
            << "the release stop, " << c.dt;
    }
}

TEST_F(JoystickItemTest, ADragBeyondTheTravelStopsAtItsEndAndTheCentreSendsTwenty) {
    connectRobot({motor(1, 2)});
    JoystickItem* item = addItem(2);
    const engine::Vec2 start = knob(item);
    const std::pair<float, int> drags[] = {{400, 100}, {-400, 200}, {0, 20}};
    touches.down(0, start);
    for (const auto& [dy, code] : drags) {
        touches.move(0, start + engine::Vec2(0, dy));
        // The offset is held to 160 either way: a drag of 400 gives 160 and code 100, one of -400
        // gives -160 and code 200.
        EXPECT_FLOAT_EQ(item->getOffset(), dy > 0 ? 160.0f : dy < 0 ? -160.0f : 0.0f);
        // The first three frames flush speeds queued for the previous position, which are thrown
        // away; the next three show the new one.
        frames.step(3);
        received();
        frames.step(3);
        const std::vector<Sent> got = received();
        ASSERT_FALSE(got.empty()) << dy;
        EXPECT_EQ(got.back(), (Sent{2, code})) << dy;
    }
    touches.up(0, start);
    EXPECT_FLOAT_EQ(item->getOffset(), 0.0f);
}

TEST_F(JoystickItemTest, ATouchThatNeverMovesSendsOnlyTheReleaseStop) {
    connectRobot({motor(1, 6)});
    JoystickItem* item = addItem(6);
    touches.down(0, knob(item));
    EXPECT_TRUE(find("being", item)->isVisible());
    EXPECT_FALSE(find("before", item)->isVisible());
    // Ten frames would be enough for several sends had the touch moved. Without a move nothing is
    // queued, so only the stop of the release arrives.
    frames.step(10);
    touches.up(0, knob(item));
    frames.step(5);
    EXPECT_EQ(received(), (std::vector<Sent>{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_FALSE(find("being", item)->isVisible());
    EXPECT_TRUE(find("before", item)->isVisible());
}

TEST_F(JoystickItemTest, ReleasePauseAndExitStopWithTheLinkUpAndNothingWithItDown) {
    struct Case {
        const char* what;
        std::function<void(JoystickItem*, testing_support::TouchInjector&)> act;
        std::vector<Sent> linkUp;
    };
    // Release sends its stop three times on channel 0, while pause and exit send a single one on
    // the module's own channel, 9:0.
    const Case cases[] = {
        {"release", [](JoystickItem* item, testing_support::TouchInjector& t) { t.up(0, knob(item)); }, {{0, 0}, {0, 0}, {0, 0}}},
        {"pause", [](JoystickItem* item, testing_support::TouchInjector&) { item->pause(); }, {{9, 0}}},
        {"exit", [](JoystickItem* item, testing_support::TouchInjector&) { item->removeFromParent(); }, {{9, 0}}},
    };
    connectRobot({motor(1, 9)});
    // The pass with the link up has to come first, since the link is dropped after it and not
    // restored.
    for (bool up : {true, false}) {
        for (const Case& c : cases) {
            // Holds the item through the exit case, where the scene lets go of it but its send
            // flag and parent are still read.
            const engine::RefPtr<JoystickItem> item(addItem(9));
            touches.down(0, knob(item.get()));
            touches.move(0, knob(item.get()) + engine::Vec2(0, 40));
            frames.step(8);
            received();
            c.act(item.get(), touches);
            EXPECT_FALSE(item->getSendFlag()) << c.what;
            frames.step(8);
            // An offset of 40 is code 40, so leftovers of the drag are 9:40. With the link down
            // nothing may arrive, not even a stop.
            EXPECT_EQ(withoutDrags(received(), Sent{9, 40}), up ? c.linkUp : std::vector<Sent>{})
                << c.what << (up ? " link up" : " link down");
            // After pause and exit the finger is still down, so it is lifted here before the next
            // case touches again with the same id.
            touches.cancel(0);
            if (item->getParent()) item->removeFromParent();
            frames.step(4);
            received();
        }
        if (up) {
            robot().dropLink();
            frames.step(4);
            ASSERT_FALSE(BlueService::getInstance()->getIsConnected());
        }
    }
}

TEST_F(JoystickItemTest, APausedHandleSendsNothingUntilItMovesAgain) {
    connectRobot({motor(1, 3)});
    JoystickItem* item = addItem(3);
    const engine::Vec2 start = knob(item);
    touches.down(0, start);
    touches.move(0, start + engine::Vec2(0, 80));
    frames.step(6);
    item->pause();
    // Lets the stop and any speed queued before the pause go out, so that they do not count as
    // sent while paused.
    frames.step(2);
    received();
    frames.step(20);
    EXPECT_TRUE(received().empty());
    item->resume();
    frames.step(20);
    EXPECT_TRUE(received().empty()) << "resumed, still for now";
    // The finger was never lifted, so it is the move that starts the sending again: offset 40,
    // code 40.
    touches.move(0, start + engine::Vec2(0, 40));
    frames.step(4);
    EXPECT_EQ(received().back(), (Sent{3, 40}));
}

TEST_F(JoystickItemTest, AColourOutsideTheTableShowsColourOneAndSendsOnlyTheReleaseStop) {
    connectRobot({motor(1, 255)});
    JoystickItem* item = addItem(255);
    EXPECT_EQ(find<engine::ui::ImageView>("before", item)->getRenderFile(),
              "res/ui/joystick/before/control_handle_colour_1.png");
    EXPECT_EQ(item->getHandle()->getNormalFile(), "res/ui/joystick/point/control_handle_button_colour_1.png");
    touches.down(0, knob(item));
    touches.move(0, knob(item) + engine::Vec2(0, 80));
    frames.step(10);
    // Pausing and leaving the scene would send a stop on the module's own channel, but colour 255
    // has none. The three stops of the release use channel 0 and still go out.
    item->pause();
    item->resume();
    touches.up(0, knob(item));
    item->removeFromParent();
    frames.step(6);
    EXPECT_EQ(received(), (std::vector<Sent>{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(robot().rejectedWrites(), 0);
}

TEST_F(JoystickItemTest, ReReadingTheModuleTakesItsNewColourOrColourOneForAModuleGone) {
    connectRobot({motor(1, 4), motor(2, 7)});
    JoystickItem* item = addItem(7, engine::Vec2(500, 700), 2);
    // auto makes a copy, so the new colour counts only once the list is set again and the item
    // re-reads it.
    auto list = CommonManager::getInstance()->getDeviceList();
    list[1].colorId = 11;
    CommonManager::getInstance()->setDeviceList(list);
    item->initJoystickUI();
    EXPECT_EQ(item->getColorId(), 11);
    EXPECT_EQ(find<engine::ui::ImageView>("being", item)->getRenderFile(),
              "res/ui/joystick/being/control_handle_click_colour_11.png");
    // Only the first module is left, so id 2 is no longer found. The colour becomes 0, while the
    // pictures fall back to those of colour 1.
    CommonManager::getInstance()->setDeviceList({list[0]});
    item->initJoystickUI();
    EXPECT_EQ(item->getColorId(), 0);
    EXPECT_EQ(find<engine::ui::ImageView>("before", item)->getRenderFile(),
              "res/ui/joystick/before/control_handle_colour_1.png");
}

TEST_F(JoystickItemTest, WithoutItsLayoutNoHandleIsMade) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(top_);
    // Paths found earlier may be cached, so they are dropped; otherwise the layout could still be
    // found under the old root.
    files->purgeCachedEntries();
    EXPECT_EQ(JoystickItem::create(motor(1, 3)), nullptr);
}
