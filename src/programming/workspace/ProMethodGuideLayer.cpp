/*
 * Plays a course tutorial on top of the programming screen, dimming all but a spot at a pointing
 * hand. initGuide reads the steps and starts the first; setStep performs steps in a chain until
 * one waits for the user, and nextGuide goes on from the step kept in current_. Some steps move
 * the hand, others change the selected block directly. The main layer, canvas and selected block
 * all come from ElementOperation, and a step whose target is absent is passed over. Touches near
 * the middle of the highlight reach the screen beneath, while others are held back here.
 */
#include "programming/workspace/ProMethodGuideLayer.h"

#include <cstdio>

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/math/Color4B.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItemToggle.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace {

// Lets a new touch find and stop a flash still running on the dim layer.
constexpr int kFlashTag = 1;
constexpr float kStencilThreshold = 0.3f;
constexpr int kHandZOrder = 10;

std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// May be null, so callers check it before use.
ProgrammingMainLayer* screen() { return ElementOperation::getInstance()->getCruProgrammingMainLayer(); }

// Whether the block offers two value slots and both are empty.
bool hasTwoEmptySlots(ElementUnit* block) {
    // One filled slot is enough to refuse, so a block the user has begun to fill is left alone.
    if (block->getChildrenCentr() || block->getChildrenCentr2()) return false;
    for (const engine::RefPtr<ElementImage>& piece : block->getImages()) {
        if (piece->getIsOpenCentr2()) return true;
    }
    return false;
}

}  // namespace

ProMethodGuideLayer* ProMethodGuideLayer::create() { return engine::createObject<ProMethodGuideLayer>(); }

ProMethodGuideLayer::ProMethodGuideLayer() = default;
ProMethodGuideLayer::~ProMethodGuideLayer() = default;

// The five nodes checked below are required, since later code uses them without a check. The
// light's pictures and the back button may be missing.
bool ProMethodGuideLayer::init() {
    if (!Layer::init()) return false;
    visibleSize_ = engine::Director::getInstance()->getVisibleSize();
    dim_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), visibleSize_.width, visibleSize_.height);
    clipping_ = engine::ClippingNode::create();
    highlight_ = engine::Sprite::create("ui/guide/icon_pro_stencil.png");
    light_ = engine::Node::create();
    hand_ = engine::Sprite::create("ui/guide/icon_course_figure.png");
    if (!dim_ || !clipping_ || !highlight_ || !light_ || !hand_) return false;
    dim_->setOpacity(kDimOpacity);
    dim_->setName("LayerColor");
    addChild(clipping_);
    clipping_->addChild(dim_);
    // Inverted, the stencil cuts a hole: the dim layer is drawn except where the highlight's alpha
    // is above the threshold.
    clipping_->setInverted(true);
    clipping_->setAlphaThreshold(kStencilThreshold);
    clipping_->addChild(highlight_);
    clipping_->setStencil(highlight_);

    addChild(light_);
    if (engine::Sprite* ring = engine::Sprite::create("ui/guide/icon_pro_light.png")) light_->addChild(ring);
    // The three rings start at 0, 0.5 and 1 s. One round lasts 1.3 + 0.2 = 1.5 s, so they follow
    // each other evenly.
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* white = engine::Sprite::create("ui/guide/icon_pro_light_white.png");
        if (!white) continue;
        white->setScale(0.2f);
        light_->addChild(white);
        const engine::WeakPtr<engine::Sprite> ring(white);
        // The delay stands outside the endless action, otherwise it would come back in each round
        // and upset the spacing.
        white->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f * static_cast<float>(i)),
                                                  engine::CallFunc::create([ring] {
                                                      engine::Sprite* r = ring.get();
                                                      if (!r) return;
                                                      // The ring grows, fades out, and then the two
                                                      // actions of zero length make it visible and small
                                                      // again for the next round.
                                                      r->runAction(engine::RepeatForever::create(engine::Sequence::create(
                                                          engine::ScaleTo::create(1.3f, 1.3f),
                                                          engine::FadeOut::create(0.2f), engine::FadeIn::create(0.0f),
                                                          engine::ScaleTo::create(0.0f, 0.2f))));
                                                  })));
    }

    // Positions given to the hand place this point of the picture, a quarter in from the left on
    // the top edge, on the target.
    hand_->setAnchorPoint(engine::Vec2(0.25f, 1.0f));
    addChild(hand_, kHandZOrder);

    engine::ui::Button* back =
        engine::ui::Button::create("ui/Programming/ui_pro_back_001.png", "ui/Programming/ui_pro_back_002.png");
    if (back) {
        back->setPosition(CommonManager::getInstance()->changePos(engine::Vec2(198, 1405), true, false));
        back->addClickEventListener([this](engine::Ref*) { close(); });
        addChild(back, kHandZOrder);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return false;
    // A touch that onTouchBegan claims goes no further; one it refuses passes on to the screen
    // beneath.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // Scene graph order offers a touch to the back button first, as it is drawn above the overlay,
    // so the user can leave at any step.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// --- steps

void ProMethodGuideLayer::initGuide(int courseId) {
    GuideDataManage* data = GuideDataManage::getInstance();
    data->queryArchive(courseId);
    const GuideDataManage::StepList list = data->getGuideList();
    if (!list->empty()) setStep(list->front());
}

void ProMethodGuideLayer::setStep(const GuideDataBase& step) {
    // A step may end the tutorial and take the overlay off the screen: it stays alive until the
    // chain of steps that led there has returned.
    const engine::RefPtr<ProMethodGuideLayer> keep(this);
    // One snapshot serves the whole chain, so a read of another list midway does not change the
    // steps being followed.
    const GuideDataManage::StepList list = GuideDataManage::getInstance()->getGuideList();
    // Repeated ids could lead an automatic chain round in a circle: at most the list's length of
    // steps is performed for one event.
    size_t more = list->empty() ? 0 : list->size() - 1;
    // A copy, because the loop overwrites it with each following step.
    GuideDataBase next = step;
    for (;;) {
        // Set before perform, since findNext goes by the id in current_.
        current_ = next;
        hasStep_ = true;
        const Outcome outcome = perform(current_);
        if (outcome == Outcome::Ended) return;
        // With three steps in the list, more begins at 2, so the given step and at most two others
        // are performed. The chain also stops after the last step.
        if (outcome == Outcome::Waits || more == 0 || !findNext(list, next)) break;
        --more;
    }
    // Steps move just the hand; the highlight follows once, when the chain has come to rest.
    placeHighlight();
}

// Does nothing after the last step, where findNext gives none.
void ProMethodGuideLayer::nextGuide() {
    const engine::RefPtr<ProMethodGuideLayer> keep(this);
    GuideDataBase next;
    if (findNext(GuideDataManage::getInstance()->getGuideList(), next)) setStep(next);
}

// The first step with the current id decides. With ids 1, 2, 1, 3 the step after the second 1 is 2
// again, the circle that setStep guards against.
bool ProMethodGuideLayer::findNext(const GuideDataManage::StepList& list, GuideDataBase& next) const {
    if (list->empty()) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].id != current_.id) continue;
        if (i + 1 == list->size()) return false;
        next = (*list)[i + 1];
        return true;
    }
    // The list was read again since: start from its beginning.
    next = list->front();
    return true;
}

