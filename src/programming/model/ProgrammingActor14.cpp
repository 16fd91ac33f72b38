#include "programming/model/ProgrammingActor14.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "programming/model/ElementUnit.h"
#include "programming/model/ValueOperators.h"

ProgrammingActor14* ProgrammingActor14::create() { return engine::createObject<ProgrammingActor14>(); }

void ProgrammingActor14::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 14;
    colorIndex = 1;
}

int ProgrammingActor14::getNumber() {
    ElementUnit* block = getElement();
    const float lo = static_cast<float>(getCentrValue());
    // An empty second slot counts as 0, not as a bound of 0 inclusive.
    const float hi = block && block->getChildrenCentr2() ? static_cast<float>(getCentr2Value()) + 1.0f : 0.0f;
    const float u = engine::Random::getInstance()->random01();
    // Rounded down, not toward zero, so negative bounds are met as well; the float sum may round
    // onto the upper end, which is held back inside the range.
    double result = std::floor(static_cast<double>(lo + (hi - lo) * u));
    if (hi > lo) result = std::min(result, static_cast<double>(hi) - 1.0);
    result = std::max(result, static_cast<double>(std::min(lo, hi)));
    return ValueOperators::toInt(result);
}
