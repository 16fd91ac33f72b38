/*
 * Runs the scenario commands that work the block editors on the programming screen. The four
 * static methods hand out CommandDef rows, each tying a command's words and operands to one
 * handler in the unnamed namespace. A handler that cannot do its work returns false and leaves the
 * reason in the failure string. Blocks are looked up afresh in ElementOperation's list and open
 * editors by name, so no pointer is kept between commands. A two-word command has its second word
 * in args[0] and its operands from args[1] on, while those of `row` begin at args[0].
 */
#include "host/commands/EditorCommands.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/base/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "host/EditorWatch.h"
#include "host/HostApp.h"
#include "host/NodeQuery.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ElementUnit.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/MusicEdit.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "programming/workspace/VariableListEditor.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// Canvas block BLOCK (1-based, list order), or null with the failure.
ElementUnit* canvasBlock(const std::string& what, const std::string& number, std::string& failure) {
    const auto& blocks = ElementOperation::getInstance()->getElementArr();
    const long index = std::strtol(number.c_str(), nullptr, 10);
    // Text that is no number parses as 0 and is refused here along with 0 and the negatives. With
    // 3 blocks, "3" passes and reads blocks[2], while "4" fails with "(3 listed)". The list keeps
    // ownership of the block handed back.
    if (index < 1 || static_cast<size_t>(index) > blocks.size()) {
        failure = what + ": there is no canvas block " + number + " (" + std::to_string(blocks.size()) + " listed)";
        return nullptr;
    }
    return blocks[static_cast<size_t>(index) - 1].get();
}

// One whole touch: finger 0 goes down, the host advances by the given seconds, and the same finger
// lifts at the same point, so nothing is dragged. The log is polled after the release, when both
// ends of the touch have been handled.
void press(HostApp& app, engine::GLView* view, const engine::Vec2& at, double seconds) {
    view->touchesBegan({0}, {at});
    app.advance(seconds);
    view->touchesEnded({0}, {at});
    app.log().poll();
}

// Each lookup (view, block, widget, button) is tried only when the one before it succeeded, so the
// failure told is that of the first missing link.
bool paramTap(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("param tap", failure);
    ElementUnit* block = view ? canvasBlock("param tap", command.args[1], failure) : nullptr;
    if (!block) return false;
    const std::string& name = command.args[2];
    // dynamic_cast of null is null, so a block without a scene root, a name not found and a child
    // of another class all end in the same failure below.
    auto* widget = dynamic_cast<ElementDropList*>(block->getSceneRoot() ? block->getSceneRoot()->getChildByName(name) : nullptr);
    engine::ui::Button* button = widget ? widget->getButton() : nullptr;
    if (!button) {
        failure = "param tap: block " + command.args[1] + " has no parameter widget " + name;
        return false;
    }
    // The touch goes to a point on the screen, not to the button, so pressing the centre of a
    // hidden one would reach whatever else lies there.
    if (!NodeQuery::isShown(button)) {
        failure = "param tap: the button of " + name + " of block " + command.args[1] + " is hidden";
        return false;
    }
    const engine::Vec2 at = NodeQuery::worldCenter(button);
    const double seconds = command.args.size() > 3 ? CommandSupport::number(command.args[3]) : 0.0;
    // Noted before the press, so that the note stands ahead of the lines the press brings about.
    app.log().add("note", "param tap " + command.args[1] + " " + name + " at " + CommandSupport::pointText(at));
    press(app, view, at, seconds);
    return true;
}

// The open editor with rows: the sound chooser, the variable editor or the voice editor.
engine::Node* openRowEditor(std::string& failure) {
    ProgrammingMainLayer* screen = ElementOperation::getInstance()->getCruProgrammingMainLayer();
    // The first name found wins, in this order. Without a programming screen each lookup gives
    // null and the loop ends in the failure.
    for (const char* name : {ElementDropList::kMusicEditName, ElementDropList::kVariableEditName,
                             ElementDropList::kVoiceEditorName}) {
        if (engine::Node* open = screen ? screen->getChildByName(name) : nullptr) return open;
    }
    failure = "row: no sound, variable or voice editor is open";
    return nullptr;
}

