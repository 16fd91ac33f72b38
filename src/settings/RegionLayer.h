#pragma once

#include "core/AppConstants.h"
#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Button;
}

// The server-region chooser: region 0 ("region1") and region 2 ("region3"). A pick takes effect at
// once (stored, the API base switched, "changeRegion" sent); the confirm button asks before the
// chooser closes, and Cancel there keeps both the chooser and the pick. The marked option is always
// the app's current region: region 1, which no screen sets, marks the second option. Modal.
class RegionLayer : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/set/regionChoice.csb";

    // Null when the layout does not load; not added anywhere.
    static RegionLayer* create();

    ~RegionLayer() override;
    void initUI() override;
    void initData() override { initList(); }
    void initClick() override;

    void initList();

    // One option: its region, its own and the other mark and button.
    struct Option {
        RegionType region;
        const char* mark;
        const char* otherMark;
        const char* button;
        const char* otherButton;
    };

private:
    void pick(const Option& option);
    void showMarks(const Option& option);
    engine::Node* child(const char* name) const;

    engine::ui::Button* returnButton = nullptr;
};
