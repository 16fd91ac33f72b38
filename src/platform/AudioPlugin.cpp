/*
 * Hands each speech operation straight to its AudioJNI_ function and returns that function's
 * answer unchanged; the class adds no state, and init() takes an extra reference on the object.
 */
#include "platform/AudioPlugin.h"

#include "platform/AudioJNI.h"

bool AudioPlugin::init() {
    retain();
    return true;
}

void AudioPlugin::speechRecogition() { AudioJNI_speechRecogition(); }

void AudioPlugin::voiceStop() { AudioJNI_voiceStop(); }

void AudioPlugin::voiceCancel() { AudioJNI_voiceCancel(); }

std::string AudioPlugin::getPyForCharacter(std::string text) { return AudioJNI_getPyForCharacter(text); }

std::string AudioPlugin::soundSend(std::string text) { return AudioJNI_soundSend(text); }

bool AudioPlugin::isAudioEnable() { return AudioJNI_isAudioEnable(); }

void AudioPlugin::settingAuidoEnable() { AudioJNI_settingAuidoEnable(); }
