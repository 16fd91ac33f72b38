#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"

class ElementDropList;

// The tilt direction chooser of the tilt hat block: four direction buttons whose icons turn in
// three dimensions when tapped, a marker that moves onto the tapped one, and "ok" to close. Each
// tap writes its direction into the block at once. Modal behind a dim mask.
class EquipmentStateLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/programming/proEquipmentStateLayer.csb";
    static constexpr float kTurnSeconds = 0.5f;

    static EquipmentStateLayer* create();
    EquipmentStateLayer();
    ~EquipmentStateLayer() override;
    // False when the layout does not load.
    bool init() override;

    virtual ElementDropList* getDropListDelegate() const;
    virtual void setDropListDelegate(ElementDropList* widget);

    // A direction button (its tag is the direction 0..3); ignored while its icon still turns.
    void onClickRadioButton(engine::Ref* sender);
    engine::Node* getMarker() const { return marker_; }

private:
    engine::WeakPtr<ElementDropList> dropListDelegate_;
    engine::Node* marker_ = nullptr;
};
