/*
 * Checks how a path of names picks one node out of a scene tree. The fixture builds a new tree for
 * each test, with the name "btn" used in four places, so that order, number, parent, class and
 * visibility each lead to a different node. Every lookup goes through NodePath::find(), which
 * returns the node, or null with the reason in a string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "host/NodePath.h"

using engine::Node;
using host::NodePath;

namespace {

// scene
//   "shelf" (hidden) -> "btn"
//   "panel" -> "btn", "title" (Label), "row" -> "btn"
//   Layer "panel" -> "btn"          (a second panel, drawn above the first)
//   Layer "top" (hidden)
class NodePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        // Pairs with the release in TearDown. The node members are plain pointers into this tree
        // and are used only between the two.
        scene->retain();
        // Added first and hidden, so its button comes first in pre-order. A search that respects
        // visibility must pass over it although the button itself was never hidden.
        Node* shelf = add(scene, Node::create(), "shelf");
        shelf->setVisible(false);
        hiddenButton = add(shelf, Node::create(), "btn");
        Node* panel = add(scene, Node::create(), "panel");
        firstButton = add(panel, Node::create(), "btn");
        title = add(panel, engine::Label::create(), "title");
        rowButton = add(add(panel, Node::create(), "row"), Node::create(), "btn");
        layer = add(scene, engine::Layer::create(), "panel");
        layerButton = add(layer, Node::create(), "btn");
        add(scene, engine::Layer::create(), "top")->setVisible(false);
    }
    void TearDown() override { scene->release(); }

    // Returns the child so that calls can be nested, as for the button inside "row".
    static Node* add(Node* parent, Node* child, const std::string& name) {
        child->setName(name);
        parent->addChild(child);
        return child;
    }

    engine::Scene* scene = nullptr;
    Node* hiddenButton = nullptr;
    Node* firstButton = nullptr;
    Node* title = nullptr;
    Node* rowButton = nullptr;
    Node* layer = nullptr;
    Node* layerButton = nullptr;
};

TEST_F(NodePathTest, PartsAreFoundInPreOrderUnderThePartBefore) {
    struct Case {
        const char* path;
        bool visibleOnly;
        Node* expected;  // null: nothing found
        const char* failure;
    };
    // Only visible nodes count when visibleOnly is set: "btn" is then firstButton, "#2" rowButton
    // and "#3" layerButton, and "#4" fails with 3 found. A number belongs to its own part, so
    // "panel#2/btn" looks under the second panel. A class may be written with or without its
    // namespace.
    const std::vector<Case> table = {
        {"btn", true, firstButton, ""},
        {"btn", false, hiddenButton, ""},
        {"btn#2", true, rowButton, ""},
        {"btn#3", true, layerButton, ""},
        {"btn#4", true, nullptr, "no visible node named \"btn#4\" (3 found)"},
        {"panel/btn", true, firstButton, ""},
        {"panel/row/btn", true, rowButton, ""},
        {"panel#2/btn", true, layerButton, ""},
        {"shelf/btn", true, nullptr, "no visible node named \"shelf\""},
        {"shelf/btn", false, hiddenButton, ""},
        {"row/title", true, nullptr, "no visible node named \"title\" under \"row\""},
        {"@Label", true, title, ""},
        {"@engine::Label", true, title, ""},
        // The topmost: the last in draw order, hidden ones skipped.
        {"@Layer/btn", true, layerButton, ""},
        {"@Sprite", true, nullptr, "no visible node of class \"Sprite\""},
        {"@Layer/title", true, nullptr, "no visible node named \"title\" under \"@Layer\""},
    };
    for (const Case& c : table) {
        std::string failure;
        Node* found = NodePath::find(scene, c.path, c.visibleOnly, failure);
        if (c.expected) {
            EXPECT_EQ(found, c.expected) << c.path << ": " << failure;
        } else {
            EXPECT_EQ(found, nullptr) << c.path;
            // The text is compared only for rows that find nothing, and exactly, as it tells which
            // part of the path failed and under which parent.
            EXPECT_EQ(failure, c.failure) << c.path;
        }
    }
}

TEST_F(NodePathTest, TheFirstPartMayBeTheRootItself) {
    // A plain name finds the root itself when it has it, as a scene's own name.
    scene->setName("home");
    std::string failure;
    EXPECT_EQ(NodePath::find(scene, "home", true, failure), scene);
    // Once the first part has matched the root, the next one is searched below it, where "panel#2"
    // is the layer.
    EXPECT_EQ(NodePath::find(scene, "home/panel#2", true, failure), layer);
}

}  // namespace
