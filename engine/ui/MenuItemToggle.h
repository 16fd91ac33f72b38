#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/MenuItem.h"

namespace engine::ui {

// A menu item that steps through its sub-items, showing the selected one (the only child). When
// pressed it moves to the next sub-item (after the last back to the first) and then runs its
// callback, which therefore reads the new index. setSelectedIndex runs nothing.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    static MenuItemToggle* createWithCallback(Callback callback, std::initializer_list<MenuItem*> items);
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    MenuItemToggle();
    ~MenuItemToggle() override;
    bool init() override;
    bool initWithCallback(Callback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    std::vector<MenuItem*> getSubItems() const;
    // Out-of-range indexes are ignored.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void show();

    std::vector<RefPtr<MenuItem>> subItems_;
    unsigned int selectedIndex_ = 0;
};

}  // namespace engine::ui
