#pragma once

#include <string>

#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {

// A menu item showing one of three pictures: normal, selected while pressed, disabled while
// disabled (the normal one when that look has no picture). The pictures are children; the item is
// as big as the normal picture.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Callback callback = nullptr);
    MenuItemImage();
    ~MenuItemImage() override;
    bool init() override;
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);

    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    Scale9Sprite* getNormalImage() const { return normal_; }
    Scale9Sprite* getSelectedImage() const { return selectedImage_; }
    Scale9Sprite* getDisabledImage() const { return disabledImage_; }
    // The picture showing now.
    Scale9Sprite* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void updateShown();

    Scale9Sprite* normal_ = nullptr;  // children
    Scale9Sprite* selectedImage_ = nullptr;
    Scale9Sprite* disabledImage_ = nullptr;
};

}  // namespace engine::ui
