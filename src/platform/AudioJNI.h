#pragma once

#include <string>

// Native calls of the speech service: VoiceUitty and XunFeiUtils (package "audio") and the
// microphone level of SDKCommonUtils (package "sdk_utils"). A missing method is logged and gives
// false, "" or nothing.

// Tag of the Android log lines of this family.
constexpr const char* kAudioLogTag = "KelWork-orrin";

void AudioJNI_speechRecogition();
void AudioJNI_voiceStop();
void AudioJNI_voiceCancel();
void AudioJNI_settingAuidoEnable();
// The recording permission: true only when Java answers exactly true.
bool AudioJNI_isAudioEnable();
// The pinyin of `text`.
std::string AudioJNI_getPyForCharacter(const std::string& text);
// The microphone level as text; `text` is not passed on.
std::string AudioJNI_soundSend(const std::string& text);
void AudioJNI_setLanguages(int language);
void AudioJNI_speechSynthesis(const std::string& text);
