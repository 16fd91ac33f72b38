#pragma once

#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Text;
}

// The version panel: the app's version and, while the robot is fully connected, the controller's
// firmware version and that of the first listed module ("set_version_null" otherwise). Filled
// once, when built. Modal.
class VersionInfo : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/set/version.csb";

    // Null when the layout does not load; not added anywhere.
    static VersionInfo* create();

    void initUI() override;
    void initData() override;
    void initClick() override;

private:
    engine::Node* returnButton = nullptr;
    engine::ui::Text* appName = nullptr;
    engine::ui::Text* version = nullptr;
    engine::ui::Text* cc = nullptr;
    engine::ui::Text* ccversion = nullptr;
    engine::ui::Text* control = nullptr;
    engine::ui::Text* controlVersion = nullptr;
    engine::Node* icon = nullptr;
};
