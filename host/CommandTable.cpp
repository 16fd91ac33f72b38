/*
 * Gathers the commands of the separate command sources into one flat list, built once on first
 * use, and answers lookups on it by whole words. entries_ and words_ are filled side by side, so
 * the same index means the same command in both, and match() relies on that. Nothing changes after
 * the constructor, so the pointers match() hands out stay good for as long as the table exists.
 */
#include "host/CommandTable.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "host/commands/AppCommands.h"
#include "host/commands/BuildCommands.h"
#include "host/commands/CheckCommands.h"
#include "host/commands/CourseCommands.h"
#include "host/commands/DumpCommands.h"
#include "host/commands/EditorCommands.h"
#include "host/commands/LessonCommands.h"
#include "host/commands/LessonPageCommands.h"
#include "host/commands/RadioCommands.h"
#include "host/commands/RobotCommands.h"
#include "host/commands/ScreenCommands.h"
#include "host/commands/ServerCommands.h"
#include "host/commands/SettingsCommands.h"
#include "host/commands/ShareCommands.h"
#include "host/commands/ShellCommands.h"
#include "host/commands/WidgetCommands.h"

namespace host {

namespace {

// Splits on any whitespace, so "server fault all" gives three words and extra spaces leave no
// empty ones.
std::vector<std::string> wordsOf(const char* text) {
    std::vector<std::string> words;
    std::stringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

}  // namespace

const CommandTable& CommandTable::instance() {
    static const CommandTable table;
    return table;
}

CommandTable::CommandTable() {
    // Takes the list by value so that its entries can be moved into the table. The family given
    // here replaces whatever the entry carried, and both vectors grow by one per command to keep
    // their indexes aligned.
    const auto add = [this](CommandFamily family, std::vector<CommandDef> defs) {
        for (CommandDef& def : defs) {
            def.family = family;
            words_.push_back(wordsOf(def.words));
            entries_.push_back(std::move(def));
        }
    };
    // The order of these calls is the table order, which the README rows, the seed lines and
    // kindsOf() all follow. One source may feed several families, and calls for one family need
    // not be adjacent, because the README tables pick their rows by family.
    add(CommandFamily::Robot, RobotCommands::table());
    add(CommandFamily::Robot, RadioCommands::table());
    add(CommandFamily::Server, ServerCommands::table());
    add(CommandFamily::Server, CourseCommands::server());
    add(CommandFamily::Server, ShareCommands::server());
    add(CommandFamily::App, AppCommands::table());
    add(CommandFamily::App, EditorCommands::app());
    add(CommandFamily::App, LessonCommands::table());
    add(CommandFamily::App, LessonPageCommands::table());
    add(CommandFamily::App, CourseCommands::app());
    add(CommandFamily::Screens, ScreenCommands::table());
    add(CommandFamily::Screens, CourseCommands::screens());
    add(CommandFamily::Screens, ShellCommands::table());
    add(CommandFamily::Screens, BuildCommands::screens());
    add(CommandFamily::Widgets, WidgetCommands::table());
    add(CommandFamily::Widgets, EditorCommands::table());
    add(CommandFamily::Screens, ShareCommands::table());
    add(CommandFamily::Settings, SettingsCommands::table());
    add(CommandFamily::Checks, CheckCommands::table());
    add(CommandFamily::Checks, WidgetCommands::checks());
    add(CommandFamily::Checks, EditorCommands::checks());
    add(CommandFamily::Checks, ShareCommands::checks());
    add(CommandFamily::Checks, SettingsCommands::checks());
    add(CommandFamily::Checks, CourseCommands::checks());
    add(CommandFamily::Checks, LessonPageCommands::checks());
    add(CommandFamily::Checks, ShellCommands::checks());
    add(CommandFamily::Checks, BuildCommands::checks());
    add(CommandFamily::Dumps, DumpCommands::table());
    add(CommandFamily::Dumps, EditorCommands::dumps());
    add(CommandFamily::Dumps, LessonCommands::dumps());
    add(CommandFamily::Dumps, LessonPageCommands::dumps());
    add(CommandFamily::Dumps, SettingsCommands::dumps());
    add(CommandFamily::Dumps, CourseCommands::dumps());
    add(CommandFamily::Dumps, BuildCommands::dumps());
}

// Kept in step with the enum by hand: splice() walks this list, so a family left out would never
// get its README table written.
const std::vector<CommandFamily>& CommandTable::families() {
    static const std::vector<CommandFamily> all = {CommandFamily::Robot,   CommandFamily::Server,
                                                   CommandFamily::App,     CommandFamily::Screens,
                                                   CommandFamily::Widgets, CommandFamily::Settings,
                                                   CommandFamily::Checks,  CommandFamily::Dumps};
    return all;
}

const char* CommandTable::familyName(CommandFamily family) {
    switch (family) {
        case CommandFamily::Robot: return "robot";
        case CommandFamily::Server: return "server";
        case CommandFamily::App: return "app";
        case CommandFamily::Screens: return "screens and input";
        case CommandFamily::Widgets: return "pop-ups and widgets";
        case CommandFamily::Settings: return "settings and firmware update";
        case CommandFamily::Checks: return "checks";
        case CommandFamily::Dumps: return "dumps";
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new family has no name.
    return "";
}

// Longest match wins: if both "a b" and "a b c" were entries, the line "a b c 5" would give the
// second, leaving "5" as its argument. Whole words are compared, so "tap" does not match a line
// starting with "tapped".
const CommandDef* CommandTable::match(const std::vector<std::string>& words) const {
    const CommandDef* best = nullptr;
    size_t bestWords = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::vector<std::string>& own = words_[i];
        // The size test has to come first, since std::equal reads as many words from the line as
        // the entry has.
        if (own.size() > words.size() || !std::equal(own.begin(), own.end(), words.begin())) continue;
        // Strictly greater, so of two entries with the same words the earlier one in the table is
        // kept.
        if (own.size() > bestWords) {
            best = &entries_[i];
            bestWords = own.size();
        }
    }
    return best;
}

// Reads the first word of an entry unchecked, so every command needs at least one word.
bool CommandTable::isCommand(const std::string& name) const {
    return std::any_of(words_.begin(), words_.end(),
                       [&](const std::vector<std::string>& own) { return own.front() == name; });
}

std::string CommandTable::kindsOf(const std::string& name) const {
    std::vector<std::string> kinds;
    for (const std::vector<std::string>& own : words_) {
        if (own.size() < 2 || own[0] != name) continue;
        // A linear search instead of a sorted set keeps table order. Two entries "x fault a" and
        // "x fault b" give "fault" once, and one-word entries add nothing.
        if (std::find(kinds.begin(), kinds.end(), own[1]) == kinds.end()) kinds.push_back(own[1]);
    }
    std::string text;
    for (const std::string& kind : kinds) text += (text.empty() ? "" : ", ") + kind;
    return text;
}

// Turns each "LABEL:KIND" into what a reader should type. A param "?STATE:on|off" would come out
// as " [on|off]", because its kind starts in lower case, while "STATE:NAME" would come out as "
// STATE".
std::string CommandTable::usage(const CommandDef& def) {
    std::string text = def.words;
    for (const char* param : def.params) {
        std::string word = param;
        const bool optional = word[0] == '?';
        if (optional) word.erase(0, 1);
        // Without a colon, find() gives npos: the label is then the whole word, and npos + 1 wraps
        // to 0, so the kind is the whole word as well and either choice shows the same text.
        const size_t colon = word.find(':');
        const std::string label = word.substr(0, colon);
        const std::string kind = word.substr(colon + 1);
        // A choice of words is written as its words.
        const bool choice = !kind.empty() && std::islower(static_cast<unsigned char>(kind[0]));
        const std::string shown = choice ? kind : label;
        text += optional ? " [" + shown + "]" : " " + shown;
    }
    return text;
}

}  // namespace host
