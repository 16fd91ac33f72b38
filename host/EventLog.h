#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"

namespace android {
struct JavaCall;
}

namespace host {

// What happened while a scenario ran, one line each with the clock time, printed as it is
// added: "[   3.000] scene SplashScene". Kinds: scene, dialog, layer, event, call,
// missing-call, analytics, sound, browser, request (the local server's side), net (the app's
// side), download and unpack (long work), web and widget (the pop-ups), screen and guide (the
// programming screen and its tutorials), editor and param (the parameter editors, EditorWatch),
// host, note.
//
// Where the lines come from: custom events through the engine dispatcher's observer (at once);
// scene changes, Java calls (the Java layer's call record, read from a cursor), analytics events
// (the DataTolstatHelper stand-in's record), sounds (the audio engine's record) and the browser's
// addresses (the device's record) by poll(), which
// the host runs after every frame and every command; dialogs and layers from the dialog factory's
// observers (DialogRecorder), the layers' removal and the programming screen by poll hooks.
//
// On a terminal one live line (long work in progress) may stand below the others: it is rewritten
// in place, and cleared before anything else is printed.
//
// The newest kKeptLines lines are kept for the dumps; what the checks ask of the whole run (the
// events dispatched, the sounds played) is kept apart, once per distinct text, so a long run
// holds a bounded record.
class EventLog {
public:
    static constexpr size_t kKeptLines = 5000;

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

    // Kept and printed.
    void add(const std::string& kind, const std::string& text);
    // Kept only: what a terminal shows in the live line instead.
    void keep(const std::string& kind, const std::string& text);
    // The newest lines, oldest first; dropped() older ones are no longer kept.
    const std::deque<Entry>& entries() const { return entries_; }
    uint64_t dropped() const { return dropped_; }
    double now() const { return clock_ ? clock_() : 0.0; }
    // True when the custom event NAME was dispatched so far.
    bool hasEvent(const std::string& name) const { return events_.count(name) > 0; }
    // True when a sound line so far has `part` in it.
    bool hasSound(const std::string& part) const;
    static std::string format(const Entry& entry);
    // "[    3.000] ", as the lines begin.
    static std::string timeText(double time);

    // Where other output goes: the live line is cleared first.
    std::ostream& out();
    // Output is a terminal: the live line is drawn. Off (a log): it never is.
    void setTerminal(bool on) { terminal_ = on; }
    bool isTerminal() const { return terminal_; }
    // The live line's text (with the clock time); empty takes it away.
    void setLive(const std::string& text);

    // Starts hearing custom events; the records already there count as seen.
    void attach();
    void detach();
    void poll();
    // Run at the end of every poll, in the order they were set (what else is watched on the scene);
    // one a watcher, an empty hook takes the watcher's away.
    void setPollHook(const void* watcher, std::function<void()> hook);
    // Java calls for which this answers true are folded into long work's progress line instead of
    // being printed one by one (they stay in the Java layer's record).
    void setCallFold(std::function<bool(const android::JavaCall&)> fold) { callFold_ = std::move(fold); }
    // The same for custom events (they still count for the checks).
    void setEventFold(std::function<bool(const std::string& name)> fold) { eventFold_ = std::move(fold); }

private:
    void clearLive();
    void drawLive();
    void pollScene();
    void pollCalls();
    void pollAnalytics();
    void pollSounds();
    // The phone's browser: the addresses it opened or refused.
    void pollBrowser();

    std::ostream& out_;
    Clock clock_;
    std::deque<Entry> entries_;
    uint64_t dropped_ = 0;
    std::unordered_set<std::string> events_;
    std::set<std::string> sounds_;
    bool terminal_ = false;
    std::string live_;
    bool liveShown_ = false;
    bool attached_ = false;
    engine::WeakPtr<engine::Scene> scene_;
    bool sawScene_ = false;
    uint64_t callsSeen_ = 0;
    uint64_t missesSeen_ = 0;
    size_t analyticsSeen_ = 0;
    size_t soundsSeen_ = 0;
    size_t openedSeen_ = 0;
    size_t refusedSeen_ = 0;
    std::vector<std::pair<const void*, std::function<void()>>> pollHooks_;
    std::function<bool(const android::JavaCall&)> callFold_;
    std::function<bool(const std::string&)> eventFold_;
};

}  // namespace host
