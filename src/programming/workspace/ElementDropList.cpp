#include "programming/workspace/ElementDropList.h"

#include <cstdio>

#include "core/CommonManager.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementUnit.h"

namespace {

int tagOf(engine::Ref* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    return node ? node->getTag() : engine::Node::INVALID_TAG;
}

}  // namespace

ElementDropList* ElementDropList::create() { return engine::createObject<ElementDropList>(); }

ElementDropList::ElementDropList() = default;
ElementDropList::~ElementDropList() = default;

engine::ui::Widget::ClickCallback ElementDropList::clickCallbackFor(const std::string& name) {
    if (name == "onClickItem") return [this](engine::Ref* sender) { onClickItem(sender); };
    return {};
}

engine::ui::Widget::TouchCallback ElementDropList::touchCallbackFor(const std::string&) { return {}; }

engine::ui::Button* ElementDropList::getButton() const {
    return dynamic_cast<engine::ui::Button*>(getChildByName("Button_1"));
}

ElementUnit* ElementDropList::getElement() const {
    engine::Node* root = getParent();
    return root ? dynamic_cast<ElementUnit*>(root->getParent()) : nullptr;
}

BaseProgrammingActor* ElementDropList::getActor() const {
    ElementUnit* block = getElement();
    return block ? block->getActor() : nullptr;
}

void ElementDropList::onClickColorItem(engine::Ref* swatch) {
    if (BaseProgrammingActor* actor = getActor()) {
        actor->setColorIndex(tagOf(swatch));
        actor->initColor(this);
    }
}

void ElementDropList::onClickMusicItem(engine::Ref* item) {
    if (BaseProgrammingActor* actor = getActor()) {
        actor->setColorIndex(tagOf(item));
        actor->initMusic(this);
    }
}

void ElementDropList::onClickEquipmentStateItem(int direction) {
    engine::ui::Button* button = getButton();
    if (!button) return;
    char key[48];
    std::snprintf(key, sizeof key, "equipmentDirection%d", direction);
    button->setTag(direction);
    button->setTitleText(CommonManager::getInstance()->getStringByName(key));
}

void ElementDropList::onClickVariableItem(int id, const std::string& name) {
    if (engine::ui::Button* button = getButton()) {
        button->setTitleText(name);
        button->setTag(id);
    }
    actorStr_ = name;
}

void ElementDropList::onClickOperatorsItem(engine::Ref* item) {
    engine::ui::Button* button = getButton();
    if (!button) return;
    if (auto* label = dynamic_cast<engine::Label*>(item)) {
        button->setTitleText(label->getString());
    } else if (auto* text = dynamic_cast<engine::ui::Text*>(item)) {
        button->setTitleText(text->getString());
    }
    button->setTag(tagOf(item));
}

void ElementDropList::onClickVolumeItem(const std::string& text) {
    if (engine::ui::Button* button = getButton()) button->setTitleText(text);
}

void ElementDropList::onClickKeyboardItem(const std::string& text) {
    if (engine::ui::Button* button = getButton()) button->setTitleText(text);
}

void ElementDropList::onClickItem(engine::Ref* item) {
    auto* chosen = dynamic_cast<engine::ui::Button*>(item);
    engine::ui::Button* button = getButton();
    if (chosen && button) {
        button->setTitleText(chosen->getTitleText());
        button->setTag(chosen->getTag());
    }
    if (engine::Node* list = getChildByName("ListView_1")) list->setVisible(false);
    if (button) actorStr_ = button->getTitleText();
}

void ElementDropList::onClickVoiceEditorItem(int index) {
    static const char* const kTexts[] = {"开始", "运行", "前进", "走"};
    engine::ui::Button* button = getButton();
    if (!button) return;
    button->setTag(index);
    if (index >= 0 && index < 4) button->setTitleText(kTexts[index]);
}
