#pragma once

#include "ui/BaseCsbLayer.h"

namespace engine {
class ClippingNode;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The account screen over the home scene: the signed-in user's name and avatar (the visitor text
// when nobody is signed in), a button that signs out to a new login scene and one that removes the
// account from this phone after a confirmation: the saved programs go, then the user is signed
// out. Neither sends anything to the server. Modal.
class UserInfoLayer : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/other/userInfo.csb";
    static constexpr const char* kTitle = "ui/userInfo/user_title";
    static constexpr const char* kStencil = "res/ui/userInfo/user_img.png";
    // The avatar's side in the frame, and where the frame's centre is.
    static constexpr float kAvatarSide = 290.0f;
    static constexpr float kFrameCentre = 160.0f;

    // Null when the layout does not load. The caller adds it to the running scene.
    static UserInfoLayer* create();

    void onEnter() override;
    void initUI() override;
    void initData() override;
    void initClick() override;

    // The avatar's clipping node in the frame (null without "iconBg").
    engine::ClippingNode* getAvatarClip() const { return clip_; }

private:
    engine::Node* returnButton_ = nullptr;
    engine::ui::Button* logout_ = nullptr;
    engine::ui::Button* logout2_ = nullptr;
    engine::ui::Text* name_ = nullptr;
    engine::Node* iconBg_ = nullptr;
    engine::ClippingNode* clip_ = nullptr;
};
