#pragma once

#include <string>

namespace engine {

class Node;
struct LayoutNodeData;

namespace ui {
class Button;
class CheckBox;
class EditBox;
class ImageView;
class Layout;
class ListView;
class LoadingBar;
class PageView;
class Scale9Sprite;
class ScrollView;
class Slider;
class Text;
class TextField;
class Widget;
}  // namespace ui

// The widget part of LayoutProperties: applies a layout entry's members to a widget of each kind.
// Within a kind the order is fixed: what decides the size (picture, nine-slice, text, following
// the content) first, then the node members with the size, then state, then what depends on the
// size (inner containers, layouts of items).
class WidgetProperties {
public:
    static void applyWidget(ui::Widget* widget, const LayoutNodeData& data);
    static void applyButton(ui::Button* button, const LayoutNodeData& data);
    static void applyText(ui::Text* text, const LayoutNodeData& data);
    static void applyImageView(ui::ImageView* image, const LayoutNodeData& data);
    static void applyLayout(ui::Layout* layout, const LayoutNodeData& data);
    static void applyScrollView(ui::ScrollView* view, const LayoutNodeData& data);
    static void applyListView(ui::ListView* list, const LayoutNodeData& data);
    static void applyPageView(ui::PageView* pages, const LayoutNodeData& data);
    static void applySlider(ui::Slider* slider, const LayoutNodeData& data);
    static void applyCheckBox(ui::CheckBox* box, const LayoutNodeData& data);
    static void applyLoadingBar(ui::LoadingBar* bar, const LayoutNodeData& data);
    static void applyTextField(ui::TextField* field, const LayoutNodeData& data);
    static void applyEditBox(ui::EditBox* box, const LayoutNodeData& data);
    static void applyScale9Sprite(ui::Scale9Sprite* sprite, const LayoutNodeData& data);

    // By what the node is; false when it is no widget (nor nine-slice sprite).
    static bool applyByKind(Node* node, const LayoutNodeData& data);
    // A picture for timelines: image views, a button's normal picture, nine-slice sprites.
    static bool setPicture(Node* node, const std::string& file);
};

}  // namespace engine
