// Layouts come with downloaded course packages and every screen is drawn from them: any layout, at
// any scale, over any of the small pictures below, must draw without touching memory outside the
// picture it draws into (AddressSanitizer watches every write).
//
// Input: the first byte picks the scale (0.05 to 2.05) and the target (capture or render texture),
// the rest is a layout file. The harness adds two node types the loader lacks: "ClippingNode"
// (stencil: a sprite of its picture, else a 10 x 10 colour layer; threshold: fontSize / 100;
// inverted: flipX) and "WebView".

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/LayoutNodeData.h"
#include "engine/media/WebView.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/PngCodec.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kBoxWidth = 64.0f;
constexpr float kBoxHeight = 48.0f;

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

std::string pictures;

void removePictures() { engine::FileUtils::getInstance()->removeDirectory(pictures); }

std::vector<uint8_t> picture(int w, int h, bool alpha) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = uint8_t(i * 7);
        rgba[i + 1] = uint8_t(i * 13);
        rgba[i + 2] = uint8_t(i * 29);
        rgba[i + 3] = alpha ? uint8_t(i * 37) : 255;
    }
    std::vector<uint8_t> png;
    engine::PngCodec::encode(rgba.data(), w, h, true, png);
    return png;
}

// Pictures every layout may name: "a.png" 4 x 4, "b.png" 3 x 2 with alpha, "c.png" 1 x 1, "cut.png"
// a header with no pixels, "huge.png" a header claiming 100000 x 100000.
void setUp() {
    engine::LogSink::getInstance()->toMemory(0);
    // A fixed name: libFuzzer learns from the bytes of compared paths too.
    std::string dir = (std::filesystem::temp_directory_path() / "orrin-fuzz-render-tree").string() + "/";
    pictures = dir;
    engine::FileUtils::getInstance()->createDirectory(dir);
    std::atexit(removePictures);
    writeFile(dir + "a.png", picture(4, 4, false));
    writeFile(dir + "b.png", picture(3, 2, true));
    writeFile(dir + "c.png", picture(1, 1, true));
    std::vector<uint8_t> cut = picture(4, 4, false);
    cut.resize(33);
    writeFile(dir + "cut.png", cut);
    std::vector<uint8_t> huge = cut;
    const uint8_t size[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
    std::copy(size, size + 8, huge.begin() + 16);
    writeFile(dir + "huge.png", huge);
    engine::FileUtils::getInstance()->addSearchPath(dir, true);

    auto* loader = engine::LayoutLoader::getInstance();
    loader->registerNodeType("ClippingNode", [](const engine::LayoutNodeData& d) -> engine::Node* {
        engine::Node* stencil = d.picture ? static_cast<engine::Node*>(engine::Sprite::create(*d.picture))
                                          : engine::LayerColor::create(engine::Color4B(255, 255, 255, 128), 10, 10);
        engine::ClippingNode* node = engine::ClippingNode::create(stencil);
        if (node && d.fontSize) node->setAlphaThreshold(*d.fontSize / 100.0f);
        if (node && d.flipX) node->setInverted(*d.flipX);
        return node;
    });
    loader->registerNodeType("WebView", [](const engine::LayoutNodeData&) -> engine::Node* {
        return engine::WebView::create();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setUp(), true);
    (void)ready;
    if (size < 1) return 0;
    auto* director = engine::Director::getInstance();
    const float scale = 0.05f + float(data[0] & 0x7F) / 127.0f * 2.0f;
    const bool intoTexture = data[0] & 0x80;
    engine::Node* root =
        engine::LayoutLoader::getInstance()->createNodeFromData(reinterpret_cast<const char*>(data + 1), size - 1, "fuzz");
    if (root) {
        engine::RefPtr<engine::Node> holder(engine::Node::create());
        holder->setContentSize(engine::Size(kBoxWidth, kBoxHeight));
        holder->addChild(root);
        if (intoTexture) {
            engine::RenderTexture* target = engine::RenderTexture::create(int(kBoxWidth), int(kBoxHeight));
            holder->setScale(scale);
            target->beginWithClear(0, 0, 0, 1);
            target->drawNode(holder.get());
            target->end();
        } else {
            engine::Image* image = engine::utils::captureNode(holder.get(), scale);
            if (!image || image->getWidth() > int(kBoxWidth * 2.05f) + 1) __builtin_trap();
        }
        holder->removeAllChildren();
    }
    director->mainLoop(1.0f / 60.0f);
    return 0;
}
