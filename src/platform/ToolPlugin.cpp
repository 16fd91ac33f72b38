/*
 * Connects the phone tools to four groups of Java bridge functions, handing answers back
 * unchanged. No result is kept between calls, so each question goes to Java again.
 */
#include "platform/ToolPlugin.h"

#include "engine/platform/FileUtils.h"
#include "platform/BluetoothJNI.h"
#include "platform/SDKCommonUtilsJNI.h"
#include "platform/ToolJNI.h"
#include "platform/UpdateJNI.h"

bool ToolPlugin::init() {
    retain();
    return true;
}

std::string ToolPlugin::lightSend(std::string) { return SDKCommonUtilsJNI_getLightSensorValue(); }

void ToolPlugin::openCamera(std::string name) {
    // Folder and name travel as one text: "/w/" and "a.png" become "/w/,a.png". The comma is part
    // of what Java receives.
    BluetoothJNI_openCamera(engine::FileUtils::getInstance()->getWritablePath() + "," + name);
}

void ToolPlugin::usePhoto(std::string name) { BluetoothJNI_usePhoto(name); }

void ToolPlugin::checkTolvexUpdateVersion(int num, int isTip) { UpdateJNI_checkTolvexUpdateVersion(num, isTip); }

void ToolPlugin::downloadVersion(std::string url) { UpdateJNI_downloadVersion(url); }

bool ToolPlugin::compareVersion(std::string version) { return UpdateJNI_compareVersion(version); }

std::string ToolPlugin::getLocalVersionNumber() { return UpdateJNI_getLocalVersionNumber(); }

void ToolPlugin::checkUpdate() { ToolJNI_checkUpdate(); }

void ToolPlugin::gotoAppStore(bool flag) { ToolJNI_gotoAppStroe(flag); }
