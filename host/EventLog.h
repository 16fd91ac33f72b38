#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"

namespace host {

// What happened while a scenario ran, one line each with the clock time, printed as it is
// added: "[   3.000] scene SplashScene". Kinds: scene, dialog, layer, event, call,
// missing-call, analytics, sound, request (the local server's), host, note.
//
// Where the lines come from: custom events through the engine dispatcher's observer (at once);
// scene changes, Java calls (the Java layer's call record), analytics events (the
// DataTolstatHelper stand-in's record) and sounds (the audio engine's record) by poll(), which
// the host runs after every frame and every command; dialogs and layers from the dialog factory's
// observers (DialogRecorder), the layers' removal by the poll hook.
class EventLog {
public:
    struct Entry {
        double time = 0.0;
        std::string kind;
        std::string text;
    };
    using Clock = std::function<double()>;

    EventLog(std::ostream& out, Clock clock);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void add(const std::string& kind, const std::string& text);
    const std::vector<Entry>& entries() const { return entries_; }
    // Entries of one kind, in order.
    std::vector<Entry> entriesOf(const std::string& kind) const;
    // True when an entry of that kind has exactly this text.
    bool has(const std::string& kind, const std::string& text) const;
    static std::string format(const Entry& entry);

    // Starts hearing custom events; the records already there count as seen.
    void attach();
    void detach();
    void poll();
    // Run at the end of every poll (what else is watched on the scene).
    void setPollHook(std::function<void()> hook) { pollHook_ = std::move(hook); }

private:
    void pollScene();
    void pollCalls();
    void pollAnalytics();
    void pollSounds();

    std::ostream& out_;
    Clock clock_;
    std::vector<Entry> entries_;
    bool attached_ = false;
    engine::WeakPtr<engine::Scene> scene_;
    bool sawScene_ = false;
    size_t callsSeen_ = 0;
    size_t missesSeen_ = 0;
    size_t analyticsSeen_ = 0;
    size_t soundsSeen_ = 0;
    std::function<void()> pollHook_;
};

}  // namespace host
