#pragma once

#include <string>

#include "engine/loader/WidgetCallbackHandler.h"
#include "engine/scene/Node.h"

namespace engine::ui {
class Button;
}

class BaseProgrammingActor;
class ElementUnit;

// The parameter widget inside a block's layout. Its child button "Button_1" carries the value: the
// title is what the user reads, the tag the value's number where it has one (operator row, tilt
// direction, variable id). The editors write the user's choice back through the operations below;
// the block only reads the button (and, for colours and sounds, its actor's colour index).
//
// While the block's layout loads, the widget hands the widgets inside it their callbacks by name.
// The block is the widget's parent's parent.
class ElementDropList : public engine::Node, public engine::WidgetCallbackHandler {
public:
    static ElementDropList* create();
    ElementDropList();
    ~ElementDropList() override;

    // "onClickItem" for the items of the widget's list; other names bind nothing.
    engine::ui::Widget::ClickCallback clickCallbackFor(const std::string& name) override;
    // The editors' openers come with the editors; until then every name binds nothing.
    engine::ui::Widget::TouchCallback touchCallbackFor(const std::string& name) override;

    virtual bool getIsTouch() const { return isTouch_; }
    virtual void setIsTouch(bool on) { isTouch_ = on; }
    virtual std::string getActorStr() const { return actorStr_; }
    virtual void setActorStr(const std::string& text) { actorStr_ = text; }

    // --- write-backs of the editors; none checks its value or closes an editor
    // A colour swatch (its tag is a colour index): the actor's colour, then the button's tint.
    void onClickColorItem(engine::Ref* swatch);
    // A sound item (its tag is a sound id): the actor keeps it as its colour index; the button
    // shows the sound's name.
    void onClickMusicItem(engine::Ref* item);
    // Direction 0..3: tag, and the text of "equipmentDirection%d" as title.
    void onClickEquipmentStateItem(int direction);
    void onClickVariableItem(int id, const std::string& name);
    // The drum row the picker settled on: its text as title, its tag (row number) as tag.
    void onClickOperatorsItem(engine::Ref* item);
    void onClickVolumeItem(const std::string& text);
    void onClickKeyboardItem(const std::string& text);
    // An item button of the widget's list: its title and tag; the list hides.
    void onClickItem(engine::Ref* item);
    void onClickVoiceEditorItem(int index);

    engine::ui::Button* getButton() const;
    ElementUnit* getElement() const;

private:
    BaseProgrammingActor* getActor() const;

    bool isTouch_ = false;
    std::string actorStr_;
};
