/*
 * Walks a node tree and paints it on a Canvas in software. drawTree adds a node's transform,
 * drawAt sets up clipping and orders the node among its children, and drawSelf picks the drawing
 * by the node's type, passing widgets to drawWidget. Pictures are described by a Look and go
 * through drawLook, which splits nine-slice pictures into patches, to drawPatch, which picks a
 * bitmap size and draws. Matrices named m map node space, y up, to canvas pixels, y down. Clips
 * pushed for a node stay on the canvas until its children are drawn.
 */
#include "engine/renderer/NodeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/WebView.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/PixelMath.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {

namespace {

// Stencils inside stencils, each a full mask of the canvas, are cut off past this depth.
constexpr size_t kMaxStencilDepth = 32;
// Web pages and videos show as this grey.
const Color3B kPlaceholderGrey(128, 128, 128);

// Multiplies channel by channel; used wherever a part's own colour combines with the colour
// displayed by its owner.
Color3B tinted(const Color3B& a, const Color3B& b) {
    return {PixelMath::mul(a.r, b.r), PixelMath::mul(a.g, b.g), PixelMath::mul(a.b, b.b)};
}

Rect boxOf(const Node* node) { return Rect(Vec2::ZERO, node->getContentSize()); }

// Node space (y up) rectangle as a canvas draw's source box (y down).
AffineTransform boxMap(const AffineTransform& m, const Rect& box) {
    // For a box 40 high at the origin, source point (0, 0) becomes node point (0, 40), the
    // top-left corner, and (0, 40) becomes (0, 0).
    return m * AffineTransform{1, 0, 0, -1, box.getMinX(), box.getMaxY()};
}

// Accepts null, so callers can pass an optional renderer straight in and fall back when the answer
// is false.
bool hasPicture(const ui::Scale9Sprite* renderer) { return renderer && renderer->isVisible() && renderer->hasPicture(); }

}  // namespace

NodeRenderer::NodeRenderer(Canvas& canvas, FontCache& fonts) : canvas_(canvas), text_(fonts, canvas) {}

// ---------------------------------------------------------------- the tree

void NodeRenderer::drawTree(Node* node, const AffineTransform& parentToCanvas) {
    if (!node || !node->isVisible() || node == skip_) return;
    // The node's transform is applied first and the parent's second; swapping the factors would
    // move the node in canvas space instead of its parent's.
    drawAt(node, parentToCanvas * node->getNodeToParentTransform());
}

// Here m already includes the node's own transform. That lets a caller such as a capture place the
// node itself, while the children still get their transforms through drawTree.
void NodeRenderer::drawAt(Node* node, const AffineTransform& m) {
    if (!node || !node->isVisible() || node == skip_) return;
    int clips = clipFor(node, m);
    // When a clip of this node leaves no visible area, the node and its whole subtree are skipped.
    // The clips are still popped below, since they were pushed either way.
    if (clips == 0 || !canvas_.clipBox().empty()) {
        // The real children (a scroll view answers getChildren() for its inner container), in draw
        // order: those below z 0, the node itself, the rest.
        const std::vector<Node*>& children = node->Node::getChildren();
        size_t i = 0;
        // Stops at the first child with z 0 or above, so the list has to be sorted by z already.
        // With children at -2, -1, 0 and 3, the first two go behind the node and the others in
        // front.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawTree(children[i], m);
        drawSelf(node, m);
        for (; i < children.size(); ++i) drawTree(children[i], m);
    }
    while (clips-- > 0) canvas_.popClip();
}

