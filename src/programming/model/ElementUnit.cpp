/*
 * Builds a programming block from its layout, links it to other blocks, and lays out, moves,
 * copies, deletes and runs the resulting tree. A block can hold one block below it, two values in
 * slots and, if it is a group, a chain in the mouths of its pieces; links back go through the
 * parent pointer and, for a mouth's head, the annex image. Tree walks loop along the bottom chain
 * and recurse sideways. Linked blocks carry their own positions, so a change of links or sizes
 * needs orderChildren afterwards. For a run, runElement arms the block and myupdate counts the
 * time until its actor is started.
 */
#include "programming/model/ElementUnit.h"

#include <algorithm>
#include <cstdio>

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/action/EaseAction.h"
#include "engine/action/JumpBy.h"
#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/MotionStreak.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"
#include "platform/AudioService.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingActor1.h"
#include "programming/model/ProgrammingActor10.h"
#include "programming/model/ProgrammingActor11.h"
#include "programming/model/ProgrammingActor12.h"
#include "programming/model/ProgrammingActor13.h"
#include "programming/model/ProgrammingActor14.h"
#include "programming/model/ProgrammingActor15.h"
#include "programming/model/ProgrammingActor16.h"
#include "programming/model/ProgrammingActor17.h"
#include "programming/model/ProgrammingActor18.h"
#include "programming/model/ProgrammingActor19.h"
#include "programming/model/ProgrammingActor2.h"
#include "programming/model/ProgrammingActor20.h"
#include "programming/model/ProgrammingActor21.h"
#include "programming/model/ProgrammingActor3.h"
#include "programming/model/ProgrammingActor4.h"
#include "programming/model/ProgrammingActor5.h"
#include "programming/model/ProgrammingActor6.h"
#include "programming/model/ProgrammingActor7.h"
#include "programming/model/ProgrammingActor8.h"
#include "programming/model/ProgrammingActor9.h"
#include "programming/workspace/ElementDropListReader.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace {

constexpr const char* kReaderName = "ElementDropListReader";
constexpr const char* kVoiceLayout = "res/csb/programming/element_node_021.csb";
constexpr const char* kVoiceAnimation = "voice_animation0";
constexpr const char* kOutlineShader = "Shaders/example_Outline.fsh";
// Tag of the listening animation on the voice hat's bubble, so a restart replaces it.
constexpr int kVoiceTimelineTag = 2101;

// Where a copy lands relative to its original, and where a pushed-out value goes.
const engine::Vec2 kCopyOffset(100, -100);
const engine::Vec2 kPushedValueOffset(80, -80);

// The row's parameter nodes and their places while no value is in the first slot.
struct RowNodeHome {
    const char* name;
    float x;
    float y;
};
// One table serves all kinds of block, because placeRowNodesHome skips the names that a layout
// lacks.
constexpr RowNodeHome kRowNodeHomes[] = {
    {"FileNode_list", 270, 0}, {"FileNode_Color", 540, -50}, {"Text_Move_1", 267, 0}, {"Text_Move_2", 417, 0},
    {"Text_Move_3", 510, -50}, {"Text_Move_4", 308, 0},      {"vacancy1", 455, 0},
};

// The index is padded to three digits, so 7 gives csb/programming/element_node_007.csb. Even the
// longest int fits: 29 + 11 + 4 characters and the terminator take 45 of the 64 bytes.
std::string layoutFileOf(eElementIndex index) {
    char name[64];
    std::snprintf(name, sizeof name, "csb/programming/element_node_%03d.csb", static_cast<int>(index));
    return name;
}

// A new kind needs a case here, its flags in setFlagsAndChain and a layout file with its number.
// An index without a case gives null, and the block then has no actor.
BaseProgrammingActor* createActor(eElementIndex index) {
    switch (index) {
        case 1: return ProgrammingActor1::create();
        case 2: return ProgrammingActor2::create();
        case 3: return ProgrammingActor3::create();
        case 4: return ProgrammingActor4::create();
        case 5: return ProgrammingActor5::create();
        case 6: return ProgrammingActor6::create();
        case 7: return ProgrammingActor7::create();
        case 8: return ProgrammingActor8::create();
        case 9: return ProgrammingActor9::create();
        case 10: return ProgrammingActor10::create();
        case 11: return ProgrammingActor11::create();
        case 12: return ProgrammingActor12::create();
        case 13: return ProgrammingActor13::create();
        case 14: return ProgrammingActor14::create();
        case 15: return ProgrammingActor15::create();
        case 16: return ProgrammingActor16::create();
        case 17: return ProgrammingActor17::create();
        case 18: return ProgrammingActor18::create();
        case 19: return ProgrammingActor19::create();
        case 20: return ProgrammingActor20::create();
        case 21: return ProgrammingActor21::create();
        default: return nullptr;
    }
}

}  // namespace

ElementUnit* ElementUnit::create() { return engine::createObject<ElementUnit>(); }

// Running flag, elapsed time and duration live in the tick's slot and not in the block, so the
// slot has to be taken before anything calls runState(), setKind included.
ElementUnit::ElementUnit() : tickSlot_(tick().addBlock(this)) {}
// The tick is reached through the ElementOperation singleton, which therefore has to be usable for
// as long as blocks are being destroyed.
ElementUnit::~ElementUnit() { tick().removeBlock(tickSlot_); }

bool ElementUnit::init() {
    if (!Layer::init()) return false;
    // Lets an opacity set on the block pass down to its child nodes, which picking up and the run
    // effect depend on.
    setCascadeOpacityEnabled(true);
    elementParent_.reset();
    childrenBottom_.reset();
    childrenCentr_.reset();
    childrenCentr2_.reset();
    return true;
}

