#pragma once

#include "ui/BaseCsbLayer.h"

namespace engine {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The module list's two-step first-use guide ("res/csb/guide/devinfoGuide.csb"); its second
// "next" stores "devlistGuide" = true and closes it.
class DeviceListGuide : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/guide/devinfoGuide.csb";

    static DeviceListGuide* create();

    void initUI() override;
    void initData() override;
    void initClick() override;

    void showStep();
    int getStep() const { return step; }

private:
    engine::ui::Button* next = nullptr;
    engine::Node* pemra = nullptr;
    engine::Node* hand = nullptr;
    engine::Node* jiantou = nullptr;
    engine::Node* icon = nullptr;
    engine::ui::Text* toast = nullptr;
    int step = 0;
};
