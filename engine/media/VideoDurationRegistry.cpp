/*
 * Stores video lengths by name or path, for VideoPlayer to look up when it loads or starts a file.
 * One mutex guards both the table and the default, and each access to them takes it, so threads
 * can share the single instance.
 */
#include "engine/media/VideoDurationRegistry.h"

namespace engine {

VideoDurationRegistry* VideoDurationRegistry::getInstance() {
    static VideoDurationRegistry* instance = new VideoDurationRegistry();
    return instance;
}

void VideoDurationRegistry::setDuration(const std::string& file, float seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored even when 0, so an entry of 0 still overrides the default.
    durations_[file] = seconds > 0.0f ? seconds : 0.0f;
}

void VideoDurationRegistry::removeDuration(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    durations_.erase(file);
}

float VideoDurationRegistry::getDuration(const std::string& fileName, const std::string& fullPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The order gives the full path precedence; an empty key is skipped and never matched.
    for (const std::string* key : {&fullPath, &fileName}) {
        if (key->empty()) continue;
        auto it = durations_.find(*key);
        if (it != durations_.end()) return it->second;
    }
    return default_;
}

void VideoDurationRegistry::setDefaultDuration(float seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    default_ = seconds > 0.0f ? seconds : 0.0f;
}

float VideoDurationRegistry::getDefaultDuration() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return default_;
}

void VideoDurationRegistry::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    durations_.clear();
    default_ = 0.0f;
}

}  // namespace engine
