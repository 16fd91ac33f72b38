/*
 * Tests the colour slider of a motor, from the arithmetic of its track to the frame that reaches
 * the simulated controller. The fixture lists the same motor in the app and on the controller and
 * connects them, so a drag can be followed through the screen, CommonManager, the link and the
 * module. The screen reports its colour to the caller only when it is closed with "return". The
 * last fixture repeats the setup with the guide switched on.
 */
#include <string>
#include <vector>

#include "ble/ColorChoice.h"
#include "ble/ColorGuide.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "tests/src/ble/ConnectionFixture.h"

namespace {

// The values for 0, 2 and 7 lie on one line, about 110.18 apart per colour. On that line colour 1
// would fall at 363.91 and 13 at 1686.09, but they are held at 382 and 1668. Colour 0 is not held
// and lies left of them.
TEST(ColorChoiceTrack, TheKnobIsPlacedOnAColourAndReadBack) {
    struct Case {
        int colour;
        float x;
    };
    const Case placed[] = {{1, 382.0f}, {2, 474.0909f}, {7, 1025.0f}, {13, 1668.0f}, {0, 253.7273f}};
    for (const Case& c : placed) EXPECT_NEAR(ColorChoice::knobX(c.colour), c.x, 1e-3) << c.colour;
    // Reading back, a limit belongs to the lower colour: 420 is still 1 and 420.01 is 2. The next
    // limit is about 110.18 further on, so 530.18 is 2 and 530.2 is 3. The two end colours have
    // narrower stretches.
    const Case read[] = {{1, 382.0f},  {1, 420.0f},  {2, 420.01f}, {2, 530.18f},
                         {3, 530.2f},  {12, 1630.0f}, {13, 1630.5f}, {13, 1668.0f}};
    for (const Case& c : read) EXPECT_EQ(ColorChoice::colourAt(c.x), c.colour) << c.x;
    // Colour 0 is left out, as its position is off the track and colourAt() has no such colour to
    // give back in this test.
    for (int colour = 1; colour <= 13; ++colour) EXPECT_EQ(ColorChoice::colourAt(ColorChoice::knobX(colour)), colour);
}

// The colour screen of a listed motor, opened as a tile tap opens it.
class ColorChoiceTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        DeviceInfo motor;
        motor.id = 1;
        motor.type = 17091;
        motor.colorId = 3;
        motor.sn = "1709100000001";
        // The app's list and the controller both know the motor as id 1, so a colour frame for
        // that id finds its module.
        CommonManager::getInstance()->setDeviceList({motor});
        sim::SimModule numbered = sim::SimModule::ofType(17091, 1, 3);
        numbered.assigned = true;
        numbered.id = 1;
        robot().addModule(numbered);
        BlueService::getInstance()->connect(robot().address());
        ASSERT_TRUE(until([] { return BlueService::getInstance()->getIsConnected(); }, 32));
    }
    ColorChoice* open(int id = 1) {
        ColorChoice* screen = ColorChoice::create();
        if (!screen) return nullptr;
        screen->setDeviceId(id);
        screen->initData();
        screen->setCallBack([this](int colour) { reported.push_back(colour); });
        scene->addChild(screen);
        return screen;
    }
    engine::Node* knob(ColorChoice* screen) const { return testing_support::TouchInjector::findNode(screen, "choice"); }
    // A finger on the knob, moved to x on the track (design and screen agree on a 2048 view), then
    // lifted or taken away.
    void drag(ColorChoice* screen, float x, bool cancel = false) {
        // The finger keeps the knob's height and only x changes, so the result depends on the
        // track position alone.
        const engine::Vec2 from = testing_support::TouchInjector::worldCenter(knob(screen));
        touches.down(0, from);
        touches.move(0, engine::Vec2(x, from.y));
        if (cancel) {
            touches.cancel(0);
        } else {
            touches.up(0, engine::Vec2(x, from.y));
        }
        step();
    }
    // Collects from the start of the test, so sizes grow from one drag to the next.
    std::vector<sim::SimDirect> colourFrames() {
        std::vector<sim::SimDirect> frames;
        for (const sim::SimDirect& d : robot().directs()) {
            if (d.kind == sim::SimRequest::ModuleColour) frames.push_back(d);
        }
        return frames;
    }

    std::vector<int> reported;
};

