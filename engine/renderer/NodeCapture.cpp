#include "engine/renderer/NodeCapture.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Node.h"

namespace engine {
namespace utils {

Image* captureNode(Node* node, float scale) {
    if (!node) {
        log("captureNode: no node");
        return nullptr;
    }
    const Size& size = node->getContentSize();
    double w = std::round(double(size.width) * scale);
    double h = std::round(double(size.height) * scale);
    if (!(w >= 1 && h >= 1 && w <= Image::kMaxDimension && h <= Image::kMaxDimension)) {
        log("captureNode: cannot capture \"%s\" at %.0f x %.0f", node->getName().c_str(), w, h);
        return nullptr;
    }
    int width = int(w);
    int height = int(h);
    Color3B colour = node->getDisplayedColor();
    uint8_t alpha = node->isVisible() ? node->getDisplayedOpacity() : 0;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        bool shown = alpha != 0;
        pixels[i] = shown ? colour.r : 0;
        pixels[i + 1] = shown ? colour.g : 0;
        pixels[i + 2] = shown ? colour.b : 0;
        pixels[i + 3] = alpha;
    }
    Image* image = Image::create();
    if (!image || !image->initWithRawData(pixels.data(), pixels.size(), width, height, 8)) return nullptr;
    return image;
}

}  // namespace utils
}  // namespace engine
