/*
 * Builds node trees from JSON layouts, given as text or as files that a test has just written, and
 * checks the nodes, the number of cached documents and the log. Text goes in through
 * createNodeFromData and paths through createNode, the way that is checked here for caching. The
 * loader comes from getInstance, so readers and node types are registered on a shared object and
 * not on one that belongs to the test. Where log output matters, stderr is captured around the
 * calls, and each capture has to end before the next one starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/LayoutNodeData.h"
#include "engine/loader/NodeReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/LayoutTestFiles.h"

using engine::LayoutLoader;
using engine::Node;
using engine::Vec2;

namespace {

// gtest makes a new fixture object for each test, so the files helper is built and destroyed with
// the test, while the loader pointer refers to the shared instance and owns nothing.
class LayoutLoaderTest : public ::testing::Test {
protected:
    Node* load(const std::string& path) { return loader->createNode(path); }
    Node* fromText(const std::string& text) { return loader->createNodeFromData(text.data(), text.size(), "test"); }
    // The members are spliced in as they stand, without escaping: passing "tag": 3 gives {"root":
    // {"tag": 3}}. Callers must therefore hand over valid, comma-separated JSON members, or
    // deliberately bad values.
    static std::string rootOnly(const std::string& members) { return R"({"root": {)" + members + "}}"; }

    testing_support::LayoutTestFiles files;
    LayoutLoader* loader = LayoutLoader::getInstance();
};

// Counts the nodes it makes; hands out the same reader object every time, as app singletons do.
class CountingReader : public engine::NodeReader {
public:
    explicit CountingReader(std::string kind) : kind_(std::move(kind)) {}
    // The user data marks the node with the reader that made it, so a test can compare it with a
    // reader's address. The names are recorded in call order, which shows that the entry's data is
    // already filled in when the reader is asked for a node. Position and children are left alone
    // here, so if they turn up on the node they came from the loader.
    Node* createNode(const engine::LayoutNodeData& data) override {
        ++made;
        Node* node = engine::Layer::create();
        node->setUserData(this);
        seen.push_back(data.name);
        return node;
    }
    int made = 0;
    std::vector<std::string> seen;

private:
    std::string kind_;
};

}  // namespace

// The values on the root differ from the defaults that the next test spells out, apart from the
// type, so a member that was skipped would show up as a mismatch.
TEST_F(LayoutLoaderTest, EveryNodeMemberIsApplied) {
    // The picture has to exist before the build, since the sprite without a size of its own is
    // expected to take its 40 by 30 from it.
    files.putPng("res/ui/pic.png", 40, 30);
    Node* root = fromText(R"({"root": {
        "type": "Node", "name": "root", "tag": 7, "position": [10, 20], "anchor": [0.5, 1],
        "size": [300, 200], "scale": [2, 3], "rotation": 45, "skew": [5, 6], "opacity": 128,
        "color": [1, 2, 3], "visible": false, "zOrder": 4, "cascadeOpacity": true, "cascadeColor": true,
        "children": [
            {"type": "Sprite", "name": "sprite", "picture": "ui/pic.png", "flipX": true, "flipY": true, "zOrder": 2},
            {"type": "Sprite", "name": "sized", "picture": "ui/pic.png", "size": [150, 150], "scale": 0.5},
            {"type": "Label", "name": "label", "text": "hello", "font": "res/fonts/zt1.TTF", "fontSize": 20,
             "textColor": [255, 132, 0], "hAlign": "right", "vAlign": "center", "textArea": [100, 0], "zOrder": -1},
            {"type": "LayerColor", "name": "shade", "color": [0, 0, 0], "opacity": 200, "size": [3500, 1536]},
            {"type": "Layer", "name": "layer"}
        ]}})");
    // This check is fatal because the lines below dereference the pointer; EXPECT_NE would report
    // the null and then run on into it.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getTag(), 7);
    EXPECT_EQ(root->getPosition(), Vec2(10, 20));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(root->getContentSize(), engine::Size(300, 200));
    EXPECT_EQ(root->getScaleX(), 2);
    EXPECT_EQ(root->getScaleY(), 3);
    EXPECT_EQ(root->getRotation(), 45);
    EXPECT_EQ(root->getSkewX(), 5);
    EXPECT_EQ(root->getSkewY(), 6);
    EXPECT_EQ(root->getOpacity(), 128);
    EXPECT_EQ(root->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_FALSE(root->isVisible());
    EXPECT_EQ(root->getLocalZOrder(), 4);
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    EXPECT_TRUE(root->isCascadeColorEnabled());

    // Children in draw order: z-order first, file order among equals.
    std::vector<std::string> order;
    for (Node* child : root->getChildren()) order.push_back(child->getName());
    // Label has z-order -1 and comes first although it stands third in the file. The three entries
    // without a zOrder keep their file order at 0, and sprite, with 2, moves from first to last.
    EXPECT_EQ(order, (std::vector<std::string>{"label", "sized", "shade", "layer", "sprite"}));

    auto* sprite = root->getChildByName<engine::Sprite>("sprite");
    ASSERT_NE(sprite, nullptr);
    // The layout says ui/pic.png; the resource name is the full path it resolved to, with the
    // test's root and res/ in front.
    EXPECT_EQ(sprite->getResourceName(), files.root() + "res/ui/pic.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));  // the sprite's own default stays
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getLocalZOrder(), 2);
    auto* sized = root->getChildByName<engine::Sprite>("sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getContentSize(), engine::Size(150, 150));  // an explicit size beats the picture's
    // A single number for scale sets both axes, unlike the pair on the root. 0.5 is exact in
    // binary, so comparing with EXPECT_EQ holds.
    EXPECT_EQ(sized->getScaleX(), 0.5f);
    EXPECT_EQ(sized->getScaleY(), 0.5f);

    auto* label = root->getChildByName<engine::Label>("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "hello");
    EXPECT_EQ(label->getFontType(), engine::Label::FontType::TTF);
    // The font path stays as the layout wrote it, unlike the picture path above.
    EXPECT_EQ(label->getTTFFontFile(), "res/fonts/zt1.TTF");
    EXPECT_EQ(label->getFontSize(), 20);
    // Three colour numbers are enough: the alpha missing from the layout comes out as 255.
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 132, 0, 255));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_EQ(label->getDimensions(), engine::Size(100, 0));
    // The width is the 100 from textArea. The 0 there sets no height, so the 24 comes from the
    // text itself, one line at font size 20.
    EXPECT_EQ(label->getContentSize(), engine::Size(100, 24));

    auto* shade = root->getChildByName<engine::LayerColor>("shade");
    ASSERT_NE(shade, nullptr);
    // The layer's fill is put together from two members, the three numbers of color and the 200 of
    // opacity as alpha.
    EXPECT_EQ(shade->getColor4B(), engine::Color4B(0, 0, 0, 200));
    EXPECT_EQ(shade->getContentSize(), engine::Size(3500, 1536));
    EXPECT_NE(root->getChildByName<engine::Layer>("layer"), nullptr);
}

// Each case builds a root with a single bad member and asks its predicate whether the node still
// looks as if the member were absent. A bad member must not make the whole build fail.
TEST_F(LayoutLoaderTest, AMemberOfTheWrongTypeOrRangeReadsAsTheDefault) {
    struct Case {
        const char* member;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*isDefault)(const Node*);
    };
    // The cases cover wrong JSON types, wrong element counts and numbers out of range: 3000000000
    // is above the 32-bit int maximum of 2147483647, and 1e300 is beyond a float. Values are not
    // clamped, as opacity -1 gives the default 255 and not 0. Arrays are taken whole or not at
    // all: [255, 0, 300] gives white, with nothing kept from its two valid numbers. In a children
    // array, elements that are not objects are skipped.
    const Case cases[] = {
        {R"("name": 5)", [](const Node* n) { return n->getName().empty(); }},
        {R"("tag": "7")", [](const Node* n) { return n->getTag() == Node::INVALID_TAG; }},
        {R"("tag": 3000000000)", [](const Node* n) { return n->getTag() == Node::INVALID_TAG; }},
        {R"("tag": 1.5)", [](const Node* n) { return n->getTag() == Node::INVALID_TAG; }},
        {R"("position": [1])", [](const Node* n) { return n->getPosition() == Vec2(); }},
        {R"("position": [1, 2, 3])", [](const Node* n) { return n->getPosition() == Vec2(); }},
        {R"("position": {"x": 1, "y": 2})", [](const Node* n) { return n->getPosition() == Vec2(); }},
        {R"("position": [1e300, 0])", [](const Node* n) { return n->getPosition() == Vec2(); }},
        {R"("anchor": ["a", "b"])", [](const Node* n) { return n->getAnchorPoint() == Vec2(); }},
        {R"("size": [-5, 10])", [](const Node* n) { return n->getContentSize() == engine::Size(); }},
        {R"("scale": "big")", [](const Node* n) { return n->getScaleX() == 1 && n->getScaleY() == 1; }},
        {R"("rotation": [45])", [](const Node* n) { return n->getRotation() == 0; }},
        {R"("opacity": 256)", [](const Node* n) { return n->getOpacity() == 255; }},
        {R"("opacity": -1)", [](const Node* n) { return n->getOpacity() == 255; }},
        {R"("color": [255, 0])", [](const Node* n) { return n->getColor() == engine::Color3B::WHITE; }},
        {R"("color": [255, 0, 300])", [](const Node* n) { return n->getColor() == engine::Color3B::WHITE; }},
        {R"("visible": 0)", [](const Node* n) { return n->isVisible(); }},
        {R"("zOrder": true)", [](const Node* n) { return n->getLocalZOrder() == 0; }},
        {R"("children": {"name": "x"})", [](const Node* n) { return n->getChildrenCount() == 0; }},
        {R"("children": [1, "two", null])", [](const Node* n) { return n->getChildrenCount() == 0; }},
        {R"("type": 3)", [](const Node* n) { return typeid(*n) == typeid(Node); }},
    };
    for (const Case& c : cases) {
        // All cases share the same checks, and a failing predicate only says false, so the trace
        // is what names the member.
        SCOPED_TRACE(c.member);
        Node* node = fromText(rootOnly(c.member));
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(c.isDefault(node));
    }
    // The other members of the node still apply.
    Node* node = fromText(rootOnly(R"("name": "n", "opacity": "half", "tag": 3)"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "n");
    EXPECT_EQ(node->getTag(), 3);
}

// Paths may start with res/ or leave it out. Both files are stored under res/, yet the second is
// loaded as csb/... first.
TEST_F(LayoutLoaderTest, FindsLayoutsByTheAppsBothKindsOfPath) {
    files.put("res/csb/common/popMenu.csb", rootOnly(R"("name": "pop")"));
    files.put("res/csb/programming/element_node_001.csb", rootOnly(R"("name": "block")"));

    Node* pop = load("res/csb/common/popMenu.csb");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getName(), "pop");
    Node* block = load("csb/programming/element_node_001.csb");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getName(), "block");
    // The same file by either name is one cached document.
    ASSERT_NE(load("res/csb/programming/element_node_001.csb"), nullptr);
    // Three loads used three different strings for two files. A cache keyed by the string as given
    // would hold 3, so the key has to be the file that was found.
    EXPECT_EQ(loader->cachedDocumentCount(), 2u);
}

// A File entry and the root of the file it names become one node. Members given in the entry win,
// members it lacks come from the nested root, and the children of both are kept.
TEST_F(LayoutLoaderTest, ANestedFileTakesTheEntrysMembersAndKeepsItsOwnTree) {
    files.put("res/csb/param.csb", R"({"root": {"type": "Layer", "name": "paramRoot", "size": [148, 68], "tag": 9,
        "children": [{"name": "Button_1"}]}})");
    files.put("res/csb/block.csb", R"({"root": {"name": "block", "children": [
        {"type": "File", "file": "csb/param.csb", "name": "FileNode_1", "position": [5, 6], "zOrder": 3,
         "children": [{"name": "extra"}]},
        {"type": "File", "file": "csb/param.csb", "name": "FileNode_2"},
        {"type": "File", "file": "csb/none.csb", "name": "FileNode_3", "position": [1, 2], "children": [{"name": "kept"}]},
        {"type": "File", "name": "FileNode_4"}
    ]}})");
    Node* block = load("res/csb/block.csb");
    ASSERT_NE(block, nullptr);

    Node* first = block->getChildByName("FileNode_1");
    ASSERT_NE(first, nullptr);
    // The entry's own type is only File, so Layer can come from nowhere but the nested root.
    EXPECT_NE(dynamic_cast<engine::Layer*>(first), nullptr);
    EXPECT_EQ(first->getPosition(), Vec2(5, 6));
    EXPECT_EQ(first->getLocalZOrder(), 3);
    EXPECT_EQ(first->getTag(), 9);  // not in the entry: the nested root's own
    EXPECT_EQ(first->getContentSize(), engine::Size(148, 68));
    // Fatal, because the next two lines index into the children. The nested file's own child comes
    // first and the entry's extra child after it.
    ASSERT_EQ(first->getChildrenCount(), 2u);
    EXPECT_EQ(first->getChildren()[0]->getName(), "Button_1");
    EXPECT_EQ(first->getChildren()[1]->getName(), "extra");
    Node* second = block->getChildByName("FileNode_2");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getChildByName("Button_1"), nullptr);
    // Both entries name the same file, but each gets its own copy of the tree; a shared child
    // could not sit under two parents.
    EXPECT_NE(second->getChildByName("Button_1"), first->getChildByName("Button_1"));

    // A missing nested file, or none named, leaves a plain node with the entry's members.
    Node* third = block->getChildByName("FileNode_3");
    ASSERT_NE(third, nullptr);
    // typeid on the dereferenced pointer gives the exact dynamic type, so a subclass of Node would
    // fail here, where a dynamic_cast would let it pass.
    EXPECT_EQ(typeid(*third), typeid(Node));
    EXPECT_EQ(third->getPosition(), Vec2(1, 2));
    EXPECT_NE(third->getChildByName("kept"), nullptr);
    EXPECT_NE(block->getChildByName("FileNode_4"), nullptr);
}

// There are two kinds of cycle: a includes b, which includes a again, and b includes itself. The
// file loaded as csb/a.csb is named res/csb/a.csb inside b, so comparing the paths as written
// would miss the first one.
TEST_F(LayoutLoaderTest, ANestingCycleIsRefusedAndTheRestBuilds) {
    files.put("res/csb/a.csb", R"({"root": {"name": "a", "children": [
        {"type": "File", "file": "csb/b.csb", "name": "toB"}]}})");
    files.put("res/csb/b.csb", R"({"root": {"name": "b", "children": [
        {"type": "File", "file": "res/csb/a.csb", "name": "backToA"},
        {"type": "File", "file": "csb/b.csb", "name": "self"},
        {"name": "leaf"}]}})");
    testing::internal::CaptureStderr();
    Node* a = load("csb/a.csb");
    // The capture ends before the first ASSERT. A fatal failure returns from the test at once, and
    // a capture left open would break the next CaptureStderr.
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(a, nullptr);
    Node* b = a->getChildByName("toB");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->getChildByName("leaf"), nullptr);
    Node* backToA = b->getChildByName("backToA");
    ASSERT_NE(backToA, nullptr);
    // The refused entry still yields a node with its name, only without the nested tree. Its
    // sibling leaf, which comes later in the file, is built as usual.
    EXPECT_EQ(backToA->getChildrenCount(), 0u);
    ASSERT_NE(b->getChildByName("self"), nullptr);
    EXPECT_EQ(b->getChildByName("self")->getChildrenCount(), 0u);
    EXPECT_NE(log.find("includes itself"), std::string::npos) << log;
}

// The limit has to count nodes over the whole expanded tree, since each of these documents holds
// only a root and ten entries.
TEST_F(LayoutLoaderTest, NestedFilesThatMultiplyPastTheNodeLimitGiveNull) {
    // Six levels of ten copies each would be a million nodes.
    for (int level = 0; level < 6; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i) {
            if (i) children += ",";
            // Level 0 writes l0.csb with ten references to csb/l1.csb, and so on up to l5.csb,
            // which refers ten times to l6.csb.
            children += R"({"type": "File", "file": "csb/l)" + std::to_string(level + 1) + R"(.csb"})";
        }
        files.put("res/csb/l" + std::to_string(level) + ".csb", R"({"root": {"children": [)" + children + "]}}");
    }
    // This file closes the chain, so the deepest entries find a real file and not a missing one.
    files.put("res/csb/l6.csb", rootOnly(R"("name": "leaf")"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(load("csb/l0.csb"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not built"), std::string::npos);
    // From l3 three levels of references remain. Entry and nested root count as one node, so the
    // tree has 1 + 10 + 100 + 1000 = 1111 nodes. It also shows that the refused build before it
    // does not stop a later one.
    EXPECT_NE(load("csb/l3.csb"), nullptr);  // a thousand is fine
}

// A Custom entry names a reader, which supplies the bare node; name, position and children are
// then applied by the loader.
TEST_F(LayoutLoaderTest, CustomReadersMakeTheNodeAndTheLoaderDoesTheRest) {
    CountingReader first("first");
    CountingReader second("second");
    // What is registered is a factory that returns a reader, not the reader itself. The factory
    // captures a local by reference, so nothing may build with this name after the test has
    // returned.
    loader->registerReader("ElementDropListReader", [&first] { return &first; });
    loader->registerReader("ElementDropListReader", [&first] { return &first; });  // harmless again
    const std::string layout = R"({"root": {"children": [
        {"type": "Custom", "reader": "ElementDropListReader", "name": "FileNode_1", "position": [3, 4],
         "children": [{"name": "Button_1", "tag": 2}]},
        {"type": "Custom", "reader": "ElementDropListReader", "name": "FileNode_2"},
        {"type": "Custom", "reader": "NoSuchReader", "name": "unknown", "position": [7, 8]},
        {"type": "Custom", "name": "noReader"},
        {"type": "Gadget", "name": "unknownType"}
    ]}})";
    testing::internal::CaptureStderr();
    Node* root = fromText(layout);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(first.made, 2);
    EXPECT_EQ(first.seen, (std::vector<std::string>{"FileNode_1", "FileNode_2"}));
    Node* widget = root->getChildByName("FileNode_1");
    ASSERT_NE(widget, nullptr);
    // The marker set inside the reader is still there, so the node in the tree is the very one the
    // reader returned.
    EXPECT_EQ(widget->getUserData(), &first);
    EXPECT_EQ(widget->getPosition(), Vec2(3, 4));
    ASSERT_NE(widget->getChildByName("Button_1"), nullptr);
    EXPECT_EQ(widget->getChildByName("Button_1")->getTag(), 2);

    // Three ways to end up with a plain node: a reader name nobody registered, no reader name at
    // all, and a type that is not known.
    for (const char* name : {"unknown", "noReader", "unknownType"}) {
        Node* plain = root->getChildByName(name);
        ASSERT_NE(plain, nullptr) << name;
        EXPECT_EQ(typeid(*plain), typeid(Node)) << name;
    }
    EXPECT_EQ(root->getChildByName("unknown")->getPosition(), Vec2(7, 8));
    EXPECT_NE(log.find("unknown reader \"NoSuchReader\""), std::string::npos) << log;
    EXPECT_NE(log.find("unknown node type \"Gadget\""), std::string::npos) << log;

    // Registering the name again replaces the factory.
    loader->registerReader("ElementDropListReader", [&second] { return &second; });
    ASSERT_NE(fromText(layout), nullptr);
    // The first reader's count stays at 2 while the second makes both nodes, so the same text asks
    // the newly registered factory.
    EXPECT_EQ(first.made, 2);
    EXPECT_EQ(second.made, 2);
}

// The loader must check what a reader returns before adding it to the tree. The entry w and its
// child inner use the same reader, so a bad result arrives at two depths.
TEST_F(LayoutLoaderTest, AReaderThatHandsOutNoFreshNodeGetsAPlainNode) {
    struct BadReader : engine::NodeReader {
        Node* createNode(const engine::LayoutNodeData&) override { return result; }
        Node* result = nullptr;
    } reader;
    // The factory keeps handing out this one object, so changing its result field is enough to
    // alter the next build.
    loader->registerReader("Bad", [&reader] { return &reader; });
    const std::string layout = R"({"root": {"name": "root", "children": [
        {"type": "Custom", "reader": "Bad", "name": "w", "children": [{"type": "Custom", "reader": "Bad", "name": "inner"}]}]}})";

    Node* root = fromText(layout);  // null from the reader
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->getChildByName("w"), nullptr);

    // A node that already has a parent, and the node being built itself, are refused too.
    Node* holder = Node::create();
    Node* placed = Node::create();
    holder->addChild(placed);
    reader.result = placed;
    root = fromText(layout);
    ASSERT_NE(root, nullptr);
    // Had the loader taken the node over, it would have lost this parent or ended up in two trees.
    EXPECT_EQ(placed->getParent(), holder);
    ASSERT_NE(root->getChildByName("w"), nullptr);
    EXPECT_NE(root->getChildByName("w"), placed);

    // The node is made on the first call, for w, and the same pointer is returned again for inner.
    // If that were accepted, w would become its own child and walking the tree would never end.
    struct SelfReader : engine::NodeReader {
        Node* createNode(const engine::LayoutNodeData&) override {
            if (!made) made = Node::create();
            return made;
        }
        Node* made = nullptr;
    } self;
    loader->registerReader("Bad", [&self] { return &self; });
    root = fromText(layout);
    ASSERT_NE(root, nullptr);
    Node* w = root->getChildByName("w");
    // The first time the node is fresh and without a parent, so it is accepted as it is; only the
    // second use, for inner, is replaced by another node.
    ASSERT_EQ(w, self.made);
    ASSERT_NE(w->getChildByName("inner"), nullptr);
    EXPECT_NE(w->getChildByName("inner"), w);
}

// Types are looked up at every entry: replacing, adding or removing one between builds is seen
// by the next build.
TEST_F(LayoutLoaderTest, ChangesToTheTypesReachTheNextBuild) {
    const std::string text = R"({"root": {"type": "Node", "name": "root", "children": [{"type": "Dial", "name": "d"}]}})";
    Node* root = fromText(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(typeid(*root), typeid(Node));
    EXPECT_EQ(typeid(*root->getChildByName("d")), typeid(Node));  // unknown: a plain node

    // A built-in type name can be replaced in the same way as a new one is added.
    loader->registerNodeType("Node", [](const engine::LayoutNodeData&) -> Node* { return engine::Layer::create(); });
    loader->registerNodeType("Dial", [](const engine::LayoutNodeData&) -> Node* { return engine::Sprite::create(); });
    root = fromText(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(typeid(*root), typeid(engine::Layer));
    EXPECT_EQ(root->getName(), "root");  // the members are still applied
    EXPECT_EQ(typeid(*root->getChildByName("d")), typeid(engine::Sprite));

    // A null factory removes the type, so Dial is unknown again and falls back to a plain node.
    loader->registerNodeType("Dial", nullptr);
    root = fromText(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(typeid(*root->getChildByName("d")), typeid(Node));

    // Node is still mapped to Layer at this point; reset brings back the built-in meaning, as the
    // last check shows.
    loader->reset();
    root = fromText(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(typeid(*root), typeid(Node));
}

// A cached layout keeps the types it found, nested files included, until the types change.
TEST_F(LayoutLoaderTest, BuildsFromTheCacheKeepEveryEntrysTypeUntilTheTypesChange) {
    files.put("res/csb/inner.csb", R"({"root": {"type": "Layer", "children": [{"type": "Sprite"}, {"type": "Dial"}]}})");
    files.put("res/csb/outer.csb", R"({"root": {"type": "Node", "children": [
        {"type": "File", "file": "csb/inner.csb", "children": [{"type": "LayerColor"}]},
        {"type": "Label", "children": [{"type": "Sprite"}, {"type": "Dial"}]},
        {"type": "Custom", "reader": "none"},
        {"type": "File", "file": "csb/none.csb", "children": [{"type": "Layer"}]},
        {"type": "Dial"}]}})");
    // Flattens a tree into type names, parent before children and children in their stored order,
    // so that whole trees compare as lists. The inner function is a std::function because it has
    // to call itself. A null root gives an empty list, so a failed load shows as a mismatch and
    // not as a crash.
    auto types = [](Node* root) {
        std::vector<std::string> out;
        std::function<void(Node*)> walk = [&](Node* n) {
            out.push_back(typeid(*n).name());
            for (Node* child : n->getChildren()) walk(child);
        };
        if (root) walk(root);
        return out;
    };
    testing::internal::CaptureStderr();
    const std::vector<std::string> first = types(load("csb/outer.csb"));
    const std::vector<std::string> second = types(load("csb/outer.csb"));
    // No purge follows, so the third build has to notice the new type although the documents are
    // still cached.
    loader->registerNodeType("Dial", [](const engine::LayoutNodeData&) -> Node* { return engine::LayerColor::create(); });
    const std::vector<std::string> third = types(load("csb/outer.csb"));
    testing::internal::GetCapturedStderr();

    // The text of type_info::name() depends on the compiler, so the expected names are taken from
    // the same call and not written out.
    const std::string node = typeid(Node).name(), layer = typeid(engine::Layer).name(),
                      sprite = typeid(engine::Sprite).name(), colour = typeid(engine::LayerColor).name(),
                      label = typeid(engine::Label).name();
    // In order: the outer root; the nested Layer with its Sprite, its unknown Dial and the entry's
    // own LayerColor; the Label with Sprite and Dial; the Custom entry without a known reader; the
    // missing file's plain node with its Layer; and the last Dial.
    const std::vector<std::string> expected = {node, layer, sprite, node, colour, label, sprite, node, node, node, layer, node};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    // Just the three Dial places change, the fourth, eighth and twelfth, the first of them inside
    // the nested file.
    const std::vector<std::string> dials = {node, layer, sprite, colour, colour, label, sprite, colour, node, node, layer, colour};
    EXPECT_EQ(third, dials);
}

TEST_F(LayoutLoaderTest, ASecondBuildComesFromTheCacheAndPurgingReadsAgain) {
    files.put("res/csb/common/loading.csb", R"({"root": {"name": "v1", "children": [{"name": "tx"}]}})");
    Node* first = load("res/csb/common/loading.csb");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "v1");

    // Changed on disk: the cached document still builds, as a separate tree.
    files.put("res/csb/common/loading.csb", rootOnly(R"("name": "v2")"));
    Node* second = load("res/csb/common/loading.csb");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getName(), "v1");
    // The children are separate objects too, so the cache holds the document and not a finished
    // tree.
    EXPECT_NE(second->getChildByName("tx"), first->getChildByName("tx"));

    loader->purgeCache();
    Node* third = load("res/csb/common/loading.csb");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getName(), "v2");

    // A file that has gone is missing, cached or not.
    files.remove("res/csb/common/loading.csb");
    // The load before this one had cached v2, so a cached document alone is not enough to build
    // from.
    EXPECT_EQ(load("res/csb/common/loading.csb"), nullptr);
}

TEST_F(LayoutLoaderTest, MissingAndMalformedFilesGiveNullAndALogLine) {
    // The nesting is balanced, valid JSON with only 71 nodes, far fewer than the 1111 built in an
    // earlier test, so it is the depth that gets it refused.
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 70; ++i) deep += "]}";
    std::string many = R"({"root": {"children": [)";
    // With the root this makes 10002 nodes in a single document, without any nested file.
    for (int i = 0; i < 10001; ++i) many += i ? ",{}" : "{}";
    many += "]}}";
    // A parser that recursed once for each open bracket without a bound could run out of stack
    // here.
    std::string brackets(200000, '[');
    // The explicit length 13 keeps the NUL and the brace behind it; built from the bare literal,
    // the string would end after 11 characters and lack its closing brace. The bytes ff and fe
    // occur in no valid UTF-8 text. The oversized case is well-formed, with 5 << 20 = 5242880
    // bytes of padding outside the root.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"not json", "root: {}"},
        {"truncated", R"({"root": {"name": "x", "children": [{"name")"},
        {"array", R"([{"root": {}}])"},
        {"no root", R"({"name": "x"})"},
        {"root not an object", R"({"root": [1, 2]})"},
        {"trailing garbage", R"({"root": {}} {})"},
        {"bad utf-8", "{\"root\": {\"name\": \"\xff\xfe\"}}"},
        {"nul inside", std::string("{\"root\": {}\0}", 13)},
        {"too deep", R"({"root": )" + deep + "}"},
        {"too many nodes", many},
        {"deep brackets", brackets},
        {"too large", R"({"root": {}, "pad": ")" + std::string(5u << 20, 'x') + "\"}"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        files.put("res/csb/bad.csb", text);
        // Every round writes to the same path, so the purge keeps a document from an earlier round
        // from answering for this one.
        loader->purgeCache();
        testing::internal::CaptureStderr();
        EXPECT_EQ(load("csb/bad.csb"), nullptr);
        EXPECT_EQ(loader->createTimeline("csb/bad.csb"), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("csb/bad.csb"), std::string::npos);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(load("res/csb/none.csb"), nullptr);
    EXPECT_EQ(load(""), nullptr);
    EXPECT_EQ(loader->createTimeline("res/csb/none.csb"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"res/csb/none.csb\" not found"), std::string::npos);
    // The last purge came before the last bad file was loaded, so 0 means that neither a refused
    // document nor a missing file leaves an entry behind.
    EXPECT_EQ(loader->cachedDocumentCount(), 0u);
}
