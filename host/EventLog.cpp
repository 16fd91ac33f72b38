/*
 * Gathers what happens in the app into a bounded list and prints it line by line. Custom events
 * arrive through an observer; the other sources are read by poll(), which picks up each record
 * where its counter left off and then runs the watchers' hooks. Printed lines go through add(),
 * which stores the entry with keep() and then clears and redraws the live line around the output.
 * Stored entries are masked, while events_ and sounds_ hold the unmasked text that hasEvent() and
 * hasSound() search.
 */
#include "host/EventLog.h"

#include <cstdio>

#include "android/JavaLayer.h"
#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/media/SimpleAudioEngine.h"
#include "host/NodeQuery.h"
#include "host/PersonalData.h"

namespace host {

namespace {

// Shortens classes of the app itself: with the package "a/b/", the class path "a/b/C" is written
// as "C". Other paths stay whole.
std::string describeCall(const android::JavaCall& call, const std::string& package) {
    std::string path = call.classPath;
    if (path.compare(0, package.size(), package) == 0) path = path.substr(package.size());
    std::string text = path + "." + call.method + "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) text += ", ";
        text += call.args[i].describe();
    }
    return text + ")";
}

}  // namespace

EventLog::EventLog(std::ostream& out, Clock clock) : out_(out), clock_(std::move(clock)) {}

EventLog::~EventLog() { detach(); }

void EventLog::keep(const std::string& kind, const std::string& text) {
    // Makes room before adding, so the list does not exceed kKeptLines. With 5000 entries held,
    // the next one pushes out the oldest and dropped_ goes up by one.
    if (entries_.size() == kKeptLines) {
        entries_.pop_front();
        ++dropped_;
    }
    entries_.push_back(Entry{now(), kind, PersonalData::mask(text)});
    // These sets outlive the entries pushed out above, so a check still finds an event from early
    // in a long run.
    if (kind == "event") events_.insert(text);
    if (kind == "sound") sounds_.insert(text);
}

void EventLog::add(const std::string& kind, const std::string& text) {
    keep(kind, text);
    clearLive();
    // Prints the stored entry rather than the argument, so the output carries the masked text and
    // the same time as the record.
    out_ << format(entries_.back()) << '\n';
    drawLive();
    out_.flush();
}

// Scans the whole set because the part may stand anywhere in a line. An empty part matches once a
// sound has been logged.
bool EventLog::hasSound(const std::string& part) const {
    for (const std::string& sound : sounds_) {
        if (sound.find(part) != std::string::npos) return true;
    }
    return false;
}

std::string EventLog::timeText(double time) {
    char text[32];
    // The number is padded to nine characters to keep lines aligned: 3 seconds becomes "[
    // 3.000] ".
    std::snprintf(text, sizeof text, "[%9.3f] ", time);
    return text;
}

std::string EventLog::format(const Entry& entry) { return timeText(entry.time) + entry.kind + " " + entry.text; }

// The live text is kept, so the line comes back with the next add() or setLive().
std::ostream& EventLog::out() {
    clearLive();
    return out_;
}

void EventLog::setLive(const std::string& text) {
    if (!terminal_) return;
    clearLive();
    // The time is fixed here; redrawing after other lines repeats it unchanged.
    live_ = text.empty() ? text : timeText(now()) + PersonalData::mask(text);
    drawLive();
    out_.flush();
}

void EventLog::clearLive() {
    if (!liveShown_) return;
    // Returns to the start of the line and erases to its end with a terminal escape sequence.
    out_ << "\r\033[K";
    liveShown_ = false;
}

void EventLog::drawLive() {
    // The last test prevents the text from being written a second time behind itself on the same
    // line.
    if (!terminal_ || live_.empty() || liveShown_) return;
    out_ << live_;
    liveShown_ = true;
}

// Sets the counters to the present ends of the records, so earlier calls and sounds are not
// logged. The scene is left out of this: one already running is logged by the first poll.
void EventLog::attach() {
    auto* layer = android::JavaLayer::getInstance();
    callsSeen_ = layer->registry().callTotal();
    missesSeen_ = layer->registry().missTotal();
    analyticsSeen_ = layer->dataTolstatHelper().events().size();
    soundsSeen_ = engine::SimpleAudioEngine::getInstance()->getCalls().size();
    openedSeen_ = engine::Device::getInstance()->openedURLs().size();
    refusedSeen_ = engine::Device::getInstance()->refusedURLs().size();
    engine::Director::getInstance()->getEventDispatcher()->setCustomEventObserver(
        [this](const engine::EventCustom& event) {
            // What led to the event is logged before it.
            poll();
            // A folded event is not printed, but its name is still noted so that hasEvent() finds
            // it.
            if (eventFold_ && eventFold_(event.getEventName())) {
                events_.insert(event.getEventName());
                return;
            }
            add("event", event.getEventName());
        });
    attached_ = true;
}

void EventLog::detach() {
    if (!attached_) return;
    engine::Director::getInstance()->getEventDispatcher()->setCustomEventObserver({});
    attached_ = false;
}

