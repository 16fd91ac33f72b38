/*
 * Builds the loudness panel from its layout and runs two independent sliders. Moving the threshold
 * slider sends a rounded value to the label and to the drop list, which is held weakly. A
 * per-frame step either samples the sound level or glides the meter toward the last sample. A
 * touch outside the panel starts a delayed close.
 */
#include "programming/workspace/VolumeSelector.h"

#include <algorithm>
#include <cstdio>

#include "core/VoiceManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/event/Touch.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/AudioService.h"
#include "programming/workspace/EditorLayout.h"
#include "programming/workspace/ElementDropList.h"

namespace {

constexpr const char* kUpdateKey = "updateMap";

}  // namespace

VolumeSelector* VolumeSelector::create() { return engine::createObject<VolumeSelector>(); }

VolumeSelector::VolumeSelector() = default;
VolumeSelector::~VolumeSelector() = default;

ElementDropList* VolumeSelector::getDropListDelegate() const { return dropListDelegate_.get(); }

void VolumeSelector::setDropListDelegate(ElementDropList* widget) { dropListDelegate_ = widget; }

// Integer division drops the last digit: 47 / 10 * 10 = 40, while 120 stays 120.
int VolumeSelector::thresholdFor(int value) { return value / 10 * 10; }

// Reads by hand up to the first character that does not fit: "57.5dB" gives 57.5, "1e3" gives 1,
// and "-3" is clamped to 0.
double VolumeSelector::levelOf(const std::string& text) {
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    double level = 0.0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Anything past the scale shows at its end, so larger numbers need not be read whole.
        level = std::min(level * 10.0 + (text[i] - '0'), 10.0 * kMaximum);
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10.0) {
            level += (text[i] - '0') * scale;
            digits = true;
        }
    }
    if (!digits) return 0.0;
    return std::clamp(negative ? -level : level, 0.0, static_cast<double>(kMaximum));
}

bool VolumeSelector::init() {
    if (!engine::ui::Layout::init()) return false;
    initUI();
    // Only the panel is required, since touches are tested against it. A missing slider or label
    // is skipped wherever it is used.
    if (!panel_) return false;
    EditorLayout::listenTouches(this);
    schedule([this](float dt) { updateMap(dt); }, kUpdateKey);
    return true;
}

void VolumeSelector::initUI() {
    engine::Node* content = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!content) return;
    content->setName("ui_pro_VolumeLayer");
    addChild(content);
    panel_ = EditorLayout::find<engine::ui::ImageView>(content, "Image_1");
    label_ = EditorLayout::find<engine::ui::Text>(content, "Text_1");
    threshold_ = EditorLayout::find<engine::ui::Slider>(content, "Slider_1");
    if (threshold_) {
        // The ball sits above the bar.
        for (engine::Node* ball : {static_cast<engine::Node*>(threshold_->getSlidBallNormalRenderer()),
                                   static_cast<engine::Node*>(threshold_->getSlidBallPressedRenderer())}) {
            if (ball) ball->setPositionY(ball->getPositionY() + 0.9f * ball->getContentSize().height);
        }
        threshold_->setMaxPercent(kMaximum);
        // Set before the listener is added, so this starting value is not passed on to the drop
        // list.
        threshold_->setPercent(20);
        threshold_->addEventListener([this](engine::Ref*, engine::ui::Slider::EventType type) {
            if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !threshold_) return;
            // Only the written value is rounded, the slider itself is not moved: at 57 the label
            // reads "50 db" and the drop list gets "50".
            const int value = thresholdFor(threshold_->getPercent());
            char shown[24];
            std::snprintf(shown, sizeof shown, "%d db", value);
            if (label_) label_->setString(shown);
            if (ElementDropList* widget = dropListDelegate_.get()) widget->onClickVolumeItem(std::to_string(value));
        });
    }
    meter_ = EditorLayout::find<engine::ui::Slider>(content, "Slider_2");
    if (meter_) {
        meter_->setEnabled(false);
        meter_->setMaxPercent(kMaximum);
        meter_->setPercent(0);
    }
}

void VolumeSelector::updateMap(float dt) {
    if (!meter_) return;
    // A sampling frame only sets the rate and leaves the meter where it is; the frames after it do
    // the moving.
    if (sinceSample_ > sampleInterval_) {
        sinceSample_ = 0.0f;
        const double level = levelOf(AudioService::getInstance()->soundSend(""));
        // Units per second needed to arrive in a quarter second, about when the next sample is
        // due: from 20 to 60 the rate is 40 / 0.25 = 160.
        meterRate_ = static_cast<float>((level - meter_->getPercent()) / 0.25);
        return;
    }
    sinceSample_ += dt;
    // The slider holds whole units, so the fraction is dropped: at 20, a rate of 160 and a frame
    // of 0.016 s give 22.56, stored as 22.
    const int moved = static_cast<int>(static_cast<float>(meter_->getPercent()) + meterRate_ * dt);
    meter_->setPercent(std::clamp(moved, 0, kMaximum));
}

bool VolumeSelector::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!panel_ || closing_) return true;
    const engine::Vec2 at = panel_->convertTouchToNodeSpace(touch);
    const engine::Size size = panel_->getContentSize();
    if (at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height) return true;
    // Set before the delay starts, so further touches during it do not schedule a second close.
    closing_ = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                       engine::CallFunc::create([this] { EditorLayout::close(this); })));
    return true;
}
