/*
 * Passes phone requests on to a ToolPlugin and brings the photo result back to the caller that
 * asked. One instance is made on first use; when its plugin is null, requests do nothing and
 * questions get "" or false. openCamera() and usePhoto() leave a callback that cameraCallback()
 * uses up when a result arrives. updateToast() prefers the dialog given to setUpdateDialog() and
 * turns to DialogFactory when none is set.
 */
#include "platform/ToolService.h"

#include <new>

#include "core/CommonManager.h"
#include "engine/base/Log.h"
#include "platform/NewInitialised.h"
#include "platform/ToolPlugin.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

ToolService* ToolService::getInstance() {
    static ToolService* instance = nullptr;
    if (!instance) {
        instance = new (std::nothrow) ToolService();
        if (instance) {
            instance->init();
            instance->autorelease();
        }
    }
    return instance;
}

bool ToolService::init() {
    plugin = newInitialised<ToolPlugin>();
    // This is the reference that lasts: getInstance() calls autorelease() next, which later gives
    // up the one from new, and the static pointer must stay valid after that.
    retain();
    return true;
}

void ToolService::openCamera(const std::string& name, PhotoCallback callback) {
    if (plugin) plugin->openCamera(name);
    photoCallback = std::move(callback);
}

void ToolService::usePhoto(const std::string& name, PhotoCallback callback) {
    // Stays set until the next result of either kind; openCamera() does not touch it.
    isUsePhoto = true;
    if (plugin) plugin->usePhoto(name);
    photoCallback = std::move(callback);
}

void ToolService::cameraCallback(const std::string& path) {
    engine::log("图片路径");
    engine::log("%s", path.c_str());
    // Cleared before the callback is looked at, so a result nobody waits for also ends the gallery
    // state.
    isUsePhoto = false;
    if (!photoCallback) return;
    // Taken out first: the callback may start the next request.
    PhotoCallback callback = std::move(photoCallback);
    // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
    // a repeated result could call it again.
    photoCallback = nullptr;
    callback(!path.empty());
}

void ToolService::checkUpdate() {
    if (plugin) plugin->checkUpdate();
}

void ToolService::updateToast() {
    CommonManager* common = CommonManager::getInstance();
    const std::string title = common->getStringByName("toast");
    const std::string text = common->getStringByName("versionUpdate");
    const std::string okText = common->getStringByName("upgrade");
    // Whatever the button, the store opens.
    auto openStore = [](int) {
        // The service is fetched when the button is pressed, so the handler captures nothing and
        // can be stored by either dialog.
        ToolService* service = ToolService::getInstance();
        if (service->plugin) service->plugin->gotoAppStore(true);
    };
    if (updateDialog_) {
        updateDialog_(title, text, okText, openStore);
        return;
    }
    PopMenu* dialog = DialogFactory::getInstance()->showDialog(title, text, openStore, nullptr, false, "dialog", "OK",
                                                               "Cancel");
    if (!dialog) return;
    dialog->showOnly(true);
    // The label passed to the factory is the fixed "OK"; the localised one replaces it here.
    dialog->setOkTx(okText);
}

void ToolService::updateVersion(const std::string& first, const std::string& second, const std::string& url) {
    engine::log("app版本更新");
    engine::log("ToolService::updateVersion %s | %s", first.c_str(), second.c_str());
    if (plugin) plugin->downloadVersion(url);
}

void ToolService::gotoAppStore(bool flag) {
    if (plugin) plugin->gotoAppStore(flag);
}

std::string ToolService::getLocalVersionNumber() { return plugin ? plugin->getLocalVersionNumber() : ""; }

std::string ToolService::lightSend(const std::string& text) { return plugin ? plugin->lightSend(text) : ""; }

bool ToolService::compareVersion(const std::string& version) { return plugin && plugin->compareVersion(version); }

void ToolService::downloadVersion(const std::string& url) {
    if (plugin) plugin->downloadVersion(url);
}

void ToolService::checkTolvexUpdateVersion(int num, int isTip) {
    if (plugin) plugin->checkTolvexUpdateVersion(num, isTip);
}
