#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
class ImageView;
class Slider;
class Text;
}  // namespace engine::ui
class ElementDropList;

// The loudness threshold selector of the loudness hat: a threshold slider from 0 to 120 in steps
// of ten ("%d db"), written into the block at every move, and beside it a live meter of the
// phone's sound level on the same scale, sampled from the Java layer at most once every quarter
// second and moved toward each sample in whole units a frame. A touch outside its panel closes it a
// tenth of a second later; every touch that reaches it is taken. No dim mask.
class VolumeSelector : public engine::ui::Layout {
public:
    static constexpr const char* kLayout = "csb/programming/proVolumeNode.csb";
    static constexpr int kMaximum = 120;
    static constexpr float kCloseDelay = 0.1f;

    static VolumeSelector* create();
    VolumeSelector();
    ~VolumeSelector() override;
    // The content, the swallowing touch listener and the per-frame meter step; false when the
    // layout does not load.
    bool init() override;
    void initUI();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // One frame of the meter.
    void updateMap(float dt);

    virtual ElementDropList* getDropListDelegate() const;
    virtual void setDropListDelegate(ElementDropList* widget);

    // The threshold the slider writes for a value: rounded down to a multiple of ten.
    static int thresholdFor(int value);
    // The level a text from the Java layer gives: its leading decimal number (digits with an
    // optional sign and fraction; nothing else, so no "inf", "nan" or hex), 0 when it does not
    // begin with one, held to 0..120.
    static double levelOf(const std::string& text);

    engine::ui::ImageView* getPanel() const { return panel_; }
    engine::ui::Slider* getMeter() const { return meter_; }
    engine::ui::Slider* getThreshold() const { return threshold_; }
    engine::ui::Text* getLabel() const { return label_; }
    float getMeterRate() const { return meterRate_; }

private:
    engine::WeakPtr<ElementDropList> dropListDelegate_;
    engine::ui::ImageView* panel_ = nullptr;
    engine::ui::Slider* meter_ = nullptr;
    engine::ui::Text* label_ = nullptr;
    engine::ui::Slider* threshold_ = nullptr;
    float meterRate_ = 1.0f;
    float sampleInterval_ = 0.25f;
    float sinceSample_ = 0.0f;
    bool closing_ = false;
};
