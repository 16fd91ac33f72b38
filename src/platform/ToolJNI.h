#pragma once

#include <string>

// Native calls into the Java class Keltool (package "sdk_utils"): the update check, the app
// store and the app version. A missing method is logged and gives "" or nothing.

void ToolJNI_checkUpdate();
// The flag is not passed on: both values make the same Java call.
void ToolJNI_gotoAppStroe(bool flag);
std::string ToolJNI_getAppVersion();
// Nothing to remove on this platform; kept for the launch code of other platforms.
void ToolJNI_removeLaunchImage();
