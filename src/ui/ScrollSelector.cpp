/*
 * Turns drags and flicks into movement of one node, the drum, which carries the text rows past a
 * clipped window. The touch handlers move the drum and add the same distance to rowOffset; the
 * scheduled updateMap then limits or wraps it and fades the rows. A release goes through endTouch
 * to bounceBalance, at once or after a fling, and from there to bounceBalanceEnd, which turns the
 * drum's height into a row number and reports it. lastPoint holds the touch point during a drag
 * and the drum's position during a fling.
 */
#include "ui/ScrollSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/VoiceManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/CallFuncN.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseAction.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/ui/ImageView.h"
#include "programming/workspace/ElementDropList.h"

namespace {

constexpr const char* kUpdateKey = "updateMap";
constexpr float kSnapTime = 0.2f;
constexpr int kSnapAtOnce = 6;  // shorter snaps jump
constexpr float kCloseDelay = 0.1f;

}  // namespace

ScrollSelector::ScrollSelector() = default;

// The scheduled function holds a bare this, so it must not outlive the object.
ScrollSelector::~ScrollSelector() { unschedule(kUpdateKey); }

ElementDropList* ScrollSelector::getDropListDelegate() const { return dropListDelegate.get(); }

void ScrollSelector::setDropListDelegate(ElementDropList* delegate) { dropListDelegate = delegate; }

bool ScrollSelector::init() {
    if (!engine::ui::Layout::init()) return false;
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (!touchListener) return false;
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    // Scheduled before there is a drum; updateMap returns at once until initUI has made one.
    schedule([this](float dt) { updateMap(dt); }, kUpdateKey);
    return true;
}

void ScrollSelector::initUI(std::vector<std::string> texts) {
    removeAllChildren();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background = engine::ui::ImageView::create(kBackground);
    float width = 0.0f;
    float height = 0.0f;
    if (background) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.455f));
        width = background->getContentSize().width;
        height = background->getContentSize().height;
        background->setPosition(width / 2, height / 2);
        addChild(background);
    }
    setContentSize(engine::Size(width, height));

    engine::ui::Layout* window = engine::ui::Layout::create();
    window->setClippingEnabled(true);
    window->setContentSize(engine::Size(0.8f * width, 0.8f * height));
    window->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    window->setPosition(width / 2, height / 2);
    addChild(window);

    // Cut to a whole number because bounceBalance takes remainders by it. With a height of 300 it
    // is 80: the first row centres lie at 40, 120 and 200, and the window's middle, 120, is the
    // second row.
    rowHeight = static_cast<int>(0.8f * height / static_cast<float>(visibleRows));
    drum = engine::Node::create();
    drum->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    drum->setPosition(0.4f * width, 0.0f);
    window->addChild(drum);

    // rows runs from lowest to highest and is reordered by wrapping; labels keeps the order of the
    // texts, which bounceBalanceEnd relies on for its index.
    rows.clear();
    labels.clear();
    for (size_t i = 0; i < texts.size(); ++i) {
        engine::Label* label = engine::Label::createWithTTF(texts[i], fontFile, fontSize);
        if (!label) continue;
        const int index = static_cast<int>(i);
        label->setVerticalAlignment(engine::TextVAlignment::CENTER);
        label->setTextColor(textColour);
        label->setPosition(0.0f, static_cast<float>(rowHeight * index + rowHeight / 2));
        label->setTag(index);
        drum->addChild(label, 1, index);
        rows.push_back(label);
        labels.emplace_back(label);
    }
    selectedText = labels.size() > 1 ? labels[1]->getString() : std::string();
    // Starts a full step up, so that in repeat mode the first move upward brings a row in below
    // the first one, where the window would otherwise show a gap.
    rowOffset = static_cast<float>(rowHeight);
    lastPoint = engine::Vec2();
    maxFlingDistance = 2.0f * height + static_cast<float>(engine::Random::getInstance()->randomInt(0, 50));
}

