#include "programming/model/ElementNormal.h"

ElementNormal* ElementNormal::create() { return engine::createObject<ElementNormal>(); }

ElementNormal::ElementNormal() = default;

bool ElementNormal::init() {
    if (!ElementUnit::init()) return false;
    setType(ELEMENT_TYPE_CANVAS);
    return true;
}
