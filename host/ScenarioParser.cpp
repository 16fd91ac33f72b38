/*
 * Turns scenario text into checked commands: a line is split into words, the words are matched
 * against the command table, and each parameter pattern of the matched entry takes one word or the
 * rest of the line. The split keeps where each word began, because free texts are cut from the raw
 * line instead of being joined from words. Arguments stay text: numbers are tested here, not
 * converted. Lines do not depend on one another, and the check of a waiting command goes through
 * parseLine again.
 */
#include "host/ScenarioParser.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "host/CommandTable.h"
#include "host/FaultPlan.h"
#include "host/HostSettings.h"
#include "host/NodePath.h"

namespace host {

namespace {

struct Token {
    std::string text;
    // Where the word starts in the line, its opening quote included, so restOfLine can still see
    // that a text is quoted as a whole.
    size_t offset = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A quote counts only at the start of a word: ab"c stays one word with the quote in it, while "a
// b"c gives the two words a b and c, as the closing quote ends a word even without a blank.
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

// The quotes go only when the second one is the last character: "a b" becomes a b, but "a" and "b"
// keeps all four, because its second quote stands at index 2.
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
    // getline yields no empty last piece after a trailing dot, so 1.0.2.3. would count as four;
    // the last character is tested for that. An empty piece inside, as in 1..2, already fails
    // isByte.
    return n == parts && !text.empty() && text.back() != '.';
}

// Serves the kinds that take exactly one word, except S. A kind that is none of the codes is read
// as a list of allowed words, so a misspelt code in the table would accept only its own spelling.
// W accepts any word, even an empty one.
bool checkWord(const std::string& word, const std::string& kind, const std::string& label, std::string& error) {
    bool good = true;
    std::string need;
    if (kind == "T") {
        good = ScenarioParser::isNumber(word) && std::strtod(word.c_str(), nullptr) >= 0.0;
        need = "a number of 0 or more";
        if (good && std::strtod(word.c_str(), nullptr) > ScenarioParser::kMaxSeconds) {
            error = label + " must be at most " + std::to_string(static_cast<long>(ScenarioParser::kMaxSeconds)) +
                    " seconds (a day), not " + word;
            return false;
        }
    } else if (kind == "F") {
        good = ScenarioParser::isCount(word);
        need = "a whole number of 0 or more";
        if (good && std::strtoll(word.c_str(), nullptr, 10) > ScenarioParser::kMaxFrames) {
            error = label + " must be at most " + std::to_string(ScenarioParser::kMaxFrames) +
                    " frames (a day), not " + word;
            return false;
        }
    } else if (kind == "P") {
        NodePath path;
        std::string reason;
        if (!NodePath::parse(word, path, reason)) {
            error = label + ": " + reason;
            return false;
        }
        return true;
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

// The whole text must be used up, so 1.5s fails although strtod reads 1.5 from it. strtod skips
// leading blanks, hence the test of the first character, and it tells overflow (1e999) through
// errno, which success does not clear.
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

// high holds the first digit of a pair, or -1 between pairs: 5 and then 0 give 5 * 16 + 0 = 80. On
// false, bytes may hold the pairs read so far, so the result has to be looked at first.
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

// The sign is tested apart from the value because -0 has the value 0 and would pass otherwise. A
// leading plus is accepted.
bool ScenarioParser::isCount(const std::string& text) {
    return isInteger(text) && text[0] != '-' && std::strtoll(text.c_str(), nullptr, 10) >= 0;
}

// On false the command may be half filled and has to be dropped, as parse does; error tells the
// first problem of the line only.
bool ScenarioParser::parseLine(const std::string& text, int line, ScenarioCommand& command, std::string& error) {
    command = ScenarioCommand();
    command.line = line;
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Decided before the split, so an open quote in a comment line is no error.
    if (first == std::string::npos || text[first] == '#') return true;
    std::vector<Token> tokens;
    if (!tokenize(text, tokens, error)) return false;

    const CommandTable& table = CommandTable::instance();
    const std::string& name = tokens[0].text;
    std::vector<std::string> words;
    for (const Token& token : tokens) words.push_back(token.text);
    const CommandDef* def = table.match(words);
    if (!def) {
        if (!table.isCommand(name)) {
            error = "unknown command \"" + name + "\"";
        } else if (tokens.size() < 2) {
            error = name + " needs one of: " + table.kindsOf(name);
        } else {
            error = name + ": unknown kind \"" + tokens[1].text + "\" (one of: " + table.kindsOf(name) + ")";
        }
        return false;
    }

    const std::string what = def->words;
    command.name = name;
    command.def = def;
    size_t next = 1;
    // The entry's words after the command word become one argument, however many they are. For
    // "server fault all" the kind is "fault all", which holds one blank, so next goes from 1 to 3,
    // the first word after the kind.
    if (what.size() > name.size()) {
        const std::string kind = what.substr(name.size() + 1);
        command.args.push_back(kind);
        next += static_cast<size_t>(std::count(kind.begin(), kind.end(), ' ')) + 1;
    }
    // A pattern starts with ? when its word may be left out. Without a colon, colon + 1 wraps
    // round to 0, so label and type are both the whole word.
    for (const char* pattern : def->params) {
        std::string word = pattern;
        const bool optional = word[0] == '?';
        if (optional) word = word.substr(1);
        const size_t colon = word.find(':');
        const std::string label = word.substr(0, colon);
        const std::string type = word.substr(colon + 1);
        const bool fault = type == "RF" || type == "SF" || type == "QF" || type == "LF";
        // Fault kinds go on even without words, so FaultPlan judges the empty list. For the other
        // kinds this keeps tokens[next] in range below.
        if (next >= tokens.size() && !fault) {
            // Leaving out an optional word ends the parameters, so nothing required may follow one
            // in the table.
            if (optional) break;
            error = what + ": " + label + " is missing";
            return false;
        }
        if (type == "R") {
            // Cut from the raw line, so runs of blanks inside the text survive. Moving next to the
            // end marks those words as used for the test after the loop.
            command.args.push_back(restOfLine(text, tokens[next].offset));
            next = tokens.size();
            break;
        }
        if (type == "E") {
            const std::string check = restOfLine(text, tokens[next].offset);
            auto parsed = std::make_shared<ScenarioCommand>();
            std::string reason;
            // The check keeps the number of the line it stands on. Its text goes to args and its
            // parsed form to check, and a bad check makes the whole line bad.
            if (!parseLine("expect " + check, line, *parsed, reason)) {
                error = what + ": " + reason;
                return false;
            }
            command.args.push_back(check);
            command.check = std::move(parsed);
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
        if (type == "L") {
            for (; next < tokens.size(); ++next) command.args.push_back(tokens[next].text);
            break;
        }
        if (fault) {
            const size_t firstFault = command.args.size();
            for (; next < tokens.size(); ++next) command.args.push_back(tokens[next].text);
            const std::vector<std::string> faultWords(command.args.begin() + static_cast<std::ptrdiff_t>(firstFault),
                                                      command.args.end());
            std::string reason;
            bool good = false;
            if (type == "RF") good = FaultPlan::robot(faultWords, nullptr, reason);
            if (type == "SF") good = FaultPlan::server(faultWords, nullptr, reason);
            if (type == "QF") {
                // The REQUEST word stands just before the fault.
                sim::SimFirmware::Step step = sim::SimFirmware::Step::Check;
                // The word before the fault decides the rules: when it names a firmware step, step
                // is filled and the firmware check applies, otherwise the one for requests.
                const bool firmware = firstFault > 0 && FaultPlan::firmwareStepOf(command.args[firstFault - 1], step);
                good = firmware ? FaultPlan::firmware(step, faultWords, nullptr, reason)
                                : FaultPlan::request(faultWords, nullptr, reason);
            }
            if (type == "LF") good = FaultPlan::link(faultWords, nullptr, reason);
            if (!good) {
                error = what + ": " + reason;
                return false;
            }
            break;
        }
        if (type == "S") {
            if (!HostSettings::isKnown(tokens[next].text)) {
                error = what + ": unknown setting \"" + tokens[next].text + "\"";
                return false;
            }
        } else if (!checkWord(tokens[next].text, type, what + ": " + label, error)) {
            return false;
        }
        command.args.push_back(tokens[next].text);
        ++next;
    }
    // The kinds that take the rest of the line have moved next to the end, so a word left here is
    // one too many.
    if (next < tokens.size()) {
        error = what + ": unexpected \"" + tokens[next].text + "\"";
        return false;
    }
    return true;
}

// Skipped lines are counted too, so the numbers match those in an editor. A carriage return left
// by Windows line ends counts as a blank in the split.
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
