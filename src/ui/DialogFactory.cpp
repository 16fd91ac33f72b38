/*
 * Shows dialogs and layers by name, reusing one that is already there instead of stacking a
 * second. A null parent stands for the running scene, and without one nothing is shown. Dialogs
 * are refilled when found, while layers are returned as they are. Observers hear of each dialog
 * shown, but of a layer only when it is newly added.
 */
#include "ui/DialogFactory.h"

#include <new>

#include "ble/BlueConnet.h"
#include "ble/BluetoothList.h"
#include "ble/DeviceList.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "ui/LoadingView.h"
#include "ui/PopMenu.h"

namespace {

// Camera mask of everything shown over the build-manual screen.
constexpr unsigned short kManualCameraMask = 4;

}  // namespace

// Built on the first call and kept for the life of the process by the extra retain. If that
// allocation fails, the null is kept too and later calls return it.
DialogFactory* DialogFactory::getInstance() {
    static DialogFactory* instance = [] {
        auto* factory = new (std::nothrow) DialogFactory();
        if (factory) factory->retain();
        return factory;
    }();
    return instance;
}

PopMenu* DialogFactory::showDialog(const std::string& title, const std::string& text,
                                   std::function<void(int)> callback, engine::Node* parent, bool onlyOk,
                                   const std::string& name, const std::string& /*okLabel*/,
                                   const std::string& /*cancelLabel*/) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!parent) parent = scene;
    if (!parent) {
        engine::log("DialogFactory::showDialog: no running scene for \"%s\"", text.c_str());
        return nullptr;
    }
    // Searches the parent by name; a child that is not a PopMenu counts as no dialog, so a new one
    // is made.
    PopMenu* dialog = dynamic_cast<PopMenu*>(parent->getChildByName(name));
    if (dialog) {
        dialog->initData(title, text, std::move(callback));
        dialog->setName(name);
        dialog->showOnly(onlyOk);
    } else {
        // A named parent only scopes the lookup: new dialogs always go onto the running scene.
        if (!scene) return nullptr;
        dialog = PopMenu::create(title, text, std::move(callback));
        if (!dialog) {
            engine::log("DialogFactory::showDialog: the dialog could not be made for \"%s\"", text.c_str());
            return nullptr;
        }
        dialog->setName(name);
        CommonManager* common = CommonManager::getInstance();
        // The counter is shared and grows with each new dialog, so a later one lies above those
        // before it: from 10, the next two get 11 and 12. A reused dialog keeps its place.
        ++common->dialogZOrder;
        scene->addChild(dialog, common->dialogZOrder);
        dialog->showOnly(onlyOk);
    }
    if (scene && KelTool::getNodeByName("courseManual", scene)) dialog->setCameraMask(kManualCameraMask, true);
    if (dialogObserver_) {
        // A copy is called, so an observer that replaces or clears dialogObserver_ does not
        // destroy the function while it runs.
        const DialogObserver observer = dialogObserver_;
        observer(title, text, name, dialog);
    }
    return dialog;
}

// Gives an autoreleased layer, or null for an unknown type or a failed build.
engine::Node* DialogFactory::makeLayer(int type) {
    switch (type) {
        case kTypeLoading: return LoadingView::create();
        case kTypeBluetoothList: return BluetoothList::create();
        case kTypeBlueConnet: return BlueConnet::create();
        case kTypeDeviceList: {
            // Built by hand here, so a failed init must be deleted before autorelease has taken
            // charge of it.
            auto* list = new (std::nothrow) DeviceList();
            if (!list || !list->init()) {
                delete list;
                return nullptr;
            }
            list->autorelease();
            return list;
        }
        default: return nullptr;
    }
}

engine::Node* DialogFactory::showLayer(const std::string& name, int type, engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return nullptr;
    // The name alone decides: an existing child is returned even if it was made for another type,
    // and the observer is not called.
    if (engine::Node* existing = parent->getChildByName(name)) return existing;
    engine::Node* layer = makeLayer(type);
    if (!layer) return nullptr;
    layer->setName(name);
    layer->setTag(type);
    parent->addChild(layer, layer->getLocalZOrder());
    if (layerObserver_) {
        const LayerObserver observer = layerObserver_;
        observer(name, type);
    }
    return layer;
}

// Does nothing when the name is absent. The parent must be the one given to showLayer; with null
// in both calls, the same scene must still be running for the layer to be found.
void DialogFactory::removeLayer(const std::string& name, engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return;
    if (engine::Node* layer = parent->getChildByName(name)) layer->removeFromParentAndCleanup(true);
}
