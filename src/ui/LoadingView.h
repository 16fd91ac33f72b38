#pragma once

#include "ui/BaseCsbLayer.h"

// The full-screen loading overlay: a dim layer, the looping animation of
// "res/csb/common/loading.csb" and the text "ProgramLoading". Swallows every touch while shown.
class LoadingView : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/common/loading.csb";

    // Null when the layout does not load.
    static LoadingView* create();

    void initUI() override;
    void initData() override {}
    void initClick() override { BaseCsbLayer::initClick(); }
};
