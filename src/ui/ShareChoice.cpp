/*
 * Wires the buttons of a share panel to one share call and closes the panel afterwards. initUI
 * places the layout and its close button, and initClick gives each target button its number, which
 * share passes on to the statistics and the share service. The title and text are read at the tap,
 * so they may be set after create.
 */
#include "ui/ShareChoice.h"

#include <cstdio>

#include "core/AppSettings.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "platform/DataTolstatService.h"
#include "platform/LoginService.h"

namespace {

// What the share service's second number selects for the Java share class.
constexpr int kShareKind = 2;

}  // namespace

ShareChoice* ShareChoice::create() { return createWithCsb<ShareChoice>(kLayout); }

void ShareChoice::initUI() {
    if (!layoutRoot) return;
    layoutRoot->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    layoutRoot->setPosition(0.0f, 0.0f);
    engine::Node* bar = layoutRoot->getChildByName("bg");
    if (engine::Node* close = bar ? bar->getChildByName("close") : nullptr) {
        // Measured from the visible width so that the button keeps to the right edge: a width of
        // 1920 puts it at 1820.
        close->setPositionX(engine::Director::getInstance()->getVisibleSize().width - 100);
    }
}

void ShareChoice::initClick() {
    for (int i = 1; i <= kTargets; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "shareBtn%d", i);
        // A layout without one of the buttons just lacks that target.
        if (auto* button = dynamic_cast<engine::ui::Button*>(getNodeByName(name))) {
            button->addClickEventListener([this, i](engine::Ref*) { share(i); });
        }
    }
    if (auto* close = dynamic_cast<engine::ui::Button*>(getNodeByName("close"))) {
        close->addClickEventListener([this](engine::Ref*) { removeFromParent(); });
    }
    BaseCsbLayer::initClick();
}

void ShareChoice::share(int target) {
    // removeFromParent may drop the last other reference; this one keeps the object alive until
    // share returns.
    engine::RefPtr<ShareChoice> keep(this);
    DataTolstatService::getInstance()->recordCalculateEvent("share_choice", target);
    const std::string picture = engine::FileUtils::getInstance()->fullPathForFilename(kPicture);
    LoginService::getInstance()->share(titleString, contentString, picture, AppSettings::getInstance()->getShareLink(),
                                       kShareKind, target);
    removeFromParent();
}
