#include "net/DialogBridge.h"

#include "core/CommonManager.h"
#include "engine/base/Director.h"

namespace {

DialogBridge::Hooks& hooks() {
    static DialogBridge::Hooks instance;
    return instance;
}

}  // namespace

void DialogBridge::setHooks(Hooks value) { hooks() = std::move(value); }

void DialogBridge::showNetworkError(bool hasCallback) {
    const Hooks& h = hooks();
    const bool sceneRunning =
        h.isSceneRunning ? h.isSceneRunning() : engine::Director::getInstance()->getRunningScene() != nullptr;
    if (!shouldShowNetworkError(hasCallback, sceneRunning) || !h.showDialog) return;
    CommonManager* common = CommonManager::getInstance();
    h.showDialog(common->getStringByName("toast"), common->getStringByName("networkError"));
}

void DialogBridge::showLoading() {
    if (hooks().showLayer) hooks().showLayer(kLoadingLayer, kLoadingLayerType);
}

void DialogBridge::removeLoading() {
    if (hooks().removeLayer) hooks().removeLayer(kLoadingLayer);
}
