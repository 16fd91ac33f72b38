/*
 * Renders a node or a whole scene into an off-screen canvas and returns the result as an Image.
 * Both captures run the same steps: pictureSize checks and rounds the size, a transform maps y-up
 * space to y-down pixels, NodeRenderer draws, and imageOf converts the canvas.
 */
#include "engine/renderer/NodeCapture.h"

#include <cmath>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Canvas.h"
#include "engine/renderer/FontCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace utils {

namespace {

bool pictureSize(double w, double h, const char* what, const std::string& name, int& width, int& height) {
    w = std::round(w);
    h = std::round(h);
    // Written as a negated test so that NaN, which fails each comparison, is refused too. After
    // rounding, a side of 0.4 is 0 and refused, while 0.5 becomes 1.
    if (!(w >= 1 && h >= 1 && w <= Image::kMaxDimension && h <= Image::kMaxDimension)) {
        log("%s: cannot capture \"%s\" at %.0f x %.0f", what, name.c_str(), w, h);
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

Image* imageOf(const Canvas& canvas) {
    std::vector<uint8_t> straight(size_t(canvas.width()) * size_t(canvas.height()) * 4);
    // The pixels are converted to straight alpha first, matching initWithRawData's default of not
    // premultiplied.
    canvas.bitmap().toStraight(straight.data());
    Image* image = Image::create();
    if (!image || !image->initWithRawData(straight.data(), straight.size(), canvas.width(), canvas.height(), 8)) {
        return nullptr;
    }
    return image;
}

}  // namespace

Image* captureNode(Node* node, float scale) {
    if (!node) {
        log("captureNode: no node");
        return nullptr;
    }
    const Size& size = node->getContentSize();
    int width = 0;
    int height = 0;
    if (!pictureSize(double(size.width) * scale, double(size.height) * scale, "captureNode", node->getName(), width,
                     height)) {
        return nullptr;
    }
    Canvas canvas(width, height);
    // Node space, y up from the box's lower-left corner, to pixels from the top-left.
    AffineTransform toCanvas{scale, 0, 0, -scale, 0, size.height * scale};
    // drawAt rather than drawTree, since drawTree would apply the node's own position, scale and
    // rotation. For a box 50 high at scale 2, toCanvas sends y = 0 to row 100 and y = 50 to row 0.
    NodeRenderer(canvas, *Director::getInstance()->getFontCache()).drawAt(node, toCanvas);
    return imageOf(canvas);
}

Image* captureScene(Scene* scene, float scale) {
    if (!scene) {
        log("captureScene: no scene");
        return nullptr;
    }
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    int width = 0;
    int height = 0;
    if (!pictureSize(double(visible.width) * scale, double(visible.height) * scale, "captureScene", scene->getName(),
                     width, height)) {
        return nullptr;
    }
    Canvas canvas(width, height);
    canvas.clear(Color4B::BLACK);
    // Moves the visible area's top-left corner to pixel (0, 0). With origin.y 10, height 100 and
    // scale 1, y = 110 lands on row 0 and y = 10 on row 100.
    AffineTransform toCanvas{scale, 0, 0, -scale, -origin.x * scale, (origin.y + visible.height) * scale};
    NodeRenderer(canvas, *director->getFontCache()).drawTree(scene, toCanvas);
    return imageOf(canvas);
}

}  // namespace utils
}  // namespace engine
