#pragma once

#include <string>

#include "engine/loader/WidgetCallbackHandler.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "programming/workspace/KeyboardType.h"

namespace engine::ui {
class Button;
}

class BaseProgrammingActor;
class ElementUnit;
class ProgrammingMainLayer;

// The parameter widget inside a block's layout. Its child button "Button_1" carries the value: the
// title is what the user reads, the tag the value's number where it has one (operator row, tilt
// direction, variable id). A tap on the button opens the editor its touch-callback name picks; the
// editors write the user's choice back through the operations below; the block only reads the
// button (and, for colours and sounds, its actor's colour index).
//
// While the block's layout loads, the widget hands the widgets inside it their callbacks by name.
// The block is the widget's parent's parent. Editors go onto the programming screen at z-order 1
// under fixed names; a tap on a button whose editor is open removes the editor instead.
class ElementDropList : public engine::Node, public engine::WidgetCallbackHandler {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    // A press lasting this long is a hold (the block may be dragged), not a tap.
    static constexpr float kHoldSeconds = 0.3f;

    // The editors' node names on the programming screen.
    static constexpr const char* kColorEditName = "ui_pro_color";
    static constexpr const char* kMusicEditName = "ui_proMusicLayer";
    static constexpr const char* kEquipmentStateName = "proEquipmentStateLayer";
    static constexpr const char* kVariableEditName = "ui_proVariableEdit";
    static constexpr const char* kOperatorPickerName = "ui_proScrollSelector";
    static constexpr const char* kVoiceEditorName = "proVoiceEditorLayer";
    static constexpr const char* kKeyboardName = "ui_proKeyboardLayer";
    static constexpr const char* kVolumeSelectorName = "ui_proVolumeSelector";

    static ElementDropList* create();
    ElementDropList();
    ~ElementDropList() override;

    // "onClickItem" for the items of the widget's list; other names bind nothing.
    engine::ui::Widget::ClickCallback clickCallbackFor(const std::string& name) override;
    // The nine editor openers by their callback names; other names bind nothing.
    engine::ui::Widget::TouchCallback touchCallbackFor(const std::string& name) override;

    virtual bool getIsTouch() const { return isTouch_; }
    virtual void setIsTouch(bool on) { isTouch_ = on; }
    virtual std::string getActorStr() const { return actorStr_; }
    virtual void setActorStr(const std::string& text) { actorStr_ = text; }

    // Button_1 takes taps only on a canvas block, and lets the touch go on to the block.
    void onEnter() override;

    // --- the touch operations: a press released before kHoldSeconds opens (or closes) the editor
    void onClickColor(engine::Ref* sender, TouchEventType type);
    void onClickMusic(engine::Ref* sender, TouchEventType type);
    void onClickEquipmentState(engine::Ref* sender, TouchEventType type);
    void onClickVariable(engine::Ref* sender, TouchEventType type);
    void onClickOperators(engine::Ref* sender, TouchEventType type);
    void onClickVoiceEditor(engine::Ref* sender, TouchEventType type);
    void onClickKeyboard(engine::Ref* sender, TouchEventType type);
    void onClickVolume(engine::Ref* sender, TouchEventType type);
    // The handbook page of the block's kind; every tap adds one.
    void onClickAnimation(engine::Ref* sender, TouchEventType type);
    // True once the current press has lasted kHoldSeconds.
    bool getIsHeld() const { return isHeld_; }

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

    // Shows the list when hidden and hides it when shown, and records it as the one open list; an
    // open list recorded before, still three levels deep in a scene, is hidden first.
    engine::Node* showListView(engine::Node* list);

    // The number editor's mode for this widget's block: the slider for motor speeds.
    KeyboardType keyboardMode() const;
    // The handbook number of a block kind (0 for kinds without one).
    static int handbookNumber(int kind);
    // The operator picker's rows for a block kind, and whether they wrap around.
    static std::vector<std::string> operatorRows(int kind, bool& wrap);

    engine::ui::Button* getButton() const;
    ElementUnit* getElement() const;

private:
    using TapAction = void (ElementDropList::*)();
    // The tap-or-hold rule shared by the touch operations.
    void press(TouchEventType type, TapAction tap);
    BaseProgrammingActor* getActor() const;
    // The screen editors go onto: none without a screen, or when this widget is not in a block
    // with an actor (then nothing opens).
    ProgrammingMainLayer* editorHost() const;
    // Removes the open editor of that name; true when there was one.
    static bool closeOpenEditor(ProgrammingMainLayer* screen, const char* name);
    // Names the editor, puts it on the screen at z-order 1 and plays the pop-up sound.
    static void showEditor(ProgrammingMainLayer* screen, engine::Node* editor, const char* name);
    // World position of Button_1.
    engine::Vec2 buttonWorld() const;
    // A fresh editor for `name` and the screen it goes on; null when there is no screen, or when
    // the editor was open (it is closed now).
    template <class Editor>
    Editor* newEditor(const char* name, ProgrammingMainLayer*& screen) const;
    // Opens an editor at the visible area's bottom-left corner.
    template <class Editor>
    void openAtCorner(const char* name);

    void openColorEdit();
    void openMusicEdit();
    void openEquipmentState();
    void openVariableEdit();
    void openOperatorPicker();
    void openVoiceEditor();
    void openKeyboard();
    void openVolumeSelector();
    void openHandbook();

    bool isTouch_ = false;
    std::string actorStr_;
    bool isHeld_ = false;
};
