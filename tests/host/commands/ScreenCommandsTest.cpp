/*
 * Checks the commands that act on a screen as a finger or keyboard would: typing, dragging,
 * sliding, and waiting until a check holds. Input goes from the scenario text through the engine's
 * touch and keyboard handling to real nodes, whose listeners write what they receive into a list
 * of strings. Comparing whole lists fixes the order and number of events as well as the end
 * result. Frame numbers in the entries tie the events to the host's clock, which advances 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "host/HostApp.h"
#include "host/ScenarioRunner.h"
#include "support/BareHost.h"

using engine::Vec2;
using engine::ui::EditBox;
using engine::ui::Slider;
using engine::ui::TextField;
using host::HostApp;
using host::ScenarioRunner;

namespace {

// Cuts the fractions off, so expected positions can be written as whole numbers.
std::string point(const Vec2& p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// A host without peers, on a scene of its own: a "pad" of 100 x 100 at (200, 200) that records
// its touches, and whatever a test adds.
class ScreenCommandsTest : public ::testing::Test, public engine::ui::EditBoxDelegate {
protected:
    // The pad's origin is its lower left corner, so it covers 200 to 300 both ways and its centre
    // is (250, 250). The host must be up before the director is used.
    void SetUp() override {
        ASSERT_TRUE(host.ok());
        auto* director = engine::Director::getInstance();
        scene = engine::Scene::create();
        pad = engine::Node::create();
        pad->setName("pad");
        pad->setContentSize(engine::Size(100, 100));
        pad->setPosition(Vec2(200, 200));
        scene->addChild(pad);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.push_back("began " + point(t->getLocation()) + " frame " + std::to_string(app->frames()));
            // Returning true claims the touch. With false, the engine would send this listener
            // neither the moves nor the end.
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen.push_back("moved " + point(t->getLocation()) + " frame " + std::to_string(app->frames()));
        };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen.push_back("ended " + point(t->getLocation()) + " frame " + std::to_string(app->frames()));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, pad);
        director->runWithScene(scene);
    }

    int run(const std::string& text) { return host.run(text); }
    bool printed(const std::string& text) const { return host.printed(text); }

    // What an edit box tells its delegate.
    void editBoxEditingDidBegin(EditBox*) override { seen.push_back("box began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { seen.push_back("box text " + text); }
    void editBoxEditingDidEnd(EditBox* box) override { seen.push_back("box ended " + box->getText()); }
    void editBoxReturn(EditBox*) override { seen.push_back("box return"); }

    TextField* addField(const std::string& name, const std::string& text) {
        TextField* field = TextField::create("placeholder", "Arial", 20);
        field->setName(name);
        field->setString(text);
        field->setPosition(Vec2(600, 600));
        field->addEventListener([this](engine::Ref*, TextField::EventType type) {
            // Indexed by the event's enum value, so the names must stay in the order of
            // TextField::EventType.
            static const char* const kNames[] = {"attach", "detach", "insert", "delete"};
            seen.push_back(std::string("field ") + kNames[static_cast<int>(type)]);
        });
        scene->addChild(field);
        return field;
    }

    // Must stay ahead of the two members below, whose initialisers refer to it; members are
    // initialised in the order of their declaration.
    testing_support::BareHost host;
    std::ostringstream& out = host.out;
    HostApp* app = &host.app();
    engine::Scene* scene = nullptr;
    engine::Node* pad = nullptr;
    std::vector<std::string> seen;
};

// The old text goes one character at a time, so "Bob" gives three deletes, while the new text
// arrives as a single insert. The detach at the end shows that the command also closes the
// keyboard.
TEST_F(ScreenCommandsTest, TypeReplacesTheTextAsTheKeyboardDoesAndEndsWithDone) {
    TextField* field = addField("name", "Bob");
    ASSERT_EQ(run("type name Ada Lovelace\n"), 0) << out.str();
    EXPECT_EQ(field->getString(), "Ada Lovelace");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(seen, (std::vector<std::string>{"field attach", "field delete", "field delete", "field delete",
                                              "field insert", "field detach"}));
    EXPECT_TRUE(printed("note type name \"Ada Lovelace\""));

    seen.clear();
    EditBox* box = EditBox::create(engine::Size(300, 60), engine::ui::Scale9Sprite::create());
    box->setName("mail");
    box->setText("old");
    box->setPosition(Vec2(600, 300));
    box->setDelegate(this);
    scene->addChild(box);
    ASSERT_EQ(run("type mail \"\"\n"), 0) << out.str();
    EXPECT_EQ(box->getText(), "");
    EXPECT_FALSE(box->isKeyboardOpen());
    // An edit box reports to its delegate instead: a single text change for the whole replacement,
    // then the end of editing, and the return last.
    EXPECT_EQ(seen, (std::vector<std::string>{"box began", "box text ", "box ended ", "box return"}));
}

TEST_F(ScreenCommandsTest, TypeFailsWhereNoKeyboardOpens) {
    // Disabled, the field is still found by name, so the command gets as far as the tap and fails
    // only when no keyboard opens.
    addField("off", "keep")->setEnabled(false);
    struct Case {
        const char* line;
        const char* failure;
    };
    for (const Case& c : {Case{"type off new", "type: off: the tap on it opened no keyboard (disabled, or covered)"},
                          Case{"type pad new", "type: pad (engine::Node) is not a text field or an edit box"},
                          Case{"type nobody new", "type: no visible node named \"nobody\""}}) {
        // Emptied for each case, so the failure must come from this run and not from an earlier
        // one.
        out.str("");
        EXPECT_EQ(run(c.line), ScenarioRunner::kFailed) << c.line;
        EXPECT_TRUE(printed(std::string("FAIL line 1: ") + c.failure)) << out.str();
    }
}

// At 60 frames a second 0.05 s is 3 frames, so each moves the finger by (10, -20). The touch
// begins before the first frame and ends in the same frame as the last move.
TEST_F(ScreenCommandsTest, ADragMovesOneFingerEvenlyEachFrameAndLiftsItAtTheEnd) {
    // From the pad's centre (250, 250) by (30, -60) over 3 frames.
    ASSERT_EQ(run("drag pad 30 -60 0.05\n"), 0) << out.str();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 250,250 frame 0", "moved 260,230 frame 1", "moved 270,210 frame 2",
                                              "moved 280,190 frame 3", "ended 280,190 frame 3"}));
    EXPECT_TRUE(printed("note drag pad from (250, 250) to (280, 190)"));

    // To a design point, in the default 0.2 s: 12 frames.
    seen.clear();
    ASSERT_EQ(run("drag-to pad 310 250\n"), 0) << out.str();
    // One begin, 12 moves and one end. The distance of 60 gives 5 a frame, and the frame counter
    // runs on from 3, so the moves fall in frames 4 to 15.
    ASSERT_EQ(seen.size(), 14u);
    EXPECT_EQ(seen[1], "moved 255,250 frame 4");
    EXPECT_EQ(seen.back(), "ended 310,250 frame 15");
    EXPECT_EQ(app->frames(), 15u);
}

TEST_F(ScreenCommandsTest, SlideMovesTheBallAsAFingerWouldAndChecksTheResult) {
    Slider* slider = Slider::create();
    // Without this the slider would take its size from its textures and ignore the 200 x 20 set
    // next.
    slider->ignoreContentAdaptWithSize(false);
    slider->setContentSize(engine::Size(200, 20));
    slider->setName("volume");
    slider->setPosition(Vec2(1000, 500));  // the bar covers x 900..1100
    slider->setPercent(10);
    std::vector<std::string> events;
    slider->addEventListener([&](engine::Ref*, Slider::EventType type) {
        // Indexed by the event's enum value, so the order must match Slider::EventType.
        static const char* const kNames[] = {"changed", "down", "up", "cancel"};
        events.push_back(std::string(kNames[static_cast<int>(type)]) + " " + std::to_string(slider->getPercent()));
    });
    scene->addChild(slider);
    ASSERT_EQ(run("slide volume 75\n"), 0) << out.str();
    EXPECT_EQ(slider->getPercent(), 75);
    // The finger goes down on the ball where it stands, which reports 10 again before the move to
    // 75. On a bar of 200 starting at x 900, those are x 920 and 1050.
    EXPECT_EQ(events, (std::vector<std::string>{"down 10", "changed 10", "changed 75", "up 75"}));

    // A value above the slider's maximum is refused with that maximum in the message.
    EXPECT_EQ(run("slide volume 101\n"), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 1: slide: volume goes to 100, not 101"));
    // On a disabled slider the drag changes nothing. The command finds out by reading the value
    // back afterwards, hence the 75 left by the first slide in its message.
    slider->setEnabled(false);
    EXPECT_EQ(run("slide volume 20\n"), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 1: slide: volume holds 75 after the drag, not 20 (disabled, or covered)"));
    EXPECT_EQ(run("slide pad 20\n"), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 1: slide: pad (engine::Node) is not a slider"));
}

TEST_F(ScreenCommandsTest, UntilStepsFramesTillTheCheckHoldsOrFailsNamingIt) {
    scene->scheduleOnce([](float) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("late"); },
                        0.5f, "late");
    // Holds at once: no frame.
    ASSERT_EQ(run("until 1 node pad\n"), 0) << out.str();
    EXPECT_EQ(app->frames(), 0u);
    ASSERT_EQ(run("until 2 event late\n"), 0) << out.str();
    EXPECT_EQ(app->frames(), 30u);
    EXPECT_EQ(run("until 0.1 event never\n"), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 1: until 0.1: expect event never still fails: no custom event \"never\" was "
                        "dispatched\n"));
    EXPECT_EQ(app->frames(), 36u);
}

}  // namespace
