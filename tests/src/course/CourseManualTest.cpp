/*
 * Opens the manual page over generated model files and checks that its index, counter, knob,
 * slider, step buttons and 3D viewer agree. The index runs from 0 to the number of steps, the
 * highest value being the finished view, and the viewer's shown step is one more than the index.
 * modelFile() writes the steps, and opened() prepares the course folder and guide flag before it
 * builds the page through CourseScreens, for which SetUp has registered the opener. Further tests
 * cover the cameras, the guide, the part entry, turning the model and the ways out of the page.
 */
#include "course/CourseManual.h"

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseBookShow.h"
#include "course/CourseBuildAction.h"
#include "course/CourseProgram.h"
#include "course/ManualGuide.h"
#include "engine/3d/Camera.h"
#include "engine/scene/ClippingNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/src/course/CourseScreenFixture.h"

namespace {

using engine::ui::Button;
using engine::ui::Slider;
using engine::ui::Widget;

// A model file of `steps` steps: step i moves part "p<i>" (model 110101, colour id "0<i>") and
// lists p1 .. p<i> for display, p<i> for the parts list.
std::string modelFile(int steps) {
    std::string items, records;
    for (int i = 1; i <= steps; ++i) {
        const std::string name = "p" + std::to_string(i);
        // The leading zero gives two-digit colour ids up to step 9, the highest number of steps
        // asked for here.
        items += "<item><modelTypeName>" + name + "</modelTypeName><modelFileName>110101</modelFileName>"
                 "<color>(0.5,0.5,0.5,1)</color><colorID>0" + std::to_string(i) + "</colorID></item>";
        std::string display;
        // The inner parentheses make a std::string first; without them two character pointers
        // would be added, which does not compile.
        for (int j = 1; j <= i; ++j) display += (j > 1 ? "," : "") + ("p" + std::to_string(j));
        records += "<s><modelTypeName>" + name + "</modelTypeName><pos1>(0,0,10)</pos1><scale1>(1,1,1)</scale1>"
                   "<rotation1>(0,0,0,1)</rotation1><pos2>(" + std::to_string(i) + ",0,0)</pos2><scale2>(1,1,1)</scale2>"
                   "<rotation2>(0,0,0,1)</rotation2><display>" + display + "</display><show>" + name +
                   "</show><tips>tip " + std::to_string(i) + "</tips></s>";
    }
    return "<build>" + items + "<stepAll>" + records + "</stepAll></build>";
}

class CourseManualTest : public CourseScreenFixture {
protected:
    void SetUp() override {
        CourseScreenFixture::SetUp();
        // CourseScreens::manual() reaches the page through this opener, so it has to be registered
        // before opened() is called.
        CourseManual::registerOpener();
    }

