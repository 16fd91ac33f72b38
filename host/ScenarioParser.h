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
// the words. Every line is checked for its command, its number of words and its numbers; a bad
// line is an error with its number, and parsing goes on so that all errors are reported.
class ScenarioParser {
public:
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