// Returns the number of clips pushed, which drawAt must pop after the children. A clipping node
// draws its stencil into a mask; a layout clips to its box.
int NodeRenderer::clipFor(Node* node, const AffineTransform& m) {
    if (auto* clipping = dynamic_cast<ClippingNode*>(node)) {
        canvas_.beginStencil(clipping->getAlphaThreshold());
        Node* stencil = clipping->getStencil();
        // A clipping node can be reached again from inside its own stencil. Drawing that stencil a
        // second time would recurse without end, so a node already on the stack is not entered
        // again.
        bool open = std::find(stencilsOpen_.begin(), stencilsOpen_.end(), clipping) != stencilsOpen_.end();
        if (stencil && !open && stencilsOpen_.size() < kMaxStencilDepth) {
            stencilsOpen_.push_back(clipping);
            // The stencil sits in the clipping node's space, as a child would.
            drawTree(stencil, m);
            stencilsOpen_.pop_back();
        }
        // Reached whether or not a stencil was drawn, so each beginStencil has its endStencil and
        // counts as the one clip returned.
        canvas_.endStencil(clipping->isInverted());
        return 1;
    }
    auto* layout = dynamic_cast<ui::Layout*>(node);
    if (!layout || !layout->isClippingEnabled()) return 0;
    const Size& size = layout->getContentSize();
    AffineTransform quad = boxMap(m, boxOf(layout));
    if (layout->getClippingType() == ui::Layout::ClippingType::SCISSOR) {
        // The canvas rectangle around the layout.
        Rect hull = quad.apply(Rect(0, 0, size.width, size.height));
        canvas_.pushClip(AffineTransform{1, 0, 0, 1, hull.getMinX(), hull.getMinY()}, hull.size.width,
                         hull.size.height);
    } else {
        canvas_.pushClip(quad, size.width, size.height);
    }
    return 1;
}

// The first matching type decides and the rest are not tried, so the order of the tests matters
// for a class that matches more than one. A node that matches none paints nothing itself, but
// drawAt still draws its children.
void NodeRenderer::drawSelf(Node* node, const AffineTransform& m) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        Look look;
        look.texture = sprite->getTexture();
        look.rect = sprite->getTextureRect();
        look.flipX = sprite->isFlippedX();
        look.flipY = sprite->isFlippedY();
        drawLook(look, boxOf(sprite), m, Canvas::Paint::of(sprite->getDisplayedColor(), sprite->getDisplayedOpacity()));
        return;
    }
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        drawWidget(widget, m);
        return;
    }
    if (auto* label = dynamic_cast<Label*>(node)) {
        // Displayed colour and opacity already include what the label takes from its parents, so
        // they go in as they are and only the text colour is added.
        drawText(*label, label->getContentSize(), m, label->getTextColor(), label->getDisplayedColor(),
                 label->getDisplayedOpacity());
        return;
    }
    if (auto* nine = dynamic_cast<ui::Scale9Sprite*>(node)) {
        bool grey = nine->getState() == ui::Scale9Sprite::State::GRAY;
        drawLook(lookOf(nine), boxOf(nine), m,
                 Canvas::Paint::of(nine->getDisplayedColor(), nine->getDisplayedOpacity(), grey));
        return;
    }
    if (auto* layer = dynamic_cast<LayerColor*>(node)) {
        fillBox(boxOf(layer), m, Canvas::Paint::of(layer->getDisplayedColor(), layer->getDisplayedOpacity()));
        return;
    }
    if (dynamic_cast<WebView*>(node) || dynamic_cast<VideoPlayer*>(node)) {
        fillBox(boxOf(node), m, Canvas::Paint::of(tinted(kPlaceholderGrey, node->getDisplayedColor()), node->getDisplayedOpacity()));
        return;
    }
    if (auto* texture = dynamic_cast<RenderTexture*>(node)) {
        const Bitmap& pixels = texture->getBitmap();
        // Bitmap rows run downwards while node y runs up: in a bitmap 64 high, row 0 lies at y =
        // 64 and the last row ends at y = 0. The bitmap's own size is used, not the node's content
        // size.
        AffineTransform toNode{1, 0, 0, -1, 0, float(pixels.height())};
        canvas_.drawBitmap(m * toNode, pixels, Rect(0, 0, float(pixels.width()), float(pixels.height())),
                           Canvas::Paint::of(texture->getDisplayedColor(), texture->getDisplayedOpacity()));
    }
}

// ---------------------------------------------------------------- widgets