    // Course `id` with a model file of that many steps (none: no file), opened as the course
    // screens open it, the guide seen already unless asked for.
    CourseManual* opened(int id, int steps, bool viewOnly = false, bool guide = false) {
        if (steps > 0) {
            course(id, {{"modelInfo_en.xml", modelFile(steps)}});
        } else {
            course(id);
        }
        // The flag says that the guide has been seen, hence the negation. It is written before the
        // page is made, because the page decides then whether to show the guide.
        engine::UserDefault::getInstance()->setBoolForKey(CourseManual::kGuideFlag, !guide);
        CourseFolder::putInFront(CourseFolder::path(id, true), false);
        CourseInfoMap info;
        info.set("name", engine::Value("Crane"));
        auto* manual = dynamic_cast<CourseManual*>(CourseScreens::getInstance()->manual(id, info, viewOnly));
        EXPECT_NE(manual, nullptr);
        // EXPECT_NE does not end the function, and ASSERT_NE cannot be used where a value is
        // returned, so null goes back and the callers assert on it.
        if (!manual) return nullptr;
        keep(manual);
        scene->addChild(manual);
        return manual;
    }
    static std::string counter(CourseManual* manual) { return find<engine::ui::Text>(manual, "stageNum")->getString(); }
    static bool enabled(CourseManual* manual, const char* name) { return find<Widget>(manual, name)->isEnabled(); }
    static int shown(CourseManual* manual) { return manual->getViewer()->getShownStep(); }
    // The knob dragged from where it stands to design x `x`.
    void dragKnob(CourseManual* manual, float x) {
        engine::Node* knob = find(manual, "btn");
        const engine::Vec2 from = testing_support::TouchInjector::worldCenter(knob);
        touches.down(7, from);
        touches.move(7, engine::Vec2(x, from.y));
        touches.up(7, engine::Vec2(x, from.y));
    }
    // A touch down and up on the slider's bar where it reads `percent`.
    void release(CourseManual* manual, int percent) {
        auto* slider = find<Slider>(manual, "jindu");
        const engine::Vec2 centre = testing_support::TouchInjector::worldCenter(slider);
        const float width = slider->getContentSize().width;
        // The bar's left edge is its centre less half its width, so 50 percent falls on the centre
        // itself. The content size leaves scaling out, so this holds for an unscaled bar.
        const engine::Vec2 at(centre.x - width / 2 + width * static_cast<float>(percent) / 100.0f, centre.y);
        touches.down(8, at);
        touches.up(8, at);
    }
};

}  // namespace

// The knob travels from x 490 to 1570, 1080 wide, cut into 81 units of 13.333. The whole units c
// passed give the index as c x total / 81, and the slider reads c + 10, so it runs from 10 to 91.
// At x 1100 that is 610 / 13.333 = 45.75, so c is 45, the index 5 and the slider 55.
TEST_F(CourseManualTest, CounterKnobSliderAndStepButtonsOverNineSteps) {
    catalogue({3});
    CourseManual* manual = opened(3, 9);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->getName(), "courseManual");
    EXPECT_EQ(manual->getTotal(), 9);
    // The counter shows index + 1 over total + 1, the extra place being the finished view after
    // the nine steps.
    EXPECT_EQ(counter(manual), "1/10");
    EXPECT_EQ(shown(manual), 1);
    EXPECT_FLOAT_EQ(find(manual, "btn")->getPositionX(), 490.0f);
    EXPECT_EQ(find<Slider>(manual, "jindu")->getPercent(), 10);
    EXPECT_FALSE(enabled(manual, "s1"));  // as the layout has it

    // The knob to x 1100: c = 45, v = 405 / 81 = 5.
    dragKnob(manual, 1100);
    EXPECT_EQ(manual->getIndex(), 5);
    EXPECT_EQ(shown(manual), 6);
    EXPECT_EQ(counter(manual), "6/10");
    EXPECT_EQ(find<Slider>(manual, "jindu")->getPercent(), 55);
    EXPECT_FLOAT_EQ(find(manual, "btn")->getPositionX(), 1100.0f);
    // Within the span of step 5 but not on it: the step shows again (its parts restart).
    manual->getViewer()->showCurStep(1);
    dragKnob(manual, 1110);  // c = 46, v = 5.11
    EXPECT_EQ(shown(manual), 6);
    // Past the ends the knob stops, the button of that end goes off.
    dragKnob(manual, 2000);
    EXPECT_FLOAT_EQ(find(manual, "btn")->getPositionX(), 1570.0f);
    EXPECT_EQ(counter(manual), "10/10");
    EXPECT_FALSE(enabled(manual, "s2"));
    dragKnob(manual, 100);
    EXPECT_FLOAT_EQ(find(manual, "btn")->getPositionX(), 490.0f);
    EXPECT_EQ(counter(manual), "1/10");
    EXPECT_FALSE(enabled(manual, "s1"));
    EXPECT_TRUE(enabled(manual, "s2"));

    // The slider released at 91: the finished view, "s2" off; the knob stays.
    release(manual, 91);
    // 91 - 10 = 81 units, the whole span, so the index is 81 x 9 / 81 = 9.
    EXPECT_EQ(manual->getIndex(), 9);
    EXPECT_EQ(shown(manual), 10);
    EXPECT_EQ(counter(manual), "10/10");
    EXPECT_FALSE(enabled(manual, "s2"));
    EXPECT_TRUE(enabled(manual, "s1"));
    EXPECT_FLOAT_EQ(find(manual, "btn")->getPositionX(), 490.0f);
    release(manual, 5);  // below 10 the slider is held at 10
    EXPECT_EQ(find<Slider>(manual, "jindu")->getPercent(), 10);
    EXPECT_EQ(counter(manual), "1/10");
    EXPECT_FALSE(enabled(manual, "s1"));

    // The step buttons: on to the finished view, back to the start.
    for (int index = 1; index <= 9; ++index) {
        tap(manual, "s2");
        EXPECT_EQ(manual->getIndex(), index);
        EXPECT_EQ(shown(manual), index + 1);
    }
    EXPECT_FALSE(enabled(manual, "s2"));
    EXPECT_TRUE(enabled(manual, "s1"));
    // Unlike a release of the slider, the step buttons move the knob as well, here to its right
    // end at 1570.
    EXPECT_FLOAT_EQ(find(manual, "btn")->getPositionX(), 81 * 13.333333f + 490.0f);
    EXPECT_EQ(find<Slider>(manual, "jindu")->getPercent(), 91);
    tap(manual, "s1");
    EXPECT_EQ(counter(manual), "9/10");
    EXPECT_EQ(find<Slider>(manual, "jindu")->getPercent(), 82);  // 8 / 9 x 81 = 72
    EXPECT_TRUE(enabled(manual, "s2"));
    // Eight taps, from index 8 down to 0.
    for (int index = 7; index >= 0; --index) tap(manual, "s1");
    EXPECT_EQ(manual->getIndex(), 0);
    EXPECT_FALSE(enabled(manual, "s1"));

    // Every step hides the tip's plate; its text stays empty.
    EXPECT_FALSE(find(manual, "tipsbg")->isVisible());
    EXPECT_EQ(find<engine::ui::Text>(manual, "tips")->getString(), "");
}

