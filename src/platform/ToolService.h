#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

class ToolPlugin;

// The phone services of the Java layer that are neither Bluetooth, login nor speech: the app
// update (check, offer, download, store), the installed version, the camera and the gallery with
// their result, and the light level. Main thread only; lives from first use to process end.
//
// One photo request at a time: a newer request replaces the waiting callback. A result is
// delivered once; the callback is then forgotten, so a late or repeated result never reaches a
// screen that has gone.
class ToolService : public engine::Ref {
public:
    using PhotoCallback = std::function<void(bool)>;
    // Shows the store-update offer: title and message texts, OK only with the given label; the
    // handler gets the button value. Wired to the dialog factory at start-up.
    using UpdateDialog = std::function<void(const std::string& title, const std::string& text,
                                            const std::string& okText, std::function<void(int)> handler)>;

    static ToolService* getInstance();

    virtual bool init();
    virtual bool getIsUsePhoto() const { return isUsePhoto; }

    // Java takes a photo into the file `name` of the writable folder; the callback later gets
    // whether a picture came back.
    void openCamera(const std::string& name, PhotoCallback callback);
    // Java picks a gallery photo for `name`; same callback rule.
    void usePhoto(const std::string& name, PhotoCallback callback);
    // The result of either (main thread): true for a path, false for "".
    void cameraCallback(const std::string& path);

    void checkUpdate();
    // Java found a store update: the update dialog, whose OK opens the store.
    void updateToast();
    // Java offers an app package: it is downloaded from `url`; the first two texts are only logged.
    void updateVersion(const std::string& first, const std::string& second, const std::string& url);
    void gotoAppStore(bool flag);
    // "" without Java.
    std::string getLocalVersionNumber();
    // The light level as text; "" without Java.
    std::string lightSend(const std::string& text);
    bool compareVersion(const std::string& version);
    void downloadVersion(const std::string& url);
    void checkTolvexUpdateVersion(int num, int isTip);

    void setUpdateDialog(UpdateDialog dialog) { updateDialog_ = std::move(dialog); }
    ToolPlugin* getPlugin() const { return plugin; }

protected:
    ToolService() = default;

private:
    ToolPlugin* plugin = nullptr;
    PhotoCallback photoCallback;
    bool isUsePhoto = false;
    UpdateDialog updateDialog_;
};
