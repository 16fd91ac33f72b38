#pragma once

#include "ui/BaseCsbLayer.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The connection host's three-step first-run guide ("res/csb/guide/bleGuide.csb"). Its third
// "next" stores "bleGuide" = true and closes it; closed earlier (with the host), it shows again.
class BlueGuide : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/guide/bleGuide.csb";

    static BlueGuide* create();

    void initUI() override;
    void initData() override;
    void initClick() override;

    // Shows the step the counter names, then counts on; from step 3 the guide ends.
    void showGuide();
    int getStep() const { return step; }

private:
    void place(engine::Node* node, float x, float y, bool shown = true);
    void say(const char* key, float x, float y);
    void tintCards(bool firstGrey, bool secondGrey);

    engine::ui::Button* next = nullptr;
    engine::Node* pemra = nullptr;
    engine::Sprite* jiantou = nullptr;
    engine::Node* hand = nullptr;
    engine::ui::Text* toast = nullptr;
    engine::Node* guide1 = nullptr;
    engine::Node* guide2 = nullptr;
    engine::Node* refresh = nullptr;
    int step = 0;
};
