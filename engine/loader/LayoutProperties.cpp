#include "engine/loader/LayoutProperties.h"

#include "engine/loader/LayoutNodeData.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

void applyNode(Node* node, const LayoutNodeData& d) {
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
    if (d.opacity) node->setOpacity(static_cast<uint8_t>(*d.opacity));
    if (d.color) node->setColor(*d.color);
    if (d.visible) node->setVisible(*d.visible);
}

}  // namespace

void LayoutProperties::apply(Node* node, const LayoutNodeData& data) {
    if (!node) return;
    applyNode(node, data);
}

bool LayoutProperties::setPicture(Node* node, const std::string& file) {
    (void)node;
    (void)file;
    return false;
}

}  // namespace engine
