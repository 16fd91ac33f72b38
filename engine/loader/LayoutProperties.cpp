/*
 * Copies the members present in a layout entry onto a live node and leaves the rest as they are.
 * The entry point picks one path by the node's kind: widgets are offered the node first, then
 * labels, then sprites, and what remains gets the plain node members. The sprite and label paths
 * also run the plain node step, so position, colour and the like are handled in one place.
 * Changing a picture later follows the same widget-first order.
 */
#include "engine/loader/LayoutProperties.h"

#include <cctype>

#include "engine/loader/LayoutNodeData.h"
#include "engine/loader/WidgetProperties.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Compares the last four characters without regard to case, so "Title.TTF" is a font file and
// "Arial" a system font name. The cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF.
bool isFontFile(const std::string& font) {
    if (font.size() < 4) return false;
    std::string ext = font.substr(font.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf";
}

}  // namespace

void LayoutProperties::applyNode(Node* node, const LayoutNodeData& d) {
    // The name is a plain string, not an optional: empty stands for absent, and the node keeps the
    // name it has.
    if (!d.name.empty()) node->setName(d.name);
    if (d.tag) node->setTag(*d.tag);
    if (d.anchor) node->setAnchorPoint(*d.anchor);
    if (d.size) node->setContentSize(*d.size);
    if (d.position) node->setPosition(*d.position);
    if (d.scale) node->setScale(d.scale->x, d.scale->y);
    if (d.rotation) node->setRotation(*d.rotation);
    if (d.skew) {
        node->setSkewX(d.skew->x);
        node->setSkewY(d.skew->y);
    }
    if (d.zOrder) node->setLocalZOrder(*d.zOrder);
    if (d.cascadeOpacity) node->setCascadeOpacityEnabled(*d.cascadeOpacity);
    if (d.cascadeColor) node->setCascadeColorEnabled(*d.cascadeColor);
    // The cast keeps only the low eight bits (256 would become 0), so the value must already lie
    // in 0 to 255.
    if (d.opacity) node->setOpacity(static_cast<uint8_t>(*d.opacity));
    if (d.color) node->setColor(*d.color);
    if (d.visible) node->setVisible(*d.visible);
}

void LayoutProperties::applySprite(Sprite* sprite, const LayoutNodeData& d) {
    applyNode(sprite, d);
    if (d.flipX) sprite->setFlippedX(*d.flipX);
    if (d.flipY) sprite->setFlippedY(*d.flipY);
}

// The text sizes the label, so it comes before an explicit size. Each change measures the text
// again, so unchanged values are not set.
void LayoutProperties::applyLabel(Label* label, const LayoutNodeData& d) {
    if (d.font) {
        if (isFontFile(*d.font)) {
            label->setTTFFontFile(*d.font);
        } else {
            label->setSystemFontName(*d.font);
        }
    }
    if (d.fontSize && *d.fontSize != label->getFontSize()) label->setFontSize(*d.fontSize);
    if (d.textColor) label->setTextColor(Color4B(*d.textColor, 255));
    if (d.hAlign) label->setHorizontalAlignment(*d.hAlign);
    if (d.vAlign) label->setVerticalAlignment(*d.vAlign);
    if (d.textArea && *d.textArea != label->getDimensions()) {
        label->setDimensions(d.textArea->width, d.textArea->height);
    }
    if (d.text && *d.text != label->getString()) label->setString(*d.text);
    applyNode(label, d);
}

void LayoutProperties::apply(Node* node, const LayoutNodeData& data) {
    if (!node) return;
    if (WidgetProperties::applyByKind(node, data)) return;
    // The first cast that matches decides, so a kind derived from another one tested here has to
    // come before its base.
    if (auto* label = dynamic_cast<Label*>(node)) return applyLabel(label, data);
    if (auto* sprite = dynamic_cast<Sprite*>(node)) return applySprite(sprite, data);
    applyNode(node, data);
}

bool LayoutProperties::setPicture(Node* node, const std::string& file) {
    if (WidgetProperties::setPicture(node, file)) return true;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setTexture(file);
        return true;
    }
    return false;
}

}  // namespace engine