// Each image is registered with its own clone and the prototype itself stays unregistered. The
// pieces come from initElementByIndex, so before that call there is nothing to register.
void ElementUnit::addImageListeners(engine::EventListenerTouchOneByOne* prototype) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const engine::RefPtr<ElementImage>& piece : images_) {
        if (engine::ui::ImageView* image = piece->getImage()) {
            dispatcher->addEventListenerWithSceneGraphPriority(prototype->clone(), image);
        }
    }
}

// Call it once per block, after the type is set: a second call would add another root and append
// more pieces. Layout children whose names start with "Image" become pieces, and the block takes
// the greatest width and the summed height, so 300 x 80 over 260 x 40 gives 300 x 120. If the
// layout can't be loaded, the size is zero but the kind and flags are still set.
void ElementUnit::initElementByIndex(eElementIndex index) {
    setKind(index);
    engine::LayoutLoader* loader = engine::LayoutLoader::getInstance();
    loader->registerReader(kReaderName, &ElementDropListReader::getInstance);
    if (engine::Node* root = loader->createNode(layoutFileOf(index))) {
        // A palette block keeps the scale stored in its layout; other types are brought to full
        // size.
        if (type_ != ELEMENT_TYPE_PALETTE) root->setScale(1.0f);
        addChild(root);
        sceneRoot_ = root;
        initActor(index);

        // The loop runs over a copy that holds references, so it does not depend on the root's own
        // child list staying the same while the images are wrapped.
        const std::vector<engine::RefPtr<engine::Node>> children(root->getChildren().begin(), root->getChildren().end());
        float width = 0.0f;
        float height = 0.0f;
        for (const engine::RefPtr<engine::Node>& child : children) {
            // A name shorter than five characters, or an empty one, simply compares unequal here.
            if (child->getName().compare(0, 5, "Image") != 0) continue;
            auto* image = dynamic_cast<engine::ui::ImageView*>(child.get());
            if (!image) continue;
            ElementImage* piece = ElementImage::create();
            if (!piece) continue;
            piece->initElementImage(image);
            // The order of images_ is the layout's child order. setFlagsAndChain addresses pieces
            // by these indexes, and copyElement and the marker pair pieces by them, so reordering
            // a layout's images changes behaviour.
            images_.emplace_back(piece);
            piece->setCruElement(this);
            width = std::max(width, piece->getImageSize().width);
            height += piece->getImageSize().height;
        }
        imageSize_ = engine::Size(width, height);
    } else {
        imageSize_ = engine::Size();
    }
    // Has to follow the loop above, since it links pieces that must already be in images_.
    setFlagsAndChain(index);
    orderChildren();
}

// Without a layout root or an actor class for the index the block stays without an actor, which is
// why the run methods test getActor() before using it.
void ElementUnit::initActor(eElementIndex index) {
    engine::Node* root = sceneRoot_.get();
    if (!root) return;
    BaseProgrammingActor* actor = createActor(index);
    if (!actor) return;
    actor->initWithNode(root);
    root->addChild(actor);
    actor_ = actor;
}

// load marks a block that goes into a value slot instead of a bottom chain, centr one that has
// such a slot, and group one whose pieces have mouths. A kind with both load and centr is a value
// that takes values itself. Flags are only raised here, never lowered, so the method expects a
// block that has not had another kind before.
void ElementUnit::setFlagsAndChain(eElementIndex index) {
    bool top = false, bottom = false, centr = false, load = false, group = false;
    switch (index) {
        case ELEMENT_MOTOR_SPEED:
        case ELEMENT_WAIT:
        case ELEMENT_SET_VARIABLE:
        case ELEMENT_CHANGE_VARIABLE: top = bottom = centr = true; break;
        case ELEMENT_REPEAT:
        case ELEMENT_IF:
        case ELEMENT_IF_ELSE: top = bottom = group = centr = true; break;
        case ELEMENT_NUMBER:
        case ELEMENT_VARIABLE:
        case ELEMENT_TILT_VALUE:
        case ELEMENT_SOUND_LEVEL:
        case ELEMENT_LIGHT_LEVEL: load = true; break;
        case ELEMENT_WHEN_TILTED:
        case ELEMENT_WHEN_LOUDER:
        case ELEMENT_WHEN_LIGHT:
        case ELEMENT_WHEN_VOICE: bottom = true; break;
        case ELEMENT_BACK_TO_START: top = true; break;
        case ELEMENT_COMPARE:
        case ELEMENT_ARITHMETIC:
        case ELEMENT_RANDOM: load = centr = true; break;
        case ELEMENT_PLAY_SOUND: bottom = top = true; break;
        default: return;
    }
    if (top) isOpenTop_ = true;
    if (bottom) isOpenBottom_ = true;
    if (centr) isOpenCentr_ = true;
    if (load) isLoadCentr_ = true;
    if (group) isGroup_ = true;

    // The pieces of a C-shaped block hang below each other in this order: header, bar, ..., foot.
    std::vector<size_t> chain;
    // The numbers are indexes into images_: with {2, 0, 1}, piece 2 gets piece 0 below it and
    // piece 0 gets piece 1.
    if (index == ELEMENT_REPEAT || index == ELEMENT_IF) chain = {2, 0, 1};
    if (index == ELEMENT_IF_ELSE) chain = {4, 0, 1, 2, 3};
    // Written as i + 1 < size because the chain is empty for most kinds, and size() - 1 would then
    // wrap round to a huge number.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        // A layout with fewer images than the chain expects loses only the links that touch the
        // absent pieces.
        if (chain[i] < images_.size() && chain[i + 1] < images_.size()) {
            images_[chain[i]]->setChildrenBottom(images_[chain[i + 1]].get());
        }
    }
}

void ElementUnit::setTitleText(const std::string& text) {
    if (auto* title = dynamic_cast<engine::ui::Text*>(rootChild("Text_1"))) title->setString(text);
}

