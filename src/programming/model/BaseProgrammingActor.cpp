/*
 * Gives the block kinds their shared base: neutral defaults for the virtual methods, and helpers
 * that reach the block and its parameter buttons. The helpers start from sceneRoot, which a
 * subclass has to set first; until then they find no block and no button, and slot values are 0.
 * Control passes along a chain through exitCurrentActor(), which starts the next block directly.
 * Values come from the blocks in the slots through their actors' getNumber().
 */
#include "programming/model/BaseProgrammingActor.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "core/CommonManager.h"
#include "engine/ui/Button.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/DeviceColorTable.h"

BaseProgrammingActor::BaseProgrammingActor() = default;
BaseProgrammingActor::~BaseProgrammingActor() = default;

void BaseProgrammingActor::initWithNode(engine::Node*) {}
float BaseProgrammingActor::getDuration() { return 0.0f; }
int BaseProgrammingActor::getNumber() { return 0; }
void BaseProgrammingActor::runProActor() {}
void BaseProgrammingActor::stopProActor() {}
void BaseProgrammingActor::copyActorData(ElementUnit*) {}
void BaseProgrammingActor::changeText() {}

// Nothing makes a digit field for a block, so these are never called.
void BaseProgrammingActor::DigitalEditEditingDidBegin(DigitalEdit*) {}
void BaseProgrammingActor::DigitalEditEditingDidEnd(DigitalEdit*) {}
void BaseProgrammingActor::DigitalEditTextChanged(DigitalEdit*) {}
void BaseProgrammingActor::DigitalEditReturn(DigitalEdit*) {}

// sceneRoot is a weak pointer, so a layout that is already gone gives null here. So does a root
// whose parent is not an ElementUnit.
ElementUnit* BaseProgrammingActor::getElement() const {
    engine::Node* root = sceneRoot.get();
    return root ? dynamic_cast<ElementUnit*>(root->getParent()) : nullptr;
}

void BaseProgrammingActor::exitCurrentActor() {
    ElementUnit* block = getElement();
    if (!block) return;
    ElementUnit* next = block->getElementActor();
    if (!next) next = block->getChildrenBottom();
    if (!next) return;
    // The motion streak is handed over before the next block starts, so it is already there when
    // that block runs.
    next->setMotionStreak(block->getMotionStreak());
    next->runElement();
}

void BaseProgrammingActor::initColor(engine::Node* parameterNode) {
    // An index without a module colour leaves the button's tint as it was.
    if (!parameterNode || !DeviceColorTable::hasColor(colorIndex)) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(parameterNode->getChildByName("Button_1"))) {
        button->setColor(DeviceColorTable::getColor(colorIndex));
    }
}

void BaseProgrammingActor::initMusic(engine::Node* parameterNode) {
    if (!parameterNode) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(parameterNode->getChildByName("Button_1"))) {
        char key[32];
        // Index 3 gives the key "MusicName3". The longest int has 11 characters, so at most 21
        // bytes with the closing zero are needed.
        std::snprintf(key, sizeof key, "MusicName%d", colorIndex);
        button->setTitleText(CommonManager::getInstance()->getStringByName(key));
    }
}

engine::ui::Button* BaseProgrammingActor::getParameterButton(const std::string& nodeName) const {
    engine::Node* root = sceneRoot.get();
    engine::Node* node = root ? root->getChildByName(nodeName) : nullptr;
    return node ? dynamic_cast<engine::ui::Button*>(node->getChildByName("Button_1")) : nullptr;
}

// The slot's own actor works out the number, so a slot block that reads its own slots in
// getNumber() is evaluated from the inside out.
int BaseProgrammingActor::getCentrValue() const {
    ElementUnit* block = getElement();
    ElementUnit* slot = block ? block->getChildrenCentr() : nullptr;
    BaseProgrammingActor* actor = slot ? slot->getActor() : nullptr;
    return actor ? actor->getNumber() : 0;
}

int BaseProgrammingActor::getCentr2Value() const {
    ElementUnit* block = getElement();
    ElementUnit* slot = block ? block->getChildrenCentr2() : nullptr;
    BaseProgrammingActor* actor = slot ? slot->getActor() : nullptr;
    return actor ? actor->getNumber() : 0;
}

// "  -12abc" gives -12, while "abc", "-" and "" give 0.
int BaseProgrammingActor::readNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Once n is above 2147483648 further digits are skipped instead of added, so a long text
        // cannot overflow n. "99999999999" stops at 9999999999 and is then held to INT_MAX.
        if (n <= static_cast<long long>(INT_MAX) + 1) n = n * 10 + (text[i] - '0');
    }
    if (negative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}