TEST_F(CourseManualTest, WithoutStepsEveryControlIsOffAndTheIndexStays) {
    catalogue({4});
    // No model file; one that is refused reads the same.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 1) course(4, {{"modelInfo_en.xml", "<build><item>"}});
        CourseManual* manual = opened(4, 0);
        ASSERT_NE(manual, nullptr);
        EXPECT_EQ(manual->getTotal(), 0);
        // The rule of one more than the total holds without steps too: the single place is index
        // 0.
        EXPECT_EQ(counter(manual), "1/1");
        for (const char* control : {"btn", "jindu", "s1", "s2"}) EXPECT_FALSE(enabled(manual, control)) << control;
        // Driven directly nothing leaves index 0 or divides by the total.
        manual->initStage(0);
        tap(manual, "s2");
        EXPECT_EQ(manual->getIndex(), 0);
        EXPECT_FLOAT_EQ(find(manual, "btn")->getPositionX(), 490.0f);
        EXPECT_EQ(counter(manual), "1/1");
        // Taken out before the next variant, so that its page does not lie over this one.
        manual->removeFromParent();
    }
}

TEST_F(CourseManualTest, EdgeButtonsSitAtTheScreensEdgesAndTheControlsOnTheInterfaceCamera) {
    catalogue({3});
    CourseManual* manual = opened(3, 2);
    ASSERT_NE(manual, nullptr);
    engine::Camera* camera = manual->getInterfaceCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getParent(), manual);
    EXPECT_EQ(camera->getDepth(), 4);
    EXPECT_EQ(static_cast<int>(camera->getCameraFlag()), 4);
    EXPECT_EQ(camera->getPosition3D(), scene->getDefaultCamera()->getPosition3D());
    // It repeats the default view: a point of the design plane lands where the default camera
    // puts it, so 2D hit tests hold for what it draws.
    for (const engine::Vec3 point : {engine::Vec3(0, 0, 0), engine::Vec3(1200, 768, 0), engine::Vec3(2000, 100, 0)}) {
        const engine::Vec3 a = camera->project(point), b = scene->getDefaultCamera()->project(point);
        EXPECT_NEAR(a.x, b.x, 0.05f);
        EXPECT_NEAR(a.y, b.y, 0.05f);
    }
    // A camera draws the nodes whose mask shares a bit with its flag. Mask 4 puts these widgets on
    // the interface camera, while those with mask 1 stay with the default one.
    for (const char* name : {"jindu", "btn", "tips", "s1", "s2"}) EXPECT_EQ(find(manual, name)->getCameraMask(), 4) << name;
    for (const char* name : {"return", "next", "stageNum", "icon"}) EXPECT_EQ(find(manual, name)->getCameraMask(), 1) << name;
    EXPECT_EQ(manual->getViewer()->getParent(), find(manual, "bg"));
    manual->removeFromParent();

    // The view is 352 wider than the 2048 of the design, half of it on each side. The screen's
    // left edge is therefore at -176 in design units, and the buttons of the left and right edge
    // move outwards by that much.
    setView(2400);
    manual = opened(3, 2);
    ASSERT_NE(manual, nullptr);
    EXPECT_FLOAT_EQ(find(manual, "return")->getPositionX(), 90.0f - 176.0f);
    EXPECT_FLOAT_EQ(find(manual, "last")->getPositionX(), 70.0f - 176.0f);
    EXPECT_FLOAT_EQ(find(manual, "next")->getPositionX(), 1978.0f + 176.0f);
    EXPECT_FALSE(find(manual, "last")->isVisible());
    EXPECT_FALSE(find<Button>(manual, "last")->isEnabled());
    EXPECT_TRUE(find(manual, "next")->isVisible());
}

