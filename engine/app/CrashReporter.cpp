/*
 * Keeps the channel, the app ID and an ordered log of the calls in one shared object; repeated
 * calls add entries, while the latest values win.
 */
#include "engine/app/CrashReporter.h"

namespace engine {

CrashReporter* CrashReporter::getInstance() {
    static CrashReporter instance;
    return &instance;
}

void CrashReporter::setChannel(const std::string& channel) {
    calls_.push_back({Call::SetChannel, channel, false});
    channel_ = channel;
}

void CrashReporter::start(const std::string& appId, bool flag) {
    calls_.push_back({Call::Start, appId, flag});
    appId_ = appId;
    started_ = true;
}

// Assigning a new object clears the log, both strings and the started flag at once.
void CrashReporter::reset() { *this = CrashReporter(); }

}  // namespace engine