void NodeRenderer::drawWidget(ui::Widget* widget, const AffineTransform& m) {
    // A widget's inner renderers are fitted to the widget's box, and their colour and opacity are
    // multiplied by those the widget displays. Each branch returns, so only the first matching
    // widget type is drawn.
    const Rect box = boxOf(widget);
    if (auto* layout = dynamic_cast<ui::Layout*>(widget)) {
        drawLayoutBackground(layout, m);
        return;
    }
    if (auto* button = dynamic_cast<ui::Button*>(widget)) {
        drawRenderer(button->getVirtualRenderer(), widget, box, m);
        Label* title = button->getTitleRenderer();
        if (title && title->isVisible()) {
            // Unlike the labels drawn by drawLabel, the title keeps its own transform, so its
            // position and scale inside the button count.
            drawText(*title, title->getContentSize(), m * title->getNodeToParentTransform(), title->getTextColor(),
                     tinted(widget->getDisplayedColor(), title->getColor()),
                     PixelMath::mul(widget->getDisplayedOpacity(), title->getOpacity()));
        }
        return;
    }
    if (auto* image = dynamic_cast<ui::ImageView*>(widget)) {
        drawRenderer(image->getVirtualRenderer(), widget, box, m);
        return;
    }
    // Draws a label into an area given in widget space. The label's own transform is not used;
    // only the area's corner moves the text.
    auto drawLabel = [&](Label* label, const Rect& area, const Color4B& colour) {
        if (!label || !label->isVisible()) return;
        drawText(*label, area.size, m * AffineTransform{1, 0, 0, 1, area.getMinX(), area.getMinY()}, colour,
                 tinted(widget->getDisplayedColor(), label->getColor()),
                 PixelMath::mul(widget->getDisplayedOpacity(), label->getOpacity()));
    };
    if (auto* text = dynamic_cast<ui::Text*>(widget)) {
        drawLabel(text->getVirtualRenderer(), box, text->getTextColor());
        return;
    }
    if (auto* field = dynamic_cast<ui::TextField*>(widget)) {
        drawLabel(field->getVirtualRenderer(), box,
                  field->getString().empty() ? field->getPlaceHolderColor() : field->getTextColor());
        return;
    }
    if (auto* edit = dynamic_cast<ui::EditBox*>(widget)) {
        // The normal background is the fallback: a disabled or pressed look replaces it only if it
        // has a picture to show.
        ui::Scale9Sprite* look = edit->getBackgroundNormal();
        auto state = edit->getDisplayState();
        if (state == ui::Widget::DisplayState::DISABLED && hasPicture(edit->getBackgroundDisabled())) {
            look = edit->getBackgroundDisabled();
        } else if (state == ui::Widget::DisplayState::PRESSED && hasPicture(edit->getBackgroundPressed())) {
            look = edit->getBackgroundPressed();
        }
        drawRenderer(look, widget, box, m);
        Label* label = edit->getText().empty() ? edit->getPlaceholderLabel() : edit->getTextLabel();
        // A zero label area means the whole box. Otherwise a 24 high area in a 40 high box starts
        // at (40 - 24) * 0.5 = 8.
        Size area = edit->getLabelAreaSize().isZero() ? box.size : edit->getLabelAreaSize();
        // A label area of its own sits at the left edge, centred across.
        drawLabel(label, Rect(0, (box.size.height - area.height) * 0.5f, area.width, area.height),
                  label->getTextColor());
        return;
    }
    if (auto* check = dynamic_cast<ui::CheckBox*>(widget)) {
        const bool disabled = check->getDisplayState() == ui::Widget::DisplayState::DISABLED;
        ui::Scale9Sprite* back = check->getRendererBackground();
        // Disabled is tested before selected, so a box that is both shows the disabled background
        // when there is one.
        if (disabled && hasPicture(check->getRendererBackgroundDisabled())) {
            back = check->getRendererBackgroundDisabled();
        } else if (check->isSelected() && hasPicture(check->getRendererBackgroundSelected())) {
            back = check->getRendererBackgroundSelected();
        }
        drawRenderer(back, widget, box, m);
        // The cross goes over the background and is drawn only while selected; its disabled
        // version is used if it has a picture.
        if (check->isSelected()) {
            ui::Scale9Sprite* cross = check->getRendererFrontCross();
            if (disabled && hasPicture(check->getRendererFrontCrossDisabled())) cross = check->getRendererFrontCrossDisabled();
            drawRenderer(cross, widget, box, m);
        }
        return;
    }
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(widget)) {
        drawBar(bar->getVirtualRenderer(), widget, box, bar->getPercent() / 100.0f,
                bar->getDirection() == ui::LoadingBar::Direction::RIGHT, m);
        return;
    }
    if (auto* slider = dynamic_cast<ui::Slider*>(widget)) {
        // The full bar comes first so that the progress part covers it. The maximum is raised to
        // at least 1 to keep the division defined; 30 of 120 fills a fraction of 0.25.
        drawRenderer(slider->getBarRenderer(), widget, box, m);
        drawBar(slider->getProgressBarRenderer(), widget, box,
                float(slider->getPercent()) / float(std::max(1, slider->getMaxPercent())), false, m);
    }
}

