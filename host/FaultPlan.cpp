/*
 * Turns the words of a fault command into fields of the simulator's fault records. The entry
 * points robot, request, link and server first pass the words through formOf, which settles how
 * many there are, so the code after it may index them without checking; firmware checks its own
 * refuse and from and hands the other forms, except none, to request. All five work on a local
 * record and write it to the target only once the words have passed, so a bad command leaves the
 * target as it was. With a null target the same call is a check alone.
 */
#include "host/FaultPlan.h"

#include <cstdlib>

#include "host/ScenarioParser.h"
#include "sim/SimController.h"
#include "sim/server/ServerFault.h"

namespace host {

namespace {

// One form: its word and the labels of the words after it ("?" for a last one that may go).
struct Form {
    const char* word;
    std::vector<const char*> labels;
};

// A word added here needs its own branch in robot() or replyFault(), because the last else of
// robot() takes whatever is left as inject.
const std::vector<Form>& robotForms() {
    // Built on the first call and kept until the program ends, so the Form pointer that formOf
    // returns into it stays valid in the caller.
    static const std::vector<Form> forms = {
        {"silent", {}},       {"drop", {"N"}},         {"delay", {"SECONDS"}}, {"duplicate", {"N", "?GAP"}},
        {"truncate", {"N", "BYTES"}}, {"corrupt", {"N"}}, {"drop-after", {"N"}}, {"fail-discovery", {}},
        {"inject", {"HEX"}},  {"none", {}},
    };
    return forms;
}

// These forms serve the firmware steps too, since firmware() passes them on to request(). A new
// word needs a branch there, as the last else of request() takes whatever is left as none.
const std::vector<Form>& requestForms() {
    static const std::vector<Form> forms = {
        {"silent", {}},        {"drop", {"N"}},       {"delay", {"SECONDS"}}, {"duplicate", {"N", "?GAP"}},
        {"truncate", {"N", "BYTES"}}, {"corrupt", {"N"}}, {"inject", {"HEX"}}, {"answer", {"HEX"}},
        {"drop-link", {}},     {"none", {}},
    };
    return forms;
}

// The drop here takes no count, unlike the one for replies: link() turns it into a flag for
// discovery.
const std::vector<Form>& linkForms() {
    static const std::vector<Form> forms = {
        {"silent", {}}, {"delay", {"SECONDS"}}, {"early-ready", {}}, {"no-ready", {}},
        {"fail-discovery", {}}, {"drop", {}}, {"none", {}},
    };
    return forms;
}

// The labels only settle how many words are needed; the range of each number is checked in
// server().
const std::vector<Form>& serverForms() {
    static const std::vector<Form> forms = {
        {"refuse", {}}, {"stall", {"MS"}}, {"status", {"CODE"}}, {"empty", {}},
        {"not-json", {}}, {"bad-signature", {}}, {"throttle", {"BPS"}}, {"truncate", {"BYTES"}},
        {"corrupt", {"OFFSET"}}, {"none", {}},
    };
    return forms;
}

// Offsets into a download, at most this far.
constexpr int kMaxFileBytes = 1 << 30;

// Lists the words in table order for the error messages, so the order of a table is what the user
// reads.
std::string choices(const std::vector<Form>& forms) {
    std::string text;
    for (const Form& f : forms) text += (text.empty() ? "" : ", ") + std::string(f.word);
    return text;
}

// Finds the form of words[0] and checks the number of words after it (the hex of inject may
// take any number).
const Form* formOf(const std::vector<Form>& forms, const std::vector<std::string>& words, std::string& error) {
    if (words.empty()) {
        error = "FAULT is missing (one of: " + choices(forms) + ")";
        return nullptr;
    }
    for (const Form& f : forms) {
        if (words[0] != f.word) continue;
        size_t needed = 0;
        // An optional label is not counted: duplicate has two labels but needs one word.
        for (const char* label : f.labels) needed += label[0] == '?' ? 0 : 1;
        // Hex may be written as one word or as several, which hexOf joins again, so there is no
        // upper limit for these two.
        const bool anyLength = std::string(f.word) == "inject" || std::string(f.word) == "answer";
        if (words.size() - 1 < needed) {
            // The number of words given is also the index of the first missing label: "truncate 3"
            // has one, so labels[1], BYTES, is named. This relies on an optional label coming
            // last.
            error = words[0] + ": " + f.labels[words.size() - 1] + " is missing";
            return nullptr;
        }
        if (!anyLength && words.size() - 1 > f.labels.size()) {
            // Words are one place ahead of labels because words[0] is the form itself. For "drop 2
            // 5" the first surplus word is words[2], the 5.
            error = words[0] + ": unexpected \"" + words[f.labels.size() + 1] + "\"";
            return nullptr;
        }
        return &f;
    }
    error = "unknown fault \"" + words[0] + "\" (one of: " + choices(forms) + ")";
    return nullptr;
}

// A fault counter: a whole number of 0 or more, or "every".
bool counter(const std::string& word, const std::string& what, int& out, std::string& error) {
    if (word == "every") {
        // A marker value takes the place of the count, so one int field holds both cases.
        out = sim::SimFault::kEvery;
        return true;
    }
    if (!ScenarioParser::isCount(word)) {
        error = what + " must be a whole number of 0 or more or \"every\", not \"" + word + "\"";
        return false;
    }
    out = std::atoi(word.c_str());
    return true;
}

bool seconds(const std::string& word, const std::string& what, double& out, std::string& error) {
    // strtod gives 0 for text it cannot read, which would pass the sign test, so isNumber has to
    // refuse such a word first.
    if (!ScenarioParser::isNumber(word) || std::strtod(word.c_str(), nullptr) < 0.0) {
        error = what + " must be a number of 0 or more, not \"" + word + "\"";
        return false;
    }
    out = std::strtod(word.c_str(), nullptr);
    return true;
}

bool wholeIn(const std::string& word, const std::string& what, int low, int high, int& out, std::string& error) {
    const long value = std::strtol(word.c_str(), nullptr, 10);
    // The comparison is made in long, before the cast, so a value too large for an int is refused
    // instead of being cut down to one that might fit the range.
    if (!ScenarioParser::isInteger(word) || value < low || value > high) {
        error = what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                ", not \"" + word + "\"";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// The reply faults both "robot fault" and "robot fault on" take; false when `kind` is none of them.
bool replyFault(const std::string& kind, const std::vector<std::string>& words, sim::SimReplyFault& fault,
                bool& known, std::string& error) {
    // The return value speaks of bad words only. A kind outside this set gives true with `known`
    // false, and the caller goes on to its own branches.
    known = true;
    if (kind == "silent") {
        fault.silent = true;
    } else if (kind == "drop") {
        return counter(words[1], "drop: N", fault.dropReplies, error);
    } else if (kind == "delay") {
        return seconds(words[1], "delay: SECONDS", fault.replyDelay, error);
    } else if (kind == "duplicate") {
        if (!counter(words[1], "duplicate: N", fault.duplicateReplies, error)) return false;
        // The record starts from the current faults, so the old gap must go first: after
        // "duplicate 2 0.5", a plain "duplicate 3" has no gap instead of keeping 0.5.
        fault.duplicateGap = 0.0;
        return words.size() <= 2 || seconds(words[2], "duplicate: GAP", fault.duplicateGap, error);
    } else if (kind == "truncate") {
        // The count may already be stored when BYTES fails; callers pass a local copy and drop it
        // on false.
        return counter(words[1], "truncate: N", fault.truncateReplies, error) &&
               wholeIn(words[2], "truncate: BYTES", 0, 255, fault.truncateTo, error);
    } else if (kind == "corrupt") {
        return counter(words[1], "corrupt: N", fault.corruptReplies, error);
    } else {
        known = false;
    }
    return true;
}

// The bytes of "inject HEX" and "answer HEX".
bool hexOf(const std::vector<std::string>& words, std::vector<uint8_t>& bytes, std::string& error) {
    std::string hex;
    // Puts one space between words and none before the first, so the words 50, 02 and 0A become
    // "50 02 0A". formOf has made sure of at least one.
    for (size_t i = 1; i < words.size(); ++i) hex += (i > 1 ? " " : "") + words[i];
    if (ScenarioParser::parseHex(hex, bytes)) return true;
    error = words[0] + ": HEX must be bytes in hex, e.g. 50 02 0A, not \"" + hex + "\"";
    return false;
}

}  // namespace

bool FaultPlan::robot(const std::vector<std::string>& words, sim::SimController* controller, std::string& error) {
    const Form* form = formOf(robotForms(), words, error);
    if (!form) return false;
    const std::string kind = form->word;
    // Starting from the current faults lets commands add up: "drop 2" followed by "delay 0.5"
    // leaves both set.
    sim::SimFault fault = controller ? controller->faults() : sim::SimFault();
    bool known = false;
    if (!replyFault(kind, words, fault, known, error)) return false;
    if (known) {
        if (controller) controller->faults() = fault;
        return true;
    }
    if (kind == "drop-after") {
        if (!wholeIn(words[1], "drop-after: N", 1, 1000000, fault.dropLinkAfterWrites, error)) return false;
    } else if (kind == "fail-discovery") {
        fault.failDiscovery = true;
    } else if (kind == "none") {
        // Every fault goes, those of single requests and of the firmware steps too.
        fault = sim::SimFault();
        // The step faults are held by the firmware object, so the fresh SimFault above does not
        // reach them.
        if (controller && controller->firmware()) controller->firmware()->clearFaults();
    } else {  // inject
        std::vector<uint8_t> bytes;
        // The hex is read before the link is tried, so bad bytes are reported even without a
        // controller.
        if (!hexOf(words, bytes, error)) return false;
        if (controller && !controller->inject(bytes)) {
            error = "inject: the robot's link is down";
            return false;
        }
        // An inject acts at once and sets no field, so it leaves without writing the record back.
        return true;
    }
    if (controller) controller->faults() = fault;
    return true;
}

bool FaultPlan::request(const std::vector<std::string>& words, sim::SimRequestFault* target, std::string& error) {
    const Form* form = formOf(requestForms(), words, error);
    if (!form) return false;
    const std::string kind = form->word;
    // When firmware() calls with its larger record, only the SimRequestFault part of it is copied
    // here and written back.
    sim::SimRequestFault fault = target ? *target : sim::SimRequestFault();
    bool known = false;
    if (!replyFault(kind, words, fault, known, error)) return false;
    if (known) {
        // One of the reply faults.
    } else if (kind == "inject") {
        if (!hexOf(words, fault.after, error)) return false;
    } else if (kind == "answer") {
        if (!hexOf(words, fault.answer, error)) return false;
    } else if (kind == "drop-link") {
        fault.dropLink = true;
    } else {  // none
        fault = sim::SimRequestFault();
    }
    if (target) *target = fault;
    return true;
}

bool FaultPlan::link(const std::vector<std::string>& words, sim::SimFault* faults, std::string& error) {
    const Form* form = formOf(linkForms(), words, error);
    if (!form) return false;
    const std::string kind = form->word;
    sim::SimFault fault = faults ? *faults : sim::SimFault();
    if (kind == "silent") {
        fault.linkSilent = true;
    } else if (kind == "delay") {
        if (!seconds(words[1], "delay: SECONDS", fault.linkDelay, error)) return false;
    } else if (kind == "early-ready") {
        fault.earlyReady = true;
    } else if (kind == "no-ready") {
        fault.noReady = true;
    } else if (kind == "fail-discovery") {
        fault.failDiscovery = true;
    } else if (kind == "drop") {
        fault.dropInDiscovery = true;
    } else {  // none
        // Only the link-up fields are cleared, so reply faults in the same record stay.
        // failDiscovery is the field that "fail-discovery" of robot() sets as well, so that one
        // goes too.
        fault.linkSilent = fault.earlyReady = fault.noReady = fault.failDiscovery = fault.dropInDiscovery = false;
        fault.linkDelay = 0.0;
    }
    if (faults) *faults = fault;
    return true;
}

bool FaultPlan::firmware(sim::SimFirmware::Step step, const std::vector<std::string>& words,
                         sim::SimFirmware::Fault* target, std::string& error) {
    using Step = sim::SimFirmware::Step;
    // Called for its message about the missing word; the return also keeps words[0] below within
    // bounds.
    if (words.empty()) return request(words, nullptr, error);
    const std::string& kind = words[0];
    sim::SimFirmware::Fault fault = target ? *target : sim::SimFirmware::Fault();
    const std::string stepWord = std::string("fw-") + sim::SimFirmware::stepName(step);
    // Tested before the word is looked up, so fw-reset answers even an unknown word with this
    // message.
    if (step == Step::Reset && kind != "silent" && kind != "drop-link" && kind != "none") {
        error = "fw-reset: the reset has no answer, so only silent, drop-link or none, not \"" + kind + "\"";
        return false;
    }
    if (kind == "refuse" || kind == "from") {
        // refuse fits the data and finish steps, from fits the data step alone.
        const bool fits = kind == "refuse" ? step == Step::Data || step == Step::Finish : step == Step::Data;
        if (!fits) {
            error = kind + (kind == "refuse" ? ": only fw-data and fw-finish answer with a status, not "
                                             : ": only fw-data counts blocks, not ") + stepWord;
            return false;
        }
        // formOf does not know these two words, so their count is checked here: the word and one
        // number.
        if (words.size() != 2) {
            error = kind + (words.size() < 2 ? ": N is missing" : ": unexpected \"" + words[2] + "\"");
            return false;
        }
        if (kind == "refuse" && !counter(words[1], "refuse: N", fault.refuse, error)) return false;
        if (kind == "from" && !wholeIn(words[1], "from: K", 0, 1000000, fault.from, error)) return false;
    } else if (kind == "none") {
        // Done here because request() would reset only the SimRequestFault part and leave refuse
        // and from set.
        fault = sim::SimFirmware::Fault();
    } else if (!request(words, &fault, error)) {
        // The request's forms, with this step's two besides.
        if (error.rfind("unknown fault", 0) == 0) error.insert(error.size() - 1, ", refuse, from");
        return false;
    }
    if (target) *target = fault;
    return true;
}

// Builds the words from stepName, as firmware() does for its messages, so both follow a renamed
// step. On false, `step` is left as it was.
bool FaultPlan::firmwareStepOf(const std::string& word, sim::SimFirmware::Step& step) {
    using Step = sim::SimFirmware::Step;
    for (Step s : {Step::Check, Step::Begin, Step::Data, Step::Finish, Step::Run, Step::Reset}) {
        if (word == std::string("fw-") + sim::SimFirmware::stepName(s)) {
            step = s;
            return true;
        }
    }
    return false;
}

sim::SimRequest FaultPlan::requestOf(const std::string& word) {
    using sim::SimRequest;
    if (word == "reset") return SimRequest::ResetModules;
    if (word == "query") return SimRequest::Query;
    if (word == "setid") return SimRequest::AssignId;
    if (word == "colour") return SimRequest::ReadColour;
    if (word == "version") return SimRequest::ControllerVersion;
    if (word == "module-version") return SimRequest::ModuleVersion;
    if (word == "end") return SimRequest::EndOfSetup;
    if (word == "serial") return SimRequest::ControllerSerial;
    if (word == "keepalive") return SimRequest::KeepAlive;
    // The answer for a word outside the list, which includes the "fw-" words that firmwareStepOf
    // looks up.
    return SimRequest::Unknown;
}

bool FaultPlan::server(const std::vector<std::string>& words, sim::ServerFault* fault, std::string& error) {
    const Form* form = formOf(serverForms(), words, error);
    if (!form) return false;
    const std::string kind = form->word;
    // Starts fresh and not from *fault, so a new server fault replaces the last one, where those
    // of the robot add up.
    sim::ServerFault result;
    int number = 0;
    if (kind == "refuse") {
        result = sim::ServerFault::refuse();
    } else if (kind == "stall") {
        if (!wholeIn(words[1], "stall: MS", 0, sim::ServerFault::kMaxStallMs, number, error)) return false;
        result = sim::ServerFault::stall(number);
    } else if (kind == "status") {
        // The range spans the HTTP status classes, from informational to server error.
        if (!wholeIn(words[1], "status: CODE", 100, 599, number, error)) return false;
        result = sim::ServerFault::withStatus(number);
    } else if (kind == "empty") {
        result = sim::ServerFault::emptyBody();
    } else if (kind == "not-json") {
        result = sim::ServerFault::notJson();
    } else if (kind == "bad-signature") {
        result = sim::ServerFault::badSignature();
    } else if (kind == "throttle") {
        if (!wholeIn(words[1], "throttle: BPS", 1, 1000000000, number, error)) return false;
        result = sim::ServerFault::throttle(number);
    } else if (kind == "truncate" || kind == "corrupt") {
        const std::string what = kind + (kind == "truncate" ? ": BYTES" : ": OFFSET");
        // Both numbers count bytes from 0, so one bound serves them, and 1 << 30 still fits an
        // int.
        if (!wholeIn(words[1], what, 0, kMaxFileBytes, number, error)) return false;
        result = kind == "truncate" ? sim::ServerFault::truncate(number) : sim::ServerFault::corrupt(number);
    } else {
        result = sim::ServerFault::none();
    }
    if (fault) *fault = result;
    return true;
}

}  // namespace host
