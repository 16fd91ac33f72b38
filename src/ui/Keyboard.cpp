/*
 * Builds a keypad from its layout, turns key presses into edits of the field's text and animates
 * both opening and closing. setDigitalEdit has to come before initKeyboard, and initKeyboard
 * before moveAction(true): the edit location copied from the field decides where the layout waits,
 * whether a preview bar exists and which animation runs. The field is held weakly, so each press
 * or move looks it up anew and copes with null. Once closing is set nothing clears it; the layer
 * then removes itself, and another opening needs a new Keyboard.
 */
#include "ui/Keyboard.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/KelTool.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseAction.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "ui/DigitalEditDelegate.h"
#include "ui/VisibleRect.h"

namespace {

constexpr float kTurnInTime = 0.7f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kFlashTime = 0.6f;
// Share of the preview bar's height that comes down into view: a bar 100 high moves 78 down and
// keeps 22 above the top edge.
constexpr float kPreviewDrop = 0.78f;
// Keys of "Node_2" in order: 0, delete, the two extra characters, close.
constexpr int kSecondGroupTags[] = {0, Keyboard::kTagDelete, 11, 12, Keyboard::kTagClose};

// Removes one whole UTF-8 character, not one byte. Bytes of the form 10xxxxxx continue a
// character, so the loop steps back over them to its first byte. For "1é" (31 C3 A9) end goes from
// 2 to 1 and the erase leaves "1". Empty text stays empty, which also keeps size() - 1 from
// wrapping round.
void eraseLastCharacter(std::string& text) {
    if (text.empty()) return;
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
}

}  // namespace

Keyboard* Keyboard::create() { return engine::createObject<Keyboard>(); }

Keyboard::~Keyboard() = default;