// A block without the Text_1 label gives an empty title, and setTitleText does nothing on it, so
// titles can be passed between blocks without asking for their kind.
std::string ElementUnit::getTitleText() const {
    auto* title = dynamic_cast<engine::ui::Text*>(rootChild("Text_1"));
    return title ? title->getString() : std::string();
}

// Gives null both when no layout was loaded and when the layout has no such child. Callers test
// for that, which lets the same layout code run for kinds with different rows.
engine::Node* ElementUnit::rootChild(const std::string& name) const {
    engine::Node* root = sceneRoot_.get();
    return root ? root->getChildByName(name) : nullptr;
}

BaseProgrammingActor* ElementUnit::getActor() const { return actor_.get(); }
void ElementUnit::setActor(BaseProgrammingActor* actor) { actor_ = actor; }
engine::MotionStreak* ElementUnit::getMotionStreak() const { return motionStreak_.get(); }
void ElementUnit::setMotionStreak(engine::MotionStreak* streak) { motionStreak_ = streak; }
void ElementUnit::setAccelListener(engine::EventListenerAcceleration* listener) { accelListener_ = listener; }

void ElementUnit::editBoxEditingDidBegin(engine::ui::EditBox*) {}
void ElementUnit::editBoxEditingDidEnd(engine::ui::EditBox*) {}
void ElementUnit::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {}
void ElementUnit::editBoxReturn(engine::ui::EditBox* editBox) {
    if (editBox) static_cast<void>(editBox->getText());
}

// --- links

void ElementUnit::setChildrenBottom(ElementUnit* block) {
    // Only the new child is linked both ways. The block that hung here before keeps its parent
    // pointer, so detach it first when replacing a link; passing null just empties the link. The
    // two slot setters below work alike.
    childrenBottom_ = block;
    if (block) block->setElementParent(this);
}

void ElementUnit::setChildrenCentr(ElementUnit* block) {
    childrenCentr_ = block;
    if (block) block->setElementParent(this);
}

void ElementUnit::setChildrenCentr2(ElementUnit* block) {
    childrenCentr2_ = block;
    if (block) block->setElementParent(this);
}

// A mouth's head and a slot's value have the group or holding block as their parent, so the climb
// leaves mouths and slots too and ends at the top of the whole tree. A block with no parent gives
// itself.
ElementUnit* ElementUnit::getMostElementParent() {
    ElementUnit* block = this;
    while (ElementUnit* parent = block->getElementParent()) block = parent;
    return block;
}

// Follows the bottom chain only, without entering slots or mouths. A block with nothing below it
// gives itself.
ElementUnit* ElementUnit::getMostChildElement() {
    ElementUnit* block = this;
    while (ElementUnit* below = block->getChildrenBottom()) block = below;
    return block;
}

// The child's kind picks the link: a value goes into the first slot, anything else goes below. A
// value already in the slot is pushed out and becomes a tree of its own, for example from (200,
// 300) to (280, 220).
void ElementUnit::addChildrenElement(ElementUnit* block) {
    if (!block || block == this) return;
    if (block->getIsLoadCentr()) {
        ElementUnit* former = getChildrenCentr();
        // A marker only holds the landing place, so it is replaced without being pushed aside.
        if (former && former->getType() != ELEMENT_TYPE_SIGN) {
            former->setPosition(former->getPosition() + kPushedValueOffset);
            former->setElementParent(nullptr);
        }
        childrenCentr_ = block;
    } else {
        // The block that hung here before is not relinked, so a caller that inserts into the
        // middle of a chain has to attach the rest itself.
        childrenBottom_ = block;
    }
    block->setElementParent(this);
}

// The same choice as addChildrenElement, but for the second slot; a block that is not a value
// still goes below.
void ElementUnit::addChildrenCentr2(ElementUnit* block) {
    if (!block || block == this) return;
    if (block->getIsLoadCentr()) {
        ElementUnit* former = getChildrenCentr2();
        if (former && former->getType() != ELEMENT_TYPE_SIGN) {
            former->setPosition(former->getPosition() + kPushedValueOffset);
            former->setElementParent(nullptr);
        }
        childrenCentr2_ = block;
    } else {
        childrenBottom_ = block;
    }
    block->setElementParent(this);
}

// The link to clear is chosen by the block's kind, without comparing it with what is linked there,
// so pass the block that really occupies the place. Its own parent pointer stays set.
void ElementUnit::removeElement(ElementUnit* block) {
    if (!block || block == this) return;
    if (block->getIsLoadCentr()) {
        childrenCentr_.reset();
    } else {
        childrenBottom_.reset();
    }
}

// Counterpart of addChildrenCentr2: a value clears the second slot, any other block the bottom
// link.
void ElementUnit::removeCentr2(ElementUnit* block) {
    if (!block || block == this) return;
    if (block->getIsLoadCentr()) {
        childrenCentr2_.reset();
    } else {
        childrenBottom_.reset();
    }
}

// Detaches this block together with everything below it, unlike disconnectLink, which takes out
// one block and closes the gap. The parent's links are compared with this block, so siblings in
// the other links stay. elementParent_ itself is left set.
void ElementUnit::removeFromParentElement() {
    ElementUnit* parent = getElementParent();
    if (!parent) return;
    if (parent->getChildrenCentr() == this) parent->childrenCentr_.reset();
    if (parent->getChildrenCentr2() == this) parent->childrenCentr2_.reset();
    if (parent->getChildrenBottom() == this) parent->childrenBottom_.reset();
    if (ElementImage* mouth = getAnnexImage()) {
        if (mouth->getChildrenElement() == this) {
            mouth->clearChildrenElement();
        } else {
            // Another chain heads that mouth now: this block's record of it is out of date.
            annexImage_.reset();
        }
    }
}

