/*
 * Splits a path into parts and makes one walk per part, each starting from the node the walk
 * before found. parse() checks the syntax and fills parts_, resolve() uses them, and find() chains
 * the two through one failure string, so a caller gets either the syntax error or the part that
 * matched nothing. The node chosen for a part is final: when a later part fails under it, no other
 * node of that name is tried.
 */
#include "host/NodePath.h"

#include <cstdlib>
#include <functional>

#include "engine/scene/Node.h"
#include "host/NodeQuery.h"
#include "host/ScenarioParser.h"

namespace host {

namespace {

// Visits `node` and, unless told to stop, what lies under it, in pre-order. Hidden subtrees are
// skipped when only visible nodes count. `self` false starts with the children.
bool visit(engine::Node* node, bool visibleOnly, bool self, const std::function<bool(engine::Node*)>& take) {
    // A skipped node answers true, just like a finished one, so the walk goes on with its
    // siblings; false means stop and is passed up through the levels.
    if (!node || (visibleOnly && !node->isVisible())) return true;
    if (self && !take(node)) return false;
    for (engine::Node* child : node->getChildren()) {
        if (!visit(child, visibleOnly, true, take)) return false;
    }
    return true;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool NodePath::parse(const std::string& text, NodePath& path, std::string& error) {
    path = NodePath();
    path.text_ = text;
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        std::string piece = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Part part;
        if (!piece.empty() && piece[0] == '@') {
            if (!path.parts_.empty()) {
                error = "\"" + piece + "\" in " + quoted(text) + ": a class (@) can only be the first part";
                return false;
            }
            part.byClass = true;
            piece.erase(0, 1);
        }
        // The last # splits off the number, so "a#b#2" is the second node named "a#b". A class
        // part is not split.
        const size_t hash = part.byClass ? std::string::npos : piece.rfind('#');
        if (hash != std::string::npos) {
            const std::string number = piece.substr(hash + 1);
            if (!ScenarioParser::isCount(number) || std::atoi(number.c_str()) < 1) {
                error = "in " + quoted(text) + " the N of NAME#N must be a whole number from 1, not " + quoted(number);
                return false;
            }
            part.index = std::atoi(number.c_str());
            piece.erase(hash);
        }
        // Catches an empty path, "a//b" and a trailing slash, and also "@" and "#2", which are
        // empty once their marks are cut off.
        if (piece.empty()) {
            error = quoted(text) + " has an empty part";
            return false;
        }
        part.name = piece;
        path.parts_.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

engine::Node* NodePath::find(engine::Node* root, const std::string& text, bool visibleOnly, std::string& failure) {
    NodePath path;
    if (!parse(text, path, failure)) return nullptr;
    return path.resolve(root, visibleOnly, failure);
}

engine::Node* NodePath::resolve(engine::Node* root, bool visibleOnly, std::string& failure) const {
    const std::string seen = visibleOnly ? "visible node" : "node";
    engine::Node* at = root;
    std::string found;  // the parts found so far, for the failure
    for (size_t i = 0; i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        engine::Node* match = nullptr;
        int count = 0;
        if (part.byClass) {
            // This walk does not stop at a hit: each one overwrites the last, which leaves the
            // final one in pre-order.
            visit(at, visibleOnly, true, [&](engine::Node* node) {
                if (NodeQuery::isClass(node, part.name)) match = node;
                return true;
            });
        } else {
            // Only the first part may match its starting node; later ones begin with the children,
            // so "a/a" needs one a inside another.
            visit(at, visibleOnly, i == 0, [&](engine::Node* node) {
                if (node->getName() != part.name) return true;
                // When fewer than N exist the walk runs to its end, so count holds the full number
                // for the message: "btn#3" among two gives "(2 found)".
                if (++count == part.index) match = node;
                return match == nullptr;
            });
        }
        if (!match) {
            if (part.byClass) {
                failure = "no " + seen + " of class " + quoted(part.name);
            } else if (part.index > 1) {
                failure = "no " + seen + " named " + quoted(part.name + "#" + std::to_string(part.index)) + " (" +
                          std::to_string(count) + " found)";
            } else {
                failure = "no " + seen + " named " + quoted(part.name);
            }
            if (!found.empty()) failure += " under " + quoted(found);
            return nullptr;
        }
        found += std::string(found.empty() ? "" : "/") + (part.byClass ? "@" : "") + part.name +
                 (part.index > 1 ? "#" + std::to_string(part.index) : "");
        at = match;
    }
    return at;
}

}  // namespace host