// Paints the colour or gradient first and the background picture over it. The colour's own opacity
// affects only that first layer; the picture uses the layout's displayed opacity alone.
void NodeRenderer::drawLayoutBackground(ui::Layout* layout, const AffineTransform& m) {
    const Rect box = boxOf(layout);
    const Color3B tint = layout->getDisplayedColor();
    const uint8_t opacity = PixelMath::mul(layout->getBackGroundColorOpacity(), layout->getDisplayedOpacity());
    switch (layout->getBackGroundColorType()) {
        case ui::Layout::BackGroundColorType::NONE:
            break;
        case ui::Layout::BackGroundColorType::SOLID:
            fillBox(box, m, Canvas::Paint::of(tinted(layout->getBackGroundColor(), tint), opacity));
            break;
        case ui::Layout::BackGroundColorType::GRADIENT: {
            Vec2 v = layout->getBackGroundColorVector();
            float length = std::sqrt(v.x * v.x + v.y * v.y);
            // Brings the direction to unit length. A zero or non-finite vector would give no
            // usable direction, so it falls back to straight down.
            v = length > 0.0f && std::isfinite(length) ? Vec2(v.x / length, v.y / length) : Vec2(0.0f, -1.0f);
            const float w = box.size.width;
            const float h = box.size.height;
            // The length of the box measured along the direction, which makes the gradient run
            // exactly from one side or corner to the opposite one. For a 100 x 50 box and (0, -1)
            // it is 50.
            const float span = std::fabs(w * v.x) + std::fabs(h * v.y);
            const Color3B from = tinted(layout->getBackGroundStartColor(), tint);
            const Color3B to = tinted(layout->getBackGroundEndColor(), tint);
            // From the start colour where the vector comes from to the end colour where it points.
            auto shade = [&](float u, float s) -> uint32_t {
                // The point is taken relative to the box centre, with s turned from down to up. In
                // that 100 x 50 box with direction (0, -1), the top edge has py = 25 and t = -25 /
                // 50 + 0.5 = 0, the start colour; the bottom edge gives t = 1.
                float px = u - w * 0.5f;
                float py = (h - s) - h * 0.5f;
                float t = span > 0.0f ? (px * v.x + py * v.y) / span + 0.5f : 0.5f;
                t = std::clamp(t, 0.0f, 1.0f);
                auto lerp = [&](uint8_t a, uint8_t b) {
                    // Each channel is multiplied by the opacity, so the packed pixel is
                    // premultiplied, with red in the lowest byte and alpha in the highest.
                    return PixelMath::mul(uint32_t(std::lround(a + (float(b) - float(a)) * t)), opacity);
                };
                return uint32_t(lerp(from.r, to.r)) | uint32_t(lerp(from.g, to.g)) << 8 |
                       uint32_t(lerp(from.b, to.b)) << 16 | uint32_t(opacity) << 24;
            };
            canvas_.fillShaded(boxMap(m, box), w, h, shade);
            break;
        }
    }
    const std::string& file = layout->getBackGroundImageFile();
    if (file.empty()) return;
    // A picture that is not there draws nothing; the texture cache would log it on every draw.
    if (FileUtils::getInstance()->fullPathForFilename(file).empty()) return;
    Look look;
    look.texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!look.texture || !look.texture->hasPicture()) return;
    const Size picture = look.texture->getContentSize();
    look.rect = Rect(Vec2::ZERO, picture);
    look.nineSlice = layout->isBackGroundImageScale9Enabled();
    const Rect& centre = layout->getBackGroundImageCapInsets();
    // The cap insets name the centre rectangle, measured from the top-left, while a Look wants
    // border widths. In a 90 x 90 picture, a centre at (30, 30) sized 30 x 30 leaves 30 on each
    // side. A centre reaching past the picture would give negative borders, hence the clamps.
    look.left = std::max(0.0f, centre.getMinX());
    look.top = std::max(0.0f, centre.getMinY());
    look.right = std::max(0.0f, picture.width - centre.getMaxX());
    look.bottom = std::max(0.0f, picture.height - centre.getMaxY());
    // With no centre given, the sums above would turn the whole picture into border; zero borders
    // make drawLook stretch it as one piece.
    if (centre.size.width <= 0.0f && centre.size.height <= 0.0f) look.left = look.top = look.right = look.bottom = 0;
    drawLook(look, box, m, Canvas::Paint::of(tint, layout->getDisplayedOpacity()));
}

