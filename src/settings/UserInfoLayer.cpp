/*
 * Shows who is signed in and offers two ways to sign out, both ending in signOutToLogin().
 * initUI() finds the layout's nodes and builds the clipping node for the avatar; initData() fills
 * them from LoginService, and initClick() attaches the buttons. initUI() has to run before the
 * other two, which use the pointers it stores and skip those that are null.
 */
#include "settings/UserInfoLayer.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "platform/DataTolstatService.h"
#include "platform/LoginService.h"
#include "programming/model/ArchiveDataManage.h"
#include "shell/LoginScene.h"
#include "ui/DialogFactory.h"

namespace {

const std::string& text(const std::string& key) { return CommonManager::getInstance()->getStringByName(key); }

// Both ways off this screen end here; they touch nothing of the screen, which goes with the scene.
void signOutToLogin() {
    // Signing out comes first, so the login scene is built with nobody signed in. If it cannot be
    // built, the present scene stays.
    LoginService::getInstance()->loginOut();
    if (LoginScene* login = LoginScene::build()) engine::Director::getInstance()->replaceScene(login);
}

}  // namespace

UserInfoLayer* UserInfoLayer::create() { return createWithCsb<UserInfoLayer>(kLayout); }

void UserInfoLayer::onEnter() {
    DataTolstatService::getInstance()->recordPage("userInfo");
    BaseCsbLayer::onEnter();
}

void UserInfoLayer::initUI() {
    if (auto* title = dynamic_cast<engine::ui::ImageView*>(getNodeByName("title"))) {
        title->ignoreContentAdaptWithSize(true);
        title->loadTexture(CommonManager::getInstance()->getResByName(kTitle));
    }
    returnButton_ = getNodeByName("return");
    if (returnButton_) returnButton_->setPosition(CommonManager::getInstance()->convertPos(returnButton_->getPosition()));
    logout_ = dynamic_cast<engine::ui::Button*>(getNodeByName("logout"));
    logout2_ = dynamic_cast<engine::ui::Button*>(getNodeByName("logout2"));
    name_ = dynamic_cast<engine::ui::Text*>(getNodeByName("name"));
    iconBg_ = getNodeByName("iconBg");
    engine::Sprite* stencil = iconBg_ ? engine::Sprite::create(kStencil) : nullptr;
    // `clip_` stays null on this path, and initData() then shows no picture.
    if (!stencil) return;
    // The scale is 290 / 320 = 0.90625, so a stencil 320 wide covers 290, the side the avatar is
    // scaled to.
    stencil->setScale(kAvatarSide / 320.0f);
    stencil->setPosition(kFrameCentre, kFrameCentre);
    clip_ = engine::ClippingNode::create(stencil);
    if (!clip_) return;
    // Stencil pixels with an alpha above one half let the picture through, which gives the avatar
    // the outline of the stencil image.
    clip_->setAlphaThreshold(0.5f);
    clip_->setInverted(false);
    iconBg_->addChild(clip_);
}

void UserInfoLayer::initData() {
    LoginService* login = LoginService::getInstance();
    // The user id alone decides this, not the name. It changes the texts only: the button acts the
    // same under "login" and "logout".
    const bool signedIn = !login->getUserId().empty();
    if (logout_) logout_->setTitleText(text(signedIn ? "logout" : "login"));
    if (name_) name_->setString(signedIn ? login->getUserName() : text("tourists"));
    if (logout2_) logout2_->setTitleText(text("cancellation of"));

    // A missing or unreadable picture leaves the frame empty; nothing is fetched here.
    const std::string avatar = login->avatarPath();
    if (!clip_ || avatar.empty() || !engine::FileUtils::getInstance()->isFileExist(avatar)) return;
    engine::Sprite* picture = engine::Sprite::create(avatar);
    const engine::Size size = picture ? picture->getContentSize() : engine::Size();
    // The empty size stands in for a picture that could not be created, so this one test covers
    // that case and keeps the divisions below from dividing by zero.
    if (size.width <= 0 || size.height <= 0) return;
    // Width and height are scaled separately to fill the square: a 580 by 145 picture gets 0.5 and
    // 2, losing its proportions.
    picture->setScale(kAvatarSide / size.width, kAvatarSide / size.height);
    picture->setPosition(kFrameCentre, kFrameCentre);
    clip_->addChild(picture);
}

void UserInfoLayer::initClick() {
    BaseCsbLayer::initClick();
    if (auto* back = dynamic_cast<engine::ui::Widget*>(returnButton_)) {
        back->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
            removeFromParentAndCleanup(true);
        });
    }
    if (logout_) {
        logout_->addClickEventListener([](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
            signOutToLogin();
        });
    }
    if (logout2_) {
        logout2_->addClickEventListener([](engine::Ref*) {
            DialogFactory::getInstance()->showDialog(text("toast"), text("cancellation of tip"), [](int answer) {
                // Any answer but 1 leaves the archive and the sign-in untouched.
                if (answer != 1) return;
                // The archive is cleared while the user is still signed in; signOutToLogin() comes
                // last because it replaces the scene.
                ArchiveDataManage::getInstance()->clearArchive();
                VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
                signOutToLogin();
            }, nullptr, false, "dialog");
        });
    }
}