// Takes this block out of its chain and lets the rest move up: in A, B, C, calling it on B hangs C
// below A. If B heads a mouth, C becomes that mouth's head. Blocks in B's own slots and mouths
// stay with B.
void ElementUnit::disconnectLink() {
    ElementUnit* below = getChildrenBottom();
    // Without a parent to take it over, the block below becomes the top of its own tree; otherwise
    // the branches that follow give it its new parent.
    if (below) below->setElementParent(nullptr);
    if (ElementUnit* parent = getElementParent()) {
        ElementImage* mouth = getAnnexImage();
        ElementUnit* head = mouth ? mouth->getChildrenElement() : nullptr;
        // The annex record counts only while the mouth is empty or still headed by this block. If
        // another chain heads it, the record is stale and the ordinary parent link is used.
        if (mouth && (!head || head == this)) {
            if (below) {
                mouth->setChildrenElement(below);
                below->setElementParent(parent);
                // A mouth's head needs this record as well as its parent, because
                // removeFromParentElement finds the mouth to clear through it.
                below->setAnnexImage(mouth);
            } else {
                mouth->clearChildrenElement();
            }
            annexImage_.reset();
        } else {
            annexImage_.reset();
            if (below && below != parent) parent->addChildrenElement(below);
        }
    }
    childrenBottom_.reset();
    elementParent_.reset();
}

// --- moving, copying, deleting

void ElementUnit::setElementMove(const engine::Vec2& delta) {
    // Linked blocks don't follow one another on the screen, so the same delta is added to each
    // block in the chain, in the slots and in the mouths. The delta is in the space of the blocks'
    // parent node.
    for (ElementUnit* block = this; block; block = block->getChildrenBottom()) {
        block->setPosition(block->getPosition() + delta);
        if (ElementUnit* value = block->getChildrenCentr()) value->setElementMove(delta);
        if (ElementUnit* value = block->getChildrenCentr2()) value->setElementMove(delta);
        if (!block->isGroup_) continue;
        for (const engine::RefPtr<ElementImage>& piece : block->images_) {
            if (!piece->getIsGroupImage()) continue;
            if (ElementUnit* head = piece->getChildrenElement()) head->setElementMove(delta);
        }
    }
}

// Along the bottom chain from its end, so the children of every block go before it.
void ElementUnit::deleteSelf() {
    // The chain is collected with references before anything is deleted, because deleting a block
    // can drop the links this walk follows. A, B, C are then deleted as C, B, A.
    std::vector<engine::RefPtr<ElementUnit>> chain;
    for (ElementUnit* block = this; block; block = block->getChildrenBottom()) chain.emplace_back(block);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->deleteSelfOnly();
}

void ElementUnit::deleteSelfOnly() {
    // Removal drops the list's and the parent's references; the block must outlive its own steps.
    engine::RefPtr<ElementUnit> keep(this);
    // Slots and mouths are emptied before the block itself goes, while its links can still be
    // followed.
    if (ElementUnit* value = getChildrenCentr()) value->deleteSelf();
    if (ElementUnit* value = getChildrenCentr2()) value->deleteSelf();
    if (isGroup_) {
        // A copy holding references keeps the pieces alive and the loop valid while the chains in
        // their mouths are being deleted.
        const std::vector<engine::RefPtr<ElementImage>> pieces = images_;
        for (const engine::RefPtr<ElementImage>& piece : pieces) {
            if (ElementUnit* head = piece->getChildrenElement()) head->deleteSelf();
        }
    }
    ElementOperation* operation = ElementOperation::getInstance();
    // An open drop list belonging to this block sits three levels beneath it in the scene. The
    // controller has to forget it before the block is removed, or it would keep pointing at a list
    // whose block is gone.
    if (engine::Node* list = operation->getCruShowListView()) {
        engine::Node* p1 = list->getParent();
        engine::Node* p2 = p1 ? p1->getParent() : nullptr;
        engine::Node* p3 = p2 ? p2->getParent() : nullptr;
        if (p3 == this) operation->setCruShowListView(nullptr);
    }
    operation->removeElementUnit(this);
    removeFromParentAndCleanup(true);
}

// Copies this block and, through recursion, its slots, its mouths and what hangs below it. Each
// copy is placed from its own original, so the copied tree keeps its shape. Gives null when there
// is no editing layer or a block can't be created.
ElementUnit* ElementUnit::copyElement() {
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* editing = operation->getCruEditingLayer();
    if (!editing) return nullptr;
    ElementNormal* copy = ElementNormal::create();
    if (!copy) return nullptr;

    if (ProgrammingMainLayer* screen = operation->getCruProgrammingMainLayer()) {
        if (engine::ui::MenuItemToggle* toggle = screen->getCopyToggle()) toggle->setSelectedIndex(0);
    }
    // One copy ends the copy mode. The recursive calls repeat this with no further effect.
    operation->setIsCopy(false);

    // The original may sit under another parent than the editing layer, so its place goes through
    // world space. An original at (400, 300) in that layer gives a copy at (500, 200).
    const engine::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    copy->setPosition(editing->convertToNodeSpace(world) + kCopyOffset);
    editing->addChild(copy);

    copy->initElementByIndex(index_);
    copy->setTitleText(getTitleText());
    // Has to come after initElementByIndex, which creates the copy's actor.
    if (BaseProgrammingActor* actor = copy->getActor()) actor->copyActorData(this);

    if (ElementUnit* value = getChildrenCentr()) copy->setChildrenCentr(value->copyElement());
    if (ElementUnit* value = getChildrenCentr2()) copy->setChildrenCentr2(value->copyElement());
    if (ElementUnit* below = getChildrenBottom()) copy->setChildrenBottom(below->copyElement());
    if (isGroup_) {
        // Both counts are checked because original and copy are paired by piece index.
        for (size_t i = 0; i < images_.size() && i < copy->images_.size(); ++i) {
            ElementImage* piece = images_[i].get();
            ElementUnit* head = piece->getIsGroupImage() ? piece->getChildrenElement() : nullptr;
            if (!head) continue;
            ElementUnit* headCopy = head->copyElement();
            if (!headCopy) continue;
            ElementImage* mouth = copy->images_[i].get();
            mouth->setChildrenElement(headCopy);
            // The head's parent is the whole block, while the annex image names the mouth.
            // Climbing to the top uses the first, detaching from the mouth the second.
            headCopy->setElementParent(copy);
            headCopy->setAnnexImage(mouth);
        }
    }
    // Registered last, after the recursive calls, so the copies of its children reach the
    // controller before it does.
    operation->addElementUnitSingle(copy);
    return copy;
}

