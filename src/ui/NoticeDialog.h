#pragma once

#include "core/NoticeInfo.h"
#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Button;
}

// The picture of the first server notice in a modal pop-up, zooming in. Tapping the picture opens
// the notice's link in the phone's browser (http and https only) and closes the pop-up; close
// shrinks the picture away for 1 s, then the pop-up goes. The notice is copied when the dialog is
// built; a tap checks that the app's notice list still has one.
class NoticeDialog : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/common/noticeDialog.csb";

    static NoticeDialog* create();

    void onEnter() override;
    void initUI() override;
    void initData() override {}
    void initClick() override;

    const NoticeInfo& getNotice() const { return notice; }
    engine::ui::Button* getPictureButton() const { return pictureButton; }

private:
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Button* pictureButton = nullptr;
    NoticeInfo notice;
};
