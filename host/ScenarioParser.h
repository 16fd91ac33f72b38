#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/ScenarioCommand.h"

namespace host {

// Reads a scenario: one command per line; blank lines and lines whose first non-blank character
// is "#" are skipped. Words are separated by blanks; a word in double quotes may hold blanks or
// be empty (""). A free text at the end of a line (set, store, expect text/store/dialog, echo)
// runs to the end of the line, blanks kept, trimmed; in double quotes as a whole it is taken
// literally. Hex bytes (expect frame) and fault words (robot fault, server fault) take the rest of
// the words. Every line is checked against the command table (CommandTable) for its command, its
// number of words, its numbers and its node paths; a bad line is an error with its number, and
// parsing goes on so that all errors are reported.
//
// The kinds of words a command takes ("LABEL:KIND" in the table):
//   T a time in seconds, 0 to a day       F a number of frames, 0 to a day's worth
//   C a whole number of 0 or more         N a number            I a whole number
//   B a byte (0 to 255)                   M a module type code (0 to 255999)
//   V4 / V7 that many bytes, dotted (1.0.2.3)
//   W a word                              P a node path (NodePath)
//   S the name of a setting (HostSettings)
//   R the rest of the line                X the rest of the line as hex bytes
//   L the rest of the words, one argument each (one at least)
//   E the rest of the line as a check (what follows "expect")
//   RF / SF the rest of the words as a robot / server fault (FaultPlan)
//   QF / LF the rest of the words as a fault of one kind of request / of the link (FaultPlan)
//   a|b|c one of these words (or just one word)
class ScenarioParser {
public:
    // A day of virtual time: wait, frames and the other timed commands refuse more.
    static constexpr double kMaxSeconds = 86400.0;
    static constexpr long long kMaxFrames = 86400LL * 60;

    struct Error {
        int line = 0;
        std::string message;
    };
    struct Result {
        std::vector<ScenarioCommand> commands;
        std::vector<Error> errors;
        bool ok() const { return errors.empty(); }
    };

    static Result parse(const std::string& text);
    // One line; false with `error` set when it is bad. A skipped line gives true and no name.
    static bool parseLine(const std::string& text, int line, ScenarioCommand& command, std::string& error);

    // Numbers as the commands take them: finite decimals; whole numbers for counts and ids.
    static bool isNumber(const std::string& text);
    static bool isCount(const std::string& text);
    static bool isInteger(const std::string& text);
    // Bytes as hex digit pairs, blanks allowed between pairs ("50 02 0A", "50020A"); at least one.
    static bool parseHex(const std::string& text, std::vector<uint8_t>& bytes);
};

}  // namespace host
