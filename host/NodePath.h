#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace host {

// A node as scenarios name it: parts separated by "/", each found in pre-order (a node, then its
// children in order) under the node the part before found:
//   NAME     the first node of that name ("tap ok"; the first part may be the root itself)
//   NAME#N   the Nth node of that name, from 1 ("tap btn#3")
//   @CLASS   as the first part only: the topmost node of that class (the last in draw order), by
//            its class name with or without namespaces ("tap @CourseProgram/return")
// Visible-only searches skip hidden nodes and everything under them, so a node counts as visible
// when it and all its ancestors up to the root are.
class NodePath {
public:
    struct Part {
        std::string name;   // a node name, or a class name for byClass
        int index = 1;      // NAME#N
        bool byClass = false;
    };

    // False with `error` for an empty part, a bad "#N" or "@" past the first part.
    static bool parse(const std::string& text, NodePath& path, std::string& error);

    // The node the path names under `root`; null with `failure` naming the part that found nothing.
    engine::Node* resolve(engine::Node* root, bool visibleOnly, std::string& failure) const;
    // Both at once, for a path the parser has checked (a bad one finds nothing).
    static engine::Node* find(engine::Node* root, const std::string& text, bool visibleOnly, std::string& failure);

    const std::string& text() const { return text_; }
    const std::vector<Part>& parts() const { return parts_; }

private:
    std::string text_;
    std::vector<Part> parts_;
};

}  // namespace host