NodeRenderer::Look NodeRenderer::lookOf(ui::Scale9Sprite* renderer) {
    Look look;
    look.texture = renderer->getTexture();
    // Returned without a texture, the Look is turned away by drawLook.
    if (!look.texture) return look;
    SpriteFrame* frame = renderer->getSpriteFrame();
    // A sprite frame is a part of a larger texture, so its rectangle limits what is drawn; without
    // one the whole texture is used.
    look.rect = frame ? frame->getRect() : Rect(Vec2::ZERO, look.texture->getContentSize());
    look.nineSlice = renderer->isScale9Enabled();
    look.left = renderer->getInsetLeft();
    look.top = renderer->getInsetTop();
    look.right = renderer->getInsetRight();
    look.bottom = renderer->getInsetBottom();
    look.flipX = renderer->isFlippedX();
    look.flipY = renderer->isFlippedY();
    return look;
}

// The renderer is tinted by its owner's displayed values and its own plain ones, so the owner's
// inherited colour and opacity enter just once.
Canvas::Paint NodeRenderer::paintFor(ui::Scale9Sprite* renderer, Node* owner) {
    return Canvas::Paint::of(tinted(owner->getDisplayedColor(), renderer->getColor()),
                             PixelMath::mul(owner->getDisplayedOpacity(), renderer->getOpacity()),
                             renderer->getState() == ui::Scale9Sprite::State::GRAY);
}

void NodeRenderer::drawRenderer(ui::Scale9Sprite* renderer, ui::Widget* widget, const Rect& box,
                                const AffineTransform& m) {
    if (!hasPicture(renderer)) return;
    drawLook(lookOf(renderer), box, m, paintFor(renderer, widget));
}

