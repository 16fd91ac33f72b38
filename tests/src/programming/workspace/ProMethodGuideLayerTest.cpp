/*
 * Drives the tutorial overlay on top of the real programming screen. A test builds a list of
 * steps, hands it to the GuideDataManage singleton, lays a ProMethodGuideLayer over the screen and
 * then plays the user with injected touches. Steps of type 0 to 3 and 42 wait for the user, types
 * 4 to 7 write into the selected block and pass on at once, and type 1000 ends the tutorial. An
 * observer on the singleton notes the id of a step when it is performed, which lets the tests
 * compare the order and number of steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MenuItemToggle.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementMenu.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/GuideDataManage.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "src/programming/DragFixture.h"

namespace {

// Fills in the fields the steps have in common. The points and menu_index keep their defaults, so
// a test that needs them sets them on the returned copy.
GuideDataBase step(int id, int type, int value = 0, const std::string& node = "", int value2 = 0) {
    GuideDataBase s;
    s.id = id;
    s.type = type;
    s.value = value;
    s.value2 = value2;
    s.nodeName = node;
    return s;
}

class TutorialTest : public DragFixture {
protected:
    void SetUp() override {
        DragFixture::SetUp();
        // The observer captures this fixture but sits in a singleton that outlives it, so TearDown
        // has to take it off again before the fixture is gone.
        GuideDataManage::getInstance()->setStepObserver([this](const GuideDataBase& s) { performed_.push_back(s.id); });
    }
    void TearDown() override {
        GuideDataManage::getInstance()->setStepObserver(nullptr);
        DragFixture::TearDown();
    }
    // A tutorial of these steps over the screen, as a course opening leaves it, its first step
    // performed.
    ProMethodGuideLayer* start(const std::vector<GuideDataBase>& steps) {
        // The order matters. The screen must know the overlay before the first step is performed,
        // because that step may be an end step, which clears the screen's pointer; set afterwards,
        // the pointer would name a layer already removed.
        GuideDataManage::getInstance()->setGuideData(steps);
        overlay_ = ProMethodGuideLayer::create();
        // At 200 the overlay lies above the screen's own controls and above the test button that
        // is added at 100 further down.
        screen_->addChild(overlay_, 200);
        screen_->setMethodGuideLayer(overlay_);
        if (!steps.empty()) overlay_->setStep(steps.front());
        return overlay_;
    }
    engine::Vec2 tabPlace(int i) { return layout(screen_, "Node_menu/Button_" + std::to_string(i))->getPosition(); }
    // Opens a palette category and returns its block of the wanted kind, or null when the category
    // has none.
    ElementMenu* paletteBlock(int category, eElementIndex kind) {
        screen_->showMune(category);
        // Shown again after the last drag hid it.
        screen_->getMenuListView()->setVisible(true);
        screen_->setShowMune(true);
        // Lays the list out at once, so that a grip point worked out right afterwards is where the
        // block really is.
        screen_->getMenuListView()->doLayout();
        for (ElementMenu* b : screen_->getMenuList()) {
            if (b->getIndex() == kind) return b;
        }
        return nullptr;
    }
    // Where a finger takes a palette block, left of its parameters.
    static engine::Vec2 grip(ElementUnit* b) { return on(b, 0.1f); }
    // Out of the palette sideways first, then to `to`, and let go.
    void dragOut(ElementUnit* source, const engine::Vec2& to) {
        // Taken before the first touch, since the later points are all reckoned from where the
        // block lay at the start.
        const engine::Vec2 from = grip(source);
        touch_.down(0, from);
        touch_.move(0, from + engine::Vec2(40, 0));
        // Four even moves that keep the 40 of the sideways pull. From (100, 100) to (1200, 700)
        // they pass (415, 250) first and (1240, 700) last, and the finger then lifts at exactly
        // (1200, 700). Dividing by 4.0f matters: with integers the first three fractions would be
        // 0.
        for (int i = 1; i <= 4; ++i) touch_.move(0, from + engine::Vec2(40, 0) + (to - from) * (i / 4.0f));
        touch_.up(0, to);
        settle();
    }
    // Text on the button inside the named widget of a block. A missing widget or button gives
    // "(none)", so a wrong name shows up as a failed comparison instead of a null access.
    static std::string title(ElementUnit* b, const std::string& node) {
        engine::Node* widget = b->getSceneRoot()->getChildByName(node);
        auto* button = widget ? widget->getChildByName<engine::ui::Button>("Button_1") : nullptr;
        return button ? button->getTitleText() : "(none)";
    }

    // Borrowed: the screen's node tree keeps the layer alive. Tests that expect the layer to go
    // away hold a WeakPtr of their own.
    ProMethodGuideLayer* overlay_ = nullptr;
    // Ids in the order performed, gathered over every tutorial a test starts; nothing empties it
    // in between.
    std::vector<int> performed_;
};

// Checks the place of hand, highlight and light node for the waiting types. A tab step points at
// the tab of its menu_index, a drag step at its start point, and types 2 and 3 at a spot 50 right
// of and 40 below the play toggle. Type 42 leaves everything at the origin with the hand still.
TEST_F(TutorialTest, StepsThatWaitPointTheHandAndMoveTheHighlightThere) {
    const engine::ui::MenuItemToggle* toggle = screen_->getPlayToggle();
    GuideDataBase drag = step(1, 1);
    drag.point_began = engine::Vec2(300, 1200);
    drag.point_ended = engine::Vec2(1100, 800);
    struct Case {
        GuideDataBase step;
        engine::Vec2 hand;
        bool moving;
    };
    const Case cases[] = {
        {step(1, 0), tabPlace(0), true},
        {[] {
             GuideDataBase s = step(1, 0);
             s.menu_index = 3;
             return s;
         }(),
         tabPlace(3), true},
        {drag, engine::Vec2(300, 1200), true},
        {step(1, 2), toggle->getPosition() + engine::Vec2(50, -40), true},
        {step(1, 3), toggle->getPosition() + engine::Vec2(50, -40), true},
        {step(1, 42), engine::Vec2(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.type);
        // The second step shows that the first one waits: had the tutorial run on, the current id
        // would be 2.
        ProMethodGuideLayer* overlay = start({c.step, step(2, 0)});
        EXPECT_EQ(overlay->getCurrentStep().id, 1);
        EXPECT_EQ(overlay->getHand()->getPosition(), c.hand);
        EXPECT_EQ(overlay->getHighlight()->getPosition(), c.hand);
        EXPECT_EQ(overlay->getLightNode()->getPosition(), c.hand);
        EXPECT_EQ(overlay->getHand()->getNumberOfRunningActions() > 0, c.moving);
        // Taken off so that the next case does not stack a second overlay on this one.
        overlay->removeFromParent();
    }
    // The drag hand slides to the end point and back, the highlight stays at the start.
    ProMethodGuideLayer* overlay = start({drag});
    // Half a second brings the hand to the far end of its slide, so this wait depends on the
    // timing of the hand's movement.
    seconds(0.5f);
    EXPECT_EQ(overlay->getHand()->getPosition(), engine::Vec2(1100, 800));
    EXPECT_EQ(overlay->getHighlight()->getPosition(), engine::Vec2(300, 1200));
}

// A drag step, then the automatic steps act on the block just dropped and the tutorial waits at
// the next step that needs the user.
TEST_F(TutorialTest, StepsAfterADropWriteIntoTheDroppedBlock) {
    struct Case {
        int category;
        eElementIndex kind;
        GuideDataBase automatic;
    };
    const Case cases[] = {
        {2, ELEMENT_MOTOR_SPEED, step(2, 4, 80)},
        {2, ELEMENT_PLAY_SOUND, step(2, 5, 9, "FileNode_2")},
        {3, ELEMENT_COMPARE, step(2, 6, 3, "", 4)},
        {0, ELEMENT_WHEN_TILTED, step(2, 7, 2, "FileNode_2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Fetched before the tutorial is built, because the drag step needs the block's place on
        // the screen as its start point.
        ElementMenu* source = paletteBlock(c.category, c.kind);
        ASSERT_NE(source, nullptr);
        GuideDataBase drag = step(1, 1);
        drag.point_began = grip(source);
        // A tab step waits for the user, so it stops the chain. Current id 3 then proves that the
        // drop ended step 1 and that step 2 ran without any input.
        GuideDataBase tab = step(3, 0);
        tab.menu_index = 1;
        ProMethodGuideLayer* overlay = start({drag, c.automatic, tab});
        const size_t before = op()->getElementArr().size();
        dragOut(source, engine::Vec2(1200, 700));
        EXPECT_EQ(overlay->getCurrentStep().id, 3);
        EXPECT_EQ(overlay->getHighlight()->getPosition(), tabPlace(1));
        // The dropped block is the last one listed even when the automatic step adds blocks of its
        // own.
        ElementUnit* dropped = op()->getElementArr().back().get();
        ASSERT_EQ(dropped->getIndex(), c.kind);
        switch (c.automatic.type) {
            case 4:
                EXPECT_EQ(title(dropped, "vacancy_input"), "80");
                break;
            case 5:
                // The step's value 9 is stored as the actor's colour index and also selects the
                // text MusicName9.
                EXPECT_EQ(dropped->getActor()->getColorIndex(), 9);
                EXPECT_EQ(title(dropped, "FileNode_2"), CommonManager::getInstance()->getStringByName("MusicName9"));
                break;
            case 6: {
                // The number blocks are listed before the block they sit in.
                ASSERT_EQ(op()->getElementArr().size(), before + 3);
                // Value 3 goes into the first slot and value2, 4, into the second, both as new
                // number blocks. Together with the comparison that makes three new entries, the
                // first operand at index before and the comparison at the end.
                ElementUnit* first = dropped->getChildrenCentr();
                ElementUnit* second = dropped->getChildrenCentr2();
                ASSERT_NE(first, nullptr);
                ASSERT_NE(second, nullptr);
                EXPECT_EQ(title(first, "FileNode_1"), "3");
                EXPECT_EQ(title(second, "FileNode_1"), "4");
                EXPECT_EQ(first->getElementParent(), dropped);
                EXPECT_EQ(op()->getElementArr()[before].get(), first);
                break;
            }
            case 7: {
                auto* widget = dynamic_cast<ElementDropList*>(dropped->getSceneRoot()->getChildByName("FileNode_2"));
                ASSERT_NE(widget, nullptr);
                // The chosen direction is kept as the button's tag, and the same number picks its
                // text, equipmentDirection2.
                EXPECT_EQ(widget->getButton()->getTag(), 2);
                EXPECT_EQ(widget->getButton()->getTitleText(),
                          CommonManager::getInstance()->getStringByName("equipmentDirection2"));
                break;
            }
        }
        overlay->removeFromParent();
    }
}

// The drop finishes step 1, step 2 writes 70 and step 3 ends the tutorial. Step 4 is in the list
// to show that an end step stops the chain even when more steps follow.
TEST_F(TutorialTest, AnEndStepInAChainRemovesTheOverlayAndNothingFollows) {
    ElementMenu* source = paletteBlock(2, ELEMENT_MOTOR_SPEED);
    GuideDataBase drag = step(1, 1);
    drag.point_began = grip(source);
    const engine::WeakPtr<ProMethodGuideLayer> overlay(start({drag, step(2, 4, 70), step(3, 1000), step(4, 0)}));
    dragOut(source, engine::Vec2(1200, 700));
    EXPECT_EQ(performed_, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(screen_->getMethodGuideLayer(), nullptr);
    EXPECT_EQ(title(op()->getElementArr().back().get(), "vacancy_input"), "70");
    // The screen forgets the overlay at once, but the object may live until the frame is over, so
    // its release is checked after one frame.
    frame();
    EXPECT_TRUE(overlay.expired());

    // A tutorial whose first step is the end closes at once.
    const engine::WeakPtr<ProMethodGuideLayer> brief(start({step(1, 1000)}));
    frame();
    EXPECT_TRUE(brief.expired());
    EXPECT_EQ(screen_->getMethodGuideLayer(), nullptr);
}

// On the last step nextGuide does nothing: the step is neither performed again nor left, so the
// noted ids stay at 1 and 2.
TEST_F(TutorialTest, TheLastStepStaysWhateverComes) {
    ProMethodGuideLayer* overlay = start({step(1, 0), step(2, 2)});
    overlay->nextGuide();
    const engine::Vec2 place = overlay->getHighlight()->getPosition();
    overlay->nextGuide();
    overlay->nextGuide();
    EXPECT_EQ(overlay->getCurrentStep().id, 2);
    EXPECT_EQ(overlay->getHighlight()->getPosition(), place);
    EXPECT_EQ(performed_, (std::vector<int>{1, 2}));
    // Read again meanwhile, the list starts from its first step.
    GuideDataManage::getInstance()->setGuideData({step(5, 0), step(6, 0)});
    // Ids 5 and 6 do not occur in the old list, so a current id of 5 can only come from the new
    // one.
    overlay->nextGuide();
    EXPECT_EQ(overlay->getCurrentStep().id, 5);
}

// A step that finds nothing to act on is passed over to the next one.
TEST_F(TutorialTest, AStepWithNothingToActOnIsSkipped) {
    ElementNormal* motor = canvasBlock(ELEMENT_MOTOR_SPEED, engine::Vec2(100, 100));
    ElementNormal* compare = canvasBlock(ELEMENT_COMPARE, engine::Vec2(100, -200));
    // Fills one of the two operand slots. The last case then shows that a half filled comparison
    // is refused as a whole, with its free slot left empty.
    compare->setChildrenCentr(canvasBlock(ELEMENT_NUMBER));
    GuideDataBase noTab = step(1, 0);
    noTab.menu_index = 9;
    struct Case {
        const char* what;
        // The block that automatic steps act on, or null for none. Here it is set by hand instead
        // of through a drop.
        ElementUnit* selected;
        GuideDataBase first;
    };
    const Case cases[] = {
        {"a number with nothing dropped", nullptr, step(1, 4, 5)},
        {"a sound with nothing dropped", nullptr, step(1, 5, 9, "FileNode_2")},
        {"a direction with nothing dropped", nullptr, step(1, 7, 1, "FileNode_2")},
        {"a tab that is not there", motor, noTab},
        {"a block without a number input", compare, step(1, 4, 5)},
        {"a sound on a missing node", motor, step(1, 5, 9, "nowhere")},
        {"a direction on a node that is no parameter", motor, step(1, 7, 1, "Text_1")},
        {"operands into a block without two slots", motor, step(1, 6, 1, "", 2)},
        {"operands into a filled slot", compare, step(1, 6, 1, "", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op()->setSelectElementUnit(c.selected);
        // Guards against leftovers: a refused operand step must not leave its number blocks in the
        // list.
        const size_t listed = op()->getElementArr().size();
        // Step 2 waits, so it is current only if the first step was passed over without stopping
        // the tutorial.
        ProMethodGuideLayer* overlay = start({c.first, step(2, 2)});
        EXPECT_EQ(overlay->getCurrentStep().id, 2);
        EXPECT_EQ(op()->getElementArr().size(), listed);
        overlay->removeFromParent();
    }
    // The motor still shows the 50 it had before the cases, so none of the skipped steps wrote its
    // 5 into it.
    EXPECT_EQ(title(motor, "vacancy_input"), "50");
    EXPECT_EQ(compare->getChildrenCentr2(), nullptr);
}

// None of these steps waits, and id 1 comes twice, so a chain that finds its way by id could go
// round forever. It has to stop after as many steps as the list holds: three on the start, and
// three more when nextGuide begins a new chain, six in all.
TEST_F(TutorialTest, RepeatedIdsEndAChainAfterEveryStepOnce) {
    ElementNormal* motor = canvasBlock(ELEMENT_MOTOR_SPEED);
    op()->setSelectElementUnit(motor);
    ProMethodGuideLayer* overlay = start({step(1, 4, 10), step(2, 4, 20), step(1, 4, 30)});
    EXPECT_EQ(performed_.size(), 3u);
    overlay->nextGuide();
    EXPECT_EQ(performed_.size(), 6u);
    // No end step was reached, so the overlay is still the screen's.
    EXPECT_EQ(screen_->getMethodGuideLayer(), overlay);
}

// The highlight is 300 by 300 around (1000, 700). Its central half therefore runs from 925 to 1075
// across and from 625 to 775 up, borders included, which is why 925 passes while 924 and 776 are
// held back.
TEST_F(TutorialTest, OnlyTouchesInTheHighlightsCentralHalfReachTheScreen) {
    ProMethodGuideLayer* overlay = start({step(1, 42)});
    overlay->getHighlight()->setPosition(1000, 700);
    const engine::Size size = overlay->getHighlight()->getContentSize();
    // The points in the cases are worked out from this size, so a different picture should fail
    // here and not in the loop.
    ASSERT_EQ(size, engine::Size(300, 300));
    // A button of the screen under the overlay.
    int pressed = 0;
    engine::ui::Button* below = engine::ui::Button::create("ui/Programming/ui_pro_bucket_003.png");
    // Made large enough to reach past the highlight's central half. Otherwise a touch that merely
    // missed the button would look like one the overlay held back.
    below->setScale(20);
    below->setPosition(engine::Vec2(1000, 700));
    below->addClickEventListener([&pressed](engine::Ref*) { ++pressed; });
    screen_->addChild(below, 100);
    struct Case {
        engine::Vec2 at;
        bool through;
    };
    const Case cases[] = {
        {{925, 625}, true}, {{1075, 775}, true}, {{1000, 700}, true},
        {{924, 700}, false}, {{1000, 776}, false}, {{1500, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        const int before = pressed;
        EXPECT_EQ(overlay->letsThrough(c.at), c.through);
        touch_.tap(c.at);
        EXPECT_EQ(pressed - before, c.through ? 1 : 0);
        // A held back touch starts the flash on the dim layer, a touch let through starts none.
        EXPECT_EQ(overlay->getDimLayer()->getNumberOfRunningActions() > 0, !c.through);
        // Long enough for a flash to finish, so the next case begins with a resting dim layer.
        seconds(1.2f);
        EXPECT_EQ(overlay->getDimLayer()->getOpacity(), ProMethodGuideLayer::kDimOpacity);
    }
    // A claimed touch flashes the dim layer darker for a moment.
    touch_.tap(engine::Vec2(100, 100));
    // Falls in the middle of the flash, while the opacity is raised to 190; after the 1.2 s waited
    // above it is back at its normal value.
    seconds(0.32f);
    EXPECT_EQ(overlay->getDimLayer()->getOpacity(), 190);
}

TEST_F(TutorialTest, TheBackButtonEndsTheTutorialAndLeavesTheScreen) {
    const engine::WeakPtr<ProMethodGuideLayer> overlay(start({step(1, 0), step(2, 0)}));
    engine::Node* back = nullptr;
    // The button is picked by its type among the overlay's direct children, then confirmed by its
    // position.
    for (engine::Node* child : overlay->getChildren()) {
        if (dynamic_cast<engine::ui::Button*>(child)) back = child;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), engine::Vec2(198, 1405));
    // The record of played sounds keeps growing, so one tap is judged by the difference.
    const size_t sounds = engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect).size();
    tap(back);
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect).size(),
              sounds + 1);
    EXPECT_EQ(screen_->getMethodGuideLayer(), nullptr);
    frame();
    EXPECT_TRUE(overlay.expired());
    // The tab lies on the screen below, so its reaction proves that no overlay is left to claim
    // the touch. Step 2 was never performed.
    tap(layout(screen_, "Node_menu/Button_1"));
    EXPECT_EQ(screen_->getCruMenuIndex(), 1);
    EXPECT_EQ(performed_, (std::vector<int>{1}));
}

TEST_F(TutorialTest, ACourseWithoutStepsDimsTheScreenWithTheHighlightAtTheCorner) {
    ProMethodGuideLayer* overlay = start({});
    overlay->initGuide(12);
    EXPECT_FALSE(overlay->hasStep());
    EXPECT_EQ(overlay->getHighlight()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(overlay->getDimLayer()->getOpacity(), ProMethodGuideLayer::kDimOpacity);
    // With no steps there is nothing to go on to, and the observer is not called.
    overlay->nextGuide();
    EXPECT_TRUE(performed_.empty());
}

// createElement makes a number block showing the given text, puts it on the editing layer and adds
// it at the end of the block list.
TEST_F(TutorialTest, ANumberBlockForAStepSitsOnTheCanvasListed) {
    ProMethodGuideLayer* overlay = start({});
    ElementUnit* number = overlay->createElement("7");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getIndex(), ELEMENT_NUMBER);
    EXPECT_EQ(number->getParent(), screen_->getEditingLayer());
    EXPECT_EQ(title(number, "FileNode_1"), "7");
    EXPECT_EQ(op()->getElementArr().back().get(), number);
    // The block needs a current editing layer to sit on; without one the result is null.
    op()->setCruEditingLayer(nullptr);
    EXPECT_EQ(overlay->createElement("1"), nullptr);
}

}  // namespace