void ScrollSelector::updateMap(float dt) {
    if (!drum) return;
    // A drag has already added its distance in onTouchMoved; a fling is measured here, by how far
    // the drum has moved since the last frame.
    if (!touching && flinging) {
        rowOffset += drum->getPositionY() - lastPoint.y;
        lastPoint = drum->getPosition();
    }
    balance();
    if (rowHeight > 0) {
        const float pickerY = getPositionY();
        // One transform for all rows: they share the drum.
        const engine::AffineTransform toWorld = drum->getNodeToWorldTransform();
        for (engine::Node* row : rows) {
            const float rowY = toWorld.apply(row->getPosition()).y;
            // Distance from the middle in rows: 0 gives opacity 255 and scale 1, 1 gives 130 and
            // 0.8, 2 gives 5 and 0.6. Without the cap a far row's opacity would turn negative and
            // wrap in the cast to a byte.
            const float r = std::min(2.0f, std::fabs(pickerY - rowY) / static_cast<float>(rowHeight));
            row->setOpacity(static_cast<uint8_t>(static_cast<int>(255.0f - 125.0f * r)));
            row->setScale(1.0f - 0.2f * r);
        }
    }
    if (timing) touchTime += dt;
}

// Without repeat this clamps the drum. With repeat the drum runs on freely and at most one row
// changes ends per call; what is left in rowOffset waits for later frames.
void ScrollSelector::balance() {
    if (!drum || rows.empty()) return;
    if (!isRepeat) {
        const float top = static_cast<float>(rowHeight);
        // At top the first row is in the middle, at bottom the last: five rows of 80 give 80 and
        // -240. The count is made signed before the subtraction because one row would wrap it; as
        // it is, both limits are then equal and the drum stays put.
        const float bottom = -static_cast<float>(static_cast<int>(rows.size()) - 2) * static_cast<float>(rowHeight);
        if (drum->getPositionY() > top) {
            drum->setPositionY(top);
        } else if (drum->getPositionY() < bottom) {
            drum->setPositionY(bottom);
        }
        return;
    }
    const float step = static_cast<float>(rowHeight);
    // The drum has risen by more than a row, so the highest row goes under the lowest. The branch
    // below is the mirror case.
    if (rowOffset > step) {
        engine::Node* topRow = rows.back();
        topRow->setPositionY(rows.front()->getPositionY() - step);
        rows.pop_back();
        rows.push_front(topRow);
        rowOffset -= step;
    } else if (rowOffset < -step) {
        engine::Node* bottomRow = rows.front();
        bottomRow->setPositionY(rows.back()->getPositionY() + step);
        rows.pop_front();
        rows.push_back(bottomRow);
        rowOffset += step;
    }
}

// Claims touches outside the picker too, so that the swallowing listener keeps them from what lies
// beneath.
bool ScrollSelector::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) {
        touching = true;
        flinging = false;
        lastPoint = touch->getLocation();
        // A fling left running would pull against the finger and call bounceBalance in the middle
        // of the drag.
        if (drum && flingAction && drum->isActionRunning(flingAction.get())) drum->stopAction(flingAction.get());
        timing = true;
        touchTime = 0.0f;
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay), engine::CallFunc::create([] {
                                               VoiceManager::getInstance()->playVoice(VOICE_CLOSE);
                                           }),
                                           engine::RemoveSelf::create(true)));
    }
    return true;
}

void ScrollSelector::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const float dy = touch->getLocation().y - lastPoint.y;
    // The drum may pass its limits here; the next updateMap brings it back.
    if (drum) drum->setPositionY(drum->getPositionY() + dy);
    lastPoint = touch->getLocation();
    rowOffset += dy;
    // Signed, so a drag up and back again adds up to little or no fling.
    dragDistance += dy;
}

void ScrollSelector::onTouchEnded(engine::Touch*, engine::Event*) { endTouch(); }

