#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"

class ElementUnit;

namespace host {

class EventLog;

// Watches the programming screen's parameter editors and the canvas blocks' parameters, by the
// log's poll (after every frame and command): "editor NAME opened|closed" when an editor comes
// or goes (a handbook page by its class, CourseBookShow), and "param BLOCK NODE title "..." tag N"
// (with "colour N" for a widget whose value is the actor's) when a widget of a block already seen
// changes. BLOCK is the block's place in the canvas list, from 1.
class EditorWatch {
public:
    explicit EditorWatch(EventLog& log) : log_(log) {}
    ~EditorWatch();
    EditorWatch(const EditorWatch&) = delete;
    EditorWatch& operator=(const EditorWatch&) = delete;

    void attach();
    void detach();
    void poll();

    // The parameter widgets of a block that carry a value (not its handbook button), in layout order.
    static std::vector<engine::Node*> parameterWidgets(const ElementUnit* block);
    // "title "50" tag -1", with " colour N" where the block's actor holds the value.
    static std::string describe(const ElementUnit* block, engine::Node* widget);

private:
    void pollEditors();
    void pollParams();

    EventLog& log_;
    std::set<std::string> open_;
    std::vector<engine::WeakPtr<engine::Node>> pages_;
    // What each widget of each block seen showed last, by block.
    std::map<const void*, std::pair<engine::WeakPtr<ElementUnit>, std::map<std::string, std::string>>> shown_;
};

}  // namespace host
