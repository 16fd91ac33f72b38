#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager::addAction: the action is already running; clone it to run it twice");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto owned = std::make_unique<Element>();
        element = owned.get();
        element->target = target;
        element->paused = paused;
        target->retain();
        elements_.push_back(std::move(owned));
        byTarget_.emplace(target, element);
    }
    action->retain();
    action->addedInStep_ = updating_ ? stepSerial_ : 0;
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element& element, size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    element.actions[index] = nullptr;
    needsCompact_ = true;
    action->stop();
    action->release();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element& element = *elements_[i];
        for (size_t j = 0; j < element.actions.size(); ++j) removeSlot(element, j);
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t j = 0; j < element->actions.size(); ++j) removeSlot(*element, j);
    if (!updating_) compact();
}

void ActionManager::removeActionFromTarget(const Action* action, const Node* target) {
    Element* element = find(target);
    if (!element || !action) return;
    for (size_t j = 0; j < element->actions.size(); ++j) {
        if (element->actions[j] == action) {
            removeSlot(*element, j);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t j = 0; j < element->actions.size(); ++j) {
        Action* action = element->actions[j];
        if (action && action->getTag() == tag) {
            removeSlot(*element, j);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t j = 0; j < element->actions.size(); ++j) {
        Action* action = element->actions[j];
        if (action && action->getTag() == tag) removeSlot(*element, j);
    }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [tag](Action* a) { return a && a->getTag() == tag; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (auto& element : elements_) count += getNumberOfRunningActionsInTarget(element->target);
    return count;
}

bool ActionManager::isActionRunning(const Action* action, const Node* target) const {
    Element* element = find(target);
    if (!element || !action) return false;
    return std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end();
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    ++stepSerial_;
    for (size_t i = 0, n = elements_.size(); i < n; ++i) {
        Element& element = *elements_[i];
        if (element.paused || element.actions.empty()) continue;
        Node* target = element.target;
        target->retain();
        // Slots are only appended or nulled while updating, so indexes stay valid.
        for (size_t j = 0; j < element.actions.size(); ++j) {
            Action* action = element.actions[j];
            if (!action || action->addedInStep_ == stepSerial_) continue;
            if (element.paused) break;
            action->retain();
            action->step(dt);
            if (element.actions[j] == action && action->isDone()) removeSlot(element, j);
            action->release();
        }
        target->release();
    }
    updating_ = false;
    if (needsCompact_) compact();
}

void ActionManager::compact() {
    std::vector<Node*> released;
    auto keep = elements_.begin();
    for (auto it = elements_.begin(); it != elements_.end(); ++it) {
        Element& element = **it;
        auto& actions = element.actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) {
            byTarget_.erase(element.target);
            released.push_back(element.target);
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    elements_.erase(keep, elements_.end());
    needsCompact_ = false;
    // Last: a released node may be destroyed, and its destructor calls back in here.
    for (Node* target : released) target->release();
}

}  // namespace engine