bool Keyboard::init() {
    if (!engine::Layer::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    // Scene graph priority ties the listener to this layer and offers touches to nodes drawn above
    // it first, so the key buttons get theirs before the closing touch does.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Claims the touch even while the keypad is already closing, so nothing beneath it reacts until
// the layer is gone.
bool Keyboard::onTouchBegan(engine::Touch*, engine::Event*) {
    moveAction(false);
    return true;
}

// Copies the location, so it still holds after the field is gone. A null field leaves the earlier
// location as it was.
void Keyboard::setDigitalEdit(DigitalEdit* field) {
    digitalEdit = field;
    if (field) editLocation = field->getEditLocation();
}

// Gives null until the layout is loaded, so callers check the result and a keypad without its
// layout can still be closed.
engine::Node* Keyboard::find(const char* name) const { return layoutRoot ? KelTool::getNodeByName(name, layoutRoot) : nullptr; }

void Keyboard::initKeyboard() {
    // A failed load leaves layoutRoot null, so a later call tries again; after a success a second
    // call would otherwise add the keys twice.
    if (layoutRoot) return;
    layoutRoot = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!layoutRoot) {
        engine::log("Keyboard: no keypad layout \"%s\"", kLayout);
        return;
    }
    layoutRoot->setName(kName);
    // The keys are laid out for the 2048-wide design: centred on wider screens.
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    // A layout 2048 wide on a visible width of 2448 gets x = 200.
    layoutRoot->setPositionX((visibleWidth - layoutRoot->getContentSize().width) / 2);
    addChild(layoutRoot, 3);
    keyPanel = find("Image_1");
    // Where the scene slides up, the keypad waits below the screen and comes up with it.
    if (editLocation == DigitalEdit::kLocationSlideScene && keyPanel) {
        // The offset equals the rise that moveAction gives the scene, so the two cancel out and
        // the keypad ends level with the bottom of the screen.
        layoutRoot->setPositionY(-keyPanel->getContentSize().height);
    }

    // The tag is captured by value, so pressKey acts on the tag given here even if the node's tag
    // changes later. Children that are not buttons get a tag but no handler.
    auto bind = [this](engine::Node* key, int tag) {
        key->setTag(tag);
        if (auto* button = dynamic_cast<engine::ui::Button*>(key)) {
            button->addClickEventListener([this, tag](engine::Ref* sender) {
                pressKey(tag, static_cast<engine::ui::Button*>(sender));
            });
        }
    };
    if (engine::Node* numbers = find("Node_1")) {
        numbers->setRotation(-90.0f);
        int tag = 1;
        // Tags follow the order of the children in the layout, starting at 1. The group must hold
        // at most nine: a tenth would get tag 10, which pressKey treats as delete.
        for (engine::Node* key : std::vector<engine::Node*>(numbers->getChildren())) bind(key, tag++);
    }
    if (engine::Node* others = find("Node_2")) {
        others->setRotation(90.0f);
        const std::vector<engine::Node*> keys = others->getChildren();
        // Stops at the shorter of the two lists: surplus children stay without tag or handler, and
        // missing ones are no error.
        for (size_t i = 0; i < keys.size() && i < std::size(kSecondGroupTags); ++i) bind(keys[i], kSecondGroupTags[i]);
    }

    if (editLocation == DigitalEdit::kLocationPreview) {
        previewBar = engine::ui::ImageView::create("ui/DigitalEdit/key_bigbg.png");
        if (previewBar) {
            const engine::Size picture = previewBar->getContentSize();
            previewBar->setScale9Enabled(true);
            previewBar->setCapInsets(engine::Rect(0, 0, picture.width * 0.9f, picture.height * 0.9f));
            previewBar->setContentSize(engine::Size(VisibleRect::getVisibleRect().size.width, picture.height));
            // Anchored by its bottom edge at the top of the visible area, the bar starts just out
            // of sight until moveAction lowers it.
            previewBar->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
            previewBar->setPosition(VisibleRect::top());
            previewBar->setTag(kTagPreviewBar);
            addChild(previewBar);
            previewLabel = engine::Label::createWithTTF("", "res/fonts/zt1.TTF", 28);
            if (previewLabel) {
                previewLabel->setTextColor(engine::Color4B::WHITE);
                previewLabel->setTag(kTagPreviewLabel);
                // With the anchor at its left edge, the text starts at the middle of the bar and
                // grows to the right.
                previewLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
                const engine::Size bar = previewBar->getContentSize();
                previewLabel->setPosition(bar.width / 2, bar.height / 2);
                previewBar->addChild(previewLabel);
            }
        }
    }
}

// Tells the delegate first, then starts the animations for the edit location. The field, its
// delegate and the layout nodes may each be missing; only the part that needs them is left out.
void Keyboard::moveAction(bool open) {
    if (closing) return;
    // A delegate may remove the field or the keypad's host while it is told.
    engine::RefPtr<Keyboard> keep(this);
    DigitalEdit* field = digitalEdit.get();
    DigitalEditDelegate* delegate = field ? field->getDelegate() : nullptr;
    engine::Node* numbers = find("Node_1");
    engine::Node* others = find("Node_2");
    engine::Node* highlight = find("Image_2");

    // Held by reference because an early return below may leave them unused; they are then
    // released here instead of by a node.
    engine::RefPtr<engine::FiniteTimeAction> turnNumbers;
    engine::RefPtr<engine::FiniteTimeAction> turnOthers;
    engine::RefPtr<engine::FiniteTimeAction> fade;
    if (open) {
        if (delegate) delegate->DigitalEditEditingDidBegin(field);
        turnNumbers = engine::EaseAction::elasticOut(engine::RotateTo::create(kTurnInTime, 0.0f), kElasticPeriod);
        turnOthers = engine::EaseAction::elasticOut(engine::RotateTo::create(kTurnInTime, 0.0f), kElasticPeriod);
        fade = engine::FadeIn::create(kMoveTime);
    } else {
        // Set before the delegate is told, so a delegate that closes the keypad again from its
        // callback returns at the top and gets no second round of calls.
        closing = true;
        if (highlight) {
            highlight->stopAllActions();
            highlight->setOpacity(0);
        }
        if (delegate) {
            delegate->DigitalEditReturn(field);
            // The return callback may have destroyed the field or changed its delegate, so both
            // are read again before the end is told.
            if (DigitalEdit* still = digitalEdit.get()) {
                if (DigitalEditDelegate* told = still->getDelegate()) told->DigitalEditEditingDidEnd(still);
            }
        }
        // Scheduled ahead of the early returns below, so the layer goes away after 0.35 s
        // whichever animation runs.
        runAction(engine::Sequence::create(engine::DelayTime::create(kMoveTime), engine::RemoveSelf::create(true)));
        turnNumbers = engine::RotateTo::create(kMoveTime, -90.0f);
        turnOthers = engine::RotateTo::create(kMoveTime, 90.0f);
        fade = engine::FadeOut::create(kMoveTime);
    }

    // The opening turn lasts 0.7 s. A close within that time starts no second turn, fade or bar
    // movement against it; the removal scheduled above still takes place.
    if (numbers && numbers->getNumberOfRunningActions() > 0) return;
    if (editLocation == DigitalEdit::kLocationSlideScene) {
        const float rise = keyPanel ? keyPanel->getContentSize().height : 0.0f;
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
            // A relative move of the whole scene: closing takes off exactly the height that
            // opening added, so the scene returns to where it stood. Without the panel the
            // distance is 0.
            scene->runAction(engine::MoveBy::create(kMoveTime, engine::Vec2(0.0f, open ? rise : -rise)));
        }
        // Nothing turns the keys in on this way: they open in place and usable.
        if (open) {
            if (numbers) numbers->setRotation(0.0f);
            if (others) others->setRotation(0.0f);
            if (keyPanel) keyPanel->setOpacity(255);
        }
        return;
    }
    if (keyPanel) keyPanel->runAction(fade.get());
    if (numbers) numbers->runAction(turnNumbers.get());
    if (others) others->runAction(turnOthers.get());
    if (editLocation == DigitalEdit::kLocationPreview && previewBar) {
        engine::Vec2 target = VisibleRect::top();
        // Both targets are measured from the top edge, not from where the bar is now, so closing
        // brings it back to its hidden place.
        if (open) target.y -= kPreviewDrop * previewBar->getContentSize().height;
        previewBar->runAction(engine::MoveTo::create(kMoveTime, target));
    }
}