// Waits leaves the step on screen for the user, MovesOn lets setStep take the next one at once,
// and Ended tells it that the overlay has been taken down.
ProMethodGuideLayer::Outcome ProMethodGuideLayer::perform(const GuideDataBase& step) {
    GuideDataManage::getInstance()->stepPerformed(step);
    // The hand's movements repeat for ever, so the last one has to be stopped or it would run
    // together with the new one.
    hand_->stopAllActions();
    ElementUnit* block = ElementOperation::getInstance()->getSelectElementUnit();
    // A step that finds nothing to act on is skipped.
    switch (step.type) {
        case 0:
            return pointAtTab(step.menu_index) ? Outcome::Waits : Outcome::MovesOn;
        case 1: {
            CommonManager* common = CommonManager::getInstance();
            const engine::Vec2 from = common->adapPos(step.point_began);
            const engine::Vec2 to = common->adapPos(step.point_ended);
            hand_->setPosition(from);
            // Shows a drag: 0.5 s there, a pause, 0.2 s back, a pause, 1.5 s a round. The hand has
            // just been set to the start, so the highlight is placed there and does not follow the
            // drag.
            hand_->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveTo::create(0.5f, to), engine::DelayTime::create(0.4f),
                                         engine::MoveTo::create(0.2f, from), engine::DelayTime::create(0.4f))));
            return Outcome::Waits;
        }
        case 2:
        case 3:
            return pointAtToggle() ? Outcome::Waits : Outcome::MovesOn;
        case 4:
            // The result is not used: the tutorial goes on whether or not the number could be
            // written.
            if (block) writeNumber(block, step.value);
            return Outcome::MovesOn;
        case 5:
            if (block) setSound(block, step.value, step.nodeName);
            return Outcome::MovesOn;
        case 6:
            if (block) fillOperands(block, step.value, step.value2);
            return Outcome::MovesOn;
        case 7:
            if (block) setDirection(block, step.value, step.nodeName);
            return Outcome::MovesOn;
        case GuideDataBase::kTypeEnd:
            end();
            return Outcome::Ended;
        // An unknown type changes nothing and waits.
        default:
            return Outcome::Waits;
    }
}

// Swings the scale between 0.8 and 0.7. perform has stopped the previous action before this one
// starts.
void ProMethodGuideLayer::pulse() {
    hand_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.4f, 0.8f), engine::ScaleTo::create(0.4f, 0.7f))));
}

// Any missing link from the screen down to the button gives false, and perform then moves on to
// the next step.
bool ProMethodGuideLayer::pointAtTab(int tab) {
    ProgrammingMainLayer* programming = screen();
    engine::Node* root = programming ? programming->getRootNode() : nullptr;
    engine::Node* menu = root ? root->getChildByName("Node_menu") : nullptr;
    engine::Node* button = menu ? menu->getChildByName("Button_" + std::to_string(tab)) : nullptr;
    if (!button) return false;
    // The tab's place in its menu, which lies at the screen's origin.
    hand_->setPosition(button->getPosition());
    pulse();
    return true;
}

