#pragma once

#include <string>

#include "platform/ToolPluginBase.h"

// The phone tools over the Java bridge (UpdateJNI_, SDKCommonUtilsJNI_, ToolJNI_ and the camera
// and gallery calls of BluetoothJNI_). init() retains the plugin, so it stays for good; it is never
// added to a scene.
class ToolPlugin : public ToolPluginBase {
public:
    bool init() override;

    // The argument is not used: every call asks Java for the current level.
    std::string lightSend(std::string) override;
    // Java gets "<writable folder>,<name>".
    void openCamera(std::string name) override;
    // Java gets the name alone.
    void usePhoto(std::string name) override;
    void checkTolvexUpdateVersion(int num, int isTip) override;
    void downloadVersion(std::string url) override;
    bool compareVersion(std::string version) override;
    std::string getLocalVersionNumber() override;
    void checkUpdate() override;
    void gotoAppStore(bool flag) override;
};
