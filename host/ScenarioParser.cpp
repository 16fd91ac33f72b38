#include "host/ScenarioParser.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "host/FaultSpec.h"
#include "host/HostSettings.h"

namespace host {

namespace {

// What a command takes, word by word. Each entry is "LABEL:KIND" with KIND one of
//   T a time (number >= 0), C a count (whole number >= 0), N a number, I a whole number,
//   B a byte (0 to 255), M a module type code (0 to 255999), V4 / V7 that many bytes in dotted
//   form (1.0.2.3), W a word, R the rest of the line, X the rest of the line as hex bytes,
//   RF / SF the rest of the words as a robot / server fault, a|b|c one of these words;
// a leading "?" marks a last word that may be left out. A kind of two words ("fault all") wins
// over one of its first word.
struct Syntax {
    const char* name;
    const char* kind;  // the first argument (or two) of commands with kinds, else null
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
        {"app", "initBlue", {}},
        {"app", "changeVoice", {"VALUE:B"}},
        {"app", "changeSpeed", {"PORT:I", "SPEED:I"}},
        {"app", "listModules", {}},
        {"program", "load", {"FILE:R"}},
        {"program", "run", {}},
        {"program", "stop", {}},
        {"robot", "connect", {}},
        {"robot", "drop", {}},
        {"robot", "module", {"TYPE:M", "COLOUR:B", "?COLOUR2:B", "?VERSION:V4"}},
        {"robot", "modules", {"ACTION:clear"}},
        {"robot", "serial", {"SERIAL:V7"}},
        {"robot", "version", {"VERSION:V4"}},
        {"robot", "fault", {"FAULT:RF"}},
        {"server", "reply", {"CON:W", "ACT:W", "JSON:R"}},
        {"server", "fault", {"CON:W", "ACT:W", "FAULT:SF"}},
        {"server", "fault all", {"FAULT:SF"}},
        {"server", "file-fault", {"PATH:W", "FAULT:SF"}},
        {"server", "clear", {}},
        {"echo", nullptr, {"TEXT:R"}},
        {"shot", nullptr, {"FILE:W", "?NODE:W"}},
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
        {"expect", "frame", {"HEX:X"}},
        {"expect", "speed", {"CHANNEL:I", "VALUE:I"}},
        {"expect", "program", {"STATE:running|stopped"}},
        {"dump", "tree", {}},
        {"dump", "store", {}},
        {"dump", "events", {}},
        {"dump", "calls", {}},
        {"dump", "dialogs", {}},
        {"dump", "frames", {}},
        {"dump", "requests", {}},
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

// The first words of the kinds of a command, each once, in table order.
std::string kindsOf(const std::string& name) {
    std::vector<std::string> kinds;
    for (const Syntax& s : syntaxTable()) {
        if (name != s.name || !s.kind) continue;
        std::string first = s.kind;
        first = first.substr(0, first.find(' '));
        if (std::find(kinds.begin(), kinds.end(), first) == kinds.end()) kinds.push_back(first);
    }
    std::string text;
    for (const std::string& kind : kinds) text += (text.empty() ? "" : ", ") + kind;
    return text;
}

size_t wordsOf(const char* kind) {
    return static_cast<size_t>(std::count(kind, kind + std::strlen(kind), ' ')) + 1;
}

// The kind whose words follow the command's name; the longest one that matches.
const Syntax* findSyntax(const std::vector<Token>& tokens, bool& hasKinds) {
    hasKinds = false;
    const Syntax* best = nullptr;
    size_t bestWords = 0;
    for (const Syntax& s : syntaxTable()) {
        if (tokens[0].text != s.name) continue;
        if (!s.kind) return &s;
        hasKinds = true;
        std::stringstream words(s.kind);
        std::string word;
        size_t n = 0;
        bool match = true;
        while (match && words >> word) {
            ++n;
            match = n < tokens.size() && tokens[n].text == word;
        }
        if (match && n > bestWords) {
            best = &s;
            bestWords = n;
        }
    }
    return best;
}

bool isByte(const std::string& text) {
    return ScenarioParser::isCount(text) && std::strtol(text.c_str(), nullptr, 10) <= 255;
}

bool isDotted(const std::string& text, size_t parts) {
    std::stringstream pieces(text);
    std::string piece;
    size_t n = 0;
    while (std::getline(pieces, piece, '.')) {
        if (!isByte(piece)) return false;
        ++n;
    }
    return n == parts && !text.empty() && text.back() != '.';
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
    } else if (kind == "B") {
        good = isByte(word);
        need = "a whole number from 0 to 255";
    } else if (kind == "M") {
        good = ScenarioParser::isCount(word) && std::strtol(word.c_str(), nullptr, 10) <= 255999;
        need = "a module type code from 0 to 255999";
    } else if (kind == "V4" || kind == "V7") {
        good = isDotted(word, kind == "V4" ? 4 : 7);
        need = kind == "V4" ? "four bytes, e.g. 1.0.2.3" : "seven bytes, e.g. 20.12.3.5.0.9.7";
    } else if (kind != "W") {  // one of the words a|b|c (or just one)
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

bool ScenarioParser::parseHex(const std::string& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    int high = -1;
    for (char c : text) {
        if (isBlank(c)) {
            if (high >= 0) return false;  // a lone digit before a blank
            continue;
        }
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return high < 0 && !bytes.empty();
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
    bool hasKinds = false;
    const Syntax* syntax = findSyntax(tokens, hasKinds);
    if (!syntax) {
        if (!hasKinds) {
            error = "unknown command \"" + name + "\"";
        } else if (tokens.size() < 2) {
            error = name + " needs one of: " + kindsOf(name);
        } else {
            error = name + ": unknown kind \"" + tokens[1].text + "\" (one of: " + kindsOf(name) + ")";
        }
        return false;
    }

    std::string what = syntax->kind ? name + " " + syntax->kind : name;
    command.name = name;
    size_t next = 1;
    if (syntax->kind) {
        command.args.push_back(syntax->kind);
        next += wordsOf(syntax->kind);
    }
    for (const char* pattern : syntax->words) {
        std::string word = pattern;
        const bool optional = word[0] == '?';
        if (optional) word = word.substr(1);
        const size_t colon = word.find(':');
        const std::string label = word.substr(0, colon);
        const std::string type = word.substr(colon + 1);
        const bool fault = type == "RF" || type == "SF";
        if (next >= tokens.size() && !fault) {
            if (optional) break;
            error = what + ": " + label + " is missing";
            return false;
        }
        if (type == "R") {
            command.args.push_back(restOfLine(text, tokens[next].offset));
            next = tokens.size();
            break;
        }
        if (type == "X") {
            std::string hex;
            for (; next < tokens.size(); ++next) hex += (hex.empty() ? "" : " ") + tokens[next].text;
            std::vector<uint8_t> bytes;
            if (!parseHex(hex, bytes)) {
                error = what + ": " + label + " must be bytes in hex, e.g. 50 02 0A, not \"" + hex + "\"";
                return false;
            }
            command.args.push_back(hex);
            break;
        }
        if (fault) {
            const size_t first = command.args.size();
            for (; next < tokens.size(); ++next) command.args.push_back(tokens[next].text);
            const std::vector<std::string> fault(command.args.begin() + static_cast<std::ptrdiff_t>(first),
                                                 command.args.end());
            std::string reason;
            const bool good = type == "RF" ? FaultSpec::robot(fault, nullptr, reason)
                                           : FaultSpec::server(fault, nullptr, reason);
            if (!good) {
                error = what + ": " + reason;
                return false;
            }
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