void NodeRenderer::drawBar(ui::Scale9Sprite* renderer, ui::Widget* widget, const Rect& box, float fraction,
                           bool fromRight, const AffineTransform& m) {
    // The negated comparison drops NaN along with zero and negative fractions; values above 1 are
    // cut to a full bar next.
    if (!hasPicture(renderer) || !(fraction > 0.0f)) return;
    fraction = std::min(fraction, 1.0f);
    Look look = lookOf(renderer);
    const float filled = box.size.width * fraction;
    // Filling from the right keeps the right edge fixed: a box 200 wide at 0.25 covers x from 150
    // to 200.
    const Rect part(fromRight ? box.getMaxX() - filled : box.getMinX(), box.getMinY(), filled, box.size.height);
    const Canvas::Paint paint = paintFor(renderer, widget);
    // A nine-slice bar is fitted as a whole into the filled part, so its end caps stay visible at
    // each length. A plain picture is instead uncovered bit by bit below.
    if (look.nineSlice) {
        drawLook(look, part, m, paint);
        return;
    }
    // The picture stretched over the whole bar, shown where it is filled.
    const float shown = look.rect.size.width * fraction;
    // Cut from the same side and by the same fraction as the target, so the picture does not slide
    // or squeeze as the value changes.
    const Rect sub(fromRight ? look.rect.size.width - shown : 0.0f, 0.0f, shown, look.rect.size.height);
    drawPatch(look, sub, part, m, paint);
}

// ---------------------------------------------------------------- pictures

void NodeRenderer::drawLook(const Look& look, const Rect& box, const AffineTransform& m, const Canvas::Paint& paint) {
    // Leaves early for fully transparent paint, before any geometry is worked out.
    if (!look.texture || !look.texture->hasPicture() || paint.a == 0) return;
    const float ow = look.rect.size.width;
    const float oh = look.rect.size.height;
    const float W = box.size.width;
    const float H = box.size.height;
    if (!(ow > 0.0f && oh > 0.0f && W > 0.0f && H > 0.0f)) return;
    // Flips mirror the whole box.
    AffineTransform mm = m;
    // Mirrors about the middle of the box, x becoming 2 * minX + W - x. For a box from 0 to 100, x
    // = 10 goes to 90 and the box covers the same area. Being applied to the whole matrix, the
    // flip also swaps the nine-slice borders.
    if (look.flipX) mm = mm * AffineTransform{-1, 0, 0, 1, 2.0f * box.getMinX() + W, 0};
    if (look.flipY) mm = mm * AffineTransform{1, 0, 0, -1, 0, 2.0f * box.getMinY() + H};
    float l = look.left, r = look.right, t = look.top, b = look.bottom;
    if (!look.nineSlice || l + r + t + b <= 0.0f) {
        drawPatch(look, Rect(0, 0, ow, oh), box, mm, paint);
        return;
    }
    // Borders larger than the picture are cut down to it, and borders larger than the box shrink in
    // proportion; the centre takes the rest.
    auto fit = [](float& first, float& second, float room) {
        // Shrinks both borders by one factor so that together they just fill the room: 30 and 30
        // in a room of 40 are each scaled by 2/3 to 20.
        if (first + second > room && first + second > 0.0f) {
            float f = room / (first + second);
            first *= f;
            second *= f;
        }
    };
    fit(l, r, ow);
    fit(t, b, oh);
    // Source and target borders part ways here. The source ones stay limited by the picture only,
    // so in a small box the whole corner is drawn smaller instead of being cropped.
    float dl = l, dr = r, dt = t, db = b;
    fit(dl, dr, W);
    fit(dt, db, H);
    // Four cut lines per axis make three columns and rows. A picture 90 wide with borders of 30 is
    // cut at 0, 30, 60, 90, and in a box 200 wide these go to 0, 30, 170, 200: corners keep their
    // size and the middle stretches.
    const float srcX[4] = {0.0f, l, ow - r, ow};
    const float srcY[4] = {0.0f, t, oh - b, oh};  // from the top
    const float x0 = box.getMinX();
    const float top = box.getMaxY();
    const float dstX[4] = {x0, x0 + dl, x0 + W - dr, x0 + W};
    const float dstY[4] = {top, top - dt, box.getMinY() + db, box.getMinY()};  // node y, from the top down
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect sub(srcX[i], srcY[j], srcX[i + 1] - srcX[i], srcY[j + 1] - srcY[j]);
            // Target rows are listed from the top down in y-up space, so the lower edge of row j
            // is dstY[j + 1].
            Rect dest(dstX[i], dstY[j + 1], dstX[i + 1] - dstX[i], dstY[j] - dstY[j + 1]);
            // Cells vanish when a border is zero or the borders use up all the room. They must not
            // reach drawPatch, which divides by the size of sub.
            if (sub.size.width > 0.0f && sub.size.height > 0.0f && dest.size.width > 0.0f && dest.size.height > 0.0f) {
                drawPatch(look, sub, dest, mm, paint);
            }
        }
    }
}

