/*
 * Gives the app one shared entry point for speech. Outgoing calls pass through the plugin to Java,
 * and each checks for a null plugin first, answering false or "" without one. Results come back
 * separately through encodeCharacters or voiceIdentiFailure, which both store through
 * setCharacters for getCharacters to read.
 */
#include "platform/AudioService.h"

#include <new>

#include "engine/base/Log.h"
#include "platform/AudioPlugin.h"
#include "platform/NewInitialised.h"

AudioService* AudioService::getInstance() {
    static AudioService* instance = nullptr;
    if (!instance) {
        auto* created = new (std::nothrow) AudioService();
        // With nothrow a failed allocation gives null, hence the first test. After any failure the
        // static stays null, so the next call tries again.
        if (created && !created->init()) {
            delete created;
            created = nullptr;
        }
        instance = created;
    }
    return instance;
}

bool AudioService::init() {
    // init() succeeds even if this yields null; the forwarding methods then do nothing.
    plugin = newInitialised<AudioPlugin>();
    retain();
    return true;
}

void AudioService::speechRecogition() {
    if (plugin) plugin->speechRecogition();
}

void AudioService::voiceStop() {
    if (plugin) plugin->voiceStop();
}

void AudioService::voiceCancel() {
    if (plugin) plugin->voiceCancel();
}

bool AudioService::isAudioEnable() { return plugin && plugin->isAudioEnable(); }

void AudioService::settingAuidoEnable() {
    if (plugin) plugin->settingAuidoEnable();
}

std::string AudioService::getPyForCharacter(const std::string& text) {
    return plugin ? plugin->getPyForCharacter(text) : "";
}

std::string AudioService::soundSend(const std::string& text) { return plugin ? plugin->soundSend(text) : ""; }

void AudioService::encodeCharacters(const std::string& text) {
    engine::log("encodeCharacters ---- start ----");
    engine::log("%s", text.c_str());
    engine::log("encodeCharacters ---- finish ----");
    setCharacters(text);
}

void AudioService::voiceIdentiFailure() {
    engine::log("语音识别失败");
    setCharacters("");
}
