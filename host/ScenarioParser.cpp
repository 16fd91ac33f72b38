#include "host/ScenarioParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/HostSettings.h"

namespace host {

namespace {

// What a command takes, word by word. Each entry is "LABEL:KIND" with KIND one of
//   T a time (number >= 0), C a count (whole number >= 0), N a number, I a whole number,
//   W a word, R the rest of the line, a|b|c one of these words;
// a leading "?" marks a last word that may be left out.
struct Syntax {
    const char* name;
    const char* kind;  // the first argument of expect and dump, else null
    std::vector<const char*> words;
};

const std::vector<Syntax>& syntaxTable() {
    static const std::vector<Syntax> table = {
        {"wait", nullptr, {"SECONDS:T"}},
        {"frames", nullptr, {"N:C"}},
        {"tap", nullptr, {"NAME:W"}},
        {"touch", nullptr, {"PHASE:down|move|up", "X:N", "Y:N", "?ID:I"}},
        {"back", nullptr, {}},
        {"tilt", nullptr, {"X:N", "Y:N", "Z:N"}},
        {"set", nullptr, {"NAME:W", "VALUE:R"}},
        {"store", nullptr, {"KEY:W", "VALUE:R"}},
        {"launch", nullptr, {}},
        {"background", nullptr, {}},
        {"foreground", nullptr, {}},
        {"answer", nullptr, {"BUTTON:ok|cancel"}},
        {"app", nullptr, {"ENTRY:initBlue"}},
        {"robot", nullptr, {"ACTION:connect|drop"}},
        {"echo", nullptr, {"TEXT:R"}},
        {"expect", "scene", {"NAME:W"}},
        {"expect", "node", {"NAME:W"}},
        {"expect", "no-node", {"NAME:W"}},
        {"expect", "text", {"NAME:W", "TEXT:R"}},
        {"expect", "store", {"KEY:W", "VALUE:R"}},
        {"expect", "no-store", {"KEY:W"}},
        {"expect", "file", {"PATH:W"}},
        {"expect", "no-file", {"PATH:W"}},
        {"expect", "event", {"NAME:W"}},
        {"expect", "no-event", {"NAME:W"}},
        {"expect", "call", {"METHOD:W"}},
        {"expect", "no-call", {"METHOD:W"}},
        {"expect", "dialog", {"TEXT:R"}},
        {"expect", "no-dialog", {}},
        {"expect", "analytics", {"NAME:W"}},
        {"expect", "sound", {"FILE:W"}},
        {"expect", "request", {"ROUTE:W"}},
        {"expect", "no-request", {"ROUTE:W"}},
        {"dump", "tree", {}},
        {"dump", "store", {}},
        {"dump", "events", {}},
        {"dump", "calls", {}},
        {"dump", "dialogs", {}},
    };
    return table;
}

struct Token {
    std::string text;
    size_t offset = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool tokenize(const std::string& text, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i >= text.size()) break;
        Token token;
        token.offset = i;
        if (text[i] == '"') {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a quote is not closed";
                return false;
            }
            token.text = text.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t start = i;
            while (i < text.size() && !isBlank(text[i])) ++i;
            token.text = text.substr(start, i - start);
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

std::string restOfLine(const std::string& text, size_t offset) {
    size_t end = text.size();
    while (end > offset && isBlank(text[end - 1])) --end;
    std::string rest = text.substr(offset, end - offset);
    // Quoted as a whole: one pair of quotes around everything.
    if (rest.size() >= 2 && rest.front() == '"' && rest.find('"', 1) == rest.size() - 1) {
        rest = rest.substr(1, rest.size() - 2);
    }
    return rest;
}

std::string kindsOf(const std::string& name) {
    std::string kinds;
    for (const Syntax& s : syntaxTable()) {
        if (name != s.name || !s.kind) continue;
        if (!kinds.empty()) kinds += ", ";
        kinds += s.kind;
    }
    return kinds;
}

const Syntax* findSyntax(const std::string& name, const std::string& kind, bool& hasKinds) {
    hasKinds = false;
    for (const Syntax& s : syntaxTable()) {
        if (name != s.name) continue;
        if (!s.kind) return &s;
        hasKinds = true;
        if (kind == s.kind) return &s;
    }
    return nullptr;
}

bool checkWord(const std::string& word, const std::string& kind, const std::string& label, std::string& error) {
    bool good = true;
    const char* need = "";
    if (kind == "T") {
        good = ScenarioParser::isNumber(word) && std::strtod(word.c_str(), nullptr) >= 0.0;
        need = "a number of 0 or more";
    } else if (kind == "C") {
        good = ScenarioParser::isCount(word);
        need = "a whole number of 0 or more";
    } else if (kind == "N") {
        good = ScenarioParser::isNumber(word);
        need = "a number";
    } else if (kind == "I") {
        good = ScenarioParser::isInteger(word);
        need = "a whole number";
    } else if (kind.find('|') != std::string::npos) {
        good = false;
        std::stringstream choices(kind);
        std::string choice;
        while (std::getline(choices, choice, '|')) good = good || word == choice;
        if (!good) {
            error = label + " must be one of " + kind + ", not \"" + word + "\"";
            return false;
        }
        return true;
    }
    if (!good) error = label + " must be " + need + ", not \"" + word + "\"";
    return good;
}

}  // namespace

bool ScenarioParser::isNumber(const std::string& text) {
    if (text.empty() || isBlank(text[0])) return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value) &&
           text.find_first_of("xXnN") == std::string::npos;  // no hex, inf or nan forms
}

bool ScenarioParser::isInteger(const std::string& text) {
    if (text.empty() || isBlank(text[0])) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size() && value >= -2147483647LL && value <= 2147483647LL;
}

bool ScenarioParser::isCount(const std::string& text) {
    return isInteger(text) && text[0] != '-' && std::strtoll(text.c_str(), nullptr, 10) >= 0;
}

bool ScenarioParser::parseLine(const std::string& text, int line, ScenarioCommand& command, std::string& error) {
    command = ScenarioCommand();
    command.line = line;
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] == '#') return true;
    std::vector<Token> tokens;
    if (!tokenize(text, tokens, error)) return false;

    const std::string& name = tokens[0].text;
    const std::string kind = tokens.size() > 1 ? tokens[1].text : std::string();
    bool hasKinds = false;
    const Syntax* syntax = findSyntax(name, kind, hasKinds);
    if (!syntax) {
        if (!hasKinds) {
            error = "unknown command \"" + name + "\"";
        } else if (kind.empty()) {
            error = name + " needs one of: " + kindsOf(name);
        } else {
            error = name + ": unknown kind \"" + kind + "\" (one of: " + kindsOf(name) + ")";
        }
        return false;
    }

    std::string what = syntax->kind ? name + " " + syntax->kind : name;
    command.name = name;
    size_t next = 1;
    if (syntax->kind) {
        command.args.push_back(syntax->kind);
        next = 2;
    }
    for (const char* spec : syntax->words) {
        std::string word = spec;
        const bool optional = word[0] == '?';
        if (optional) word = word.substr(1);
        const size_t colon = word.find(':');
        const std::string label = word.substr(0, colon);
        const std::string type = word.substr(colon + 1);
        if (next >= tokens.size()) {
            if (optional) break;
            error = what + ": " + label + " is missing";
            return false;
        }
        if (type == "R") {
            command.args.push_back(restOfLine(text, tokens[next].offset));
            next = tokens.size();
            break;
        }
        if (!checkWord(tokens[next].text, type, what + ": " + label, error)) return false;
        command.args.push_back(tokens[next].text);
        ++next;
    }
    if (next < tokens.size()) {
        error = what + ": unexpected \"" + tokens[next].text + "\"";
        return false;
    }
    if (name == "set" && !HostSettings::isKnown(command.args[0])) {
        error = "set: unknown setting \"" + command.args[0] + "\"";
        return false;
    }
    return true;
}

ScenarioParser::Result ScenarioParser::parse(const std::string& text) {
    Result result;
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        ScenarioCommand command;
        std::string error;
        if (!parseLine(line, number, command, error)) {
            result.errors.push_back({number, error});
        } else if (!command.name.empty()) {
            result.commands.push_back(std::move(command));
        }
    }
    return result;
}

}  // namespace host
