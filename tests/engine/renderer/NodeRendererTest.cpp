/*
 * Checks the pixels that the node renderer produces for sprites, colour layers, clipping nodes and
 * widgets. A test builds a small node tree, captures its root at scale 1 and compares the result
 * with a picture from the fixtures folder, or reads single pixels where one is enough. Placements
 * on whole pixels are compared exactly, while uneven scales, slanted turns and minified pictures
 * get a tolerance. Coordinates in the trees run upwards from the bottom left, but getPixel counts
 * rows from the top.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "support/EngineReset.h"
#include "support/PictureCheck.h"

using engine::Color3B;
using engine::Color4B;
using engine::LayerColor;
using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

// Scenes are drawn by capturing a root node of the picture's size; the expected pictures are the
// hand-drawn grids of tests/fixtures/renderer/make_fixtures.py (letters named there).
class NodeRendererTest : public ::testing::Test {
protected:
    // With the fixtures folder as a search path, the tests can name their source pictures without
    // a directory.
    void SetUp() override { engine::FileUtils::getInstance()->addSearchPath(PictureCheck::fixture(""), true); }
    void TearDown() override {
        engine::FileUtils::getInstance()->reset();
        testing_support::EngineReset::run();
    }

    // A root has no parent to keep it alive, so it is returned in a RefPtr; the helpers below
    // return plain pointers because the parent they add to holds the node.
    RefPtr<Node> root(float w, float h) {
        RefPtr<Node> node(Node::create());
        node->setContentSize(Size(w, h));
        return node;
    }
    static Sprite* sprite(Node* parent, const std::string& file, Vec2 position) {
        Sprite* s = Sprite::create(file);
        s->setPosition(position);
        parent->addChild(s);
        return s;
    }
    static LayerColor* layer(Node* parent, Color4B colour, float x, float y, float w, float h, int z = 0) {
        LayerColor* l = LayerColor::create(colour, w, h);
        l->setPosition(x, y);
        parent->addChild(l, z);
        return l;
    }
    static engine::Image* capture(Node* node) { return engine::utils::captureNode(node, 1.0f); }
};

TEST_F(NodeRendererTest, FlipsQuarterTurnsWholeScalesAndAnchorsPutTexelsWhereTheyBelong) {
    RefPtr<Node> scene = root(24, 12);
    // A sprite's position is its centre unless the anchor is changed. A picture 4 wide and 2 high
    // at (2, 11) thus spans x 0..4 and y 10..12, touching the top left corner of the canvas, and
    // its texels land on whole pixels.
    sprite(scene.get(), "pic_quad.png", Vec2(2, 11));
    sprite(scene.get(), "pic_quad.png", Vec2(7, 11))->setFlippedX(true);
    sprite(scene.get(), "pic_quad.png", Vec2(12, 11))->setFlippedY(true);
    // A scale of -1 in x mirrors about the anchor, so this should look like the setFlippedX sprite
    // above.
    sprite(scene.get(), "pic_quad.png", Vec2(17, 11))->setScale(-1.0f, 1.0f);
    Sprite* corner = sprite(scene.get(), "pic_quad.png", Vec2(20, 10));
    corner->setAnchorPoint(Vec2(0, 0));
    // A quarter turn swaps width and height: 4 x 2 becomes 2 x 4, so a centre at (1, 7) covers x
    // 0..2 and y 5..9, again on whole pixels. Other centres could put the edges halfway through a
    // pixel and spoil the exact comparison.
    sprite(scene.get(), "pic_quad.png", Vec2(1, 7))->setRotation(90);
    sprite(scene.get(), "pic_quad.png", Vec2(5, 8))->setRotation(180);
    sprite(scene.get(), "pic_quad.png", Vec2(9, 7))->setRotation(-90);
    Sprite* far = sprite(scene.get(), "pic_quad.png", Vec2(15, 9));
    far->setAnchorPoint(Vec2(1, 1));
    sprite(scene.get(), "pic_quad.png", Vec2(4, 2))->setScale(2.0f);
    sprite(scene.get(), "pic_quad.png", Vec2(11, 2))->setScale(1.0f, 2.0f);
    EXPECT_TRUE(PictureCheck::same(capture(scene.get()), "expect_orient.png"));
}

TEST_F(NodeRendererTest, FillsBlendWithOneRoundingInDrawOrder) {
    RefPtr<Node> scene = root(8, 4);
    layer(scene.get(), Color4B(255, 0, 0, 255), 0, 0, 4, 4);
    // This overlaps the red layer at x 2..4, where the blend is 255 * 127 / 255 = 127 red and 128
    // blue, opaque. At x 4..6 there is nothing below, so blue keeps its alpha of 128.
    layer(scene.get(), Color4B(0, 0, 255, 128), 2, 1, 4, 2);
    // A parent draws over its z -1 child and under its z 1 child.
    LayerColor* parent = layer(scene.get(), Color4B(0, 255, 0, 255), 6, 0, 2, 2);
    // Child positions are relative to the parent, so this spans x 7..9 and y 1..3. The parent
    // hides its lower row, the canvas edge cuts it at x 8, and one yellow pixel is left at x 7, y
    // 2.
    layer(parent, Color4B(255, 255, 0, 255), 1, 1, 2, 2, -1);
    layer(parent, Color4B(255, 0, 255, 255), 0, 0, 1, 1, 1);
    // Equal z: the later one on top.
    layer(scene.get(), Color4B(0, 255, 255, 255), 4, 0, 1, 1);
    layer(scene.get(), Color4B(255, 255, 255, 255), 4, 0, 1, 1);
    // A hidden node hides what it holds.
    LayerColor* hidden = layer(scene.get(), Color4B(0, 0, 0, 0), 5, 0, 1, 1);
    hidden->setVisible(false);
    layer(hidden, Color4B(0, 0, 0, 255), 0, 0, 1, 1);
    EXPECT_TRUE(PictureCheck::same(capture(scene.get()), "expect_fills.png"));
}

TEST_F(NodeRendererTest, ColourOpacityAndTheGreyStateChangeTexels) {
    RefPtr<Node> scene = root(4, 6);
    // The colour multiplies the texels: red is scaled by 128 / 255, so 255 becomes 128, while
    // green and blue are multiplied by one.
    sprite(scene.get(), "pic_quad.png", Vec2(2, 5))->setColor(Color3B(128, 255, 255));
    sprite(scene.get(), "pic_quad.png", Vec2(2, 3))->setOpacity(128);
    ui::Scale9Sprite* grey = ui::Scale9Sprite::create("pic_quad.png");
    grey->setPosition(2, 1);
    grey->setState(ui::Scale9Sprite::State::GRAY);
    scene->addChild(grey);
    EXPECT_TRUE(PictureCheck::same(capture(scene.get()), "expect_paints.png"));
}

TEST_F(NodeRendererTest, NineSliceKeepsBordersStretchesTheCentreAndShrinksBordersInProportion) {
    // The stretchable part starts 2 texels in from the left and bottom or top edge alike and is 2
    // x 2; what lies around it is the border.
    const engine::Rect centre(2, 2, 2, 2);
    struct Case {
        const char* name;
        Size size;
        const char* expected;
        std::function<Node*(Size)> make;
    };
    // The four builders make a nine-slice through different classes. They share one expected
    // picture at 9 x 7, so a change to one path that the others do not follow shows up here.
    auto nine = [&](Size size) -> Node* {
        ui::Scale9Sprite* s = ui::Scale9Sprite::create("pic_nine.png", centre);
        s->setContentSize(size);
        return s;
    };
    auto image = [&](Size size) -> Node* {
        ui::ImageView* v = ui::ImageView::create("pic_nine.png");
        v->setScale9Enabled(true);
        v->setCapInsets(centre);
        v->setContentSize(size);
        return v;
    };
    auto button = [&](Size size) -> Node* {
        ui::Button* b = ui::Button::create("pic_nine.png");
        b->setScale9Enabled(true);
        b->setCapInsets(centre);
        b->setContentSize(size);
        return b;
    };
    auto background = [&](Size size) -> Node* {
        ui::Layout* l = ui::Layout::create();
        l->setBackGroundImage("pic_nine.png");
        l->setBackGroundImageScale9Enabled(true);
        l->setBackGroundImageCapInsets(centre);
        l->setContentSize(size);
        return l;
    };
    const Case cases[] = {
        {"nine-slice sprite", Size(9, 7), "expect_nine.png", nine},
        {"image view", Size(9, 7), "expect_nine.png", image},
        {"button", Size(9, 7), "expect_nine.png", button},
        {"layout background", Size(9, 7), "expect_nine.png", background},
        {"shrunk", Size(3, 3), "expect_nine_shrunk.png", nine},
    };
    for (const Case& c : cases) {
        // Several cases use the same expected file, so the trace name is what tells a failure of
        // one from another.
        SCOPED_TRACE(c.name);
        // The builders return a plain pointer to a node without a parent; this RefPtr holds it for
        // the length of the capture.
        RefPtr<Node> node(c.make(c.size));
        EXPECT_TRUE(PictureCheck::same(capture(node.get()), c.expected));
    }
}

TEST_F(NodeRendererTest, LayoutsScrollViewsAndStencilsClipWhatTheyHold) {
    RefPtr<Node> scene = root(8, 8);
    ui::Layout* clipped = ui::Layout::create();
    clipped->setContentSize(Size(4, 4));
    clipped->setPosition(0, 4);
    clipped->setClippingEnabled(true);
    scene->addChild(clipped);
    // Reaches one unit past the layout on each side, so red outside the 4 x 4 box would mean that
    // clipping failed.
    layer(clipped, Color4B(255, 0, 0, 255), -1, -1, 6, 6);

    ui::ScrollView* scroll = ui::ScrollView::create();
    scroll->setContentSize(Size(4, 4));
    scroll->setPosition(4, 4);
    scroll->setInnerContainerSize(Size(4, 8));
    layer(scroll, Color4B(0, 255, 0, 255), 0, 0, 4, 8);
    layer(scroll, Color4B(0, 0, 255, 255), 0, 0, 4, 2);
    // The view is 4 high and its content 8, so at the bottom it shows content y 0..4: two blue
    // rows with two green rows above them.
    scroll->jumpToBottom();
    scene->addChild(scroll);

    // Threshold 1: everything the stencil covers counts, its clear texel too.
    Sprite* stencil = Sprite::create("pic_alpha.png");
    stencil->setAnchorPoint(Vec2(0, 0));
    stencil->setPosition(1, 1);
    engine::ClippingNode* all = engine::ClippingNode::create(stencil);
    scene->addChild(all);
    // The layer starts at (0, 0) but the stencil at (1, 1), so the layer's first column and bottom
    // row must stay empty.
    layer(all, Color4B(255, 255, 0, 255), 0, 0, 4, 4);

    // Inverted at 0.5: shown where the texels at 100 and 0 are.
    Sprite* holes = Sprite::create("pic_alpha.png");
    holes->setAnchorPoint(Vec2(0, 0));
    holes->setScale(2.0f);
    engine::ClippingNode* inverted = engine::ClippingNode::create(holes);
    inverted->setPosition(4, 0);
    // An alpha of 100 is 100 / 255 = 0.39, below the threshold, so it counts as outside the
    // stencil just like 0; inverting then shows those places and hides the more opaque ones.
    inverted->setAlphaThreshold(0.5f);
    inverted->setInverted(true);
    scene->addChild(inverted);
    layer(inverted, Color4B(0, 255, 255, 255), 0, 0, 4, 4);

    EXPECT_TRUE(PictureCheck::same(capture(scene.get()), "expect_clip.png"));
}

TEST_F(NodeRendererTest, LayoutBackgroundsColourUnderPicture) {
    RefPtr<Node> scene = root(7, 4);
    ui::Layout* solid = ui::Layout::create();
    solid->setContentSize(Size(3, 4));
    solid->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    solid->setBackGroundColor(Color3B(255, 0, 0));
    solid->setBackGroundColorOpacity(128);
    scene->addChild(solid);
    ui::Layout* picture = ui::Layout::create();
    picture->setContentSize(Size(4, 4));
    picture->setPosition(3, 0);
    picture->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    picture->setBackGroundColor(Color3B(0, 0, 255));
    // The picture is drawn over the solid blue, which therefore shows through its clear texels.
    picture->setBackGroundImage("pic_alpha.png");
    scene->addChild(picture);
    EXPECT_TRUE(PictureCheck::same(capture(scene.get()), "expect_backgrounds.png"));

    // A gradient runs from its start colour to its end colour along its vector (down by default).
    solid->setBackGroundColorType(ui::Layout::BackGroundColorType::GRADIENT);
    solid->setBackGroundColor(Color3B(0, 0, 0), Color3B(200, 100, 0));
    solid->setBackGroundColorOpacity(255);
    // One column of 40 rows makes the ramp easy to work out at pixel centres: row 0 gives 200 *
    // 0.5 / 40 = 2.5 red, row 39 gives 197.5, and row 20 gives 100 * 20.5 / 40 = 51.25 green. The
    // limits below leave room for rounding.
    solid->setContentSize(Size(1, 40));
    engine::Image* ramp = engine::utils::captureNode(solid);
    ASSERT_NE(ramp, nullptr);
    EXPECT_LE(ramp->getPixel(0, 0).r, 5);
    EXPECT_GE(ramp->getPixel(0, 39).r, 195);
    EXPECT_NEAR(ramp->getPixel(0, 20).g, 50, 3);
}

TEST_F(NodeRendererTest, ScaledTurnedAndMinifiedPicturesAreSmoothWithinATolerance) {
    struct Case {
        const char* name;
        const char* picture;
        Size canvas;
        float scale;
        float rotation;
        const char* expected;
        int tolerance;
        // Only the 30 degree case passes a nonzero value: its slanted edges cut across pixels,
        // where the others have edges parallel to the grid.
        int coverageMisses;
    };
    const Case cases[] = {
        {"bilinear 2.5", "pic_ramp.png", Size(10, 10), 2.5f, 0.0f, "expect_bilinear.png", 2, 0},
        {"turned 30 degrees", "pic_ramp.png", Size(24, 24), 4.0f, 30.0f, "expect_turn30.png", 2, 2},
        {"checker at 0.25", "pic_checker.png", Size(4, 4), 0.25f, 0.0f, "expect_minify_checker.png", 2, 0},
        {"blocks at 0.25", "pic_blocks.png", Size(4, 4), 0.25f, 0.0f, "expect_minify_blocks.png", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> scene = root(c.canvas.width, c.canvas.height);
        // Half the canvas size puts the sprite's centre in the middle, so scaling and turning act
        // about the centre of the picture.
        Sprite* s = sprite(scene.get(), c.picture, Vec2(c.canvas.width / 2, c.canvas.height / 2));
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        EXPECT_TRUE(PictureCheck::near(capture(scene.get()), c.expected, c.tolerance, c.coverageMisses));
    }
}

TEST_F(NodeRendererTest, WidgetsShowTheLookOfTheirState) {
    // Captures the widget afresh on each call, so the pixel reflects the state set just before it.
    auto at = [](Node* node) { return engine::utils::captureNode(node)->getPixel(0, 0); };
    const Color4B red(255, 0, 0, 255);
    const Color4B orange(255, 128, 0, 255);

    RefPtr<ui::Button> button(ui::Button::create("pic_quad.png", "pic_orange.png"));
    EXPECT_TRUE(PictureCheck::same(engine::utils::captureNode(button.get()), "pic_quad.png"));
    button->setHighlighted(true);
    EXPECT_EQ(at(button.get()), orange) << "pressed look";
    // The pressed look is taken off first, so that the next check sees the effect of disabling
    // alone.
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(at(button.get()), red) << "no disabled picture: the normal one";
    button->setColor(Color3B(128, 128, 128));
    EXPECT_EQ(at(button.get()), Color4B(128, 0, 0, 255)) << "the renderer takes the widget's colour";

    RefPtr<ui::CheckBox> box(ui::CheckBox::create("pic_orange.png", "pic_alpha.png"));
    EXPECT_EQ(engine::utils::captureNode(box.get())->getPixel(3, 0), orange);
    box->setSelected(true);
    engine::Image* ticked = engine::utils::captureNode(box.get());
    EXPECT_EQ(ticked->getPixel(0, 0), red) << "the cross over the background";
    EXPECT_EQ(ticked->getPixel(3, 0), orange) << "clear cross texel";

    RefPtr<ui::LoadingBar> bar(ui::LoadingBar::create("pic_quad.png", 50));
    engine::Image* half = engine::utils::captureNode(bar.get());
    // Green is the picture's second texel in its usual place, so the bar cuts the picture at 50
    // percent and does not squeeze it into half the width.
    EXPECT_EQ(half->getPixel(1, 0), Color4B(0, 255, 0, 255)) << "the picture's own left half";
    EXPECT_EQ(half->getPixel(2, 0).a, 0);
    // The bar now fills from the right edge, so column 3 appears with its own texel.
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(engine::utils::captureNode(bar.get())->getPixel(3, 0), Color4B(255, 255, 255, 255));
}

}  // namespace