TEST_F(CourseManualTest, GuideHolesAndItsEndingsWithAndWithoutTheStage) {
    catalogue({3});
    setView(2400);
    // A page opened for viewing only hides its next button, and its guide has three steps instead
    // of four.
    const struct {
        bool viewOnly;
        int taps;
    } cases[] = {{false, 4}, {true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewOnly);
        CourseManual* manual = opened(3, 2, c.viewOnly, true);
        ASSERT_NE(manual, nullptr);
        ManualGuide* guide = manual->getGuide();
        ASSERT_NE(guide, nullptr);
        EXPECT_TRUE(manual->isGuideShowing());
        EXPECT_EQ(guide->getParent(), manual);
        EXPECT_EQ(guide->getLocalZOrder(), 10);
        EXPECT_EQ(guide->getCameraMask(), 4);
        EXPECT_EQ(guide->getGuideAllNum(), c.viewOnly ? 3 : 4);
        EXPECT_EQ(find(manual, "next")->isVisible(), !c.viewOnly);
        // The guide removes itself at the last tap; this reference keeps it alive so that its
        // parent can still be read afterwards.
        engine::RefPtr<ManualGuide> held(guide);
        // The holes of calls 0, 1 and 2, shifted by 176 onto the screen.
        const struct {
            engine::Vec2 at;
            engine::Size size;
        } holes[] = {{{1200, 768}, {150, 150}}, {{698, 1356}, {300, 300}}, {{1236, 160}, {1900, 245}}};
        for (int tapCount = 0; tapCount < c.taps; ++tapCount) {
            // The fourth step, which exists only with the next button, is tapped through without
            // comparing its hole.
            if (tapCount < 3) {
                engine::Node* hole = guide->getClipper()->getStencil();
                ASSERT_NE(hole, nullptr);
                EXPECT_EQ(hole->getPosition(), holes[tapCount].at) << tapCount;
                EXPECT_EQ(hole->getContentSize(), holes[tapCount].size) << tapCount;
                EXPECT_EQ(hole->getCameraMask(), 4);
                // The first hole is 150 by 150 at scale 2, so it opens 300 by 300 on the stage's
                // centre.
                EXPECT_FLOAT_EQ(hole->getScale(), tapCount == 0 ? 2.0f : 1.0f);
            }
            EXPECT_EQ(guide->getParent(), manual) << tapCount;
            // The flag stays unset until the last tap, so a guide left halfway is shown again at
            // the next opening.
            EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(CourseManual::kGuideFlag));
            tap(guide, "next");
        }
        EXPECT_EQ(held->getParent(), nullptr);
        EXPECT_EQ(manual->getGuide(), nullptr);
        EXPECT_FALSE(manual->isGuideShowing());
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(CourseManual::kGuideFlag));
        manual->removeFromParent();
    }
    // Once ended, no later opening shows it.
    auto* again = dynamic_cast<CourseManual*>(keep(CourseScreens::getInstance()->manual(3, CourseInfoMap(), false)));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getGuide(), nullptr);
    EXPECT_FALSE(again->isGuideShowing());
}

