/*
 * Drives palette blocks with simulated touches and checks when a touch turns into a new canvas
 * block, a scroll or a refusal. A sideways drag makes a block that belongs to the operation
 * singleton as the selected one; letting go lists it, snaps it to a neighbour or drops it in the
 * delete area. Starting a drag hides the palette, so a test that swipes again after a successful
 * drag has to show it first. Refusals reach the user through a dialog handler, which the fixture
 * replaces with one that records.
 */
#include <gtest/gtest.h>

#include "programming/model/ElementMenu.h"
#include "programming/model/ElementSign.h"
#include "src/programming/DragFixture.h"

namespace {

// A palette as the screen holds one: the visible area, a scrolled node and the list, three levels
// above each palette block.
class PaletteTest : public DragFixture {
protected:
    // The depth of area, scroll node and list matters, because a palette block climbs its parents
    // to find the visible area.
    void SetUp() override {
        DragFixture::SetUp();
        area_ = engine::Node::create();
        area_->setContentSize(engine::Size(900, 1536));
        engine::Node* scroll = engine::Node::create();
        list_ = engine::Node::create();
        area_->addChild(scroll);
        scroll->addChild(list_);
        screen_->addChild(area_, 10);
        screen_->setShowMune(true);
        // Records the request instead of opening a dialog and keeps the last callback, so that a
        // test can press a button itself. The lambda holds this and is valid only while the
        // fixture lives.
        op()->setDialogHandler([this](const std::string& title, const std::string& text, std::function<void(int)> cb,
                                      bool onlyOk, const std::string& name) {
            dialogs_.push_back({title, text, name, onlyOk});
            lastCallback_ = std::move(cb);
        });
    }
    ElementMenu* paletteBlock(eElementIndex kind, const engine::Vec2& at = engine::Vec2(50, 1300)) {
        ElementMenu* b = ElementMenu::create();
        b->setPosition(at);
        // The block joins the list before it is initialised, so its parents are in place by then.
        list_->addChild(b);
        b->initElementByIndex(kind);
        return b;
    }
    // A touch on the palette block that moves to `to` in steps.
    void swipe(ElementMenu* b, const engine::Vec2& by, bool letGo = true) {
        const engine::Vec2 start = on(b, kGrip);
        touch_.down(0, start);
        for (int i = 1; i <= 4; ++i) touch_.move(0, start + by * (i / 4.0f));
        // release() lifts the finger at this point, so a test can change it to drop somewhere
        // else.
        pressed_ = start + by;
        if (letGo) release();
    }
    // Left of the parameter buttons, which take touches of their own.
    static constexpr float kGrip = 0.1f;
    struct Dialog {
        std::string title, text, name;
        bool onlyOk;
    };
    engine::Node* area_ = nullptr;
    engine::Node* list_ = nullptr;
    std::vector<Dialog> dialogs_;
    std::function<void(int)> lastCallback_;
};

// Checked in two halves: with the finger still down the new block is selected, see-through and not
// listed; after release it is listed, opaque and no longer selected.
TEST_F(PaletteTest, ASidewaysDragMakesACanvasBlockRegisteredAtTheDrop) {
    ElementMenu* source = paletteBlock(ELEMENT_WAIT);
    const engine::Vec2 start = origin(source);
    swipe(source, engine::Vec2(600, 40), false);
    EXPECT_TRUE(source->getIsCreate());
    ElementUnit* made = op()->getSelectElementUnit();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getIndex(), ELEMENT_WAIT);
    EXPECT_EQ(made->getType(), ELEMENT_TYPE_CANVAS);
    EXPECT_EQ(made->getParent(), canvas_);
    EXPECT_EQ(made->getOpacity(), 180);
    EXPECT_FALSE(screen_->getShowMune());
    EXPECT_TRUE(screen_->getIsShowBucket());
    // Not listed while it is dragged.
    EXPECT_TRUE(op()->getElementArr().empty());
    release();
    ASSERT_EQ(op()->getElementArr().size(), 1u);
    EXPECT_EQ(op()->getElementArr()[0].get(), made);
    EXPECT_EQ(made->getOpacity(), 255);
    // The block moves by exactly the finger's distance, so the grip point on it does not jump when
    // the drag starts.
    EXPECT_EQ(origin(made), start + engine::Vec2(600, 40));
    EXPECT_EQ(op()->getSelectElementUnit(), nullptr);
    EXPECT_FALSE(source->getIsCreate());
}