// --- looks

void ElementUnit::changeStateImplement(bool picked) {
    // Applies the look to the whole tree: picked blocks are paler and drawn at order 2, above
    // resting blocks at order 0. Slots and mouths are entered by recursion, so a value moves to
    // the front together with its holder.
    for (ElementUnit* block = this; block; block = block->getChildrenBottom()) {
        if (picked) {
            // A jump by a zero vector ends where it began, so the hop of 15 leaves the laid-out
            // position as it was.
            block->runAction(engine::EaseAction::bounceOut(engine::JumpBy::create(0.06f, engine::Vec2(), 15.0f, 1)));
            block->setOpacity(180);
            block->setLocalZOrder(2);
        } else {
            block->setOpacity(255);
            block->setLocalZOrder(0);
            VoiceManager::getInstance()->playVoice(VOICE_SNAP);
        }
        if (ElementUnit* value = block->getChildrenCentr()) value->changeStateImplement(picked);
        if (ElementUnit* value = block->getChildrenCentr2()) value->changeStateImplement(picked);
        if (!block->isGroup_) continue;
        for (const engine::RefPtr<ElementImage>& piece : block->images_) {
            if (ElementUnit* head = piece->getChildrenElement()) head->changeStateImplement(picked);
        }
    }
}

// The list update stays outside the recursive walk so that it runs once per call and not once per
// block.
void ElementUnit::changeSelectState(bool picked) {
    changeStateImplement(picked);
    ElementOperation::getInstance()->changeCruShowListView();
}

// Palette blocks and the motor speed kind keep their colours whatever is asked.
void ElementUnit::setGreyScaleSingle(bool grey) {
    if (index_ == ELEMENT_MOTOR_SPEED || type_ == ELEMENT_TYPE_PALETTE) return;
    const auto state = grey ? engine::ui::Scale9Sprite::State::GRAY : engine::ui::Scale9Sprite::State::NORMAL;
    for (const engine::RefPtr<ElementImage>& piece : images_) {
        if (engine::ui::ImageView* image = piece->getImage()) image->getVirtualRenderer()->setState(state);
    }
}

// Covers the bottom chain and the mouths but not the value slots, whose blocks keep their current
// state.
void ElementUnit::setGreyScale(bool grey) {
    for (ElementUnit* block = this; block; block = block->getChildrenBottom()) {
        block->setGreyScaleSingle(grey);
        if (!block->isGroup_) continue;
        for (const engine::RefPtr<ElementImage>& piece : block->images_) {
            if (ElementUnit* head = piece->getChildrenElement()) head->setGreyScale(grey);
        }
    }
}

// --- layout

void ElementUnit::orderChildren() {
    // The body goes first because orderChildrenMove hangs the next block at this block's height,
    // which orderOwnBody has just worked out.
    orderOwnBody();
    orderChildrenMove();
}

void ElementUnit::orderOwnBody() {
    // The empty-slot pictures show only while no value covers them, so this has to run again after
    // a value is linked or taken out.
    for (const char* name : {"vacancy", "vacancy_input"}) {
        if (engine::Node* node = rootChild(name)) node->setVisible(getChildrenCentr() == nullptr);
    }
    if (engine::Node* node = rootChild("vacancy1")) node->setVisible(getChildrenCentr2() == nullptr);
    if (type_ == ELEMENT_TYPE_SIGN) return;  // a marker keeps the size of what it stands for
    float width = 0.0f;
    float height = 0.0f;
    for (const engine::RefPtr<ElementImage>& piece : images_) {
        // Each piece is laid out before it is measured, so the sums use its current size and not
        // that of the previous pass.
        piece->orderChildren();
        width = std::max(width, piece->getImageSize().width);
        height += piece->getImageSize().height;
    }
    imageSize_ = engine::Size(width, height);
}

// Walks the bottom chain instead of recursing down it: a block's slots and row do not depend on
// the blocks below it, nor those on its slots, so the order of the two makes no difference.
void ElementUnit::orderChildrenMove() {
    ElementUnit* block = this;
    while (true) {
        block->orderRowAndSlots();
        ElementUnit* below = block->getChildrenBottom();
        if (!below) return;
        // The next block keeps the x and sits directly underneath: y 500 and height 80 put it at y
        // 420.
        below->setPosition(block->getPositionX(), block->getPositionY() - block->imageSize_.height);
        // Its body must be sized before the loop steps on to it, because the following block is
        // placed by that height.
        below->orderOwnBody();
        block = below;
    }
}

// Undoes the shifts of an earlier pass, so that a row whose value was taken out returns to its
// resting places.
void ElementUnit::placeRowNodesHome() {
    engine::Node* root = sceneRoot_.get();
    if (!root) return;
    for (const RowNodeHome& home : kRowNodeHomes) {
        if (engine::Node* node = root->getChildByName(home.name)) node->setPosition(home.x, home.y);
    }
}

