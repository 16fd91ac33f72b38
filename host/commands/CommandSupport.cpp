/*
 * Helpers the command handlers share: finding the render view, sending touches, turning argument
 * text into numbers, writing notes and keeping paths inside a folder. Those that can fail return
 * null or false and put a message in `failure`, which begins with or contains the caller's `what`.
 * On success `failure` stays as it was. Typing builds on the touch helper: a node's keyboard is
 * opened by pressing its centre, then the text goes through the field's or box's own input calls.
 */
#include "host/commands/CommandSupport.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextField.h"
#include "host/HostApp.h"
#include "host/NodeQuery.h"
#include "host/ScenarioCommand.h"

namespace host {

engine::Scene* CommandSupport::runningScene() { return engine::Director::getInstance()->getRunningScene(); }

engine::GLView* CommandSupport::touchView(const std::string& what, std::string& failure) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) failure = what + ": no render view (the app has not launched)";
    return view;
}

void CommandSupport::press(engine::GLView* view, const engine::Vec2& at) {
    // Both calls carry touch id 0, so the end belongs to the touch just begun.
    view->touchesBegan({0}, {at});
    view->touchesEnded({0}, {at});
}

float CommandSupport::number(const std::string& text) {
    // Text that is no number comes out as 0 without an error, hence the need for a check
    // beforehand.
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

int CommandSupport::whole(const std::string& text) { return std::atoi(text.c_str()); }

void CommandSupport::noteAsWritten(HostApp& app, const ScenarioCommand& command) {
    std::string note = command.name;
    for (const std::string& arg : command.args) note += " " + arg;
    app.log().add("note", note);
}

std::string CommandSupport::pointText(const engine::Vec2& point) {
    std::ostringstream out;
    out << "(" << point.x << ", " << point.y << ")";
    return out.str();
}

namespace {

// A tap on the node opens its keyboard, unless it is open already.
bool openKeyboard(engine::GLView* view, engine::Node* node, bool (*isOpen)(engine::Node*), const std::string& what,
                  std::string& failure) {
    if (!isOpen(node)) {
        CommandSupport::press(view, NodeQuery::worldCenter(node));
    }
    // The press returns nothing, so the state is asked again; the keyboard must have opened during
    // the press itself.
    if (isOpen(node)) return true;
    failure = what + ": the tap on it opened no keyboard (disabled, or covered)";
    return false;
}

}  // namespace

bool CommandSupport::typeInto(engine::GLView* view, engine::Node* node, const std::string& text, const std::string& what,
                              std::string& failure) {
    if (auto* field = dynamic_cast<engine::ui::TextField*>(node)) {
        // As its keyboard gives it: the old text deleted, the new inserted, then Done ("\n"), which
        // ends the entry.
        const auto open = [](engine::Node* n) { return static_cast<engine::ui::TextField*>(n)->isAttachedWithIME(); };
        if (!openKeyboard(view, field, open, what, failure)) return false;
        // The length is read once, before the deletions change it: "abc" takes three.
        for (size_t left = field->getStringLength(); left > 0; --left) field->deleteBackward();
        // Empty text skips the insert, so typing nothing clears the field.
        if (!text.empty()) field->insertText(text);
        field->insertText("\n");
        return true;
    }
    if (auto* box = dynamic_cast<engine::ui::EditBox*>(node)) {
        // The system keyboard hands over its whole text, then its return key closes it.
        const auto open = [](engine::Node* n) { return static_cast<engine::ui::EditBox*>(n)->isKeyboardOpen(); };
        if (!openKeyboard(view, box, open, what, failure)) return false;
        box->simulateTextInput(text);
        box->simulateReturn();
        return true;
    }
    failure = what + " (" + NodeQuery::className(node) + ") is not a text field or an edit box";
    return false;
}

bool CommandSupport::pathInside(const std::string& folder, const std::string& what, const std::string& path,
                                std::string& full, std::string& failure) {
    const std::filesystem::path relative(path);
    if (relative.is_absolute()) {
        failure = "\"" + path + "\" must be relative to " + what;
        return false;
    }
    // Judged part by part on the text alone: "a..b/c" passes, while "a/../b" fails although it
    // would end up inside. `full` is written on success only.
    for (const auto& part : relative) {
        if (part == "..") {
            failure = "\"" + path + "\" leaves " + what;
            return false;
        }
    }
    full = folder + path;
    return true;
}

}  // namespace host
