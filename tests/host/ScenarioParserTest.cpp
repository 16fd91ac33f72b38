/*
 * Checks how one line of a scenario becomes a command with a name and arguments, or an error with
 * its reason, and how a whole text is parsed. Two large tables hold good and bad lines, and a loop
 * gives each to parseLine(). That call returns true both for a command and for a line with nothing
 * to run, which leaves the name empty. An until line carries a second, parsed command as its
 * check. For a whole text, parse() collects commands and errors side by side, each with its line
 * number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CommandDef.h"
#include "host/ScenarioParser.h"

using host::ScenarioCommand;
using host::ScenarioParser;

namespace {

// One accepted line with the name and arguments it must give. The arguments stay text, also where
// they are numbers: "2e2" is checked as a number but handed on as written.
struct GoodLine {
    const char* text;
    const char* name;
    std::vector<std::string> args;
};

// Where a command has kinds, the kind becomes the first argument. A kind may be two words: "robot
// fault on fw-data from 3" starts with "fault on" and "server fault all refuse" with "fault all",
// while "server fault NoticeZan ..." starts with plain "fault". So the longer form has to be tried
// before the shorter one, or "on" and "all" would be taken for the next argument.
TEST(ScenarioParserTest, GoodLinesGiveTheirCommandAndArguments) {
    // A last argument that is free text takes the rest of the line: inner spaces stay, outer ones
    // go. Quotes are removed only when one pair encloses the whole value, which keeps its padding
    // or makes it empty; in "a" and "b" they belong to the text. A # after the command has begun
    // is plain text. The bytes of expect frame become one argument with single spaces, but those
    // of robot fault inject stay separate words. The largest wait is 86400 seconds, and the
    // largest frame count 5184000, which is 60 frames for each of them.
    const std::vector<GoodLine> table = {
        {"wait 3", "wait", {"3"}},
        {"  wait 0.25  ", "wait", {"0.25"}},
        {"frames 0", "frames", {"0"}},
        {"tap Button_1", "tap", {"Button_1"}},
        {"tap \"two words\"", "tap", {"two words"}},
        {"touch down 10 20", "touch", {"down", "10", "20"}},
        {"touch move -1.5 2e2 3", "touch", {"move", "-1.5", "2e2", "3"}},
        {"back", "back", {}},
        {"tilt 0 -0.5 1", "tilt", {"0", "-0.5", "1"}},
        {"set bluetooth off", "set", {"bluetooth", "off"}},
        {"set speech  move   forward ", "set", {"speech", "move   forward"}},
        {"store uuid \"\"", "store", {"uuid", ""}},
        {"store name \" padded \"", "store", {"name", " padded "}},
        {"store greeting say \"hi\" there", "store", {"greeting", "say \"hi\" there"}},
        {"store pair \"a\" and \"b\"", "store", {"pair", "\"a\" and \"b\""}},
        {"launch", "launch", {}},
        {"expect scene SplashScene", "expect", {"scene", "SplashScene"}},
        {"expect no-node loading", "expect", {"no-node", "loading"}},
        {"expect text title Hello world", "expect", {"text", "title", "Hello world"}},
        {"expect store language 2", "expect", {"store", "language", "2"}},
        {"expect file course/base/", "expect", {"file", "course/base/"}},
        {"expect dialog # not a comment here", "expect", {"dialog", "# not a comment here"}},
        {"dump tree", "dump", {"tree"}},
        {"shot splash.png", "shot", {"splash.png"}},
        {"shot cards/all.png \"all\"", "shot", {"cards/all.png", "all"}},
        {"answer cancel", "answer", {"cancel"}},
        {"robot drop", "robot", {"drop"}},
        {"app changeSpeed 2 150", "app", {"changeSpeed", "2", "150"}},
        {"app listModules", "app", {"listModules"}},
        {"program load res/scenarios/programs/my motor.json", "program", {"load", "res/scenarios/programs/my motor.json"}},
        {"program run", "program", {"run"}},
        {"program stop", "program", {"stop"}},
        {"robot module 17091 3", "robot", {"module", "17091", "3"}},
        {"robot module 21030 5 2 1.2.0.4", "robot", {"module", "21030", "5", "2", "1.2.0.4"}},
        {"robot modules clear", "robot", {"modules", "clear"}},
        {"robot serial 20.12.3.5.0.9.7", "robot", {"serial", "20.12.3.5.0.9.7"}},
        {"robot fault duplicate every 0.5", "robot", {"fault", "duplicate", "every", "0.5"}},
        {"robot fault inject 50 02 0a", "robot", {"fault", "inject", "50", "02", "0a"}},
        {"robot fault on fw-data from 3", "robot", {"fault on", "fw-data", "from", "3"}},
        {"robot fault on fw-finish refuse every", "robot", {"fault on", "fw-finish", "refuse", "every"}},
        {"server reply LoginZan user_login {\"error\": 7}", "server", {"reply", "LoginZan", "user_login", "{\"error\": 7}"}},
        {"server fault NoticeZan zan_notice stall 500", "server", {"fault", "NoticeZan", "zan_notice", "stall", "500"}},
        {"server fault all refuse", "server", {"fault all", "refuse"}},
        {"server file-fault /notice/n1.png status 404", "server", {"file-fault", "/notice/n1.png", "status", "404"}},
        {"expect frame 50 02  0A", "expect", {"frame", "50 02 0A"}},
        {"expect frame 50020A", "expect", {"frame", "50020A"}},
        {"expect speed 2 -50", "expect", {"speed", "2", "-50"}},
        {"expect program running", "expect", {"program", "running"}},
        {"expect program stopped", "expect", {"program", "stopped"}},
        {"dump frames", "dump", {"frames"}},
        {"dump requests", "dump", {"requests"}},
        {"wait 86400", "wait", {"86400"}},
        {"frames 5184000", "frames", {"5184000"}},
        {"tap panel/btn#2", "tap", {"panel/btn#2"}},
        {"tap @CourseProgram/return", "tap", {"@CourseProgram/return"}},
        {"type name Ada  Lovelace ", "type", {"name", "Ada  Lovelace"}},
        {"type name \"\"", "type", {"name", ""}},
        {"drag knob 300 -20", "drag", {"knob", "300", "-20"}},
        {"drag-to knob 420 530 1.5", "drag-to", {"knob", "420", "530", "1.5"}},
        {"slide volume 80", "slide", {"volume", "80"}},
        {"until 2 dialog Disconnect it?", "until", {"2", "dialog Disconnect it?"}},
    };
    for (const GoodLine& row : table) {
        ScenarioCommand command;
        std::string error;
        // The 4 is an arbitrary line number that must come back in the command. The call is
        // asserted because the command's fields mean nothing after a refusal.
        ASSERT_TRUE(ScenarioParser::parseLine(row.text, 4, command, error)) << row.text << ": " << error;
        EXPECT_EQ(command.name, row.name) << row.text;
        EXPECT_EQ(command.args, row.args) << row.text;
        EXPECT_EQ(command.line, 4);
    }
}

// The text after the seconds is parsed as if "expect" stood before it, so a mistake in the check
// is found when the scenario is read and not when the wait begins.
TEST(ScenarioParserTest, UntilCarriesItsCheckParsedAsAnExpectLine) {
    ScenarioCommand command;
    std::string error;
    ASSERT_TRUE(ScenarioParser::parseLine("until 1.5 text title Hello world", 3, command, error)) << error;
    // Asserted, since the lines below read through the pointer.
    ASSERT_NE(command.check, nullptr);
    EXPECT_EQ(command.check->name, "expect");
    EXPECT_EQ(command.check->args, (std::vector<std::string>{"text", "title", "Hello world"}));
    // The definition found is that of the kind "expect text", not of expect in general; its words
    // include the kind.
    EXPECT_STREQ(command.check->def->words, "expect text");
    // The check takes the number of the until line it stands in, so a failure can be reported
    // there.
    EXPECT_EQ(command.check->line, 3);
}

TEST(ScenarioParserTest, CommentsAndBlankLinesAreSkipped) {
    // A comment is recognised before quotes are looked at, so the unclosed quote in the indented
    // one is no error.
    for (const char* text : {"", "   ", "\t", "# a comment", "   #indented \"unclosed", "#"}) {
        ScenarioCommand command;
        std::string error;
        EXPECT_TRUE(ScenarioParser::parseLine(text, 1, command, error)) << text;
        // The empty name is what tells a skipped line from a command, as the return value is true
        // for both.
        EXPECT_TRUE(command.name.empty()) << text;
    }
}

struct BadLine {
    const char* text;
    // Matched as a substring, so a row can name just the words that matter to it.
    const char* error;  // a part of the message
};

// The message starts with the command and its kind, then the fault or argument at issue, as in
// "robot fault: drop: N is missing". For until, the message of the inner check follows its own
// prefix: "until: expect scene: NAME is missing". An unknown kind is answered with the list of
// those that exist.
TEST(ScenarioParserTest, BadLinesAreRefusedWithTheirReason) {
    // Many rows stand just past a limit that the good table reaches or the message names: 86400.5
    // seconds, 5184001 frames, module type 256000, stall 120001 and status 99. The words nan, inf
    // and 0x10 are refused although the C library's number parsing would take them. A count of
    // 99999999999, too large for 32 bits, is called no whole number, while 5184001 gets the
    // message about the day. Versions and serials need their exact count of bytes up to 255, so an
    // empty part, a trailing dot or 300 is refused.
    const std::vector<BadLine> table = {
        {"jump 3", "unknown command \"jump\""},
        {"wait", "SECONDS is missing"},
        {"wait -1", "a number of 0 or more"},
        {"wait soon", "a number of 0 or more"},
        {"wait nan", "a number of 0 or more"},
        {"wait inf", "a number of 0 or more"},
        {"wait 0x10", "a number of 0 or more"},
        {"wait 1 2", "unexpected \"2\""},
        {"frames 1.5", "a whole number of 0 or more"},
        {"frames -2", "a whole number of 0 or more"},
        {"frames 99999999999", "a whole number of 0 or more"},
        {"tap", "PATH is missing"},
        {"wait 86400.5", "wait: SECONDS must be at most 86400 seconds (a day), not 86400.5"},
        {"wait 100000000", "at most 86400 seconds (a day)"},
        {"frames 5184001", "frames: N must be at most 5184000 frames (a day), not 5184001"},
        {"tap a//b", "tap: PATH: \"a//b\" has an empty part"},
        {"tap \"\"", "has an empty part"},
        {"tap btn#0", "the N of NAME#N must be a whole number from 1, not \"0\""},
        {"tap btn#", "the N of NAME#N must be a whole number from 1"},
        {"tap panel/@Button", "a class (@) can only be the first part"},
        {"tap @", "has an empty part"},
        {"type name", "type: TEXT is missing"},
        {"drag knob 1", "drag: DY is missing"},
        {"drag knob 1 2 -1", "drag: SECONDS must be a number of 0 or more"},
        {"slide volume -1", "slide: PERCENT must be a whole number of 0 or more"},
        {"until 2", "until: CHECK is missing"},
        {"until soon scene Home", "until: SECONDS must be a number of 0 or more"},
        {"until 2 weather sunny", "until: expect: unknown kind \"weather\""},
        {"until 2 scene", "until: expect scene: NAME is missing"},
        {"until 2 node a//b", "until: expect node: PATH: \"a//b\" has an empty part"},
        {"shot", "FILE is missing"},
        {"shot a.png b c", "unexpected \"c\""},
        {"tap a b", "unexpected \"b\""},
        {"touch press 1 2", "one of down|move|up"},
        {"touch down 1", "Y is missing"},
        {"touch up 1 2 id", "ID must be a whole number"},
        {"touch up 1 2 3 4", "unexpected \"4\""},
        {"back now", "unexpected \"now\""},
        {"tilt 1 2", "Z is missing"},
        {"set bluetooth", "VALUE is missing"},
        {"set blutooth on", "unknown setting \"blutooth\""},
        {"store key", "VALUE is missing"},
        {"expect", "expect needs one of"},
        {"expect colour red", "unknown kind \"colour\""},
        {"expect scene", "NAME is missing"},
        {"expect text title", "TEXT is missing"},
        {"dump everything", "unknown kind \"everything\""},
        {"answer maybe", "one of ok|cancel"},
        {"tap \"unclosed", "quote is not closed"},
        {"robot", "robot needs one of: connect, drop, module, modules, serial, version, fault"},
        {"robot fly", "robot: unknown kind \"fly\""},
        {"robot connect now", "robot connect: unexpected \"now\""},
        {"app changeVoice 256", "app changeVoice: VALUE must be a whole number from 0 to 255"},
        {"app changeSpeed 2", "app changeSpeed: SPEED is missing"},
        {"program load", "program load: FILE is missing"},
        {"program run now", "program run: unexpected \"now\""},
        {"program start", "program: unknown kind \"start\" (one of: load, run, stop, write)"},
        {"expect program paused", "expect program: STATE must be one of running|stopped, not \"paused\""},
        {"robot module motor 3", "robot module: TYPE must be a module type code from 0 to 255999"},
        {"robot module 256000 3", "TYPE must be a module type code"},
        {"robot module 17091", "robot module: COLOUR is missing"},
        {"robot module 17091 -1", "COLOUR must be a whole number from 0 to 255"},
        {"robot module 17091 3 0 1.0.0", "VERSION must be four bytes"},
        {"robot module 17091 3 0 1.0.0.0 extra", "robot module: unexpected \"extra\""},
        {"robot modules", "robot modules: ACTION is missing"},
        {"robot modules drop", "ACTION must be one of clear"},
        {"robot serial 20.12.3.5.0.9", "SERIAL must be seven bytes"},
        {"robot serial 20.12.3.5.0.9.300", "SERIAL must be seven bytes"},
        {"robot version 1..0.0", "VERSION must be four bytes"},
        {"robot version 1.0.0.0.", "VERSION must be four bytes"},
        {"robot fault", "robot fault: FAULT is missing (one of: silent, drop,"},
        {"robot fault explode", "robot fault: unknown fault \"explode\""},
        {"robot fault drop", "robot fault: drop: N is missing"},
        {"robot fault drop some", "drop: N must be a whole number of 0 or more or \"every\""},
        {"robot fault delay -1", "delay: SECONDS must be a number of 0 or more"},
        {"robot fault silent now", "robot fault: silent: unexpected \"now\""},
        {"robot fault truncate 1", "truncate: BYTES is missing"},
        {"robot fault truncate 1 300", "truncate: BYTES must be a whole number from 0 to 255"},
        {"robot fault on version refuse 1", "robot fault on: unknown fault \"refuse\""},
        {"robot fault on fw-check refuse 1", "refuse: only fw-data and fw-finish answer with a status"},
        {"robot fault on fw-reset delay 1", "fw-reset: the reset has no answer"},
        {"robot fault on fw-stop silent", "robot fault on: REQUEST must be one of"},
        {"robot fault drop-after 0", "drop-after: N must be a whole number from 1 to 1000000"},
        {"robot fault inject", "inject: HEX is missing"},
        {"robot fault inject 5 02", "inject: HEX must be bytes in hex"},
        {"robot fault inject 50 0G", "inject: HEX must be bytes in hex"},
        {"server", "server needs one of: reply, fault, file-fault, clear"},
        {"server reply LoginZan user_login", "server reply: JSON is missing"},
        {"server fault NoticeZan", "server fault: ACT is missing"},
        {"server fault NoticeZan zan_notice", "server fault: FAULT is missing (one of: refuse, stall,"},
        {"server fault NoticeZan zan_notice sleep", "unknown fault \"sleep\""},
        {"server fault all stall", "server fault all: stall: MS is missing"},
        {"server fault all stall 120001", "stall: MS must be a whole number from 0 to 120000"},
        {"server fault all status 99", "status: CODE must be a whole number from 100 to 599"},
        {"server fault all refuse twice", "server fault all: refuse: unexpected \"twice\""},
        {"server file-fault /notice/n1.png", "server file-fault: FAULT is missing"},
        {"server clear all", "server clear: unexpected \"all\""},
        {"expect frame", "expect frame: HEX is missing"},
        {"expect frame 50 2", "HEX must be bytes in hex"},
        {"expect speed 2", "expect speed: VALUE is missing"},
        {"dump frames now", "dump frames: unexpected \"now\""},
    };
    for (const BadLine& row : table) {
        ScenarioCommand command;
        std::string error;
        // Not asserted, so one wrong row does not hide the results of the rows after it.
        EXPECT_FALSE(ScenarioParser::parseLine(row.text, 1, command, error)) << row.text;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.text << " gave: " << error;
    }
}

TEST(ScenarioParserTest, AWholeScenarioKeepsLineNumbersAndReportsEveryBadLine) {
    const std::string text =
        "# demo\n"
        "launch\n"
        "\n"
        "wait 3\r\n"
        "wait later\n"
        "expect scene SplashScene\n"
        "fly away\n";
    ScenarioParser::Result result = ScenarioParser::parse(text);
    // Launch, wait and expect remain; the comment and the blank line give no command. The count is
    // asserted so that the indexing below stays in range.
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[0].line, 2);
    EXPECT_EQ(result.commands[1].line, 4);
    EXPECT_EQ(result.commands[1].args, std::vector<std::string>{"3"});
    EXPECT_EQ(result.commands[2].line, 6);
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.errors[0].line, 5);
    EXPECT_EQ(result.errors[1].line, 7);
    // One bad line is enough for ok() to be false, even though the good commands were collected.
    EXPECT_FALSE(result.ok());
}

}  // namespace
