#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/TextAlignment.h"

namespace engine {

// One node of a layout file as read and checked by LayoutDocument: every member that was present
// with the right type and range, nothing else. An empty optional means "not in the file": the node
// keeps its own default for it. See engine/loader/README.md for the members and their checks.
struct LayoutNodeData {
    std::string type = "Node";
    std::string name;
    std::string file;    // "File" nodes: the nested layout
    std::string reader;  // "Custom" nodes: the registered reader's name
    std::optional<int> tag;
    std::optional<int> actionTag;

    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<Vec2> skew;
    std::optional<int> zOrder;

    std::optional<int> opacity;
    std::optional<Color3B> color;
    std::optional<bool> visible;
    std::optional<bool> cascadeOpacity;
    std::optional<bool> cascadeColor;
    std::optional<bool> flipX;
    std::optional<bool> flipY;

    std::optional<std::string> picture;
    std::optional<std::string> pressedPicture;
    std::optional<std::string> disabledPicture;
    std::optional<std::string> ballPicture;      // sliders
    std::optional<std::string> progressPicture;  // sliders
    std::optional<std::string> crossPicture;     // check boxes

    std::optional<std::string> title;
    std::optional<std::string> text;
    std::optional<std::string> font;
    std::optional<float> fontSize;
    std::optional<Color3B> textColor;
    std::optional<TextHAlignment> hAlign;
    std::optional<TextVAlignment> vAlign;
    std::optional<Size> textArea;

    std::optional<bool> touchEnabled;
    std::optional<bool> enabled;
    std::optional<bool> bright;
    std::optional<bool> swallow;
    std::optional<bool> ignoreSize;
    std::optional<bool> scale9;
    std::optional<Rect> capInsets;
    std::optional<std::string> clickCallback;
    std::optional<std::string> touchCallback;

    std::optional<bool> clipping;
    std::optional<Color3B> backgroundColor;
    std::optional<int> backgroundOpacity;
    std::optional<std::string> direction;  // "vertical", "horizontal", "both"
    std::optional<float> itemsMargin;
    std::optional<std::string> gravity;
    std::optional<bool> scrollBar;
    std::optional<bool> bounce;
    std::optional<bool> inertia;
    std::optional<Size> innerSize;

    std::optional<float> percent;
    std::optional<float> maxPercent;
    std::optional<bool> selected;
    std::optional<std::string> placeholder;
    std::optional<int> maxLength;

    std::vector<LayoutNodeData> children;
};

}  // namespace engine
