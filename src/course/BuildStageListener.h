#pragma once

#include <string>

// What the build viewer tells the manual it sits in: the handbook key of the part to show in the
// parts list ("" for none) and the step's tip. The manual node implements it; the viewer finds it
// on the node given to setManual.
class BuildStageListener {
public:
    virtual ~BuildStageListener() = default;
    virtual void initIconInfo(const std::string& key) = 0;
    virtual void showTips(const std::string& tips) = 0;
};