// Draws one rectangle of the picture, stretched onto dest. sub is relative to look.rect and needs
// a positive width and height.
void NodeRenderer::drawPatch(const Look& look, const Rect& sub, const Rect& dest, const AffineTransform& m,
                             const Canvas::Paint& paint) {
    // Texture pixel (x, y) to node space: the sub-rectangle onto dest, y turned up.
    const float kx = dest.size.width / sub.size.width;
    const float ky = dest.size.height / sub.size.height;
    const float sx = look.rect.getMinX() + sub.getMinX();
    const float sy = look.rect.getMinY() + sub.getMinY();
    // Maps texture pixels directly, so the offset cancels the sub-rectangle's place in the
    // texture. With sx = 10, a sub width of 20 and dest from 0 to 40, kx is 2 and the offset -20:
    // pixel 10 goes to 0 and pixel 30 to 40.
    const AffineTransform toCanvas = m * AffineTransform{kx, 0, 0, -ky, dest.getMinX() - sx * kx, dest.getMaxY() + sy * ky};
    // Patches that miss the canvas are dropped before the texture is asked for its pixels.
    if (!canvas_.touches(toCanvas * AffineTransform{1, 0, 0, 1, sx, sy}, sub.size.width, sub.size.height)) return;
    const Bitmap* base = look.texture->getBitmap(0);
    if (!base) return;
    // Below half size the picture is sampled from a halved copy, as many times halved as needed.
    double scale = std::max(std::hypot(double(toCanvas.a), double(toCanvas.b)), std::hypot(double(toCanvas.c), double(toCanvas.d)));
    int level = 0;
    // The scale is that of the less reduced axis, so detail is not lost along it. A scale of 0.2
    // doubles to 0.4 and then 0.8, giving level 2. The limit of 24 ends the loop for a scale of
    // zero, which doubling never raises.
    while (scale < 0.5 && level < 24) {
        scale *= 2.0;
        ++level;
    }
    const Bitmap* bitmap = level > 0 ? look.texture->getBitmap(level) : base;
    // Taken from the real sizes because halving an odd size is not exact: a copy 2 wide of a base
    // 5 wide has a ratio of 0.4, not 0.25 or 0.5.
    const float rx = float(bitmap->width()) / float(base->width());
    const float ry = float(bitmap->height()) / float(base->height());
    // The source rectangle shrinks by the ratio and the matrix grows by its inverse, so the patch
    // lands in the same place whichever level is used.
    canvas_.drawBitmap(toCanvas * AffineTransform{1.0f / rx, 0, 0, 1.0f / ry, 0, 0}, *bitmap,
                       Rect(sx * rx, sy * ry, sub.size.width * rx, sub.size.height * ry), paint);
}

void NodeRenderer::fillBox(const Rect& box, const AffineTransform& m, const Canvas::Paint& paint) {
    // The box's corner is carried by the matrix; the canvas fills from its own (0, 0) to the given
    // width and height.
    canvas_.fill(boxMap(m, box), box.size.width, box.size.height, paint);
}

void NodeRenderer::drawText(const Label& label, const Size& box, const AffineTransform& m, const Color4B& textColour,
                            const Color3B& tint, uint8_t opacity) {
    // The alpha of the text colour is multiplied into the opacity, so a half-transparent text
    // colour on a half-transparent label fades twice.
    Canvas::Paint paint = Canvas::Paint::of(tinted(textColour.rgb(), tint), PixelMath::mul(textColour.a, opacity));
    text_.draw(label, box, m, paint);
}

}  // namespace engine
