#pragma once

#include <string>

#include "ui/BaseCsbLayer.h"

// A modal row of five share targets along the bottom of the screen. Target i hands the chooser's
// title and text, the fixed share picture and the build's share link to the share service with
// the number i, then the chooser closes; close only closes it.
class ShareChoice : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/common/shareChoice.csb";
    static constexpr const char* kPicture = "res/ui/course/share/shareImg.png";
    static constexpr int kTargets = 5;

    static ShareChoice* create();

    void initUI() override;
    void initClick() override;

    virtual std::string getTitleString() const { return titleString; }
    virtual void setTitleString(std::string text) { titleString = std::move(text); }
    virtual std::string getContentString() const { return contentString; }
    virtual void setContentString(std::string text) { contentString = std::move(text); }

private:
    void share(int target);

    std::string titleString;
    std::string contentString;
};