TEST_F(PaletteTest, AVerticalMoveBecomesAScrollAndNeverADrag) {
    ElementMenu* source = paletteBlock(ELEMENT_WAIT);
    // More than 20 up or down first: a scroll, even if the finger then goes sideways.
    const engine::Vec2 start = on(source, kGrip);
    touch_.down(0, start);
    touch_.move(0, start + engine::Vec2(0, 21));
    EXPECT_TRUE(source->getIsScroll());
    // Going 500 sideways would count as a drag on a fresh touch; once the touch is a scroll it
    // stays one until it ends.
    touch_.move(0, start + engine::Vec2(500, 21));
    EXPECT_FALSE(source->getIsCreate());
    touch_.up(0, start + engine::Vec2(500, 21));
    EXPECT_TRUE(op()->getElementArr().empty());
    EXPECT_EQ(canvas_->getChildrenCount(), 0u);
}

// With 15 vertical the sideways distance has to exceed 25, so 25 is not enough and 26 is. The 15
// also stays under the 20 that would start a scroll.
TEST_F(PaletteTest, TheSidewaysRuleNeedsTenPointsMoreThanTheVerticalDistance) {
    ElementMenu* source = paletteBlock(ELEMENT_WAIT);
    const engine::Vec2 start = on(source, kGrip);
    touch_.down(0, start);
    touch_.move(0, start + engine::Vec2(25, 15));
    EXPECT_FALSE(source->getIsCreate());
    EXPECT_FALSE(source->getIsScroll());
    touch_.move(0, start + engine::Vec2(26, 15));
    EXPECT_TRUE(source->getIsCreate());
    touch_.up(0, start + engine::Vec2(26, 15));
}

TEST_F(PaletteTest, TouchesNeedTheShownPaletteAndItsVisibleArea) {
    ElementMenu* source = paletteBlock(ELEMENT_WAIT);
    screen_->setShowMune(false);
    swipe(source, engine::Vec2(600, 0));
    EXPECT_TRUE(op()->getElementArr().empty());
    screen_->setShowMune(true);
    // Scrolled out of the palette's area.
    ElementMenu* outside = paletteBlock(ELEMENT_WAIT, engine::Vec2(50, 1700));
    swipe(outside, engine::Vec2(600, 0));
    EXPECT_TRUE(op()->getElementArr().empty());
    // Hiding a parent is enough to block touches, though the block itself is still visible and
    // inside the area.
    list_->setVisible(false);
    swipe(source, engine::Vec2(600, 0));
    EXPECT_TRUE(op()->getElementArr().empty());
}

TEST_F(PaletteTest, AFullCanvasTakesNoMoreBlocks) {
    ElementMenu* source = paletteBlock(ELEMENT_WAIT);
    for (int i = 0; i < 100; ++i) canvasBlock(ELEMENT_PLAY_SOUND, engine::Vec2(1500, 300));
    // Exactly 100: a 101st can still come out.
    swipe(source, engine::Vec2(600, 0));
    EXPECT_EQ(op()->getElementArr().size(), 101u);
    EXPECT_TRUE(dialogs_.empty());
    // The successful drag hid the palette. Without this the second swipe would be ignored, the
    // count would still be 101 and no dialog would come.
    screen_->setShowMune(true);
    swipe(source, engine::Vec2(600, 0));
    EXPECT_EQ(op()->getElementArr().size(), 101u);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].name, "dialog");
    EXPECT_EQ(dialogs_[0].text, CommonManager::getInstance()->getStringByName("elementFull"));
    EXPECT_TRUE(dialogs_[0].onlyOk);
}

