/*
 * Covers the links that make single blocks into a program: a bottom link for the next statement,
 * two value slots, and mouths held by a block's pieces. Each child also names its parent, and a
 * mouth head names its piece, so every change must keep both directions in step. The tests attach,
 * detach, move, copy, delete and restyle trees, walking the same links each time. They set up
 * shapes with the plain setters and then call the operation under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ProgrammingFixture.h"
#include "core/VoiceManager.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementSign.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace {

using engine::Vec2;

class TreeTest : public ProgrammingFixture {
protected:
    static void putInMouth(ElementUnit* owner, size_t piece, ElementUnit* head) {
        // Unlike the setters for slots and the bottom link, this one is followed by explicit calls
        // for the parent and the piece.
        ElementImage* mouth = owner->getImages()[piece].get();
        mouth->setChildrenElement(head);
        head->setElementParent(owner);
        head->setAnnexImage(mouth);
    }
    // What the canvas does when a single block is dragged out of its chain.
    static void liftAlone(ElementUnit* b) {
        // The order matters: the first call joins the neighbours using this block's links, and the
        // second then clears those links.
        b->removeFromParentElement();
        b->disconnectLink();
    }
    static size_t listed() { return ElementOperation::getInstance()->getElementArr().size(); }
    static size_t snapSounds() {
        size_t n = 0;
        // The audio engine records its calls, so sounds can be counted by their file without being
        // heard.
        for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect)) {
            if (call.file == VoiceManager::getVoiceFile(VOICE_SNAP)) ++n;
        }
        return n;
    }
};

TEST_F(TreeTest, AttachingNothingOrItselfChangesNothing) {
    ElementNormal* a = block(ELEMENT_MOTOR_SPEED);
    a->addChildrenElement(nullptr);
    // A block linked to itself would form a ring, and walking the tree would never end.
    a->addChildrenElement(a);
    a->addChildrenCentr2(a);
    EXPECT_EQ(a->getChildrenBottom(), nullptr);
    EXPECT_EQ(a->getChildrenCentr(), nullptr);
    EXPECT_EQ(a->getElementParent(), nullptr);
}

TEST_F(TreeTest, AttachingFillsTheSlotOrTheBottomLink) {
    // One row describes what is already in the place, what is attached, and through which method.
    struct Case {
        const char* name;
        bool second;            // through addChildrenCentr2
        eElementIndex occupant; // 0: empty
        // The occupant is built as a marker of the given kind instead of a real block.
        bool occupantIsSign;
        eElementIndex incoming;
    };
    const Case cases[] = {
        {"value into an empty slot", false, 0, false, ELEMENT_NUMBER},
        {"value onto a value: pushed aside", false, ELEMENT_NUMBER, false, ELEMENT_VARIABLE},
        {"value onto a marker: replaced", false, ELEMENT_NUMBER, true, ELEMENT_VARIABLE},
        {"second slot onto a value: pushed aside", true, ELEMENT_NUMBER, false, ELEMENT_VARIABLE},
        {"statement below", false, 0, false, ELEMENT_WAIT},
        {"statement over the one below", false, ELEMENT_WAIT, false, ELEMENT_WAIT},
    };
    for (const Case& c : cases) {
        // All rows run through the same checks, so a failure needs the row's name to be traced.
        SCOPED_TRACE(c.name);
        ElementNormal* owner = block(ELEMENT_COMPARE, Vec2(100, 100));
        ElementUnit* occupant = nullptr;
        // Decides which link is expected to change: a value goes into a slot, a wait block goes
        // below.
        const bool value = c.incoming != ELEMENT_WAIT;
        if (c.occupant) {
            if (c.occupantIsSign) {
                ElementSign* sign = ElementSign::create();
                canvas_->addChild(sign);
                sign->initElementByIndex(c.occupant);
                occupant = sign;
            } else {
                occupant = block(c.occupant, Vec2(300, 300));
            }
            if (!value) {
                // The setters also record owner as the occupant's parent, which the later checks
                // on the parent link rely on.
                owner->setChildrenBottom(occupant);
            } else if (c.second) {
                owner->setChildrenCentr2(occupant);
            } else {
                owner->setChildrenCentr(occupant);
            }
        }
        ElementNormal* incoming = block(c.incoming);
        if (c.second) {
            owner->addChildrenCentr2(incoming);
        } else {
            owner->addChildrenElement(incoming);
        }
        EXPECT_EQ(incoming->getElementParent(), owner);
        if (!value) {
            EXPECT_EQ(owner->getChildrenBottom(), incoming);
            // The former block below keeps its parent link.
            if (occupant) {
                EXPECT_EQ(occupant->getElementParent(), owner);
            }
            // The remaining checks are about slots and do not apply to a statement.
            continue;
        }
        EXPECT_EQ(c.second ? owner->getChildrenCentr2() : owner->getChildrenCentr(), incoming);
        if (!occupant) continue;
        if (c.occupantIsSign) {
            // A marker is simply replaced: it is not moved from where it was created and keeps its
            // parent link.
            EXPECT_EQ(occupant->getPosition(), Vec2());
            EXPECT_EQ(occupant->getElementParent(), owner);
        } else {
            // A real value is pushed out by (80, -80), from (300, 300) to (380, 220), and loses
            // its parent so that it can lie loose on the canvas.
            EXPECT_EQ(occupant->getPosition(), Vec2(380, 220));
            EXPECT_EQ(occupant->getElementParent(), nullptr);
        }
    }
}

TEST_F(TreeTest, RemovingClearsTheSlotOrTheBottomLinkOnly) {
    ElementNormal* owner = block(ELEMENT_COMPARE);
    ElementNormal* a = block(ELEMENT_NUMBER);
    ElementNormal* b = block(ELEMENT_NUMBER);
    owner->setChildrenCentr(a);
    owner->setChildrenCentr2(b);
    owner->removeElement(a);
    owner->removeCentr2(b);
    EXPECT_EQ(owner->getChildrenCentr(), nullptr);
    EXPECT_EQ(owner->getChildrenCentr2(), nullptr);
    // Only the owner's side is cleared. The child goes on naming its parent until disconnectLink()
    // or a new placement changes that.
    EXPECT_EQ(a->getElementParent(), owner);
}

TEST_F(TreeTest, DetachingKeepsEveryLinkConsistent) {
    // Each row: the chain shape, which block is lifted alone, and the resulting links.
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    ElementNormal* head = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* next = block(ELEMENT_WAIT);
    ElementNormal* after = block(ELEMENT_WAIT);
    ElementImage* mouth = repeat->getImages()[2].get();
    // The shape is repeat with head and next in its mouth, and after below it. The same blocks are
    // used up step by step, so the order of the sections matters.
    putInMouth(repeat, 2, head);
    head->setChildrenBottom(next);
    repeat->setChildrenBottom(after);

    // A top block: nothing to detach from.
    repeat->removeFromParentElement();
    EXPECT_EQ(repeat->getChildrenBottom(), after);

    // The head of a mouth whose chain continues: the next block heads the mouth.
    liftAlone(head);
    // The successor takes over all three links of a mouth head; if it kept head as its parent, the
    // mouth could not be walked back to repeat.
    EXPECT_EQ(mouth->getChildrenElement(), next);
    EXPECT_EQ(next->getElementParent(), repeat);
    EXPECT_EQ(next->getAnnexImage(), mouth);
    EXPECT_EQ(head->getElementParent(), nullptr);
    EXPECT_EQ(head->getAnnexImage(), nullptr);
    EXPECT_EQ(head->getChildrenBottom(), nullptr);
    // Changes inside the mouth must not reach the chain below the block that owns it.
    EXPECT_EQ(repeat->getChildrenBottom(), after);

    // A lone mouth block: the mouth is empty.
    liftAlone(next);
    EXPECT_EQ(mouth->getChildrenElement(), nullptr);
    EXPECT_EQ(next->getAnnexImage(), nullptr);

    // The middle of a chain: the blocks above and below join.
    ElementNormal* a = block(ELEMENT_WHEN_LIGHT);
    ElementNormal* b = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* c = block(ELEMENT_WAIT);
    a->setChildrenBottom(b);
    b->setChildrenBottom(c);
    liftAlone(b);
    // Both directions of the join are checked, since a chain linked only downwards would break at
    // the next detachment of c.
    EXPECT_EQ(a->getChildrenBottom(), c);
    EXPECT_EQ(c->getElementParent(), a);
    EXPECT_EQ(b->getElementParent(), nullptr);
    EXPECT_EQ(b->getChildrenBottom(), nullptr);

    // A value in a slot.
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* value = block(ELEMENT_NUMBER);
    motor->setChildrenCentr(value);
    // Called without disconnectLink(), to show that this step alone leaves the value's own parent
    // link.
    value->removeFromParentElement();
    EXPECT_EQ(motor->getChildrenCentr(), nullptr);
    EXPECT_EQ(value->getElementParent(), motor);  // kept until the block is placed again
}

// A block that once headed a mouth and was pushed down by a chain dropped into that mouth no
// longer heads it: taking it out must leave the dropped chain in the mouth.
TEST_F(TreeTest, AFormerMouthHeadNeverEmptiesTheMouthOfAnotherChain) {
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    ElementImage* mouth = repeat->getImages()[2].get();
    ElementNormal* former = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* tail = block(ELEMENT_WAIT);
    putInMouth(repeat, 2, former);
    former->setChildrenBottom(tail);

    // A chain dropped at the head of the mouth, the former head below its last block.
    ElementNormal* dropped = block(ELEMENT_PLAY_SOUND);
    // The piece is pointed at the new head first. former still names the piece at this moment, and
    // that leftover record is what the next steps deal with.
    mouth->setChildrenElement(dropped);
    dropped->setElementParent(repeat);
    dropped->setAnnexImage(mouth);
    // Being attached below another block ends former's time as a mouth head, so the attachment
    // also clears its record of the piece.
    dropped->addChildrenElement(former);
    EXPECT_EQ(former->getAnnexImage(), nullptr);

    // former now has dropped as its parent, so its successor joins dropped and the mouth is not
    // involved.
    liftAlone(former);
    EXPECT_EQ(mouth->getChildrenElement(), dropped);
    EXPECT_EQ(dropped->getChildrenBottom(), tail);
    EXPECT_EQ(tail->getElementParent(), dropped);
    // tail moves up inside the chain, not to its head, so it must not inherit the piece.
    EXPECT_EQ(tail->getAnnexImage(), nullptr);

    // Even with an out-of-date record of the mouth on the block, the mouth keeps its chain.
    ElementNormal* stale = block(ELEMENT_WAIT);
    tail->addChildrenElement(stale);
    // Forces the contradiction: stale names the mouth, yet it hangs below tail.
    stale->setAnnexImage(mouth);
    mouth->clearChildrenElement();
    mouth->setChildrenElement(dropped);
    // Detaching has to ask the piece whom it holds. Trusting the block's own record would empty
    // the mouth and lose dropped and tail.
    liftAlone(stale);
    EXPECT_EQ(mouth->getChildrenElement(), dropped);
    EXPECT_EQ(dropped->getAnnexImage(), mouth);
    EXPECT_EQ(tail->getChildrenBottom(), nullptr);
}

TEST_F(TreeTest, MovingTakesEverythingHangingAlong) {
    // The starting points all differ, so a block that is skipped, moved twice or placed at
    // another's position shows up.
    ElementNormal* repeat = block(ELEMENT_REPEAT, Vec2(10, 10));
    ElementNormal* inMouth = block(ELEMENT_MOTOR_SPEED, Vec2(20, 20));
    ElementNormal* value = block(ELEMENT_NUMBER, Vec2(30, 30));
    ElementNormal* nested = block(ELEMENT_COMPARE, Vec2(40, 40));
    ElementNormal* below = block(ELEMENT_WAIT, Vec2(50, 50));
    ElementNormal* loose = block(ELEMENT_WAIT, Vec2(60, 60));
    putInMouth(repeat, 2, inMouth);
    inMouth->setChildrenCentr(nested);
    repeat->setChildrenCentr(value);
    repeat->setChildrenBottom(below);
    repeat->setElementMove(Vec2(5, -7));
    // 10 + 5 = 15 and 10 - 7 = 3. The other linked blocks shift by the same offset exactly once.
    EXPECT_EQ(repeat->getPosition(), Vec2(15, 3));
    EXPECT_EQ(inMouth->getPosition(), Vec2(25, 13));
    EXPECT_EQ(value->getPosition(), Vec2(35, 23));
    // nested is two steps away, in the slot of a block in the mouth, so the move has to follow
    // each kind of link at every level.
    EXPECT_EQ(nested->getPosition(), Vec2(45, 33));
    EXPECT_EQ(below->getPosition(), Vec2(55, 43));
    EXPECT_EQ(loose->getPosition(), Vec2(60, 60));
}

TEST_F(TreeTest, AGoneBlockCountsAsAbsent) {
    ElementNormal* a = block(ELEMENT_MOTOR_SPEED);
    // Held weakly, because this test needs the block destroyed while a still has a link to it.
    engine::WeakPtr<ElementUnit> b(block(ELEMENT_WAIT));
    ElementNormal* value = block(ELEMENT_NUMBER);
    a->setChildrenBottom(b.get());
    a->setChildrenCentr(value);
    b->removeFromParent();
    value->removeFromParent();
    // Off the canvas, the blocks are kept only by the pool; emptying it destroys them.
    engine::Director::getInstance()->getAutoreleasePool()->clear();
    ASSERT_TRUE(b.expired());
    EXPECT_EQ(a->getChildrenBottom(), nullptr);
    EXPECT_EQ(a->getChildrenCentr(), nullptr);
    // These calls each walk the links and would touch freed memory if a destroyed block did not
    // read as null.
    a->orderChildren();
    a->setElementMove(Vec2(1, 1));
    a->changeStateImplement(true);
    a->deleteSelf();
}

TEST_F(TreeTest, DeletingTakesTheTreeOffTheSceneAndTheList) {
    auto* op = ElementOperation::getInstance();
    ElementNormal* top = block(ELEMENT_WHEN_LIGHT);
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    ElementNormal* inMouth = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* value = block(ELEMENT_NUMBER);
    ElementNormal* below = block(ELEMENT_WAIT);
    top->setChildrenBottom(repeat);
    putInMouth(repeat, 2, inMouth);
    inMouth->setChildrenCentr(value);
    repeat->setChildrenBottom(below);
    // The list holds a reference to each block, so deletion must also take every block of the tree
    // off the list before it can be destroyed.
    for (ElementUnit* b : std::vector<ElementUnit*>{top, repeat, inMouth, value, below}) op->addElementUnitSingle(b);
    std::vector<engine::WeakPtr<ElementUnit>> gone{repeat, inMouth, value, below};

    // The block list holds the open parameter list of the repeat block.
    op->setCruShowListView(repeat->getSceneRoot()->getChildByName("vacancy_input")->getChildByName("Button_1"));
    // Detaching comes first. It joins top with what should follow, whereas deleteSelf() takes
    // repeat and all that hangs on it away.
    repeat->removeFromParentElement();
    repeat->deleteSelf();
    engine::Director::getInstance()->getAutoreleasePool()->clear();
    for (const auto& b : gone) EXPECT_TRUE(b.expired());
    EXPECT_EQ(listed(), 1u);
    // below went with the deleted tree, so top ends without a successor.
    EXPECT_EQ(top->getChildrenBottom(), nullptr);
    // The open list was a node inside the deleted block, so the controller must not keep it.
    EXPECT_EQ(op->getCruShowListView(), nullptr);
    EXPECT_EQ(canvas_->getChildrenCount(), 1u);
}

TEST_F(TreeTest, DeletingKeepsAnOpenListOfAnotherBlock) {
    auto* op = ElementOperation::getInstance();
    ElementNormal* a = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* b = block(ELEMENT_WAIT);
    engine::Node* list = b->getSceneRoot()->getChildByName("vacancy_input")->getChildByName("Button_1");
    // The list belongs to b. Deleting a must leave it open, so the reset depends on whose list it
    // is.
    op->setCruShowListView(list);
    a->deleteSelf();
    EXPECT_EQ(op->getCruShowListView(), list);
}

TEST_F(TreeTest, AnUnlistedBlockOffTheSceneDeletesItselfSafely) {
    ElementNormal* a = ElementNormal::create();
    a->initElementByIndex(ELEMENT_WAIT);
    ElementOperation::getInstance()->addElementUnitSingle(a);
    // The block was never put on the canvas, so once the pool is empty the list entry is its only
    // reference.
    engine::Director::getInstance()->getAutoreleasePool()->clear();
    engine::WeakPtr<ElementUnit> watch(a);
    // Drops the last reference to the very object the method runs on, so nothing may use the block
    // after it has left the list.
    a->deleteSelf();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(listed(), 0u);
}

TEST_F(TreeTest, ACopyRebuildsTheTreeOffsetAndRegistered) {
    auto* op = ElementOperation::getInstance();
    ProgrammingMainLayer* screen = ProgrammingMainLayer::create();
    scene_->addChild(screen);
    engine::ui::MenuItemToggle* toggle = engine::ui::MenuItemToggle::create();
    screen->setCopyToggle(toggle);
    // Copies are added to the editing layer, which makes it a precondition for copying.
    op->setCruEditingLayer(canvas_);
    op->setIsCopy(true);

    ElementNormal* repeat = block(ELEMENT_REPEAT, Vec2(300, 900));
    repeat->setTitleText("loop");
    ElementNormal* inMouth = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* second = block(ELEMENT_WAIT);
    ElementNormal* count = block(ELEMENT_NUMBER);
    ElementNormal* below = block(ELEMENT_PLAY_SOUND);
    putInMouth(repeat, 2, inMouth);
    inMouth->setChildrenBottom(second);
    repeat->setChildrenCentr(count);
    repeat->setChildrenBottom(below);
    // Lays the originals out, so that each has a position of its own for its copy to be compared
    // with.
    repeat->orderChildren();

    ElementUnit* copy = repeat->copyElement();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(op->getIsCopy());
    EXPECT_EQ(copy->getType(), ELEMENT_TYPE_CANVAS);
    EXPECT_EQ(copy->getParent(), canvas_);
    EXPECT_EQ(copy->getIndex(), ELEMENT_REPEAT);
    EXPECT_EQ(copy->getTitleText(), "loop");
    // From (300, 900) this gives (400, 800).
    EXPECT_EQ(copy->getPosition(), repeat->getPosition() + Vec2(100, -100));
    // Every copied block is offset from its own original.
    ElementUnit* copyHead = copy->getImages()[2]->getChildrenElement();
    ASSERT_NE(copyHead, nullptr);
    EXPECT_NE(copyHead, inMouth);
    EXPECT_EQ(copyHead->getIndex(), ELEMENT_MOTOR_SPEED);
    EXPECT_EQ(copyHead->getElementParent(), copy);
    // The copied head must name the piece of the copy; naming the original's piece would tie the
    // two trees together.
    EXPECT_EQ(copyHead->getAnnexImage(), copy->getImages()[2].get());
    // Measured against the block's own original. Adding the offset again at each level would let
    // deep blocks drift away.
    EXPECT_EQ(copyHead->getPosition(), inMouth->getPosition() + Vec2(100, -100));
    ASSERT_NE(copyHead->getChildrenBottom(), nullptr);
    EXPECT_EQ(copyHead->getChildrenBottom()->getIndex(), ELEMENT_WAIT);
    EXPECT_EQ(copyHead->getChildrenBottom()->getElementParent(), copyHead);
    ASSERT_NE(copy->getChildrenCentr(), nullptr);
    EXPECT_EQ(copy->getChildrenCentr()->getIndex(), ELEMENT_NUMBER);
    EXPECT_EQ(copy->getChildrenCentr()->getElementParent(), copy);
    ASSERT_NE(copy->getChildrenBottom(), nullptr);
    EXPECT_EQ(copy->getChildrenBottom()->getIndex(), ELEMENT_PLAY_SOUND);
    // The original is untouched; each copied block is registered on its own.
    EXPECT_EQ(repeat->getImages()[2]->getChildrenElement(), inMouth);
    EXPECT_EQ(inMouth->getAnnexImage(), repeat->getImages()[2].get());
    // The originals were not listed, so the five entries are the copies of repeat, inMouth,
    // second, count and below.
    EXPECT_EQ(listed(), 5u);
    // The root is listed last, after the blocks hanging on it.
    EXPECT_EQ(op->getElementArr().back().get(), copy);
}

TEST_F(TreeTest, ACopyCarriesTheParametersItsActorCopies) {
    ElementNormal* wait = block(ELEMENT_WAIT);
    wait->getActor()->setColorIndex(3);
    ElementUnit* copy = wait->copyElement();
    ASSERT_NE(copy, nullptr);
    // The actor is copied along with the block, since it carries the parameters.
    ASSERT_NE(copy->getActor(), nullptr);
    EXPECT_EQ(copy->getActor()->getIndex(), ELEMENT_WAIT);
}

TEST_F(TreeTest, NoCopyWithoutAnEditingLayer) {
    ElementNormal* wait = block(ELEMENT_WAIT);
    ElementOperation::getInstance()->setCruEditingLayer(nullptr);
    // There is no layer to put a copy on, so the result is null and callers have to expect it.
    // Nothing is listed either.
    EXPECT_EQ(wait->copyElement(), nullptr);
    EXPECT_EQ(listed(), 0u);
}

TEST_F(TreeTest, ThePickedUpLookCoversTheTreeAndDroppingSnapsEachBlock) {
    ElementNormal* repeat = block(ELEMENT_REPEAT);
    ElementNormal* inMouth = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* value = block(ELEMENT_NUMBER);
    ElementNormal* below = block(ELEMENT_WAIT);
    ElementNormal* loose = block(ELEMENT_WAIT);
    putInMouth(repeat, 2, inMouth);
    inMouth->setChildrenCentr(value);
    repeat->setChildrenBottom(below);
    const std::vector<ElementUnit*> tree{repeat, inMouth, value, below};

    repeat->changeStateImplement(true);
    for (ElementUnit* b : tree) {
        EXPECT_EQ(b->getOpacity(), 180);
        EXPECT_EQ(b->getLocalZOrder(), 2);
        // One running action per block, which also shows that no block was visited twice.
        EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    }
    EXPECT_EQ(loose->getOpacity(), 255);
    // Picking up is silent; the snap sound belongs to the drop.
    EXPECT_EQ(snapSounds(), 0u);

    repeat->changeSelectState(false);
    for (ElementUnit* b : tree) {
        EXPECT_EQ(b->getOpacity(), 255);
        EXPECT_EQ(b->getLocalZOrder(), 0);
    }
    // One sound for each of the four blocks, not one for the whole tree.
    EXPECT_EQ(snapSounds(), 4u);
}

TEST_F(TreeTest, SelectingRaisesTheBlockWithTheOpenList) {
    ElementNormal* holder = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* other = block(ELEMENT_WAIT);
    ElementOperation::getInstance()->setCruShowListView(
        holder->getSceneRoot()->getChildByName("vacancy_input")->getChildByName("Button_1"));
    // Selecting other raises holder, because the open list is what has to be in front.
    other->changeSelectState(true);
    EXPECT_EQ(holder->getLocalZOrder(), 2);
}

TEST_F(TreeTest, GreyLooksSkipMotorAndPaletteBlocksAndValueSlots) {
    using State = engine::ui::Scale9Sprite::State;
    ElementNormal* top = block(ELEMENT_WHEN_LIGHT);
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED);
    ElementNormal* wait = block(ELEMENT_WAIT);
    ElementNormal* value = block(ELEMENT_NUMBER);
    top->setChildrenBottom(motor);
    // wait hangs below the motor block, so greying has to skip motor and still carry on down the
    // chain.
    motor->setChildrenBottom(wait);
    wait->setChildrenCentr(value);
    top->setGreyScale(true);
    // Reads the look from the first piece, since the state lies with its image and not with the
    // block.
    auto state = [](ElementUnit* b) { return b->getImages()[0]->getImage()->getVirtualRenderer()->getState(); };
    EXPECT_EQ(state(top), State::GRAY);
    EXPECT_EQ(state(motor), State::NORMAL);
    EXPECT_EQ(state(wait), State::GRAY);
    // The walk does not enter value slots, so value keeps its look although its owner turned grey.
    EXPECT_EQ(state(value), State::NORMAL);
    top->setGreyScale(false);
    // Switching back has to follow the same path past motor, or wait would stay grey.
    EXPECT_EQ(state(wait), State::NORMAL);
}

}  // namespace
