/*
 * Answers questions about a node tree by recursion downwards and by climbing getParent() upwards,
 * with no state of its own. findVisible() and find() share one search, and describeTree() builds
 * its text from className(), pictureOf() and textOf(), so a change in one of these shows in the
 * dump too. Text and class come from the node's run-time type. The public methods accept a null
 * node except worldCenter(), which needs a real one.
 */
#include "host/NodeQuery.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace host {

namespace {

engine::Node* search(engine::Node* node, const std::string& name, bool visibleOnly) {
    if (!node || (visibleOnly && !node->isVisible())) return nullptr;
    if (node->getName() == name) return node;
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = search(child, name, visibleOnly)) return found;
    }
    return nullptr;
}

// Needs a non-null node. An empty name and a scale of 1 are left out, so a plain node gives just
// "engine::Node (10.0, 20.0)".
void describe(const engine::Node* node, int depth, std::string& out) {
    char position[64];
    std::snprintf(position, sizeof position, " (%.1f, %.1f)", static_cast<double>(node->getPosition().x),
                  static_cast<double>(node->getPosition().y));
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += NodeQuery::className(node);
    if (!node->getName().empty()) out += " \"" + node->getName() + "\"";
    out += position;
    if (node->getScaleX() != 1.0f || node->getScaleY() != 1.0f) {
        char scale[64];
        std::snprintf(scale, sizeof scale, " scale %g x %g", static_cast<double>(node->getScaleX()),
                      static_cast<double>(node->getScaleY()));
        out += scale;
    }
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        out += " picture=\"" + NodeQuery::pictureOf(sprite) + "\"";
    }
    if (!node->isVisible()) out += " hidden";
    // Tests whether the node can carry text, not whether it has some: an empty label still shows
    // text="".
    if (auto text = NodeQuery::textOf(node)) out += " text=\"" + *text + "\"";
    out += "\n";
    for (const engine::Node* child : node->getChildren()) describe(child, depth + 1, out);
}

}  // namespace

std::string NodeQuery::pictureOf(const engine::Sprite* sprite) {
    if (!sprite) return {};
    std::string picture = sprite->getResourceName();
    // The texture key is returned as it is, without cutting the resource root off.
    if (picture.empty() && sprite->getTexture()) {
        return engine::Director::getInstance()->getTextureCache()->getKeyForTexture(sprite->getTexture());
    }
    const std::string root = engine::FileUtils::getInstance()->getResourceRoot();
    // Cuts the root only where the path starts with it: with root "res/", "res/ui/ok.png" becomes
    // "ui/ok.png".
    if (picture.compare(0, root.size(), root) == 0) picture = picture.substr(root.size());
    return picture;
}

engine::Node* NodeQuery::findVisible(engine::Node* root, const std::string& name) { return search(root, name, true); }

engine::Node* NodeQuery::find(engine::Node* root, const std::string& name) { return search(root, name, false); }

bool NodeQuery::isUnder(const engine::Node* node, const engine::Node* root) {
    if (!root) return false;
    for (; node; node = node->getParent()) {
        if (node == root) return true;
    }
    return false;
}

// Climbs to the top of the tree rather than to a chosen root, so a hidden node above the root
// given to findVisible() counts here but not there.
bool NodeQuery::isShown(const engine::Node* node) {
    if (!node) return false;
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

engine::Vec2 NodeQuery::worldCenter(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

std::optional<std::string> NodeQuery::textOf(const engine::Node* node) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    if (auto* text = dynamic_cast<const engine::ui::Text*>(node)) return text->getString();
    if (auto* button = dynamic_cast<const engine::ui::Button*>(node)) return button->getTitleText();
    if (auto* field = dynamic_cast<const engine::ui::TextField*>(node)) return field->getString();
    return std::nullopt;
}

std::string NodeQuery::className(const engine::Node* node) {
    if (!node) return "";
    // The dereference matters: typeid of the object gives its actual class, while typeid of the
    // pointer would name the pointer type for every node.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

bool NodeQuery::isClass(const engine::Node* node, const std::string& name) {
    const std::string full = className(node);
    if (full == name) return true;
    const size_t colon = full.rfind("::");
    // "engine::ui::Button" answers to its full name and to "Button", but not to "ui::Button".
    return colon != std::string::npos && full.substr(colon + 2) == name;
}

std::string NodeQuery::describeTree(const engine::Node* root) {
    std::string out;
    if (root) describe(root, 0, out);
    return out;
}

}  // namespace host