// Places the values in both slots and shifts the rest of the row to make room for the first one.
// The offsets start from the slot point of the first piece that has a slot, or from (0, 0) if
// there is none.
void ElementUnit::orderRowAndSlots() {
    ElementImage* first = firstOpenCentrPiece();
    const engine::Vec2 p = first ? first->getPointTargetCentr() : engine::Vec2();
    const engine::Vec2 p2 = first ? first->getPointTargetCentr2() : engine::Vec2();
    ElementUnit* second = getChildrenCentr2();
    if (second) {
        // This is the second value's place while the first slot is empty; with both filled it is
        // set again at the end.
        second->setPosition(getPosition() + p2);
        second->orderChildren();
    }
    placeRowNodesHome();
    ElementUnit* value = getChildrenCentr();
    // With no first value the resting places just restored are final.
    if (!value) return;
    value->setPosition(getPosition() + p);
    value->orderChildren();
    // Read after the value's own layout, so that the shifts use its current width.
    const float w = value->getImageSize().width;
    engine::Node* list = rootChild("FileNode_list");
    if (list) list->setPosition(w + 110 + p.x, p.y);
    // With a value 200 wide and p at (0, 0), the list stands at x 310 and this picture at 482, or
    // at 382 in a row without a list.
    if (engine::Node* node = rootChild("vacancy1")) node->setPosition((list ? w + 282 : w + 182) + p.x, p.y);
    if (engine::Node* node = rootChild("FileNode_Color")) node->setPosition(w + 82 + p.x, p.y);
    engine::Node* move1 = rootChild("Text_Move_1");
    engine::Node* move2 = rootChild("Text_Move_2");
    if (move1) {
        move1->setPosition(w + 10 + p.x, p.y);
        // Default distance between the two texts: for a width of 200 they stand at x 210 and 290.
        // A filled second slot replaces it below.
        if (move2) move2->setPosition(move1->getPositionX() + 80, move1->getPositionY());
    }
    if (engine::Node* node = rootChild("Text_Move_3")) node->setPosition(w + 43 + p.x, p.y);
    if (engine::Node* node = rootChild("Text_Move_4")) node->setPosition(w + 43 + p.x, p.y);
    if (second) {
        const float gap = index_ == ELEMENT_RANDOM ? 120.0f : 220.0f;
        // The second value now follows the first one's right edge. From x 50 with width 200 it
        // goes to 370 for the random kind and to 470 for the others.
        second->setPosition(value->getPositionX() + w + gap, value->getPositionY());
        if (move1 && move2) {
            // The second text has to clear the second value: 210 plus a width of 150 plus 40 gives
            // x 400 instead of 290.
            move2->setPosition(move1->getPositionX() + second->getImageSize().width + 40, move1->getPositionY());
        }
    }
}

// Greatest width and summed height along the bottom chain, so 300 x 100 over 260 x 60 gives 300 x
// 160. Values in slots are not added. It reads stored sizes, so the chain must have been laid out
// before.
engine::Size ElementUnit::getElementSizeAndChildren() const {
    float width = 0.0f;
    float height = 0.0f;
    for (const ElementUnit* block = this; block; block = block->getChildrenBottom()) {
        width = std::max(width, block->imageSize_.width);
        height += block->imageSize_.height;
    }
    return engine::Size(width, height);
}

// The first match in layout order wins; a kind without a slot gives null, which the callers turn
// into a zero point.
ElementImage* ElementUnit::firstOpenCentrPiece() const {
    for (const engine::RefPtr<ElementImage>& piece : images_) {
        if (piece->getIsOpenCentr()) return piece.get();
    }
    return nullptr;
}

// A result of (0, 0) can also mean that the block has no slot, so it does not prove that there is
// one.
engine::Vec2 ElementUnit::getPointTargetCentr() const {
    ElementImage* piece = firstOpenCentrPiece();
    return piece ? piece->getPointTargetCentr() : engine::Vec2();
}

engine::Vec2 ElementUnit::getPointTargetCentr2() const {
    ElementImage* piece = firstOpenCentrPiece();
    return piece ? piece->getPointTargetCentr2() : engine::Vec2();
}

// --- run

RunTick& ElementUnit::tick() { return ElementOperation::getInstance()->getRunTick(); }
// The state belongs to the tick, which is why a const method can hand out a reference that may be
// written to.
RunTick::BlockState& ElementUnit::runState() const { return tick().state(tickSlot_); }
bool ElementUnit::getIsMyUpdate() const { return runState().running; }
float ElementUnit::getDuration() const { return runState().duration; }
float ElementUnit::getElapsed() const { return runState().elapsed; }
void ElementUnit::setElapsed(float seconds) { runState().elapsed = seconds; }

// Changes go through the tick instead of being written into the state directly. Stopping a block
// that is already stopped does nothing here.
void ElementUnit::setRunning(bool on) {
    if (runState().running != on) tick().setRunning(tickSlot_, on);
}

void ElementUnit::setKind(eElementIndex index) {
    index_ = index;
    // The hats poll on every step instead of waiting.
    runState().timer = index != ELEMENT_WHEN_LOUDER && index != ELEMENT_WHEN_LIGHT && index != ELEMENT_WHEN_VOICE;
}

