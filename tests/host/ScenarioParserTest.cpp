#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ScenarioParser.h"

using host::ScenarioCommand;
using host::ScenarioParser;

namespace {

struct GoodLine {
    const char* text;
    const char* name;
    std::vector<std::string> args;
};

TEST(ScenarioParserTest, GoodLinesGiveTheirCommandAndArguments) {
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
        {"answer cancel", "answer", {"cancel"}},
        {"robot drop", "robot", {"drop"}},
    };
    for (const GoodLine& row : table) {
        ScenarioCommand command;
        std::string error;
        ASSERT_TRUE(ScenarioParser::parseLine(row.text, 4, command, error)) << row.text << ": " << error;
        EXPECT_EQ(command.name, row.name) << row.text;
        EXPECT_EQ(command.args, row.args) << row.text;
        EXPECT_EQ(command.line, 4);
    }
}

TEST(ScenarioParserTest, CommentsAndBlankLinesAreSkipped) {
    for (const char* text : {"", "   ", "\t", "# a comment", "   #indented \"unclosed", "#"}) {
        ScenarioCommand command;
        std::string error;
        EXPECT_TRUE(ScenarioParser::parseLine(text, 1, command, error)) << text;
        EXPECT_TRUE(command.name.empty()) << text;
    }
}

struct BadLine {
    const char* text;
    const char* error;  // a part of the message
};

TEST(ScenarioParserTest, BadLinesAreRefusedWithTheirReason) {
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
        {"tap", "NAME is missing"},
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
    };
    for (const BadLine& row : table) {
        ScenarioCommand command;
        std::string error;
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
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[0].line, 2);
    EXPECT_EQ(result.commands[1].line, 4);
    EXPECT_EQ(result.commands[1].args, std::vector<std::string>{"3"});
    EXPECT_EQ(result.commands[2].line, 6);
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.errors[0].line, 5);
    EXPECT_EQ(result.errors[1].line, 7);
    EXPECT_FALSE(result.ok());
}

}  // namespace
