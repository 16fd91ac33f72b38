#pragma once

#include "ui/BaseCsbLayer.h"

// The works list: the downloaded courses of the catalogue, three to a row, each opening its card
// in the older share editor. Nothing in the app opens it; the host does, through create().
class MyShare : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/myShare.csb";
    static constexpr float kRowWidth = 1920.0f;
    static constexpr float kRowHeight = 500.0f;
    static constexpr float kColumns[3] = {320.0f, 960.0f, 1600.0f};
    static constexpr float kItemY = 170.0f;

    static MyShare* create();

    void initUI() override;
    void initClick() override;

    void initList();
};
