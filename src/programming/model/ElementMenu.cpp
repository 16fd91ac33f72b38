#include "programming/model/ElementMenu.h"

ElementMenu* ElementMenu::create() { return engine::createObject<ElementMenu>(); }

ElementMenu::ElementMenu() = default;

bool ElementMenu::init() {
    if (!ElementUnit::init()) return false;
    setType(ELEMENT_TYPE_PALETTE);
    return true;
}