TEST_F(PaletteTest, MicrophoneBlocksNeedRecordingPermission) {
    java().voiceUitty().settings().audioEnabled = false;
    java().sdkCommonUtils().settings().audioEnabled = false;
    // Palette blocks one below the other, as the palette lists them.
    float y = 1400;
    // A refused drag leaves the palette shown, so the swipes can follow each other without showing
    // it again.
    for (eElementIndex kind : {ELEMENT_WHEN_LOUDER, ELEMENT_SOUND_LEVEL, ELEMENT_WHEN_VOICE}) {
        swipe(paletteBlock(kind, engine::Vec2(50, y -= 200)), engine::Vec2(600, 0));
    }
    EXPECT_TRUE(op()->getElementArr().empty());
    ASSERT_EQ(dialogs_.size(), 3u);
    EXPECT_EQ(dialogs_[0].title, CommonManager::getInstance()->getStringByName("toast"));
    EXPECT_EQ(dialogs_[0].text, CommonManager::getInstance()->getStringByName("microphoneOn"));
    EXPECT_FALSE(dialogs_[0].onlyOk);
    // OK opens the phone's setting.
    java().registry().clearCalls();
    // The call log was just emptied, so whatever it holds now comes from pressing OK.
    lastCallback_(1);
    EXPECT_FALSE(java().registry().calls().empty());
    // Other kinds need nothing.
    swipe(paletteBlock(ELEMENT_LIGHT_LEVEL, engine::Vec2(50, y -= 200)), engine::Vec2(600, 0));
    EXPECT_EQ(op()->getElementArr().size(), 1u);
}

TEST_F(PaletteTest, ADropOnTheDeleteAreaKeepsNothing) {
    ElementMenu* source = paletteBlock(ELEMENT_WAIT);
    swipe(source, engine::Vec2(600, 0), false);
    // A weak pointer is needed because the block is destroyed at the drop; a plain pointer could
    // not tell that and would dangle.
    const engine::WeakPtr<ElementUnit> made(op()->getSelectElementUnit());
    pressed_ = bin();
    release();
    EXPECT_TRUE(made.expired());
    EXPECT_TRUE(op()->getElementArr().empty());
    EXPECT_FALSE(screen_->getIsShowBucket());
}

TEST_F(PaletteTest, ANewBlockSnapsBelowACanvasBlock) {
    ElementNormal* target = canvasBlock(ELEMENT_WAIT, engine::Vec2(1200, 1000));
    ElementMenu* source = paletteBlock(ELEMENT_PLAY_SOUND);
    // The target is local to the block, so it is turned into a world position, the space in which
    // touches and origins are measured.
    const engine::Vec2 attach = target->convertToWorldSpace(target->getImages()[0]->getPointTargetBottom());
    swipe(source, attach - origin(source));
    ASSERT_EQ(op()->getElementArr().size(), 2u);
    // Second in the list, since the target was listed before the drag. The snap sets the link and
    // the position: one target height lower.
    ElementUnit* made = op()->getElementArr()[1].get();
    EXPECT_EQ(target->getChildrenBottom(), made);
    EXPECT_EQ(made->getPosition(), target->getPosition() - engine::Vec2(0, target->getImageSize().height));
}

TEST_F(PaletteTest, EachPaletteNoteRaisesTheDialogOrderOnce) {
    java().voiceUitty().settings().audioEnabled = false;
    java().sdkCommonUtils().settings().audioEnabled = false;
    // With no handler set, the notes open as real dialogs in the scene, where their z order can be
    // read.
    op()->setDialogHandler(nullptr);
    ElementMenu* voice = paletteBlock(ELEMENT_WHEN_VOICE, engine::Vec2(50, 1300));
    ElementMenu* wait = paletteBlock(ELEMENT_WAIT, engine::Vec2(50, 1000));
    const struct {
        const char* note;
        std::function<void()> show;
    } cases[] = {
        {"microphone", [&] { swipe(voice, engine::Vec2(600, 0)); }},
        {"full canvas",
         [&] {
             // 101 blocks are already over the limit, and a wait block needs no microphone, so
             // only the full canvas can raise this note.
             for (int i = 0; i < 101; ++i) canvasBlock(ELEMENT_PLAY_SOUND, engine::Vec2(1500, 300));
             swipe(wait, engine::Vec2(600, 0));
         }},
    };
    for (const auto& c : cases) {
        screen_->setShowMune(true);
        const int before = CommonManager::getInstance()->dialogZOrder;
        c.show();
        engine::Node* dialog = scene_->getChildByName("dialog");
        ASSERT_NE(dialog, nullptr) << c.note;
        // An increase of exactly one means that a single place raises the counter for each note;
        // the dialog takes the raised value as its own order.
        EXPECT_EQ(CommonManager::getInstance()->dialogZOrder, before + 1) << c.note;
        EXPECT_EQ(dialog->getLocalZOrder(), before + 1) << c.note;
        // Both notes use the same name, so the first has to go before the next lookup or it would
        // be found again.
        dialog->removeFromParent();
    }
}

}  // namespace
