#include "host/EventLog.h"

#include <cstdio>

#include "android/JavaLayer.h"
#include "engine/base/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/media/SimpleAudioEngine.h"
#include "host/NodeQuery.h"

namespace host {

namespace {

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

void EventLog::add(const std::string& kind, const std::string& text) {
    entries_.push_back(Entry{clock_ ? clock_() : 0.0, kind, text});
    out_ << format(entries_.back()) << '\n';
    out_.flush();
}

std::vector<EventLog::Entry> EventLog::entriesOf(const std::string& kind) const {
    std::vector<Entry> found;
    for (const Entry& e : entries_) {
        if (e.kind == kind) found.push_back(e);
    }
    return found;
}

bool EventLog::has(const std::string& kind, const std::string& text) const {
    for (const Entry& e : entries_) {
        if (e.kind == kind && e.text == text) return true;
    }
    return false;
}

std::string EventLog::format(const Entry& entry) {
    char time[32];
    std::snprintf(time, sizeof time, "[%9.3f] ", entry.time);
    return time + entry.kind + " " + entry.text;
}

void EventLog::attach() {
    auto* layer = android::JavaLayer::getInstance();
    callsSeen_ = layer->registry().calls().size();
    missesSeen_ = layer->registry().misses().size();
    analyticsSeen_ = layer->dataTolstatHelper().events().size();
    soundsSeen_ = engine::SimpleAudioEngine::getInstance()->getCalls().size();
    engine::Director::getInstance()->getEventDispatcher()->setCustomEventObserver(
        [this](const engine::EventCustom& event) {
            // What led to the event is logged before it.
            poll();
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
    if (pollHook_) pollHook_();
}

void EventLog::pollScene() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (sawScene_ && running == scene_.get()) return;
    if (!running && !sawScene_) return;
    sawScene_ = true;
    scene_ = running;
    add("scene", running ? NodeQuery::className(running) : "none");
}

void EventLog::pollCalls() {
    android::JavaRegistry& registry = android::JavaLayer::getInstance()->registry();
    const std::string package = registry.appPackage();
    const std::vector<android::JavaCall> calls = registry.calls();
    // A reset of the Java layer forgets its records; count from its new start.
    if (calls.size() < callsSeen_) callsSeen_ = 0;
    for (size_t i = callsSeen_; i < calls.size(); ++i) add("call", describeCall(calls[i], package));
    callsSeen_ = calls.size();

    const std::vector<android::JavaCall> misses = registry.misses();
    if (misses.size() < missesSeen_) missesSeen_ = 0;
    for (size_t i = missesSeen_; i < misses.size(); ++i) add("missing-call", describeCall(misses[i], package));
    missesSeen_ = misses.size();
}

void EventLog::pollAnalytics() {
    const auto& events = android::JavaLayer::getInstance()->dataTolstatHelper().events();
    if (events.size() < analyticsSeen_) analyticsSeen_ = 0;
    for (size_t i = analyticsSeen_; i < events.size(); ++i) {
        const auto& e = events[i];
        std::string text = e.kind + " " + e.name;
        if (!e.property.empty()) text += " " + e.property;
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
        if (!what) continue;
        std::string text = what;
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