TEST_F(CourseManualTest, PartEntryShowsTheHandbookPictureNameAndCountAndOpensItsPage) {
    catalogue({3});
    CourseBookItemInfo wheel;
    wheel.id = "11010102";
    wheel.name = "Wheel";
    wheel.size = 4;
    CourseBookItemInfo pin;
    pin.id = "13010101";
    pin.name = "Pin";
    pin.size = 0;
    CourseManager::getInstance()->setBuildBookList({wheel, pin});
    // The second list is emptied, so a key can be found only as one of the two parts above.
    CourseManager::getInstance()->setElecrtonBookList({});
    CourseManual* manual = opened(3, 3);
    ASSERT_NE(manual, nullptr);
    // The cases run in this order on one page, and what a case does not write stays from the one
    // before. The pin's size of 0 hides the badge without touching its text, so the wheel's "4"
    // remains, and "../x" leaves the picture of "b01" in place. Reordering the cases changes the
    // expected values.
    const struct {
        const char* key;
        const char* picture;
        bool name, badge;
        const char* count;
        const char* pageId;
        const char* pageName;
    } cases[] = {
        {"11010102", "res/book/11010102.png", true, true, "4", "11010102", "Wheel"},
        {"13010101", "res/book/13010101.png", true, false, "4", "13010101", "Pin"},
        // In no list: the picture still, no name plate or badge, a page with an empty name.
        {"b01", "res/book/b01.png", false, false, "4", "b01", ""},
        // Not a plain name: no picture, nothing to open.
        {"../x", "res/book/b01.png", false, false, "4", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        manual->initIconInfo(c.key);
        EXPECT_EQ(manual->getIconPicture(), c.picture);
        EXPECT_EQ(find(manual, "nameBg")->isVisible(), c.name);
        EXPECT_EQ(find(manual, "numbg")->isVisible(), c.badge);
        EXPECT_EQ(find<engine::ui::Text>(manual, "num")->getString(), c.count);
        if (c.pageId) {
            EXPECT_FLOAT_EQ(find(manual, "icon")->getScale(), 0.3f);
        }
        engine::SimpleAudioEngine::getInstance()->reset();
        tap(manual, "icon");
        // A page just opened is the scene's last child. When none was opened something else is
        // last, and the cast gives null.
        auto* page = dynamic_cast<CourseBookShow*>(scene->getChildren().back());
        if (!c.pageId) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sounds(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_KEY_PRESS)});
        EXPECT_EQ(find<engine::ui::Text>(page, "id")->getString(), c.pageId);
        EXPECT_EQ(find<engine::ui::Text>(page, "name")->getString(), c.pageName);
        // The page takes the mask of the interface camera, so the camera that draws the controls
        // draws it too.
        EXPECT_EQ(page->getCameraMask(), 4);
        // Removed so that it neither covers the icon for the next tap nor is found as the last
        // child again.
        page->removeFromParent();
    }
    // An empty key hides the name plate only.
    manual->initIconInfo("11010102");
    manual->initIconInfo("");
    EXPECT_FALSE(find(manual, "nameBg")->isVisible());
    EXPECT_TRUE(find(manual, "numbg")->isVisible());
    EXPECT_EQ(manual->getIconPicture(), "res/book/11010102.png");
}