bool ProMethodGuideLayer::pointAtToggle() {
    ProgrammingMainLayer* programming = screen();
    engine::ui::MenuItemToggle* toggle = programming ? programming->getPlayToggle() : nullptr;
    if (!toggle) return false;
    hand_->setPosition(toggle->getPosition() + engine::Vec2(50, -40));
    pulse();
    return true;
}

// Sets the title of the button directly and does not go through the number editor.
bool ProMethodGuideLayer::writeNumber(ElementUnit* block, int value) {
    engine::Node* root = block->getSceneRoot();
    engine::Node* input = root ? root->getChildByName("vacancy_input") : nullptr;
    auto* button = input ? input->getChildByName<engine::ui::Button>("Button_1") : nullptr;
    if (!button) return false;
    button->setTitleText(decimal(value));
    return true;
}

bool ProMethodGuideLayer::setSound(ElementUnit* block, int value, const std::string& node) {
    engine::Node* root = block->getSceneRoot();
    engine::Node* shown = root && !node.empty() ? root->getChildByName(node) : nullptr;
    BaseProgrammingActor* actor = block->getActor();
    // Both are checked before the first change, so a step that cannot be done leaves the block as
    // it was.
    if (!shown || !actor) return false;
    actor->setColorIndex(value);
    actor->initMusic(shown);
    return true;
}

// Makes two number blocks and puts them in the block's slots, first and second in that order.
// orderChildren runs once both are in place.
bool ProMethodGuideLayer::fillOperands(ElementUnit* block, int first, int second) {
    if (!hasTwoEmptySlots(block)) return false;
    ElementUnit* a = createElement(decimal(first));
    ElementUnit* b = a ? createElement(decimal(second)) : nullptr;
    if (!b) return false;
    block->setChildrenCentr(a);
    block->setChildrenCentr2(b);
    block->orderChildren();
    return true;
}

// The named node has to be an ElementDropList; the value then goes through that widget's own
// handler.
bool ProMethodGuideLayer::setDirection(ElementUnit* block, int value, const std::string& node) {
    engine::Node* root = block->getSceneRoot();
    auto* widget = root && !node.empty() ? dynamic_cast<ElementDropList*>(root->getChildByName(node)) : nullptr;
    if (!widget) return false;
    widget->onClickEquipmentStateItem(value);
    return true;
}

// Puts a new number block on the canvas, writes its text and registers it with ElementOperation.
// Without a canvas there is no block; without the inner button the block is still returned, with
// its title unwritten.
ElementUnit* ProMethodGuideLayer::createElement(const std::string& text) {
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* canvas = operation->getCruEditingLayer();
    if (!canvas) return nullptr;
    ElementNormal* block = ElementNormal::create();
    if (!block) return nullptr;
    canvas->addChild(block);
    block->initElementByIndex(ELEMENT_NUMBER);
    if (engine::Node* root = block->getSceneRoot()) {
        if (engine::Node* field = root->getChildByName("FileNode_1")) {
            if (auto* button = field->getChildByName<engine::ui::Button>("Button_1")) button->setTitleText(text);
        }
    }
    operation->addElementUnitSingle(block);
    return block;
}

// Copies the hand's position at this moment, so later movements of the hand do not carry the hole
// or the rings along.
void ProMethodGuideLayer::placeHighlight() {
    highlight_->setPosition(hand_->getPosition());
    light_->setPosition(hand_->getPosition());
}

void ProMethodGuideLayer::end() {
    ProgrammingMainLayer* programming = screen();
    // The screen's pointer is cleared only while it still names this overlay, so another one set
    // since is kept.
    if (programming && programming->getMethodGuideLayer() == this) programming->setMethodGuideLayer(nullptr);
    // This may release the overlay, so it comes last. setStep and nextGuide hold a reference
    // because they still run after it.
    removeFromParent();
}

void ProMethodGuideLayer::close() {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    end();
}

// --- touches

bool ProMethodGuideLayer::letsThrough(const engine::Vec2& world) const {
    const engine::Vec2 p = highlight_->convertToNodeSpace(world);
    const engine::Size size = highlight_->getContentSize();
    return p.x >= size.width * 0.25f && p.x <= size.width * 0.75f && p.y >= size.height * 0.25f &&
           p.y <= size.height * 0.75f;
}

bool ProMethodGuideLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (letsThrough(touch->getLocation())) return false;
    // Quick taps restart the flash instead of piling up several on the same layer.
    dim_->stopActionByTag(kFlashTag);
    // Takes 1.1 s in all and ends at the usual opacity, so the dimming is the same after any
    // number of taps.
    engine::Action* flash = dim_->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.3f, 190), engine::DelayTime::create(0.5f), engine::FadeTo::create(0.3f, kDimOpacity)));
    if (flash) flash->setTag(kFlashTag);
    return true;
}

// Empty, as the flash started in onTouchBegan runs on by itself.
void ProMethodGuideLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void ProMethodGuideLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void ProMethodGuideLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }
