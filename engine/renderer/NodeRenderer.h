#pragma once

#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Rect.h"
#include "engine/renderer/Canvas.h"
#include "engine/renderer/FontCache.h"
#include "engine/renderer/TextPainter.h"

namespace engine {

class ClippingNode;
class Label;
class Node;
class Texture2D;

namespace ui {
class Layout;
class Scale9Sprite;
class Widget;
}  // namespace ui

// Draws node trees onto a canvas by the rules of this folder's README: the draw order of the
// children, each kind of node and widget, clipping and stencils. Maps given here take node space
// (y up) to canvas pixels (y down).
class NodeRenderer {
public:
    NodeRenderer(Canvas& canvas, FontCache& fonts);

    // A node that is never drawn, with its subtree (the render texture being drawn into).
    void skip(const Node* node) { skip_ = node; }
    // The node and its subtree; parentToCanvas maps the space of the node's parent.
    void drawTree(Node* node, const AffineTransform& parentToCanvas);
    // The node and its subtree with nodeToCanvas in place of the node's own transform.
    void drawAt(Node* node, const AffineTransform& nodeToCanvas);

private:
    // A picture's look: which pixels, cut how, tinted how.
    struct Look {
        Texture2D* texture = nullptr;
        Rect rect;  // in the texture's pixels, x from the left, y from the top
        float left = 0, top = 0, right = 0, bottom = 0;  // nine-slice borders, in picture pixels
        bool nineSlice = false;
        bool flipX = false, flipY = false;
    };

    void drawSelf(Node* node, const AffineTransform& m);
    void drawWidget(ui::Widget* widget, const AffineTransform& m);
    void drawLayoutBackground(ui::Layout* layout, const AffineTransform& m);
    // Returns how many clips it pushed.
    int clipFor(Node* node, const AffineTransform& m);

    // The look's picture into the node-space box.
    void drawLook(const Look& look, const Rect& box, const AffineTransform& m, const Canvas::Paint& paint);
    // The part sub (picture pixels, y from the top) of the look's picture stretched over dest.
    void drawPatch(const Look& look, const Rect& sub, const Rect& dest, const AffineTransform& m,
                   const Canvas::Paint& paint);
    // A widget's picture renderer over the box, in the widget's colour and opacity.
    void drawRenderer(ui::Scale9Sprite* renderer, ui::Widget* widget, const Rect& box, const AffineTransform& m);
    // The filled fraction of a bar: the picture cut (or, nine-slice, fitted) to that part of the box.
    void drawBar(ui::Scale9Sprite* renderer, ui::Widget* widget, const Rect& box, float fraction, bool fromRight,
                 const AffineTransform& m);
    void drawText(const Label& label, const Size& box, const AffineTransform& m, const Color4B& textColour,
                  const Color3B& tint, uint8_t opacity);
    void fillBox(const Rect& box, const AffineTransform& m, const Canvas::Paint& paint);

    static Look lookOf(ui::Scale9Sprite* renderer);
    static Canvas::Paint paintFor(ui::Scale9Sprite* renderer, Node* owner);

    Canvas& canvas_;
    TextPainter text_;
    const Node* skip_ = nullptr;
    // Clipping nodes whose stencil is being drawn: a stencil that reaches its own clipping node
    // again draws nothing the second time.
    std::vector<const ClippingNode*> stencilsOpen_;
};

}  // namespace engine
