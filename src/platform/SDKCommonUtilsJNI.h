#pragma once

#include <string>

// Native calls into the Java class SDKCommonUtils (package "sdk_utils"): the phone's light and
// sound levels and position as text, the recording permission, the store comment page. A missing
// method is logged and gives "", false or nothing.

std::string SDKCommonUtilsJNI_getLightSensorValue();
std::string SDKCommonUtilsJNI_getAudioSensorValue();
std::string SDKCommonUtilsJNI_getLongitudeValue();
std::string SDKCommonUtilsJNI_getLatitudeValue();
bool SDKCommonUtilsJNI_isAudioEnable();
void SDKCommonUtilsJNI_settingAuidoEnable();
void SDKCommonUtilsJNI_appComment();
