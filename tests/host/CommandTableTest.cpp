/*
 * Keeps the command table, the parser and the files generated from the table in agreement. One
 * test feeds every entry's example through the parser, and the other rebuilds the generated text
 * and compares it with what is in the source tree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "host/CommandReference.h"
#include "host/CommandTable.h"
#include "host/ScenarioParser.h"

using host::CommandReference;
using host::CommandDef;
using host::CommandTable;
using host::ScenarioCommand;
using host::ScenarioParser;

namespace {

std::string readSource(const std::string& relative) {
    // Binary mode keeps line ends as they are, so the comparison is exact. A file that cannot be
    // opened comes back as an empty string.
    std::ifstream in(std::string(ORRIN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CommandTableTest, EveryCommandsExampleParsesToItsOwnEntry) {
    std::set<std::string> usages;
    for (const CommandDef& def : CommandTable::instance().entries()) {
        // The space is added only when there is an example, so commands without arguments get no
        // trailing blank.
        const std::string line = std::string(def.words) + (*def.example ? std::string(" ") + def.example : "");
        ScenarioCommand command;
        std::string error;
        ASSERT_TRUE(ScenarioParser::parseLine(line, 1, command, error)) << line << ": " << error;
        // Compares addresses: the line must lead to this very entry, not to another one whose
        // words also fit.
        EXPECT_EQ(command.def, &def) << line;
        EXPECT_NE(def.run, nullptr) << line;
        EXPECT_TRUE(usages.insert(CommandTable::usage(def)).second) << "written twice: " << line;
    }
}

TEST(CommandTableTest, TheReadmeAndTheParsersSeedsAreMadeFromTheTable) {
    const std::string hint = "out of date: run `host --write-command-docs` and commit the result";
    std::string spliced;
    std::string error;
    const std::string readme = readSource(CommandReference::kReadme);
    // Splicing puts the generated part into the readme just read, so a result equal to the input
    // means the file is up to date.
    ASSERT_TRUE(CommandReference::splice(readme, spliced, error)) << error;
    EXPECT_EQ(readme, spliced) << CommandReference::kReadme << " " << hint;
    EXPECT_EQ(readSource(CommandReference::kSeeds), CommandReference::seeds()) << CommandReference::kSeeds << " " << hint;
}

}  // namespace