// Duration and number are read from the actor at each start, so a parameter changed between runs
// takes effect. Without an actor the duration is 0 and a timed block fires on its first step. The
// running flag is set after these values are in place.
void ElementUnit::runElement() {
    showEffectOutline(true);
    runState().elapsed = 0.0f;
    BaseProgrammingActor* actor = getActor();
    if (index_ == ELEMENT_WHEN_VOICE) {
        loopCount_ = 0;
        const float duration = actor ? actor->getDuration() : 0.0f;
        runState().duration = duration;
        number_ = actor ? actor->getNumber() : 0;
        AudioService* audio = AudioService::getInstance();
        audio->setCharacters("");
        audio->speechRecogition();
        if (engine::Node* bubble = rootChild("Node_2")) {
            bubble->setVisible(true);
            if (engine::Node* sprite = bubble->getChildByName("Sprite_1")) {
                // Every restart of the hat would otherwise stack one more looping animation.
                sprite->stopAllActionsByTag(kVoiceTimelineTag);
                if (engine::Timeline* timeline = engine::LayoutLoader::getInstance()->createTimeline(kVoiceLayout)) {
                    timeline->setTag(kVoiceTimelineTag);
                    timeline->play(kVoiceAnimation, true);
                    sprite->runAction(timeline);
                }
            }
        }
        setRunning(true);
        // The last block of the chain is told which hat it belongs to. The voice hat does this at
        // the start, the loudness and light hats when they fire, and the tilt hat when it begins
        // to listen.
        getMostChildElement()->setElementActor(this);
        return;
    }
    const float duration = actor ? actor->getDuration() : 0.0f;
    runState().duration = duration;
    number_ = actor ? actor->getNumber() : 0;
    setRunning(true);
}

// Switching on gives full opacity and a green outline; switching off gives the ordinary shader and
// an opacity of 180, so a block that has run or been stopped stays paler than a resting one at
// 255.
void ElementUnit::showEffectOutline(bool on) {
    if (!on) {
        setOpacity(180);
        engine::GLProgramState* normal = engine::GLProgramState::getOrCreateWithGLProgramName(
            engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        for (const engine::RefPtr<ElementImage>& piece : images_) {
            if (engine::ui::ImageView* image = piece->getImage()) image->setGLProgramState(normal);
        }
        return;
    }
    ElementOperation::getInstance()->moveMotionStreak(this);
    setOpacity(255);
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    // The program is compiled on first use and then shared through the cache. If it can't be
    // built, the block is still brightened but gets no outline.
    engine::GLProgram* program = cache->getGLProgram(shaderNameStroke);
    if (!program) {
        const std::string fragment = engine::FileUtils::getInstance()->getStringFromFile(kOutlineShader);
        program = engine::GLProgram::createWithByteArrays(engine::GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT,
                                                          fragment.c_str());
        if (!program) return;
        cache->addGLProgram(program, shaderNameStroke);
    }
    engine::GLProgramState* state = engine::GLProgramState::create(program);
    if (!state) return;
    state->setUniformFloat("outlineSize", 10.0f);
    state->setUniformVec3("outlineColor", engine::Vec3(0.0f, 1.0f, 0.0f));
    // The size is that of the whole block plus 10 each way, so 300 x 120 gives 310 x 130 for all
    // its pieces.
    state->setUniformVec2("textureSize", engine::Vec2(imageSize_.width + 10, imageSize_.height + 10));
    state->setUniformVec3("foregroundColor", engine::Vec3(1.0f, 1.0f, 1.0f));
    for (const engine::RefPtr<ElementImage>& piece : images_) {
        // Each image gets its own clone, so the uniform values are not shared between images.
        if (engine::ui::ImageView* image = piece->getImage()) image->setGLProgramState(state->clone());
    }
}

namespace {

// The prompt the voice hat shows while nothing has been recognised.
const char* const kListeningPrompt = "请说话.....";
constexpr float kLightThreshold = 100.0f;
// This value also tells the voice hat's phases apart: a duration equal to it is a listening
// window, any other is taken as the pause. With an actor duration of 3 the phases run 3, 0.5, 3
// and so on.
constexpr float kListenSeconds = 3.0f;
constexpr float kListenPause = 0.5f;

}  // namespace

// Advances a running block by one step. Loudness and light hats poll and ignore dt, the voice hat
// checks for its phrase before its timer, and the other kinds wait out their duration and then
// act.
void ElementUnit::myupdate(float dt) {
    if (!runState().running) return;
    if (index_ == ELEMENT_WHEN_LOUDER || index_ == ELEMENT_WHEN_LIGHT) {
        const bool loudness = index_ == ELEMENT_WHEN_LOUDER;
        // Every hat of a tick shares the tick's reading.
        const float level = tick().level(loudness ? RunTick::Sensor::Loudness : RunTick::Sensor::Light);
        const float threshold = loudness ? static_cast<float>(number_) : kLightThreshold;
        // The level has to exceed the threshold: with number_ at 60, a reading of 60 does nothing
        // and 61 fires.
        if (level > threshold) {
            // Stopped before the actor runs, so if that run starts this hat again, the new start
            // is not switched off. The other branches keep the same order.
            setRunning(false);
            getMostChildElement()->setElementActor(this);
            if (BaseProgrammingActor* actor = getActor()) actor->runProActor();
            showEffectOutline(false);
        }
        return;
    }
    // Tested on each step, so the phrase is noticed during the pause as well as in the listening
    // window.
    if (index_ == ELEMENT_WHEN_VOICE && showRecognised()) {
        setRunning(false);
        if (BaseProgrammingActor* actor = getActor()) actor->runProActor();
        showEffectOutline(false);
        return;
    }
    RunTick::BlockState& timer = runState();
    // The time is compared before dt is added: with a duration of 0.5 and steps of 0.25, two steps
    // count up and the third one fires.
    if (timer.elapsed < timer.duration) {
        timer.elapsed += dt;
        return;
    }
    // Reset here so that the voice hat's next phase starts from zero.
    timer.elapsed = 0.0f;
    const float duration = timer.duration;
    BaseProgrammingActor* actor = getActor();
    switch (index_) {
        case ELEMENT_WHEN_TILTED:
            // Starting as released means that a device already tilted when the hat is armed
            // triggers it on the first reading.
            tiltReleased_ = true;
            // The listener is created once and kept until stopElement removes it, so a hat that is
            // run again does not react twice to a reading.
            if (!accelListener_) {
                engine::Device::setAccelerometerEnabled(true);
                engine::EventListenerAcceleration* listener = engine::EventListenerAcceleration::create(
                    [this](engine::Acceleration* reading, engine::Event* event) { accfun(reading, event); });
                if (listener) {
                    accelListener_ = listener;
                    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                        listener, this);
                }
            }
            getMostChildElement()->setElementActor(this);
            // The timer has done its work; from now on accfun reacts to the readings.
            setRunning(false);
            return;
        case ELEMENT_BACK_TO_START: {
            setRunning(false);
            // Restarts the tree from its topmost block, even from inside a mouth. The streak is
            // handed over first because runElement moves it through showEffectOutline.
            ElementUnit* top = getMostElementParent();
            top->setMotionStreak(getMotionStreak());
            top->runElement();
            showEffectOutline(false);
            return;
        }
        case ELEMENT_WHEN_VOICE:
            // Listens a window, pauses, listens again, until the phrase is heard.
            if (duration == kListenSeconds) {
                runState().duration = kListenPause;
                AudioService::getInstance()->voiceStop();
            } else {
                const float window = actor ? actor->getDuration() : kListenSeconds;
                runState().duration = window;
                AudioService::getInstance()->speechRecogition();
            }
            // The running flag stays set, so the next step counts towards the new duration.
            return;
        default:
            setRunning(false);
            if (actor) actor->runProActor();
            showEffectOutline(false);
            return;
    }
}

