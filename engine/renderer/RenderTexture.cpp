#include "engine/renderer/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"

namespace engine {

namespace {

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Straight-alpha "source over destination".
void blend(uint8_t* dst, const Color4B& src) {
    if (src.a == 0) return;
    if (src.a == 255 || dst[3] == 0) {
        dst[0] = src.r;
        dst[1] = src.g;
        dst[2] = src.b;
        dst[3] = src.a;
        return;
    }
    float sa = src.a / 255.0f;
    float da = dst[3] / 255.0f * (1.0f - sa);
    float oa = sa + da;
    const uint8_t s[3] = {src.r, src.g, src.b};
    for (int i = 0; i < 3; ++i) dst[i] = static_cast<uint8_t>(std::lround((s[i] * sa + dst[i] * da) / oa));
    dst[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

}  // namespace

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
    pixels_.assign(size_t(width) * size_t(height) * 4, 0);
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::begin() {
    if (drawing_) log("RenderTexture: begin() while drawing");
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) { fill(Color4B(channel(r), channel(g), channel(b), channel(a))); }

void RenderTexture::fill(const Color4B& colour) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = colour.r;
        pixels_[i + 1] = colour.g;
        pixels_[i + 2] = colour.b;
        pixels_[i + 3] = colour.a;
    }
}

void RenderTexture::drawNode(Node* node) {
    if (!drawing_) {
        log("RenderTexture: drawNode() outside begin() and end()");
        return;
    }
    if (!node || !node->isVisible()) return;
    const Size& size = node->getContentSize();
    Rect box = node->getNodeToWorldTransform().apply(Rect(0.0f, 0.0f, size.width, size.height));
    Color4B colour(node->getDisplayedColor(), node->getDisplayedOpacity());
    // Pixels whose centre lies inside the box.
    int x0 = std::max(0, int(std::ceil(box.getMinX() - 0.5f)));
    int x1 = std::min(width_, int(std::ceil(box.getMaxX() - 0.5f)));
    int y0 = std::max(0, int(std::ceil(box.getMinY() - 0.5f)));
    int y1 = std::min(height_, int(std::ceil(box.getMaxY() - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        int row = height_ - 1 - y;
        for (int x = x0; x < x1; ++x) blend(&pixels_[(size_t(row) * size_t(width_) + size_t(x)) * 4], colour);
    }
}

void RenderTexture::end() {
    if (!drawing_) log("RenderTexture: end() without begin()");
    drawing_ = false;
}

Color4B RenderTexture::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image* RenderTexture::newImage() const {
    auto* image = new (std::nothrow) Image();
    if (image && image->initWithRawData(pixels_.data(), pixels_.size(), width_, height_, 8)) return image;
    delete image;
    return nullptr;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->isAbsolutePath(fileName) ? fileName : files->getWritablePath() + fileName;
    RefPtr<Image> image;
    {
        Image* made = newImage();
        image = made;
        if (made) made->release();
    }
    if (!image || !image->saveToFile(fullPath, !isRGBA)) {
        log("RenderTexture: cannot save \"%s\"", fullPath.c_str());
        return false;
    }
    if (callback) {
        RefPtr<RenderTexture> self(this);
        Director::getInstance()->postToMainThread(
            [self, fullPath, callback = std::move(callback)]() { callback(self.get(), fullPath); });
    }
    return true;
}

}  // namespace engine
