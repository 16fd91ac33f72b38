#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color4B.h"
#include "engine/scene/Node.h"

namespace engine {

class Bitmap;
class Canvas;
class Image;

// An off-screen picture of width x height pixels that nodes are drawn into between begin() and
// end(), and that can be saved as a PNG file.
//
// drawNode(node) draws the node and its subtree by the renderer's rules in world space: the
// picture's lower-left corner is the world origin, one pixel a point, y up. A hidden node draws
// nothing. A new texture is transparent black. On the scene graph the texture shows its pixels
// over its content box (and is never drawn into itself).
class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

    static RenderTexture* create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;
    // Width and height from 1 to Image::kMaxDimension.
    bool initWithWidthAndHeight(int width, int height);

    void begin();
    // begin(), then every pixel set to the colour (channels in 0..1).
    void beginWithClear(float r, float g, float b, float a);
    // Between begin() and end(); logged and ignored elsewhere.
    void drawNode(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }
    void clear(float r, float g, float b, float a);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Transparent outside. (x, y) counts from the top-left pixel, as in an image.
    Color4B getPixel(int x, int y) const;
    // A copy of the pixels; the caller owns the image and releases it.
    Image* newImage() const;
    // The pixels as drawing reads them (premultiplied).
    const Bitmap& getBitmap() const;

    // Writes the pixels as a PNG (with alpha when isRGBA) to the writable folder followed by
    // fileName (an absolute fileName is used as given), atomically. Returns whether the file was
    // written. On success the callback runs on the main thread at the start of a later frame with
    // the full path; the render texture is kept alive until then. No callback after a failure.
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);

private:
    int width_ = 0;
    int height_ = 0;
    bool drawing_ = false;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace engine
