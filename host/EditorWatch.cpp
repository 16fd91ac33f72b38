/*
 * Reports changes on the programming screen by taking a snapshot at each poll and logging how it
 * differs from the last. poll() first makes sure the screen is there, then pollEditors() compares
 * editor names and handbook pages, and pollParams() compares the text of the blocks' widgets. The
 * snapshots open_, pages_ and shown_ are replaced whole at the end of their step, so the
 * comparisons must come before the replacement.
 */
#include "host/EditorWatch.h"

#include "course/CourseBookShow.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "host/EventLog.h"
#include "host/NodeQuery.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/BlockParameters.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace host {

namespace {

// Node names looked up among the programming layer's direct children; an editor missing from this
// list goes unreported.
const char* const kEditors[] = {ElementDropList::kColorEditName,      ElementDropList::kMusicEditName,
                                ElementDropList::kEquipmentStateName, ElementDropList::kVariableEditName,
                                ElementDropList::kOperatorPickerName, ElementDropList::kVoiceEditorName,
                                ElementDropList::kKeyboardName,       ElementDropList::kVolumeSelectorName};

}  // namespace

EditorWatch::~EditorWatch() { detach(); }

void EditorWatch::attach() { log_.setPollHook(this, [this] { poll(); }); }

// Needs no attached flag, because removing a hook that was not set does nothing.
void EditorWatch::detach() { log_.setPollHook(this, nullptr); }

void EditorWatch::poll() {
    // Nothing is asked of the app before it shows a programming screen: the editing controller
    // would otherwise be made (and with it the app's state hub) ahead of the launch.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !NodeQuery::find(scene, "ProgrammingMainLayer")) {
        if (!open_.empty() || !pages_.empty() || !shown_.empty()) {
            for (const std::string& name : open_) log_.add("editor", name + " closed");
            for (const auto& page : pages_) {
                if (page.get()) log_.add("editor", "CourseBookShow closed");
            }
            // Forgetting the snapshots makes the next programming screen start afresh: its open
            // editors are logged as opened, and its blocks are taken in silently on first sight.
            open_.clear();
            pages_.clear();
            shown_.clear();
        }
        return;
    }
    pollEditors();
    pollParams();
}

// Looks at direct children of the block's scene root, and gives an empty list for a null block or
// one without a root.
std::vector<engine::Node*> EditorWatch::parameterWidgets(const ElementUnit* block) {
    std::vector<engine::Node*> widgets;
    engine::Node* root = block ? block->getSceneRoot() : nullptr;
    if (!root) return widgets;
    for (engine::Node* child : root->getChildren()) {
        if (dynamic_cast<ElementDropList*>(child) && child->getName() != "FileNode_book") widgets.push_back(child);
    }
    return widgets;
}

// The block must not be null and the widget must be an ElementDropList, as parameterWidgets()
// returns them: the cast is unchecked. A widget without a button reads as an empty title with the
// invalid tag.
std::string EditorWatch::describe(const ElementUnit* block, engine::Node* widget) {
    auto* button = static_cast<ElementDropList*>(widget)->getButton();
    std::string text = "title \"" + (button ? button->getTitleText() : std::string()) + "\" tag " +
                       std::to_string(button ? button->getTag() : engine::Node::INVALID_TAG);
    for (const BlockParameters::Entry& entry : BlockParameters::ofKind(block->getIndex())) {
        // For these two carriers the value sits in the actor, so a change there would not show in
        // the button's title or tag. Adding it to the text lets pollParams() notice it.
        const bool actorHolds = entry.carrier == BlockParameters::Carrier::ColorIndex ||
                                entry.carrier == BlockParameters::Carrier::SoundId;
        if (actorHolds && widget->getName() == entry.node && block->getActor()) {
            text += " colour " + std::to_string(block->getActor()->getColorIndex());
        }
    }
    return text;
}

void EditorWatch::pollEditors() {
    // With no current layer both new snapshots stay empty, so the editors remembered as open are
    // logged as closed.
    ProgrammingMainLayer* screen = ElementOperation::getInstance()->getCruProgrammingMainLayer();
    std::set<std::string> open;
    std::vector<engine::WeakPtr<engine::Node>> pages;
    if (screen) {
        for (const char* name : kEditors) {
            if (screen->getChildByName(name)) open.insert(name);
        }
        for (engine::Node* child : screen->getChildren()) {
            if (dynamic_cast<CourseBookShow*>(child)) pages.emplace_back(child);
        }
    }
    // Closings go first, so switching from one editor to another reads in the order it happened to
    // the user.
    for (const std::string& name : open_) {
        if (!open.count(name)) log_.add("editor", name + " closed");
    }
    for (const std::string& name : open) {
        if (!open_.count(name)) log_.add("editor", name + " opened");
    }
    // Pages are told apart by number, not by name, as they all log the same one. With two
    // remembered, one since destroyed and two on the screen now, stillOpen is 1, which gives one
    // "closed" line and one "opened" line.
    size_t stillOpen = 0;
    for (const auto& page : pages_) stillOpen += page.get() ? 1 : 0;
    for (size_t i = stillOpen; i < pages_.size(); ++i) log_.add("editor", "CourseBookShow closed");
    for (size_t i = stillOpen; i < pages.size(); ++i) log_.add("editor", "CourseBookShow opened");
    open_ = std::move(open);
    pages_ = std::move(pages);
}

void EditorWatch::pollParams() {
    const auto& blocks = ElementOperation::getInstance()->getElementArr();
    std::map<const void*, std::pair<engine::WeakPtr<ElementUnit>, std::map<std::string, std::string>>> seen;
    for (size_t i = 0; i < blocks.size(); ++i) {
        ElementUnit* block = blocks[i].get();
        auto before = shown_.find(block);
        // The map is keyed by address, and a new block may be given the address of a destroyed
        // one. The weak pointer no longer resolves in that case, so the new block is not compared
        // with the old one's values.
        const bool known = before != shown_.end() && before->second.first.get() == block;
        auto& now = seen[block];
        now.first = block;
        for (engine::Node* widget : parameterWidgets(block)) {
            const std::string text = describe(block, widget);
            now.second[widget->getName()] = text;
            // The text is stored before this check, so a block's first poll sets the baseline
            // without logging it.
            if (!known) continue;
            auto last = before->second.second.find(widget->getName());
            // A widget that has newly appeared on a known block is logged like a changed one.
            if (last == before->second.second.end() || last->second != text) {
                log_.add("param", std::to_string(i + 1) + " " + widget->getName() + " " + text);
            }
        }
    }
    // Blocks that have left the canvas list drop out here without a line.
    shown_ = std::move(seen);
}

}  // namespace host