void EventLog::poll() {
    pollScene();
    pollCalls();
    pollAnalytics();
    pollSounds();
    pollBrowser();
    // Hooks come last, so what they log follows the scene change and calls of the same poll.
    for (size_t i = 0; i < pollHooks_.size(); ++i) pollHooks_[i].second();
}

void EventLog::setPollHook(const void* watcher, std::function<void()> hook) {
    for (auto it = pollHooks_.begin(); it != pollHooks_.end(); ++it) {
        if (it->first != watcher) continue;
        if (hook) {
            // Replacing a hook in place keeps the watcher's position in the running order.
            it->second = std::move(hook);
        } else {
            pollHooks_.erase(it);
        }
        return;
    }
    if (hook) pollHooks_.emplace_back(watcher, std::move(hook));
}

void EventLog::pollBrowser() {
    const engine::Device* device = engine::Device::getInstance();
    const auto& opened = device->openedURLs();
    const auto& refused = device->refusedURLs();
    // A record shorter than its counter must have been emptied, so reading restarts at the front:
    // with five seen and two now present, both are logged.
    if (opened.size() < openedSeen_) openedSeen_ = 0;
    if (refused.size() < refusedSeen_) refusedSeen_ = 0;
    for (; openedSeen_ < opened.size(); ++openedSeen_) add("browser", "opened " + opened[openedSeen_]);
    for (; refusedSeen_ < refused.size(); ++refusedSeen_) add("browser", "refused " + refused[refusedSeen_]);
}

void EventLog::pollScene() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // sawScene_ separates "no scene yet" from "no scene any more", which a null pointer alone
    // could not. Until a first scene runs, nothing is logged.
    if (sawScene_ && running == scene_.get()) return;
    if (!running && !sawScene_) return;
    sawScene_ = true;
    scene_ = running;
    add("scene", running ? NodeQuery::className(running) : "none");
}

void EventLog::pollCalls() {
    android::JavaRegistry& registry = android::JavaLayer::getInstance()->registry();
    const std::string package = registry.appPackage();
    // Described under the registry's lock, added after it: adding prints.
    std::vector<std::string> lines;
    const auto describe = [&](const android::JavaCall& call) { lines.push_back(describeCall(call, package)); };
    const auto describeUnfolded = [&](const android::JavaCall& call) {
        if (!callFold_ || !callFold_(call)) lines.push_back(describeCall(call, package));
    };
    const uint64_t lostCalls = registry.visitCallsSince(callsSeen_, describeUnfolded);
    // The note goes ahead of the calls that were still available, marking the gap where it
    // occurred.
    if (lostCalls > 0) add("note", std::to_string(lostCalls) + " Java calls went by unseen");
    for (const std::string& line : lines) add("call", line);
    // The buffer is shared by both passes; left filled, the ordinary calls would be logged again
    // as missing ones. The fold applies to the first pass, not to missing calls.
    lines.clear();
    const uint64_t lostMisses = registry.visitMissesSince(missesSeen_, describe);
    if (lostMisses > 0) add("note", std::to_string(lostMisses) + " missing Java calls went by unseen");
    for (const std::string& line : lines) add("missing-call", line);
}

void EventLog::pollAnalytics() {
    const auto& events = android::JavaLayer::getInstance()->dataTolstatHelper().events();
    if (events.size() < analyticsSeen_) analyticsSeen_ = 0;
    for (size_t i = analyticsSeen_; i < events.size(); ++i) {
        const auto& e = events[i];
        std::string text = e.kind + " " + e.name;
        if (!e.property.empty()) text += " " + e.property;
        // A zero is written for recordValueEvent, where it is a reading in itself; for other kinds
        // it is left out.
        if (e.kind == "recordValueEvent" || e.value != 0) text += " " + std::to_string(e.value);
        add("analytics", text);
    }
    analyticsSeen_ = events.size();
}

void EventLog::pollSounds() {
    using Op = engine::SimpleAudioEngine::Op;
    const auto& calls = engine::SimpleAudioEngine::getInstance()->getCalls();
    if (calls.size() < soundsSeen_) soundsSeen_ = 0;
    for (size_t i = soundsSeen_; i < calls.size(); ++i) {
        const auto& call = calls[i];
        const char* what = call.op == Op::PlayEffect            ? "effect "
                           : call.op == Op::PlayBackgroundMusic ? "music "
                           : call.op == Op::StopBackgroundMusic ? "music stopped"
                                                                : nullptr;
        // Other audio operations are skipped here, but the counter still moves past them after the
        // loop.
        if (!what) continue;
        std::string text = what;
        // A stop line names no file. A looping music file that was not found reads "music NAME
        // (loop) (missing)".
        if (call.op != Op::StopBackgroundMusic) {
            text += call.file;
            if (call.loop) text += " (loop)";
            if (call.fullPath.empty()) text += " (missing)";
        }
        add("sound", text);
    }
    soundsSeen_ = calls.size();
}

}  // namespace host
