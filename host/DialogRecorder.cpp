/*
 * Keeps a record of the dialogs and layers the dialog factory reports, and works out from the
 * scene graph which of them are still there. dialogShown() appends to dialogs_, which is not
 * trimmed; dialogs() copies that list, fills in the open flags and adds menus that have no record,
 * and newestVisible() and has() search its result. layerShown() looks up the node behind a
 * reported layer, and pollLayers(), run by the log's poll, drops it once it has left. Nodes are
 * held by weak pointers, so recording one does not keep it alive.
 */
#include "host/DialogRecorder.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "host/EventLog.h"
#include "host/NodeQuery.h"
#include "ui/DialogFactory.h"

namespace host {

namespace {

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// Climbs to the topmost ancestor and asks whether that is a scene. It may be another scene than
// the running one, so a layer on a scene that is merely not running still counts as attached. A
// null node gives false.
bool attachedToAScene(const engine::Node* node) {
    while (node && node->getParent()) node = node->getParent();
    return dynamic_cast<const engine::Scene*>(node) != nullptr;
}

// A cancel button that exists but is hidden counts as absent.
bool hasCancel(PopMenu* menu) {
    const engine::Node* cancel = NodeQuery::find(menu, "cancel");
    return cancel && cancel->isVisible();
}

// A missing child and a child without text both give an empty string.
std::string textOfChild(PopMenu* menu, const std::string& name) {
    const engine::Node* node = NodeQuery::find(menu, name);
    auto text = node ? NodeQuery::textOf(node) : std::nullopt;
    return text ? *text : std::string();
}

// Goes on below a menu it has found, so menus nested in other menus are collected too, parents
// first.
void collectMenus(engine::Node* node, std::vector<PopMenu*>& out) {
    if (!node) return;
    if (auto* menu = dynamic_cast<PopMenu*>(node)) out.push_back(menu);
    for (engine::Node* child : node->getChildren()) collectMenus(child, out);
}

}  // namespace

DialogRecorder::~DialogRecorder() { detach(); }

void DialogRecorder::attach() {
    DialogFactory* factory = DialogFactory::getInstance();
    factory->setDialogObserver([this](const std::string& title, const std::string& text, const std::string& name,
                                      PopMenu* menu) { dialogShown(title, text, name, menu); });
    factory->setLayerObserver([this](const std::string& name, int type) { layerShown(name, type); });
    log_.setPollHook(this, [this] { pollLayers(); });
    attached_ = true;
}

void DialogRecorder::detach() {
    if (!attached_) return;
    DialogFactory* factory = DialogFactory::getInstance();
    factory->setDialogObserver(nullptr);
    factory->setLayerObserver(nullptr);
    log_.setPollHook(this, nullptr);
    attached_ = false;
}

void DialogRecorder::dialogShown(const std::string& title, const std::string& text, const std::string& name,
                                 PopMenu* menu) {
    Dialog dialog;
    dialog.title = title;
    dialog.text = text;
    dialog.name = name;
    // The null check comes first because hasCancel() searches the menu's nodes; a dialog reported
    // without a menu keeps onlyOk false.
    dialog.onlyOk = menu && !hasCancel(menu);
    dialog.menu = menu;
    // What led to the dialog (Java calls of this frame) is logged before it.
    log_.poll();
    log_.add("dialog", describe(dialog));
    dialog.time = log_.now();
    dialogs_.push_back(std::move(dialog));
}

void DialogRecorder::layerShown(const std::string& name, int type) {
    log_.add("layer", name + " shown (type " + std::to_string(type) + ")");
    // The factory names and tags the layer it adds; find that one among the ones not yet watched.
    std::vector<engine::Node*> pending{runningScene()};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        // Lets two layers with the same name and type each get a record: the first one's node is
        // already watched, so the search passes it and reaches the second.
        const bool watched = std::any_of(layers_.begin(), layers_.end(),
                                         [node](const Layer& layer) { return layer.node.get() == node; });
        if (node->getName() == name && node->getTag() == type && !watched) {
            layers_.push_back(Layer{name, node});
            // One report adds at most one watched layer. If no node matches, the "shown" line
            // stands alone and no removal will be logged for it.
            return;
        }
        for (engine::Node* child : node->getChildren()) pending.push_back(child);
    }
}

void DialogRecorder::pollLayers() {
    for (auto it = layers_.begin(); it != layers_.end();) {
        // The weak pointer is empty once the node is destroyed; a node that is alive but detached
        // is caught by the second test.
        if (it->node && attachedToAScene(it->node.get())) {
            ++it;
            continue;
        }
        log_.add("layer", it->name + " removed");
        it = layers_.erase(it);
    }
}

// Works on a copy, so the stored records keep open at false and the flag is computed afresh for
// each query.
std::vector<DialogRecorder::Dialog> DialogRecorder::dialogs(double now) const {
    std::vector<Dialog> all = dialogs_;
    for (size_t i = 0; i < all.size(); ++i) {
        PopMenu* menu = all[i].menu.get();
        // A later record of the same menu means its contents were replaced. If records 0 and 2
        // share a menu that is on the scene, 0 is reported closed and 2 open.
        const bool refilled = std::any_of(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, all.end(),
                                          [menu](const Dialog& later) { return later.menu.get() == menu; });
        all[i].open = menu && !refilled && NodeQuery::isUnder(menu, runningScene());
    }
    std::vector<PopMenu*> menus;
    collectMenus(runningScene(), menus);
    for (PopMenu* menu : menus) {
        // Compared with dialogs_ rather than the growing copy, so what counts as known is what the
        // factory reported.
        const bool known = std::any_of(dialogs_.begin(), dialogs_.end(),
                                       [menu](const Dialog& dialog) { return dialog.menu.get() == menu; });
        if (known) continue;
        Dialog dialog;
        dialog.time = now;
        dialog.title = textOfChild(menu, "title");
        dialog.text = textOfChild(menu, "context");
        dialog.name = menu->getName();
        dialog.onlyOk = !hasCancel(menu);
        dialog.menu = menu;
        dialog.open = true;
        all.push_back(std::move(dialog));
    }
    return all;
}

bool DialogRecorder::newestVisible(Dialog& found, double now) const {
    const std::vector<Dialog> all = dialogs(now);
    // The factory's dialogs newest first, then the ones it did not report.
    std::vector<size_t> order;
    // Relies on dialogs() leaving the recorded dialogs at their own indexes and appending the
    // others. With three recorded and two found on the scene, the order is 2, 1, 0, 3, 4.
    for (size_t i = dialogs_.size(); i > 0; --i) order.push_back(i - 1);
    for (size_t i = dialogs_.size(); i < all.size(); ++i) order.push_back(i);
    for (size_t i : order) {
        if (all[i].open && NodeQuery::isShown(all[i].menu.get())) {
            // The caller's object is written on success and left untouched when nothing is found.
            found = all[i];
            return true;
        }
    }
    return false;
}

// Closed dialogs count as well, since the open flag is not looked at. An empty text matches as
// soon as there is one dialog.
bool DialogRecorder::has(const std::string& text, double now) const {
    for (const Dialog& d : dialogs(now)) {
        if (d.title.find(text) != std::string::npos || d.text.find(text) != std::string::npos ||
            d.name.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string DialogRecorder::describe(const Dialog& dialog) {
    return dialog.name + ": " + dialog.title + " / " + dialog.text + (dialog.onlyOk ? " [OK]" : " [OK, Cancel]");
}

}  // namespace host