TEST_F(CourseManualTest, OnlyTouchesTheManualItselfClaimedTurnTheModel) {
    catalogue({3});
    CourseManual* manual = opened(3, 3);
    ASSERT_NE(manual, nullptr);
    CourseBuildAction* viewer = manual->getViewer();
    // The model is turned by rotating the viewer's camera, so that rotation is the measure here.
    auto rotation = [viewer] { return viewer->getCameraRotation(); };
    const engine::Quaternion start = rotation();

    // A drag of the knob or the slider does not turn the model.
    dragKnob(manual, 1300);
    const engine::Vec2 bar = testing_support::TouchInjector::worldCenter(find(manual, "jindu"));
    touches.down(2, bar);
    touches.move(2, bar + engine::Vec2(200, 0));
    touches.up(2, bar + engine::Vec2(200, 0));
    EXPECT_EQ(rotation(), start);

    // One on the stage does.
    touches.down(3, engine::Vec2(1024, 700));
    touches.move(3, engine::Vec2(1300, 700));
    touches.up(3, engine::Vec2(1300, 700));
    EXPECT_NE(rotation(), start);
}

TEST_F(CourseManualTest, WhileTheGuideShowsTheStageDoesNotTurn) {
    catalogue({3});
    CourseManual* manual = opened(3, 3, false, true);
    ASSERT_NE(manual, nullptr);
    const engine::Quaternion start = manual->getViewer()->getCameraRotation();
    // The same movement turns the model in the test above, so the guide alone makes the
    // difference.
    touches.down(3, engine::Vec2(1024, 700));
    touches.move(3, engine::Vec2(1300, 700));
    touches.up(3, engine::Vec2(1300, 700));
    EXPECT_EQ(manual->getViewer()->getCameraRotation(), start);
}

TEST_F(CourseManualTest, NextReplacesItByTheProgrammingPageReturnCloses) {
    catalogue({3});
    CourseManual* manual = opened(3, 2);
    ASSERT_NE(manual, nullptr);
    // Opening the page records the event with the course's id, and nothing else is recorded after
    // it.
    EXPECT_EQ(analytics().back(), "recordCalculateEvent course_manual=3");
    engine::SimpleAudioEngine::getInstance()->reset();
    tap(manual, "next");
    EXPECT_EQ(sounds(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_KEY_PRESS)});
    // opened() kept a reference, so the page can still be asked for its parent after it has left
    // the scene.
    EXPECT_EQ(manual->getParent(), nullptr);
    auto* program = dynamic_cast<CourseProgram*>(scene->getChildren().back());
    ASSERT_NE(program, nullptr);
    // The course id and the info given to the manual have to be handed on to the page that
    // replaces it.
    EXPECT_EQ(program->getCourseId(), 3);
    EXPECT_EQ(program->getCourseInfo().text("name"), "Crane");

    // The programming page is still in the scene. The second manual is added after it and so lies
    // on top, where the tap on its return button reaches it.
    CourseManual* second = opened(3, 2);
    ASSERT_NE(second, nullptr);
    engine::SimpleAudioEngine::getInstance()->reset();
    tap(second, "return");
    EXPECT_EQ(sounds(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_CLOSE)});
    EXPECT_EQ(second->getParent(), nullptr);
}
