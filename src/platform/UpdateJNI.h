#pragma once

#include <string>

// Native calls into the Java classes UpdateHelper and AppActivity (package "cpp"). Each looks its
// static method up on every call; a missing method is logged and gives "", 0, false or nothing.

void UpdateJNI_downloadVersion(const std::string& url);
// The installed app version; "" without Java.
std::string UpdateJNI_getLocalVersionNumber();
bool UpdateJNI_compareVersion(const std::string& version);
void UpdateJNI_checkTolvexUpdateVersion(int num, int isTip);
void UpdateJNI_showToast(const std::string& text);
int UpdateJNI_getUpdateChannel();
int UpdateJNI_getNetWorkType();
void UpdateJNI_killProcess();
void UpdateJNI_takePhoto(int kind);
