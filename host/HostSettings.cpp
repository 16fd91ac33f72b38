/*
 * Turns a setting's name and a text value into a change of the simulated phone, the engine or the
 * simulated robot. One table pairs the description of each setting with a function that checks the
 * value and stores it; listing, name lookup and application all read that table, so a new row is
 * all a new setting needs. A call to apply finds the row by name, hands it the value and the
 * robot, and puts the setting's name in front of any complaint that comes back. Small factories
 * build the functions for the common kinds: switches, free text, fixed choices and robot settings.
 * A refused value leaves the setting as it was.
 */
#include "host/HostSettings.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "course/CoursePlayVideo.h"
#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/media/VideoDurationRegistry.h"
#include "host/ScenarioParser.h"

namespace host {

namespace {

using Apply = std::function<bool(const std::string& value, android::SimRadio* robot, std::string& error)>;

// Matches the exact lower-case words, so "On" or "yes" is refused. `out` is written only on a
// match; callers rely on this to pass a live setting directly and have it keep its value after a
// bad input.
bool onOff(const std::string& value, bool& out, std::string& error) {
    if (value == "on" || value == "true" || value == "1") {
        out = true;
        return true;
    }
    if (value == "off" || value == "false" || value == "0") {
        out = false;
        return true;
    }
    error = "expects on or off, not \"" + value + "\"";
    return false;
}

// A switch of the Java layer: `target` is found when the setting is applied.
Apply switchOf(std::function<bool&()> target) {
    // The returned function keeps its own copy of `target`, so it can outlive this call and sit in
    // the static table. The reference that `target` yields goes straight to onOff, which writes
    // through it only when the value is understood.
    return [target](const std::string& value, android::SimRadio*, std::string& error) {
        return onOff(value, target(), error);
    };
}

// Free text is stored as given, an empty value included, so settings built with this cannot be
// refused and leave `error` alone.
Apply textOf(std::function<std::string&()> target) {
    return [target](const std::string& value, android::SimRadio*, std::string&) {
        target() = value;
        return true;
    };
}

// The enum type has to be spelled out at the call, as in choiceOf<LoginHelper::Answer>, because it
// cannot be deduced from a lambda. Each function owns its map from accepted word to enum value.
template <class E>
Apply choiceOf(std::function<E&()> target, std::map<std::string, E> choices) {
    return [target, choices](const std::string& value, android::SimRadio*, std::string& error) {
        auto it = choices.find(value);
        if (it == choices.end()) {
            // The map is ordered by key, so the words are listed alphabetically and not in the
            // order of the table: "maybe" for login gives: expects one of error silent success,
            // not "maybe".
            error = "expects one of";
            for (const auto& c : choices) error += " " + c.first;
            error += ", not \"" + value + "\"";
            return false;
        }
        // The target is looked up only after the word has matched, so a refused value touches
        // nothing.
        target() = it->second;
        return true;
    };
}

// Fetched anew at each use instead of being held, so building the table does not need the Java
// layer; only applying one of its settings does.
android::JavaLayer& java() { return *android::JavaLayer::getInstance(); }

// Sizes the platform's view, either one that already exists or a new one. Both parts are checked
// before the director is touched, so a bad size changes nothing.
bool setScreen(const std::string& value, android::SimRadio*, std::string& error) {
    // Split at the first "x": "2730x1536" gives "2730" and "1536". Without an "x", substr takes
    // the whole value as the width and the height is set to empty, which keeps x + 1 from being
    // computed on npos.
    const size_t x = value.find('x');
    const std::string w = value.substr(0, x);
    const std::string h = x == std::string::npos ? "" : value.substr(x + 1);
    // Zero is tested separately from the digit check, so "0x1536" is refused too: a view needs an
    // area.
    if (!ScenarioParser::isCount(w) || !ScenarioParser::isCount(h) || std::atoi(w.c_str()) == 0 ||
        std::atoi(h.c_str()) == 0) {
        error = "expects WIDTHxHEIGHT in pixels, e.g. 2730x1536, not \"" + value + "\"";
        return false;
    }
    const float width = static_cast<float>(std::atoi(w.c_str()));
    const float height = static_cast<float>(std::atoi(h.c_str()));
    auto* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) {
        view->setFrameSize(width, height);
    } else {
        // The platform's surface, made before the app launches (the launch reuses it).
        director->setOpenGLView(engine::GLView::createWithRect("orrin", engine::Rect(0, 0, width, height)));
    }
    return true;
}

// Wraps a function that needs the robot. The null check is made here once, and the inner function
// takes a reference, so the robot rows below need no check of their own. Without a robot the
// setting fails with a message and is not remembered for later.
Apply robotSetting(std::function<bool(android::SimRadio&, const std::string&, std::string&)> apply) {
    return [apply](const std::string& value, android::SimRadio* robot, std::string& error) {
        if (!robot) {
            error = "needs the simulated robot, which is not plugged in";
            return false;
        }
        return apply(*robot, value, error);
    };
}

// One row of the table: `setting` is the description that all() copies out for callers, `apply`
// the action, which stays inside this source.
struct Entry {
    HostSettings::Setting setting;
    Apply apply;
};

// The table is built on the first call and then lives unchanged until the program ends, so
// pointers to its rows stay valid. Row order is the order in which all() lists the settings. Names
// have to be unique, since lookup stops at the first match and a second row of the same name would
// be listed but never applied.
const std::vector<Entry>& entries() {
    using android::Keltool;
    using android::LoginHelper;
    using android::VoiceUitty;
    static const std::vector<Entry> table = {
        {{"bluetooth", "on|off", "the Bluetooth adapter is on"},
         switchOf([]() -> bool& { return java().bluetoothUtils().settings().bluetoothOn; })},
        {{"location", "on|off", "the location service is on"},
         switchOf([]() -> bool& { return java().bluetoothUtils().settings().locationOn; })},
        {{"permission", "on|off", "the location permission is given"},
         switchOf([]() -> bool& { return java().bluetoothUtils().settings().permissionGiven; })},
        {{"grants", "on|off", "the user agrees when the app asks to enable Bluetooth, location, permissions"},
         [](const std::string& value, android::SimRadio*, std::string& error) {
             // Parsed into a local first because three helpers each hold their own flag: a bad
             // value then changes none of them, and a good one sets all three alike.
             bool on = false;
             if (!onOff(value, on, error)) return false;
             java().bluetoothUtils().settings().grantsRequests = on;
             java().sdkCommonUtils().settings().grantsRequests = on;
             java().voiceUitty().settings().grantsRequests = on;
             return true;
         }},
        {{"microphone", "on|off", "recording is allowed"},
         [](const std::string& value, android::SimRadio*, std::string& error) {
             // Two helpers carry this flag, so both are set from one parsed value to keep them in
             // agreement.
             bool on = false;
             if (!onOff(value, on, error)) return false;
             java().sdkCommonUtils().settings().audioEnabled = on;
             java().voiceUitty().settings().audioEnabled = on;
             return true;
         }},
        {{"light", "TEXT", "the phone's light level as Java reports it"},
         textOf([]() -> std::string& { return java().sdkCommonUtils().settings().lightLevel; })},
        {{"sound-level", "TEXT", "the phone's sound level as Java reports it"},
         textOf([]() -> std::string& { return java().sdkCommonUtils().settings().soundLevel; })},
        {{"longitude", "TEXT", "the phone's longitude"},
         textOf([]() -> std::string& { return java().sdkCommonUtils().settings().longitude; })},
        {{"latitude", "TEXT", "the phone's latitude"},
         textOf([]() -> std::string& { return java().sdkCommonUtils().settings().latitude; })},
        {{"speech", "TEXT", "what speech recognition hears from now on (answer text)"},
         [](const std::string& value, android::SimRadio*, std::string&) {
             // Giving a text also switches the answer to Text, so it takes effect even after
             // "speech-answer silent". The reverse does not hold: changing speech-answer later
             // leaves the stored text in place.
             java().voiceUitty().settings().recognised = value;
             java().voiceUitty().settings().answer = VoiceUitty::Answer::Text;
             return true;
         }},
        {{"speech-answer", "silent|text|failure", "how speech recognition answers"},
         choiceOf<VoiceUitty::Answer>([]() -> VoiceUitty::Answer& { return java().voiceUitty().settings().answer; },
                                      {{"silent", VoiceUitty::Answer::Silent},
                                       {"text", VoiceUitty::Answer::Text},
                                       {"failure", VoiceUitty::Answer::Failure}})},
        {{"login", "success|error|silent", "how a provider login answers"},
         choiceOf<LoginHelper::Answer>([]() -> LoginHelper::Answer& { return java().loginHelper().settings().answer; },
                                       {{"success", LoginHelper::Answer::Success},
                                        {"error", LoginHelper::Answer::Error},
                                        {"silent", LoginHelper::Answer::Silent}})},
        {{"login-uid", "TEXT", "the user id a login reports"},
         textOf([]() -> std::string& { return java().loginHelper().settings().uid; })},
        {{"login-name", "TEXT", "the user name a login reports"},
         textOf([]() -> std::string& { return java().loginHelper().settings().name; })},
        {{"login-picture", "TEXT", "the picture address a login reports"},
         textOf([]() -> std::string& { return java().loginHelper().settings().picture; })},
        {{"login-error", "NUMBER", "the code a failed login reports"},
         [](const std::string& value, android::SimRadio*, std::string& error) {
             // The form is checked before the conversion because atoi turns text without digits
             // into 0, which would pass as a code.
             if (!ScenarioParser::isInteger(value)) {
                 error = "expects a whole number, not \"" + value + "\"";
                 return false;
             }
             java().loginHelper().settings().errorCode = std::atoi(value.c_str());
             return true;
         }},
        {{"camera", "picture|cancel|silent", "how the camera answers"},
         choiceOf<Keltool::PhotoAnswer>([]() -> Keltool::PhotoAnswer& { return java().keltool().settings().camera; },
                                        {{"picture", Keltool::PhotoAnswer::Picture},
                                         {"cancel", Keltool::PhotoAnswer::Cancel},
                                         {"silent", Keltool::PhotoAnswer::Silent}})},
        {{"gallery", "picture|cancel|silent", "how the gallery answers"},
         choiceOf<Keltool::PhotoAnswer>([]() -> Keltool::PhotoAnswer& { return java().keltool().settings().gallery; },
                                        {{"picture", Keltool::PhotoAnswer::Picture},
                                         {"cancel", Keltool::PhotoAnswer::Cancel},
                                         {"silent", Keltool::PhotoAnswer::Silent}})},
        {{"app-version", "TEXT", "the app version Java reports"},
         textOf([]() -> std::string& { return java().keltool().settings().appVersion; })},
        {{"update", "none|store|package", "what the app update check finds"},
         choiceOf<Keltool::UpdateAnswer>([]() -> Keltool::UpdateAnswer& { return java().keltool().settings().update; },
                                         {{"none", Keltool::UpdateAnswer::None},
                                          {"store", Keltool::UpdateAnswer::StoreUpdate},
                                          {"package", Keltool::UpdateAnswer::Package}})},
        {{"local-version", "TEXT", "the local version UpdateHelper reports"},
         textOf([]() -> std::string& { return java().updateHelper().settings().localVersion; })},
        {{"phone-language", "TAG", "the phone's locale tag, e.g. en-US or zh-CN (read on the first run)"},
         [](const std::string& value, android::SimRadio*, std::string&) {
             engine::Device::getInstance()->setLanguageTag(value);
             return true;
         }},
        {{"phone-country", "CODE", "the phone's two-letter country code (read on the first run)"},
         [](const std::string& value, android::SimRadio*, std::string&) {
             engine::Device::getInstance()->setCountryCode(value);
             return true;
         }},
        {{"screen", "WIDTHxHEIGHT", "the phone's screen in pixels; before launch (2048x1536 unless set)"},
         setScreen},
        {{"video-duration", "SECONDS", "how long the course videos (\"course_mv.mp4\") last, as nothing decodes them"},
         [](const std::string& value, android::SimRadio*, std::string& error) {
             // Written as a negated >= so that a NaN, for which every comparison is false, is
             // refused along with negative numbers. 0 is accepted.
             if (!ScenarioParser::isNumber(value) || !(std::atof(value.c_str()) >= 0)) {
                 error = "expects a number of 0 or more, not \"" + value + "\"";
                 return false;
             }
             // The duration is registered under a single file name, so one value stands for the
             // whole set of course videos.
             engine::VideoDurationRegistry::getInstance()->setDuration(CoursePlayVideo::kVideoFile,
                                                                      static_cast<float>(std::atof(value.c_str())));
             return true;
         }},
        {{"robot-name", "TEXT", "the name the simulated controller advertises"},
         robotSetting([](android::SimRadio& robot, const std::string& value, std::string&) {
             robot.controller().setName(value);
             return true;
         })},
        {{"robot-advertising", "on|off", "the simulated controller is powered and in range"},
         robotSetting([](android::SimRadio& robot, const std::string& value, std::string& error) {
             // robotSetting has already made sure of the robot, so only the value can fail here.
             bool on = false;
             if (!onOff(value, on, error)) return false;
             robot.controller().setAdvertising(on);
             return true;
         })},
        {{"robot-latency", "SECONDS", "time from a write to the controller's reply"},
         robotSetting([](android::SimRadio& robot, const std::string& value, std::string& error) {
             // 0 is accepted and means no added delay is asked for; "-0.5" is refused before the
             // controller sees it.
             if (!ScenarioParser::isNumber(value) || std::atof(value.c_str()) < 0) {
                 error = "expects a number of 0 or more, not \"" + value + "\"";
                 return false;
             }
             robot.controller().setReplyLatency(std::atof(value.c_str()));
             return true;
         })},
    };
    return table;
}

// Compares names exactly, case included, in a plain scan of the table. Returns null for an unknown
// name; otherwise the row belongs to the static table and the caller must not free it.
const Entry* findEntry(const std::string& name) {
    for (const Entry& e : entries()) {
        if (name == e.setting.name) return &e;
    }
    return nullptr;
}

}  // namespace

// Copies the descriptions out of the table once, on the first call. Later calls return the same
// list, so callers may keep the reference.
const std::vector<HostSettings::Setting>& HostSettings::all() {
    static const std::vector<Setting> list = [] {
        std::vector<Setting> settings;
        for (const Entry& e : entries()) settings.push_back(e.setting);
        return settings;
    }();
    return list;
}

// Looks at the name alone. A known setting can still fail in apply(), through a bad value or a
// missing robot.
bool HostSettings::isKnown(const std::string& name) { return findEntry(name) != nullptr; }

// `robot` may be null; only the rows made by robotSetting then fail. `error` is written on failure
// and left as it was on success, so the return value is what tells the two apart.
bool HostSettings::apply(const std::string& name, const std::string& value, android::SimRadio* robot,
                         std::string& error) {
    const Entry* entry = findEntry(name);
    if (!entry) {
        error = "unknown setting \"" + name + "\"";
        return false;
    }
    if (!entry->apply(value, robot, error)) {
        // The row's function describes only the value, so the name is added here: "maybe" for
        // bluetooth ends up as: set bluetooth: expects on or off, not "maybe".
        error = "set " + name + ": " + error;
        return false;
    }
    return true;
}

}  // namespace host
