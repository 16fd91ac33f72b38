/*
 * Keeps a canvas of fixed size and draws node trees into it, with a new NodeRenderer for each
 * drawNode() call. Initialisation makes the canvas, and the other methods test for it before
 * touching pixels. Only drawNode() insists on being between begin() and end(); clearing, reading
 * and saving work at any time. The canvas holds premultiplied pixels, so getPixel() and newImage()
 * convert them to straight alpha.
 */
#include "engine/renderer/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Bitmap.h"
#include "engine/renderer/Canvas.h"
#include "engine/renderer/FontCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeRenderer.h"
#include "engine/renderer/PixelMath.h"

namespace engine {

namespace {

// Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new (std::nothrow) RenderTexture();
    if (texture && texture->initWithWidthAndHeight(width, height)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension) {
        log("RenderTexture: size %dx%d refused", width, height);
        return false;
    }
    if (!Node::init()) return false;
    width_ = width;
    height_ = height;
    canvas_ = std::make_unique<Canvas>(width, height);
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::begin() {
    // A flag, not a counter: after nested begins a single end() closes the drawing.
    if (drawing_) log("RenderTexture: begin() while drawing");
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (canvas_) canvas_->clear(Color4B(channel(r), channel(g), channel(b), channel(a)));
}

void RenderTexture::drawNode(Node* node) {
    if (!drawing_) {
        log("RenderTexture: drawNode() outside begin() and end()");
        return;
    }
    if (!node || !node->isVisible() || !canvas_) return;
    // World space, y up, onto the pixels, y down.
    AffineTransform toCanvas{1, 0, 0, -1, 0, float(height_)};
    Node* parent = node->getParent();
    // Parent space goes to world space first, then through the flip: with a height of 100, world y
    // 30 lands at canvas y 70. The node's own transform is left out because drawTree() applies it.
    if (parent) toCanvas = toCanvas * parent->getNodeToWorldTransform();
    NodeRenderer renderer(*canvas_, *Director::getInstance()->getFontCache());
    // Set before drawing, so that a tree containing this render texture doesn't draw the canvas
    // into itself.
    renderer.skip(this);
    renderer.drawTree(node, toCanvas);
}

void RenderTexture::end() {
    if (!drawing_) log("RenderTexture: end() without begin()");
    drawing_ = false;
}

Color4B RenderTexture::getPixel(int x, int y) const {
    if (!canvas_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = canvas_->bitmap().row(y) + size_t(x) * 4;
    // For example, a stored 64 under alpha 128 comes back as 128, and alpha 0 gives zero colour.
    return {PixelMath::unpremultiply(p[0], p[3]), PixelMath::unpremultiply(p[1], p[3]),
            PixelMath::unpremultiply(p[2], p[3]), p[3]};
}

// The caller owns the returned image's creation reference and must release it.
Image* RenderTexture::newImage() const {
    if (!canvas_) return nullptr;
    std::vector<uint8_t> straight(size_t(width_) * size_t(height_) * 4);
    canvas_->bitmap().toStraight(straight.data());
    auto* image = new (std::nothrow) Image();
    if (image && image->initWithRawData(straight.data(), straight.size(), width_, height_, 8)) return image;
    delete image;
    return nullptr;
}

const Bitmap& RenderTexture::getBitmap() const {
    // Static, so the returned reference stays valid when there is no canvas.
    static const Bitmap none;
    if (!canvas_) return none;
    canvas_->bitmap().refreshOpaque();
    return canvas_->bitmap();
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->isAbsolutePath(fileName) ? fileName : files->getWritablePath() + fileName;
    RefPtr<Image> image;
    {
        Image* made = newImage();
        // The RefPtr takes its own reference before the creation reference is released; the other
        // order would destroy the image first.
        image = made;
        if (made) made->release();
    }
    // The flag is inverted because Image asks whether to drop alpha.
    if (!image || !image->saveToFile(fullPath, !isRGBA)) {
        log("RenderTexture: cannot save \"%s\"", fullPath.c_str());
        return false;
    }
    if (callback) {
        // Holds the texture alive until the posted callback has run. The callback is posted only
        // after a successful save; a failure shows only in the return value.
        RefPtr<RenderTexture> self(this);
        Director::getInstance()->postToMainThread(
            [self, fullPath, callback = std::move(callback)]() { callback(self.get(), fullPath); });
    }
    return true;
}

}  // namespace engine
