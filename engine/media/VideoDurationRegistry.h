#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

// How long each video lasts, since nothing decodes the files. Tests and the host register a
// duration by the name given to the player ("course_mv.mp4", which then holds for every course)
// or by full path (one file); the full path wins. Unregistered files last the default duration,
// 0 unless set, so they complete on the first frame of playback.
class VideoDurationRegistry {
public:
    static VideoDurationRegistry* getInstance();

    // Negative seconds count as 0.
    void setDuration(const std::string& file, float seconds);
    void removeDuration(const std::string& file);
    float getDuration(const std::string& fileName, const std::string& fullPath) const;
    void setDefaultDuration(float seconds);
    float getDefaultDuration() const;
    // No entries, default 0.
    void reset();

private:
    VideoDurationRegistry() = default;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, float> durations_;
    float default_ = 0.0f;
};

}  // namespace engine