// Updates the speech bubble and reports whether the text contains the phrase on the actor's
// FileNode_1 button. Without an actor or that button it gives false, and the hat just goes on
// listening.
bool ElementUnit::showRecognised() {
    std::string text = AudioService::getInstance()->getCharacters();
    if (text.empty()) text = kListeningPrompt;
    engine::Node* bubble = rootChild("Node_2");
    auto* label = bubble ? dynamic_cast<engine::ui::Text*>(bubble->getChildByName("Text_2")) : nullptr;
    if (label) label->setString(text);
    auto* background = bubble ? bubble->getChildByName("Image_4") : nullptr;
    if (background) {
        // size() counts bytes, not characters: in UTF-8 three Chinese characters take 9 and keep
        // the fixed width, while four take 12 and widen the bubble to fit the label.
        const float width = text.size() < 11 || !label ? 260.0f : label->getContentSize().width + 130.0f;
        background->setContentSize(engine::Size(width, background->getContentSize().height));
        if (engine::Node* tail = bubble->getChildByName("Image_4_0")) {
            // Moves the tail back by half of the added width: at 260 it stands at x 168, at 360 at
            // x 118.
            tail->setPosition((background->getContentSize().width - 260.0f) * -0.5f + 168.0f, 90.0f);
        }
    }
    BaseProgrammingActor* actor = getActor();
    engine::ui::Button* phrase = actor ? actor->getParameterButton("FileNode_1") : nullptr;
    return phrase && text.find(phrase->getTitleText()) != std::string::npos;
}

// Acts only when the tilt changes, not on each reading. With number_ at 0, y values of 0.1, 0.5,
// 0.6 and 0.2 do nothing, run the actor, do nothing and stop the chain. The number picks axis and
// sign; outside 0 to 3 a reading is ignored.
void ElementUnit::accfun(engine::Acceleration* reading, engine::Event*) {
    if (!reading) return;
    bool tilted = false;
    switch (number_) {
        case 0: tilted = reading->y > 0.3; break;
        case 1: tilted = reading->y < -0.3; break;
        case 2: tilted = reading->x < -0.3; break;
        case 3: tilted = reading->x > 0.3; break;
        default: return;
    }
    const bool wasReleased = tiltReleased_;
    tiltReleased_ = !tilted;
    if (wasReleased && tilted) {
        if (BaseProgrammingActor* actor = getActor()) actor->runProActor();
        showEffectOutline(false);
    } else if (!wasReleased && !tilted) {
        stopElementRecursion();
        // Has to follow the stop, which switches off this hat's outline too. The listener survives
        // that stop, so the lit hat is ready for the next tilt.
        showEffectOutline(true);
    }
}

// Resets this block, those below it and the chains in their mouths. Unlike stopElement it keeps
// the tilt listener and the link to the hat, so a tilt hat can call it between two tilts.
void ElementUnit::stopElementRecursion() {
    // Along the chain without recursing; only mouths open a deeper level.
    for (ElementUnit* block = this; block; block = block->getChildrenBottom()) {
        block->setRunning(false);
        block->tiltReleased_ = true;
        block->loopCount_ = 0;
        if (BaseProgrammingActor* actor = block->getActor()) actor->stopProActor();
        block->showEffectOutline(false);
        if (!block->isGroup_) continue;
        for (const engine::RefPtr<ElementImage>& piece : block->images_) {
            if (ElementUnit* head = piece->getChildrenElement()) head->stopElementRecursion();
        }
    }
}

// Ends the run of this one block without touching those below it. Here the actor is stopped only
// for the voice hat, whereas stopElementRecursion stops the actor of each block it passes.
void ElementUnit::stopElement() {
    if (accelListener_) {
        // The accelerometer itself stays on.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(accelListener_.get());
        // Cleared so that myupdate creates a new listener the next time the hat is armed.
        accelListener_ = nullptr;
    }
    setRunning(false);
    tiltReleased_ = true;
    loopCount_ = 0;
    if (index_ == ELEMENT_WHEN_VOICE) {
        if (BaseProgrammingActor* actor = getActor()) actor->stopProActor();
    }
    showEffectOutline(false);
    elementActor_.reset();
}
