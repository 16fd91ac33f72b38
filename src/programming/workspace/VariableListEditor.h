#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"
#include "programming/model/VariableData.h"

namespace engine::ui {
class ListView;
class TextField;
class Widget;
}  // namespace engine::ui
class ElementDropList;

// The editor over one type of entries of the variable table: the variable editor (type 0) and
// the voice-command editor (type 1) are this editor, set apart only by their Setup. It lists the
// entries of its type (the built-ins first); a row tap writes the entry's id and name into the
// block at once; it adds an entry under a name the name rule takes, renames one and deletes one,
// each saved by the table at once. Modal behind a dim mask; never rebuilds its list once open.
//
// Modes: the list; adding (from the add button until "Button_3": list hidden, no close button);
// renaming (from a row's rename button until its confirm button: row taps, renames and deletes
// are ignored).
class VariableListEditor : public engine::Layer {
public:
    // What sets the two editors apart.
    struct Setup {
        const char* layout;
        int32_t entryType;
        // The top field at opening: the text of `openingKey` followed by `openingSuffix`.
        const char* openingKey;
        const char* openingSuffix;
        // Placeholders' keys; null sets none.
        const char* topPlaceholderKey;
        const char* rowPlaceholderKey;
    };
    static constexpr const char* kRowLayout = "csb/programming/proVariableNode.csb";
    static constexpr const char* kRootName = "ui_proVariableLayer";
    static constexpr float kListLockSeconds = 1.3f;
    static constexpr float kAddMoveSeconds = 0.15f;
    static constexpr float kAddBackSeconds = 0.01f;
    static constexpr float kAddMove = 600.0f;
    static constexpr float kFlipGap = 0.25f;
    // Rows with an id below this are built-ins: they flip in and keep their names.
    static constexpr int32_t kFirstUserId = 5;

    ~VariableListEditor() override;
    // False when the layout does not load.
    bool init() override;

    virtual bool getInputState() const { return inputState_; }
    virtual void setInputState(bool on) { inputState_ = on; }
    virtual ElementDropList* getDropListDelegate() const;
    virtual void setDropListDelegate(ElementDropList* widget);
    virtual int getCruIndex() const { return cruIndex_; }
    virtual void setCruIndex(int index) { cruIndex_ = index; }

    // Fills the list from the table: the entries of this editor's type, in table order.
    void initList();
    // Builds and appends the row of one entry; returns its "VariableNode".
    engine::Node* createVariableNode(int32_t id, const std::string& name);
    // The endless sway of a row node, paused by a whole number of tenths of a second from 0 to 50
    // drawn once from the engine's random source.
    void createAnimationByNode(engine::Node* node);
    void onClickItem(engine::Ref* button);
    void onClickEditItem(engine::Ref* button);
    void onClickDeleteItem(engine::Ref* button);
    void onClickOkItem(engine::Ref* button);
    void onClickAddItem(engine::Ref* button);
    // The add button's confirmation: adds the top field's name, back to the list.
    void onClickConfirmAdd(engine::Ref* button);
    // Adds an entry of this type under `name`; a name the rule refuses, or one an entry of this
    // type has, changes nothing. False then.
    bool addCustomVar(const std::string& name);

    // A new entry's id: the current second, or the smallest unused value above it when an entry
    // of either type has it (never below kFirstUserId), so ids stay unique within a second.
    static int32_t newEntryId(const std::vector<VariableData>& table, long now);

    const Setup& getSetup() const { return setup_; }
    // The rows in list order (widgets of the list view, tagged with the entry's id).
    const std::vector<engine::ui::Widget*>& getRows() const { return rows_; }
    engine::ui::ListView* getListView() const { return listView_; }
    engine::ui::TextField* getNameField() const { return nameField_; }

protected:
    explicit VariableListEditor(const Setup& setup);

private:
    // A child of the layout root (the rows have nodes of the same names).
    engine::Node* rootNode(const std::string& name) const;
    // The flip a row node makes when it comes in: hidden and turned over, then after `delay` shown
    // and turned back over `seconds`, then the sway.
    void flipIn(engine::Node* node, float delay, float seconds);
    // The row's "VariableNode" child named `name`.
    static engine::Node* rowChild(engine::Ref* button, const char* name);

    Setup setup_;
    engine::WeakPtr<ElementDropList> dropListDelegate_;
    bool inputState_ = false;
    std::vector<engine::ui::Widget*> rows_;
    int cruIndex_ = 0;
    engine::ui::ListView* listView_ = nullptr;
    engine::ui::TextField* nameField_ = nullptr;
    engine::Node* root_ = nullptr;
};
