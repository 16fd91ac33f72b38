/*
 * Generates text from the command table and puts it on disk. write() reads the README, splice()
 * swaps the text between each family's markers for the rows from markdown(), and seeds() supplies
 * the second file. Splicing is finished in memory before anything is written, so a missing marker
 * leaves both files as they were.
 */
#include "host/CommandReference.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/CommandTable.h"

namespace host {

namespace {

// Built from familyName(), so changing a family's name there means changing its markers in the
// README too, or splice() no longer finds them.
std::string beginMarker(CommandFamily family) {
    return std::string("<!-- commands: ") + CommandTable::familyName(family) + " -->";
}

std::string endMarker(CommandFamily family) {
    return std::string("<!-- end of commands: ") + CommandTable::familyName(family) + " -->";
}

// A table cell keeps its pipes as text.
std::string cell(const std::string& text) {
    // An unescaped pipe would end the cell early: "on|off" becomes "on\|off".
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// Whole or not at all: a temporary file renamed over the old one.
bool writeFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".part";
    {
        // The inner block closes the stream before the rename. A failed flush returns earlier,
        // with the old file still in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

std::string CommandReference::markdown(CommandFamily family) {
    std::string text = "| command | effect |\n|---|---|\n";
    for (const CommandDef& def : CommandTable::instance().entries()) {
        if (def.family != family) continue;
        text += "| `" + cell(CommandTable::usage(def)) + "` | " + cell(def.effect) + " |\n";
    }
    return text;
}

bool CommandReference::splice(const std::string& readme, std::string& spliced, std::string& error) {
    spliced = readme;
    for (CommandFamily family : CommandTable::families()) {
        const std::string begin = beginMarker(family);
        const std::string end = endMarker(family);
        const size_t from = spliced.find(begin);
        // The end marker is looked for only after the begin marker. A missing begin marker passes
        // its npos on, so the one test below covers both cases.
        const size_t to = from == std::string::npos ? from : spliced.find(end, from);
        if (to == std::string::npos) {
            error = "no \"" + begin + "\" ... \"" + end + "\" in the README";
            // By now `spliced` may already hold new tables for earlier families, so it is not to
            // be used after a failure.
            return false;
        }
        const size_t inner = from + begin.size();
        // The markers themselves stay, which lets the next run find them and makes a repeated
        // splice give the same text.
        spliced.replace(inner, to - inner, "\n" + markdown(family));
    }
    return true;
}

std::string CommandReference::seeds() {
    std::string text;
    for (const CommandDef& def : CommandTable::instance().entries()) {
        text += def.words;
        // A command without arguments has an empty example, not a null one, since the pointer is
        // read here.
        if (*def.example) text += std::string(" ") + def.example;
        text += "\n";
    }
    return text;
}

bool CommandReference::write(const std::string& root, std::string& error) {
    const std::string readmePath = root + "/" + kReadme;
    std::string readme;
    std::string spliced;
    if (!readFile(readmePath, readme)) {
        error = "cannot read " + readmePath;
        return false;
    }
    if (!splice(readme, spliced, error)) return false;
    // The README goes first: if it fails the seeds are not tried, and if only the seeds fail the
    // README is already new.
    if (!writeFile(readmePath, spliced) || !writeFile(root + "/" + kSeeds, seeds())) {
        error = "cannot write the README or the seeds under " + root;
        return false;
    }
    return true;
}

}  // namespace host