void Keyboard::refreshPreview(const std::string& text) {
    if (previewLabel) previewLabel->setString(text);
}

void Keyboard::updateText() {
    DigitalEdit* field = digitalEdit.get();
    if (!field) return;
    refreshPreview(field->getText());
    field->updateText();
}

// The key and the highlight may have different parents, so the position goes through world space.
// Stopping the last flash and resetting opacity and scale lets a quick second press start afresh;
// a finished flash leaves the highlight at opacity 0 and scale 1.
void Keyboard::flashHighlight(engine::ui::Button* key) {
    engine::Node* highlight = find("Image_2");
    if (!highlight || !key || !key->getParent() || !highlight->getParent()) return;
    const engine::Vec2 world = key->getParent()->convertToWorldSpace(key->getPosition());
    highlight->stopAllActions();
    highlight->setPosition(highlight->getParent()->convertToNodeSpace(world));
    highlight->setOpacity(255);
    highlight->setScale(0.8f);
    highlight->setRotation(key->getRotation());
    highlight->runAction(engine::Spawn::create(engine::ScaleTo::create(kFlashTime, 1.0f), engine::FadeOut::create(kFlashTime)));
}

void Keyboard::pressKey(int tag, engine::ui::Button* key) {
    if (closing) return;
    DigitalEdit* field = digitalEdit.get();
    // Without a field there is nothing to edit, so any key acts as close.
    if (!field || tag == kTagClose) {
        moveAction(false);
        return;
    }
    std::string text = field->getText();
    if (tag == kTagDelete) {
        eraseLastCharacter(text);
    } else if (key && text.size() < static_cast<size_t>(std::max(0, field->getMaxLength()))) {
        text += key->getTitleText();
    }
    flashHighlight(key);
    refreshPreview(text);
    field->setText(text);
}
