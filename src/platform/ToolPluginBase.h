#pragma once

#include <string>

#include "engine/scene/Node.h"

// The phone-tool operations with the answers they give where there is no Java layer: empty
// texts, no update channel, nothing done; the location service counts as on.
class ToolPluginBase : public engine::Node {
public:
    virtual std::string lightSend(std::string) { return ""; }
    virtual std::string gpslongitude(std::string) { return ""; }
    virtual std::string gpslatitude(std::string) { return ""; }
    virtual bool isLocationEnable() { return true; }
    virtual void settingLocationEnable() {}
    virtual void hideKeyboard() {}
    virtual void openCamera(std::string) {}
    virtual void usePhoto(std::string) {}
    virtual void checkTolvexUpdateVersion(int, int) {}
    virtual void downloadVersion(std::string) {}
    virtual bool compareVersion(std::string) { return false; }
    virtual int getUpdateChannel() { return 0; }
    virtual std::string getLocalVersionNumber() { return ""; }
    virtual void checkUpdate() {}
    virtual void gotoAppStore(bool) {}
};
