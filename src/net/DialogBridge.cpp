/*
 * Holds one process-wide set of hooks that is read again on each call, so replacing it takes
 * effect from the next call on. An unset hook falls back to the engine's director or the dialog
 * factory.
 */
#include "net/DialogBridge.h"

#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "ui/DialogFactory.h"

namespace {

// Built on first use, so hooks can be set even while other statics are still being initialised.
DialogBridge::Hooks& hooks() {
    static DialogBridge::Hooks instance;
    return instance;
}

}  // namespace

void DialogBridge::setHooks(Hooks value) { hooks() = std::move(value); }

void DialogBridge::showNetworkError(bool hasCallback) {
    const Hooks& h = hooks();
    // Each hook is tested before use because calling an empty std::function throws.
    const bool sceneRunning =
        h.isSceneRunning ? h.isSceneRunning() : engine::Director::getInstance()->getRunningScene() != nullptr;
    if (!shouldShowNetworkError(hasCallback, sceneRunning)) return;
    CommonManager* common = CommonManager::getInstance();
    const std::string title = common->getStringByName("toast");
    const std::string text = common->getStringByName("networkError");
    if (h.showDialog) {
        h.showDialog(title, text);
        return;
    }
    DialogFactory::getInstance()->showDialog(title, text, [](int) {}, nullptr, false, "dialog", "OK", "Cancel");
}

void DialogBridge::showLoading() {
    if (hooks().showLayer) {
        hooks().showLayer(kLoadingLayer, kLoadingLayerType);
        return;
    }
    DialogFactory::getInstance()->showLayer(kLoadingLayer, kLoadingLayerType, nullptr);
}

void DialogBridge::removeLoading() {
    if (hooks().removeLayer) {
        hooks().removeLayer(kLoadingLayer);
        return;
    }
    DialogFactory::getInstance()->removeLayer(kLoadingLayer, nullptr);
}
