/*
 * Lays out one guide step at a time from a table of positions and keeps the screen dimmed around
 * the part it points at. Each step comes in through initClip, which clears the last highlight,
 * chooses between the plain dim and the dim with a hole, and then has showGuide place the widgets,
 * set the text and start the voice. Table positions are for a screen 2048 wide and are shifted for
 * other widths after they are set. A press on "next" only reports to the callback; the step number
 * changes with the next initClip.
 */
#include "course/CourseGuide.h"

#include <new>

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

// One row per step. The key names both the text in the string table and the guide voice. The rows
// below are filled by position, so a field added or moved here has to be added or moved in each
// row.
struct Placement {
    const char* key;
    bool pemraFlipX, pemraFlipY;
    float pemraX, pemraY;
    float nextX, nextY;
    bool arrowFlipX, arrowFlipY;
    float arrowRotation;
    float arrowX, arrowY;
    float textX, textY;
};

// Steps 1 to 6 in the 2048 x 1536 design.
const Placement kSteps[] = {
    {"guide_course_1", true, false, 1053, 945, 1438, 775, true, false, 0, 1788, 1188, 1545, 970},
    {"guide_course_2", false, false, 1530, 805, 1135, 585, false, true, 45, 945, 1020, 1145, 817},
    {"guide_course_3", false, false, 990, 600, 610, 420, true, false, 135, 455, 280, 625, 635},
    {"guide_course_4", false, false, 1270, 600, 815, 400, true, false, 135, 660, 280, 830, 645},
    {"guide_course_5", false, false, 1655, 600, 1300, 400, true, false, 135, 1110, 280, 1220, 665},
    {"guide_course_6", false, false, 1780, 590, 1400, 420, true, false, 135, 1240, 280, 1415, 645},
};

}  // namespace

CourseGuide* CourseGuide::create() { return createWithCsb<CourseGuide>(kLayout); }

// Builds two dims of the same black at alpha 200: a plain one found again by the name "bg", and
// one inside the clipping node. initClip shows one of them at a time, since both together would
// darken the screen twice.
void CourseGuide::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    clipper_ = engine::ClippingNode::create();
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, visible.height);
    addChild(dim, 0, "bg");
    auto* cutDim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, visible.height);
    clipper_->addChild(cutDim);
    clipper_->setAlphaThreshold(0.05f);
    // Inverted, the clipping node draws its dim outside the stencil's shape, which leaves the
    // hole. The alpha threshold keeps the nearly transparent parts of the stencil picture out of
    // that shape.
    clipper_->setInverted(true);
    addChild(clipper_, 0);
    clipper_->setVisible(false);
    layoutRoot->setPosition(0.0f, 0.0f);
    next_ = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    toast_ = dynamic_cast<engine::ui::Text*>(getNodeByName("toast"));
    pemra_ = dynamic_cast<engine::ui::ImageView*>(getNodeByName("pemra"));
    jiantou_ = dynamic_cast<engine::ui::ImageView*>(getNodeByName("jiantou"));
    if (next_) next_->setTitleText(CommonManager::getInstance()->getStringByName("next"));
}

void CourseGuide::initClick() {
    if (next_) {
        next_->addClickEventListener([this](engine::Ref*) {
            VoiceManager* voice = VoiceManager::getInstance();
            // Stops the voice of the step being left. It comes before the key sound, which it
            // would otherwise cut off too.
            voice->stopAllVoice();
            voice->playVoice(VOICE_KEY_PRESS, false);
            if (nextCallback) {
                // The callback may end the guide or set another callback, so a copy is called that
                // stays alive until it returns.
                std::function<void()> callback = nextCallback;
                callback();
            }
        });
    }
    BaseCsbLayer::initClick();
}

// Starts from the plain dim each time, so a step after step 2 gets rid of the hole without knowing
// which step came before.
void CourseGuide::initClip(engine::Node* highlight, int step) {
    engine::Node* dim = getChildByName("bg");
    if (dim) dim->setVisible(true);
    clipper_->setVisible(false);
    if (highlight_) {
        highlight_->removeFromParent();
        highlight_ = nullptr;
    }
    if (step == 2) {
        if (dim) dim->setVisible(false);
        // Here the highlight becomes the stencil and not a child of the layout, so highlight_
        // stays null during step 2.
        clipper_->setStencil(highlight);
        clipper_->setVisible(true);
    } else if (highlight) {
        layoutRoot->addChild(highlight);
        highlight_ = highlight;
    }
    step_ = step;
    showGuide(step);
    // Has to follow showGuide, which sets the arrow from the table. In step 1 the arrow follows
    // the highlight instead: one at x 1813 puts it at 1788.
    if (step == 1 && jiantou_ && highlight) jiantou_->setPositionX(highlight->getPositionX() - 25.0f);
}

void CourseGuide::showGuide(int step) {
    // Rows are indexed by step - 1, so a step outside the table leaves the last layout standing.
    if (step < 1 || step > 6) return;
    const Placement& at = kSteps[step - 1];
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const float centred = width * 0.5f - 1024.0f;
    CommonManager* common = CommonManager::getInstance();
    if (pemra_) {
        pemra_->setFlippedX(at.pemraFlipX);
        pemra_->setFlippedY(at.pemraFlipY);
        pemra_->setPosition(at.pemraX, at.pemraY);
    }
    if (next_) next_->setPosition(at.nextX, at.nextY);
    if (jiantou_) {
        jiantou_->setFlippedX(at.arrowFlipX);
        jiantou_->setFlippedY(at.arrowFlipY);
        jiantou_->setRotation(at.arrowRotation);
        jiantou_->setPosition(at.arrowX, at.arrowY);
    }
    if (toast_) {
        toast_->setPosition(at.textX, at.textY);
        toast_->setString(common->getStringByName(at.key));
    }
    if (step == 6 && next_) next_->setTitleText(common->getStringByName("finish"));

    // Step 1 keeps its widgets at their distance from the right edge; the others stand in the
    // centred design.
    const float shift = step == 1 ? width - 2048.0f : centred;
    for (engine::Node* node : {static_cast<engine::Node*>(next_), static_cast<engine::Node*>(pemra_),
                               static_cast<engine::Node*>(toast_)}) {
        // Each position was set afresh from the table above, so the shift does not add up from
        // step to step. On a screen 2448 wide step 1 shifts by 400: "next" goes from 1438 to 1838,
        // still 610 from the right edge. The other steps shift by 200.
        if (node) node->setPositionX(node->getPositionX() + shift);
    }
    if (jiantou_) jiantou_->setPositionX(jiantou_->getPositionX() + centred);

    const std::string key = at.key;
    if (step == 1) {
        // The first voice waits one second. The lambda holds its own copy of the key, as it runs
        // after this method has returned.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([key] {
                                               VoiceManager::getInstance()->playGuide(key, false);
                                           }),
                                           nullptr));
    } else {
        VoiceManager::getInstance()->playGuide(key, false);
    }
}
