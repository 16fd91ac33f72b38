/*
 * Shows the first notice's picture, zooms it in and ends in one of two ways: the close button
 * removes the dialog after a delay, a tap on the picture at once. initUI copies the notice and
 * looks up the buttons that initClick then uses, so it has to run first. Either button may be
 * missing from the layout, and the rest still works.
 */
#include "ui/NoticeDialog.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseAction.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "platform/DataTolstatService.h"

namespace {

constexpr float kSmallScale = 0.4f;
constexpr float kZoomInTime = 0.4f;
constexpr float kCloseTime = 1.0f;

}  // namespace

NoticeDialog* NoticeDialog::create() { return createWithCsb<NoticeDialog>(kLayout); }

void NoticeDialog::onEnter() {
    DataTolstatService::getInstance()->recordPage("NoticeDialog");
    BaseCsbLayer::onEnter();
}

void NoticeDialog::initUI() {
    const std::vector<NoticeInfo> notices = CommonManager::getInstance()->getNoticeList();
    // With an empty list the notice keeps its default values, and the dialog still opens, without
    // a picture.
    if (!notices.empty()) notice = notices.front();
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(dim, 0);
    closeButton = dynamic_cast<engine::ui::Button*>(getNodeByName("close"));
    pictureButton = dynamic_cast<engine::ui::Button*>(getNodeByName("icon"));
    if (!pictureButton) return;
    if (notice.imgFile.empty()) {
        engine::log("NoticeDialog: no notice picture to show");
    } else {
        // The file name is relative to the app's writable folder. The same picture serves the
        // normal and the pressed state.
        const std::string picture = engine::FileUtils::getInstance()->getWritablePath() + notice.imgFile;
        pictureButton->loadTextures(picture, picture, "");
        if (!pictureButton->getRendererNormal()->hasPicture()) {
            engine::log("NoticeDialog: the notice picture \"%s\" cannot be shown", picture.c_str());
        }
    }
    pictureButton->ignoreContentAdaptWithSize(true);
    pictureButton->setScale(kSmallScale);
    // backOut runs slightly past full size before it settles at 1.
    pictureButton->runAction(engine::EaseAction::backOut(engine::ScaleTo::create(kZoomInTime, 1.0f)));
}

void NoticeDialog::initClick() {
    BaseCsbLayer::initClick();
    if (closeButton) {
        closeButton->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE);
            // Runs as the last step of either sequence below, so the dialog stays until the
            // shrinking, or the equally long wait without a picture button, is over.
            auto leave = engine::CallFunc::create([this] { removeFromParent(); });
            if (pictureButton) {
                pictureButton->runAction(engine::Sequence::create(
                    engine::EaseAction::backOut(engine::ScaleTo::create(kCloseTime, kSmallScale)), leave));
            } else {
                runAction(engine::Sequence::create(engine::DelayTime::create(kCloseTime), leave));
            }
        });
    }
    if (pictureButton) {
        pictureButton->addClickEventListener([this](engine::Ref*) {
            if (CommonManager::getInstance()->getNoticeList().empty()) return;
            // removeFromParent may drop the last reference while this handler, which belongs to a
            // child of the dialog, is still running.
            engine::RefPtr<NoticeDialog> keep(this);
            engine::Device::getInstance()->openURL(notice.url);
            removeFromParent();
        });
    }
}