void ScrollSelector::onTouchCancelled(engine::Touch*, engine::Event*) { endTouch(); }

// A touch shorter than maxFlingTouchTime repeats its drag as a fling: 120 units in 0.2 s give 120
// more over 0.5 s, the least duration. A longer one snaps right away. A tap without movement
// flings by 0, so the middle row is reported again when that time is over.
void ScrollSelector::endTouch() {
    touching = false;
    if (drum && touchTime < maxFlingTouchTime) {
        if (flingAction && drum->isActionRunning(flingAction.get())) drum->stopAction(flingAction.get());
        float distance = static_cast<float>(std::lround(dragDistance * flingFactor));
        if (std::fabs(distance) > std::fabs(maxFlingDistance)) {
            distance = std::copysign(std::fabs(maxFlingDistance), distance);
        }
        const float duration = std::max(flingFactor * touchTime, minFlingTime);
        flingAction = engine::Sequence::create(
            engine::EaseAction::sineOut(engine::MoveBy::create(duration, engine::Vec2(0.0f, distance))),
            engine::CallFuncN::create([this](engine::Node*) { bounceBalance(); }));
        drum->runAction(flingAction.get());
        flinging = true;
        // updateMap measures the fling from here; the touch point left in lastPoint would count as
        // a false jump.
        lastPoint = drum->getPosition();
    } else {
        bounceBalance();
    }
    // Cleared here because onTouchBegan does not do it.
    dragDistance = 0.0f;
    touchTime = 0.0f;
    timing = false;
}

void ScrollSelector::bounceBalance(engine::Node*) {
    if (!drum) return;
    // The remainder takes the sign of y, hence the three cases. With rows of 80, 95 moves by -15
    // to 80, 130 by 30 to 160, and -50 by -30 to -80. A tie goes down: 40 to 0, -40 to -80.
    const int y = static_cast<int>(drum->getPositionY());
    const int r = rowHeight != 0 ? y % rowHeight : y;
    const int half = rowHeight / 2;
    int delta = 0;
    if (-half < r && r <= half) {
        delta = -r;
    } else if (r > half) {
        delta = rowHeight - r;
    } else {
        delta = -r - rowHeight;
    }
    if (std::abs(delta) < kSnapAtOnce) {
        drum->setPositionY(drum->getPositionY() + static_cast<float>(delta));
        bounceBalanceEnd();
        return;
    }
    drum->runAction(engine::Sequence::create(
        engine::EaseAction::sineOut(engine::MoveBy::create(kSnapTime, engine::Vec2(0.0f, static_cast<float>(delta)))),
        engine::CallFuncN::create([this](engine::Node*) { bounceBalanceEnd(); })));
}

void ScrollSelector::bounceBalanceEnd(engine::Node*) {
    const int n = static_cast<int>(labels.size());
    if (!drum || rowHeight <= 0 || n < 2) return;
    // Rounding absorbs the fraction that bounceBalance leaves by working in whole numbers.
    const long c = std::lround(drum->getPositionY() / static_cast<float>(rowHeight));
    const long m = std::labs(c % n);
    // The second row is in the middle when the drum is at 0, hence the base of 2; the remainder by
    // n drops full turns of repeat mode. With five rows, c = -1 gives 3, while c = 1 gives 5 - 1 +
    // 2 = 6, which the next step brings back to 1.
    long index = 2;
    if (m != 0) index = c < 0 ? m + 2 : n - m + 2;
    if (index > n) index -= n * (index / n);
    if (index < 1 || index > n) return;
    engine::Label* label = labels[static_cast<size_t>(index - 1)].get();
    selectedIndex = static_cast<int>(index);
    selectedText = label->getString();
    if (ElementDropList* widget = dropListDelegate.get()) widget->onClickOperatorsItem(label);
    if (rowObserver) rowObserver(selectedIndex, label);
    VoiceManager::getInstance()->playVoice(VOICE_SELECT);
}
