#pragma once

#include <functional>

#include "ui/BaseCsbLayer.h"

// The share card's sex picker: boy (0) or girl (1). The chosen option is the disabled button with
// the marker under it; "ok" hands the value to callBack and closes, "cancel" only closes.
class SexChoice : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/sexChoice.csb";

    static SexChoice* create();

    void initUI() override;
    void initClick() override;

    void initOther(int sex);
    int getValue() const { return value; }

    std::function<void(int)> callBack;

private:
    int value = 0;
};
