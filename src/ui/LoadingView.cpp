/*
 * Dims the screen, loops the layout's animation and fills in its loading text.
 */
#include "ui/LoadingView.h"

#include "core/CommonManager.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Text.h"

LoadingView* LoadingView::create() { return createWithCsb<LoadingView>(kLayout); }

void LoadingView::initUI() {
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(dim, 0);
    // The dim layer is added before this check, so it is there even without a layout.
    if (!layoutRoot) return;
    if (engine::Timeline* timeline = engine::LayoutLoader::getInstance()->createTimeline(kLayout)) {
        // Starts at frame 0 and loops until the view goes.
        timeline->gotoFrameAndPlay(0, true);
        layoutRoot->runAction(timeline);
    }
    if (auto* tx = dynamic_cast<engine::ui::Text*>(layoutRoot->getChildByName("tx"))) {
        tx->setString(CommonManager::getInstance()->getStringByName("ProgramLoading"));
    }
}
