#pragma once

#include <string>

#include "engine/math/Color3B.h"
#include "engine/ui/MenuItem.h"

namespace engine::ui {

// A menu item showing a text (or any node) as its only child, as big as that node. While disabled
// the node takes the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    MenuItemLabel();
    ~MenuItemLabel() override;
    bool initWithLabel(Node* label, Callback callback);

    void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    // For a Label.
    void setString(const std::string& text);
    std::string getString() const;
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void setEnabled(bool enabled) override;

private:
    Node* label_ = nullptr;  // a child
    Color3B disabledColor_ = Color3B(126, 126, 126);
    Color3B enabledColor_ = Color3B::WHITE;
};

}  // namespace engine::ui
