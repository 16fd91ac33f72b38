#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class KelDownLoader;

// The running course downloaders under their names ("courseItem<id>"), so a download outlives the
// screen that started it and a new screen can attach to it. The registry holds one reference to
// each; a downloader that leaves it is released once its own handler has returned. A downloader
// leaves it when its task ends, whatever the outcome, so the next attempt makes a fresh one.
class DownLoaderManager : public engine::Ref {
public:
    // What a host hears of the course downloads: a task's start, each progress report and its end.
    struct TaskReport {
        enum class Phase { Start, Progress, End };
        Phase phase = Phase::Start;
        std::string name;         // the task's name, "courseItem3"
        int courseId = 0;
        std::string packagePath;  // where the package is written
        // Progress: the percent as the task computes it, the bytes so far and expected (-1 unknown).
        int percent = 0;
        int64_t received = 0;
        int64_t expected = -1;
        // End: unpacked and in place; else a transfer error (the engine's code) or an unpack failure.
        bool ok = false;
        int errorCode = 0;
        bool unpackFailed = false;
        std::string reason;  // why it failed, as people read it
    };
    using TaskObserver = std::function<void(const TaskReport& report)>;

    static DownLoaderManager* getInstance();

    // The first registered downloader of that name, or null.
    KelDownLoader* getDownByName(const std::string& name);
    // The registered one of that name, unchanged; else a new one, named and registered. Null when
    // none can be made.
    KelDownLoader* createDownByName(const std::string& name);
    // Takes the first downloader of that name out of the registry.
    void rmDownByName(const std::string& name);
    // Takes this very downloader out, if it is registered (another of its name may be by then).
    void rmDown(KelDownLoader* downloader);
    // How many downloaders are registered, running or waiting to run.
    size_t taskCount() const { return registry_.size(); }

    // One observer, like the dialog factory's; only a host sets it.
    void setTaskObserver(TaskObserver observer) { observer_ = std::move(observer); }
    bool hasTaskObserver() const { return static_cast<bool>(observer_); }
    void tell(const TaskReport& report);

private:
    DownLoaderManager() = default;

    std::vector<KelDownLoader*> registry_;
    TaskObserver observer_;
};