// Row N's "VariableNode" or "proMusicNode", scrolled into view.
engine::Node* rowNode(engine::Node* editor, int n, std::string& failure) {
    engine::ui::ListView* list = nullptr;
    engine::Node* row = nullptr;
    int index = 0;
    // Editors are told apart by class, not by the name they were found under. One of neither class
    // leaves row null and fails as having no such row.
    if (auto* music = dynamic_cast<MusicEdit*>(editor)) {
        list = music->getListView();
        index = n;  // after the spacer
        // Item 0 is the spacer, so N is the item index as it stands: with 4 items, rows 1 to 3
        // exist.
        if (list && n >= 1 && static_cast<size_t>(n) < list->getItemCount()) row = list->getItem(n)->getChildByName("proMusicNode");
    } else if (auto* entries = dynamic_cast<VariableListEditor*>(editor)) {
        list = entries->getListView();
        const auto& rows = entries->getRows();
        if (n >= 1 && static_cast<size_t>(n) <= rows.size()) {
            // The rows vector has no spacer, so row 1 is rows[0]. Its place in the list view can
            // differ and is asked of the list.
            row = rows[static_cast<size_t>(n) - 1]->getChildByName("VariableNode");
            index = list ? list->getIndex(rows[static_cast<size_t>(n) - 1]) : 0;
        }
    }
    if (!row) {
        failure = "row: the open editor has no row " + std::to_string(n);
        return nullptr;
    }
    list->jumpToItem(index, engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    return row;
}

// The row is found and scrolled to before the action is checked, so a command with a wrong operand
// may already have moved the list when it fails.
bool rowCommand(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("row", failure);
    engine::Node* editor = view ? openRowEditor(failure) : nullptr;
    engine::Node* row = editor ? rowNode(editor, CommandSupport::whole(command.args[0]), failure) : nullptr;
    if (!row) return false;
    const std::string action = command.args.size() > 1 ? command.args[1] : "";
    // TEXT must be there exactly when the action is `type`. "row 2 type" fails as true against
    // false; "row 2 rename x" fails as false against true, and then args[2] surely exists to be
    // quoted.
    if ((action == "type") != (command.args.size() > 2)) {
        failure = action == "type" ? "row: type needs a TEXT" : "row: unexpected \"" + command.args[2] + "\"";
        return false;
    }
    // A command without an action falls through to Button_1, the row's body.
    const char* part = action == "rename" ? "Button_2" : action == "delete" ? "Button_2_0" : action == "confirm" ? "Button_1_0"
                       : action == "type" ? "TextField_1" : "Button_1";
    engine::Node* target = row->getChildByName(part);
    if (!target || !NodeQuery::isShown(target)) {
        failure = "row " + command.args[0] + ": its " + part + " is not shown";
        return false;
    }
    if (action == "type") {
        app.log().add("note", "row " + command.args[0] + " type \"" + command.args[2] + "\"");
        if (!CommandSupport::typeInto(view, target, command.args[2], "row " + command.args[0], failure)) return false;
        app.log().poll();
        return true;
    }
    // Worked out only after rowNode has scrolled the list, since scrolling moves the row and its
    // buttons.
    const engine::Vec2 at = NodeQuery::worldCenter(target);
    app.log().add("note", "row " + command.args[0] + (action.empty() ? "" : " " + action) + " at " +
                              CommandSupport::pointText(at));
    press(app, view, at, 0.0);
    return true;
}

// The path is checked against the writable folder before anything is made on disk, so a refused
// FILE leaves no new folders behind.
bool programWrite(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    std::string full;
    if (!CommandSupport::pathInside(app.writablePath(), "the writable folder", command.args[1], full, failure)) {
        failure = "program write: " + failure;
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(std::filesystem::path(full).parent_path().string());
    if (!files->writeStringToFile(ProgrammingData::getInstance()->getCruProgrammingJson(), full)) {
        failure = "program write: cannot write " + command.args[1];
        return false;
    }
    app.log().add("note", "program write " + command.args[1]);
    return true;
}

// Compares text exactly, so a stored "80" does not match "80.0". The block's kind decides which
// members it has; a member that kind lacks gets the last failure, which names the kind.
bool expectParam(HostApp&, const ScenarioCommand& command, std::string& failure) {
    ElementUnit* block = canvasBlock("expect param", command.args[1], failure);
    if (!block) return false;
    for (const BlockParameters::Entry& entry : BlockParameters::ofKind(block->getIndex())) {
        if (command.args[2] != entry.member) continue;
        const std::string stored = BlockParameters::read(block, entry);
        if (stored == command.args[3]) return true;
        failure = "expect param: block " + command.args[1] + " stores " + entry.member + " \"" + stored + "\", not \"" +
                  command.args[3] + "\"";
        return false;
    }
    failure = "expect param: block " + command.args[1] + " (kind " + std::to_string(block->getIndex()) +
              ") stores no " + command.args[2];
    return false;
}

// Serves both forms of `dump params`. The stored lines come from BlockParameters and the widget
// lines from the nodes on the block, so a difference between the data and its display can be seen
// side by side.
void describeBlock(std::ostream& out, size_t number, ElementUnit* block) {
    out << "block " << number << " kind " << block->getIndex() << " at "
        << CommandSupport::pointText(block->getPosition()) << "\n";
    for (const BlockParameters::Entry& entry : BlockParameters::ofKind(block->getIndex())) {
        out << "  stored " << entry.member << " \"" << BlockParameters::read(block, entry) << "\"\n";
    }
    for (engine::Node* widget : EditorWatch::parameterWidgets(block)) {
        out << "  widget " << widget->getName() << " " << EditorWatch::describe(block, widget) << "\n";
    }
    if (BaseProgrammingActor* actor = block->getActor()) out << "  actor colour " << actor->getColorIndex() << "\n";
}

// The opening and closing lines are written even when BLOCK does not exist; only the return value
// and the failure tell of it. An empty canvas counts as success.
bool dumpParams(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    app.out() << "--- dump params (line " << command.line << ")\n";
    bool ok = true;
    const auto& blocks = ElementOperation::getInstance()->getElementArr();
    if (command.args.size() > 1) {
        ElementUnit* block = canvasBlock("dump params", command.args[1], failure);
        if (block) describeBlock(app.out(), static_cast<size_t>(CommandSupport::whole(command.args[1])), block);
        ok = block != nullptr;
    } else {
        if (blocks.empty()) app.out() << "(no canvas blocks)\n";
        // i + 1 is the number canvasBlock takes back, so a number read in this dump can be used in
        // `param tap` or `expect param`.
        for (size_t i = 0; i < blocks.size(); ++i) describeBlock(app.out(), i + 1, blocks[i].get());
    }
    app.out() << "---\n";
    app.out().flush();
    return ok;
}

// Takes its JSON from the same call as `program write`, and has no failing path.
bool dumpProgram(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.out() << "--- dump program (line " << command.line << ")\n"
              << ProgrammingData::getInstance()->getCruProgrammingJson() << "\n---\n";
    app.out().flush();
    return true;
}

}  // namespace

std::vector<CommandDef> EditorCommands::app() {
    return {
        {"program write", {"FILE:W"}, Phase::App, &programWrite, "saved/mine.json",
         "writes the canvas program's JSON to FILE in the writable folder (relative; folders in it are made), where "
         "`program load` finds it"},
    };
}

// A leading ? marks an operand that may be left out. The handlers notice this from args.size()
// alone and read operands by position, so optional ones have to stay last.
std::vector<CommandDef> EditorCommands::table() {
    return {
        {"param tap", {"BLOCK:C", "NODE:W", "?SECONDS:T"}, Phase::App, &paramTap, "1 FileNode_Color",
         "presses `Button_1` of the parameter widget NODE of canvas block BLOCK (from 1, in the canvas list's order) "
         "with a real touch, released at once or after SECONDS: a press under 0.3 s opens (or closes) the editor "
         "the button's callback names, a longer one is a hold. Prints `editor NAME opened` when one opens"},
        {"row", {"N:C", "?ACTION:rename|delete|confirm|type", "?TEXT:R"}, Phase::App, &rowCommand, "2 type speed",
         "in the open sound, variable or voice editor, scrolls row N (from 1, as listed) into view and taps its body; "
         "`rename`, `delete` or `confirm` tap that button of the row instead, `type TEXT` types into the row's name "
         "field as `type` does (after `rename`)"},
    };
}

std::vector<CommandDef> EditorCommands::checks() {
    return {
        {"expect param", {"BLOCK:C", "MEMBER:W", "VALUE:R"}, Phase::App, &expectParam, "1 TextField_1 80",
         "canvas block BLOCK stores VALUE under MEMBER, as the program file would have it (`dump params` lists "
         "what each block stores)"},
    };
}

std::vector<CommandDef> EditorCommands::dumps() {
    return {
        {"dump params", {"?BLOCK:C"}, Phase::App, &dumpParams, "1",
         "each canvas block (or block BLOCK), in the canvas list's order: its kind and place, every member the program "
         "file stores for it, each parameter widget's button title and tag (with the actor's colour index where the "
         "actor holds the value), the actor's colour index"},
        {"dump program", {}, Phase::App, &dumpProgram, "", "the canvas program as program JSON"},
    };
}

}  // namespace host