// The motor starts at colour 3. A release on another colour updates the screen, the module, the
// app's list and the picture, and is recorded once for analytics.
TEST_F(ColorChoiceTest, AReleaseOnANewColourWritesItAtOnce) {
    ColorChoice* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getDeviceColor(), 3);
    EXPECT_FLOAT_EQ(knob(screen)->getPositionX(), ColorChoice::knobX(3));

    // 530.18 is at the very end of colour 2. The knob does not jump to that colour's own position,
    // 474.09.
    drag(screen, 530.18f);  // colour 2; the knob stays where it was let go
    EXPECT_FLOAT_EQ(knob(screen)->getPositionX(), 530.18f);
    EXPECT_EQ(screen->getDeviceColor(), 2);
    ASSERT_EQ(colourFrames().size(), 1u);
    EXPECT_EQ(colourFrames()[0].value, 2);
    EXPECT_EQ(robot().moduleById(1)->colour, 2);
    EXPECT_EQ(CommonManager::getInstance()->getDeviceInfo(1).colorId, 2);
    auto* picture = dynamic_cast<engine::ui::ImageView*>(testing_support::TouchInjector::findNode(screen, "device"));
    EXPECT_NE(picture->getRenderFile().find("electric_machinery_2.png"), std::string::npos);
    EXPECT_EQ(analytics("changeColor"), std::vector<int>{2});

    drag(screen, 500.0f);  // colour 2 again: nothing is written or recorded
    EXPECT_EQ(colourFrames().size(), 1u);
    EXPECT_EQ(analytics("changeColor").size(), 1u);

    // A cancelled touch still writes the colour it ended on; only the analytics record is left
    // out.
    drag(screen, 2000.0f, true);  // beyond the track, taken away: colour 13, written, not recorded
    EXPECT_FLOAT_EQ(knob(screen)->getPositionX(), ColorChoice::kTrackEnd);
    ASSERT_EQ(colourFrames().size(), 2u);
    EXPECT_EQ(colourFrames()[1].value, 13);
    EXPECT_EQ(analytics("changeColor").size(), 1u);

    ASSERT_TRUE(tap("return"));
    EXPECT_EQ(reported, std::vector<int>{13});
    // Searched from the scene, because "return" has removed the screen.
    EXPECT_EQ(testing_support::TouchInjector::findNode(scene, "choice"), nullptr);
    EXPECT_EQ(analytics("o_colorchange").size(), 1u);
}

// Id 7 is not in the device list, so the colour is 0 and the knob stands at the position for 0. A
// drag still changes the colour shown, but no frame is sent.
TEST_F(ColorChoiceTest, AnUnlistedModuleStartsLeftOfTheTrack) {
    ColorChoice* screen = open(7);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getDeviceColor(), 0);
    EXPECT_NEAR(knob(screen)->getPositionX(), 253.727f, 1e-3);
    auto* name = dynamic_cast<engine::ui::Text*>(testing_support::TouchInjector::findNode(screen, "name"));
    EXPECT_EQ(name->getString(), text("setDeviceName2"));
    drag(screen, 900.0f);
    EXPECT_EQ(screen->getDeviceColor(), ColorChoice::colourAt(900.0f));
    EXPECT_TRUE(colourFrames().empty()) << "no frame for a module the app does not list";
}

// Inherits the listed motor, the link and drag(), and differs only in having guides on.
class ColorGuideTest : public ColorChoiceTest {
protected:
    bool guides() const override { return true; }
};

// While the guide is up, "return" is disabled and a tap on it reports nothing. The first drag
// removes the guide and its hand, enables the button and stores coloreditGuide.
TEST_F(ColorGuideTest, TheFirstDragEndsTheGuideAndFreesReturn) {
    ColorChoice* screen = open();
    ASSERT_NE(screen, nullptr);
    ColorGuide* guide = screen->getGuide();
    ASSERT_NE(guide, nullptr);
    // The hand starts one step to the right of the knob, so its place depends on the motor's
    // current colour.
    EXPECT_FLOAT_EQ(guide->getHandBaseX(), ColorChoice::knobX(3) + static_cast<float>(ColorChoice::kStep));
    auto* back = dynamic_cast<engine::ui::Widget*>(testing_support::TouchInjector::findNode(screen, "return"));
    EXPECT_FALSE(back->isEnabled());
    ASSERT_TRUE(tap("return"));
    EXPECT_TRUE(reported.empty());

    drag(screen, 1025.0f);
    EXPECT_EQ(screen->getGuide(), nullptr);
    EXPECT_EQ(testing_support::TouchInjector::findNode(screen, "hand"), nullptr);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("coloreditGuide", false));
    EXPECT_EQ(screen->getDeviceColor(), 7);
}

}  // namespace
