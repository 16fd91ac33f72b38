/*
 * Builds a modal editor from a layout, lists the table entries of one type, and turns taps into
 * changes of ProgrammingData or of the block behind the drop-list delegate. A row and its buttons
 * carry the entry's id as their tag, so a handler needs just the tapped button: the tag names the
 * entry and the parent node holds the sibling widgets. After the first fill the list changes row
 * by row, and rows_ must follow the list view's items. The flag inputState_ holds off selecting,
 * renaming and deleting while a rename is open.
 */
#include "programming/workspace/VariableListEditor.h"

#include <algorithm>
#include <climits>
#include <set>

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ResizeBy.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/base/Random.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "net/RequestClock.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/EditorLayout.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/VariableNameRule.h"

namespace {

// Half a turn about the x axis; flipIn starts a row here and rotates it back to zero.
const engine::Vec3 kTurnedOver(-180, 0, 0);

// A null key gives empty text, so the opening key and its suffix can be joined without a check.
std::string textOf(const char* key) { return key ? CommonManager::getInstance()->getStringByName(key) : std::string(); }

}  // namespace

VariableListEditor::VariableListEditor(const Setup& setup) : setup_(setup) {}
VariableListEditor::~VariableListEditor() = default;

ElementDropList* VariableListEditor::getDropListDelegate() const { return dropListDelegate_.get(); }

void VariableListEditor::setDropListDelegate(ElementDropList* widget) { dropListDelegate_ = widget; }

engine::Node* VariableListEditor::rootNode(const std::string& name) const {
    return root_ ? root_->getChildByName(name) : nullptr;
}

// With now at 1000 and the ids 1000 and 1001 taken, the result is 1002. A clock value of 3 is
// raised to 5 first, so a new entry cannot pass for a built-in.
int32_t VariableListEditor::newEntryId(const std::vector<VariableData>& table, long now) {
    std::set<int64_t> taken;
    for (const VariableData& entry : table) taken.insert(entry.variableID);
    const int64_t start = std::clamp<int64_t>(now, kFirstUserId, INT32_MAX);
    // The counter is 64 bits wide so that it can step past INT32_MAX and end the loop; a 32-bit
    // one would overflow there.
    for (int64_t id = start; id <= INT32_MAX; ++id) {
        if (!taken.count(id)) return static_cast<int32_t>(id);
    }
    // A clock at the end of the range: the smallest free id of a user's entry.
    for (int64_t id = kFirstUserId; id < start; ++id) {
        if (!taken.count(id)) return static_cast<int32_t>(id);
    }
    // Reached only when every id from kFirstUserId to INT32_MAX is taken.
    return static_cast<int32_t>(start);
}

bool VariableListEditor::init() {
    if (!engine::Layer::init() || !EditorLayout::addMask(this)) return false;
    root_ = EditorLayout::addCentred(this, setup_.layout, kRootName);
    if (!root_) return false;
    nameField_ = dynamic_cast<engine::ui::TextField*>(rootNode("TextField_1"));
    if (nameField_) {
        // The field just displays text until onClickAddItem enables it for typing.
        nameField_->setEnabled(false);
        nameField_->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        nameField_->setString(textOf(setup_.openingKey) + setup_.openingSuffix);
        if (setup_.topPlaceholderKey) nameField_->setPlaceHolder(textOf(setup_.topPlaceholderKey));
    }
    if (auto* add = dynamic_cast<engine::ui::Widget*>(rootNode("Button_1"))) {
        add->addClickEventListener([this](engine::Ref* sender) { onClickAddItem(sender); });
    }
    if (auto* close = dynamic_cast<engine::ui::Widget*>(rootNode("Button_2"))) {
        close->addClickEventListener([this](engine::Ref*) { EditorLayout::close(this); });
    }
    if (auto* confirm = dynamic_cast<engine::ui::Widget*>(rootNode("Button_3"))) {
        EditorLayout::pulse(confirm);
        // Stays disabled until onClickAddItem switches to add mode, since its tap stores whatever
        // the top field holds.
        confirm->setEnabled(false);
        confirm->addClickEventListener([this](engine::Ref* sender) { onClickConfirmAdd(sender); });
    }
    listView_ = dynamic_cast<engine::ui::ListView*>(rootNode("ListView_1"));
    if (listView_) {
        listView_->setScrollBarEnabled(false);
        cruIndex_ = 0;
        initList();
        // Scrolling waits until the built-ins have flipped in.
        listView_->setEnabled(false);
        // The action runs on the list itself, so the captured raw pointer is still valid when the
        // callback fires.
        engine::ui::ListView* list = listView_;
        list->runAction(engine::Sequence::create(engine::DelayTime::create(kListLockSeconds),
                                                 engine::CallFunc::create([list] { list->setEnabled(true); })));
    }
    inputState_ = false;
    return true;
}

void VariableListEditor::initList() {
    if (!listView_) return;
    // Items and rows_ are emptied together because rows_ holds plain pointers to the widgets being
    // removed.
    listView_->removeAllItems();
    rows_.clear();
    for (const VariableData& entry : ProgrammingData::getInstance()->getVariableData()) {
        if (entry.variableType != setup_.entryType) continue;
        engine::Node* node = createVariableNode(entry.variableID, entry.variableName);
        if (!node) continue;
        // User rows appear at once and start swaying. Built-ins are staggered by id: id 0 gives
        // -0.1, raised to 0; id 1 waits 0.15 s; id 4 waits 0.9 s and is done at 1.15 s, before
        // init's 1.3 s scroll lock ends.
        if (entry.variableID >= kFirstUserId) {
            createAnimationByNode(node);
        } else {
            // One after the other, a quarter second apart.
            flipIn(node, std::max(0.0f, static_cast<float>(entry.variableID) * kFlipGap - 0.1f), kFlipGap);
        }
    }
}

void VariableListEditor::flipIn(engine::Node* node, float delay, float seconds) {
    node->setVisible(false);
    node->setRotation3D(kTurnedOver);
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0.0f) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::Show::create());
    steps.push_back(engine::RotateTo::create(seconds, engine::Vec3(0, 0, 0)));
    // The sway starts as the last step, because begun earlier it would turn the node while
    // RotateTo is still turning it.
    steps.push_back(engine::CallFunc::create([this, node] { createAnimationByNode(node); }));
    node->runAction(engine::Sequence::create(steps));
}

engine::Node* VariableListEditor::createVariableNode(int32_t id, const std::string& name) {
    if (!listView_) return nullptr;
    engine::ui::Layout* row = engine::ui::Layout::create();
    engine::Node* node = engine::LayoutLoader::getInstance()->createNode(kRowLayout);
    // Leaves before the list or rows_ is touched, so a row layout that fails to load adds nothing
    // to either.
    if (!row || !node) return nullptr;
    row->setTag(id);
    node->setName("VariableNode");
    row->addChild(node);
    auto* body = node->getChildByName<engine::ui::Button>("Button_1");
    const float bodyHeight = body ? body->getContentSize().height : 0.0f;
    // The row is 50 units taller than its button: a button 100 high gives a row of 150, and a
    // missing button gives 50.
    row->setContentSize(engine::Size(listView_->getContentSize().width, bodyHeight + 50.0f));
    node->setPosition(row->getContentSize().width / 2, row->getContentSize().height / 2);
    if (body) {
        body->addClickEventListener([this](engine::Ref* sender) { onClickItem(sender); });
        // The button does not keep the touch to itself, so the list beneath can also use it for
        // scrolling.
        body->setSwallowTouches(false);
        body->setTag(id);
    }
    if (auto* field = node->getChildByName<engine::ui::TextField>("TextField_1")) {
        field->setEnabled(false);
        field->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        field->setString(name);
        if (setup_.rowPlaceholderKey) field->setPlaceHolder(textOf(setup_.rowPlaceholderKey));
    }
    const struct {
        const char* name;
        void (VariableListEditor::*handler)(engine::Ref*);
    } buttons[] = {{"Button_2", &VariableListEditor::onClickEditItem},
                   {"Button_2_0", &VariableListEditor::onClickDeleteItem},
                   {"Button_1_0", &VariableListEditor::onClickOkItem}};
    for (const auto& entry : buttons) {
        auto* button = node->getChildByName<engine::ui::Button>(entry.name);
        if (!button) continue;
        // Copied into the lambda by value, since the local table is gone by the time the button is
        // tapped.
        const auto handler = entry.handler;
        button->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
        button->setSwallowTouches(false);
        button->setTag(id);
    }
    engine::Node* confirm = node->getChildByName("Button_1_0");
    // The confirm button is off until onClickEditItem opens a rename on this row.
    EditorLayout::setActive(confirm, false);
    // Built-ins (ids below 5) get neither rename nor delete, and their confirm button needs no
    // pulse because nothing turns it on.
    const bool userEntry = id >= kFirstUserId;
    EditorLayout::setActive(node->getChildByName("Button_2"), userEntry);
    EditorLayout::setActive(node->getChildByName("Button_2_0"), userEntry);
    if (userEntry) EditorLayout::pulse(confirm);
    listView_->pushBackCustomItem(row);
    // Appended in the same order as the list items; onClickItem and onClickDeleteItem search rows_
    // instead of the list view.
    rows_.push_back(row);
    return node;
}

void VariableListEditor::createAnimationByNode(engine::Node* node) {
    // Drawn separately for each row, so the rows sway out of step. A draw of 25 gives a 2.5 s
    // pause and, with 1.2 s each way, a cycle of 4.9 s.
    const float pause = static_cast<float>(engine::Random::getInstance()->randomInt(0, 50)) / 10.0f;
    auto* sway = engine::RotateBy::create(1.2f, engine::Vec3(-20, 0, 0));
    // The reverse brings the node back to its starting angle, so repeating the sway does not make
    // it drift.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(sway, sway->reverse(), engine::DelayTime::create(pause))));
}

// Goes from the tapped button up to its parent and down to the named sibling. Null when the sender
// is not a node, has no parent or has no such sibling.
engine::Node* VariableListEditor::rowChild(engine::Ref* button, const char* name) {
    auto* tapped = dynamic_cast<engine::Node*>(button);
    engine::Node* node = tapped ? tapped->getParent() : nullptr;
    return node ? node->getChildByName(name) : nullptr;
}

void VariableListEditor::onClickItem(engine::Ref* button) {
    auto* tapped = dynamic_cast<engine::Node*>(button);
    if (inputState_ || !tapped) return;
    VoiceManager::getInstance()->playVoice(VOICE_SELECT, false);
    // Clears the mark on every row before the tapped one gets its own, so one selection shows at a
    // time without remembering the previous row.
    for (engine::ui::Widget* row : rows_) {
        engine::Node* node = row->getChildByName("VariableNode");
        if (engine::Node* mark = node ? node->getChildByName("Image_3") : nullptr) mark->setVisible(false);
    }
    if (engine::Node* mark = rowChild(button, "Image_3")) mark->setVisible(true);
    auto* field = dynamic_cast<engine::ui::TextField*>(rowChild(button, "TextField_1"));
    const std::string name = field ? field->getString() : std::string();
    if (nameField_) nameField_->setString(name);
    // The delegate is held weakly: if the block is gone, the tap still updates the mark and the
    // top field but writes nothing.
    if (ElementDropList* widget = dropListDelegate_.get()) widget->onClickVariableItem(tapped->getTag(), name);
}

void VariableListEditor::onClickAddItem(engine::Ref*) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    // Swapping the add button for the confirm button makes the two handlers alternate, which the
    // relative moves below depend on.
    EditorLayout::setActive(rootNode("Button_1"), false);
    EditorLayout::setActive(rootNode("Button_2"), false);
    EditorLayout::setActive(rootNode("Button_3"), true);
    if (nameField_) {
        nameField_->setEnabled(true);
        nameField_->setString("");
    }
    if (listView_) listView_->setVisible(false);
    // These moves are relative: the button and image go up 600 while the panel loses 600 in
    // height. onClickConfirmAdd applies the exact opposite, so a change to one distance must be
    // made in both.
    for (const char* name : {"Button_3", "Image_1"}) {
        if (engine::Node* n = rootNode(name)) n->runAction(engine::MoveBy::create(kAddMoveSeconds, engine::Vec2(0, kAddMove)));
    }
    if (engine::Node* panel = rootNode("Image_2_0")) {
        panel->runAction(engine::ResizeBy::create(kAddMoveSeconds, engine::Size(0, -kAddMove)));
    }
}

void VariableListEditor::onClickConfirmAdd(engine::Ref*) {
    // The result is not used: a refused name also returns to the list, just without a new row.
    addCustomVar(nameField_ ? nameField_->getString() : std::string());
    EditorLayout::setActive(rootNode("Button_1"), true);
    EditorLayout::setActive(rootNode("Button_2"), true);
    EditorLayout::setActive(rootNode("Button_3"), false);
    if (nameField_) {
        nameField_->detachWithIME();
        nameField_->setEnabled(false);
    }
    if (listView_) listView_->setVisible(true);
    for (const char* name : {"Button_3", "Image_1"}) {
        if (engine::Node* n = rootNode(name)) n->runAction(engine::MoveBy::create(kAddBackSeconds, engine::Vec2(0, -kAddMove)));
    }
    if (engine::Node* panel = rootNode("Image_2_0")) {
        panel->runAction(engine::ResizeBy::create(kAddBackSeconds, engine::Size(0, kAddMove)));
    }
}

bool VariableListEditor::addCustomVar(const std::string& name) {
    ProgrammingData* data = ProgrammingData::getInstance();
    // The name check and the new id both work on this one copy, taken before the entry is added.
    const std::vector<VariableData> table = data->getVariableData();
    if (!VariableNameRule::accepts(name, setup_.entryType, table)) return false;
    const VariableData entry{newEntryId(table, RequestClock::now()), 0.0f, name, setup_.entryType};
    data->addVariable(entry);
    engine::Node* node = createVariableNode(entry.variableID, entry.variableName);
    // The new row is the last one, so the list jumps to the end to bring its flip into view.
    if (listView_) listView_->jumpToBottom();
    if (node) flipIn(node, 0.3f, 0.3f);
    return true;
}

void VariableListEditor::onClickEditItem(engine::Ref* button) {
    // One rename at a time: a single flag covers all rows, and confirming any row clears it.
    if (inputState_) return;
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    if (auto* field = dynamic_cast<engine::ui::Widget*>(rowChild(button, "TextField_1"))) field->setEnabled(true);
    // Delete gives way to confirm on this row, and onClickOkItem swaps them back.
    EditorLayout::setActive(rowChild(button, "Button_2_0"), false);
    EditorLayout::setActive(rowChild(button, "Button_1_0"), true);
    inputState_ = true;
}

void VariableListEditor::onClickOkItem(engine::Ref* button) {
    auto* tapped = dynamic_cast<engine::Node*>(button);
    // inputState_ is not checked here, since this tap is what ends the rename.
    if (!tapped) return;
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    auto* field = dynamic_cast<engine::ui::TextField*>(rowChild(button, "TextField_1"));
    if (field) {
        field->detachWithIME();
        field->setEnabled(false);
    }
    EditorLayout::setActive(rowChild(button, "Button_2_0"), true);
    EditorLayout::setActive(tapped, false);
    // Renames take the name as typed: neither the rule nor the other names are asked.
    VariableData entry;
    // The tag set in createVariableNode says which entry takes the new name; just the id and name
    // are filled in here.
    entry.variableID = tapped->getTag();
    entry.variableName = field ? field->getString() : std::string();
    ProgrammingData::getInstance()->updataVariable(entry);
    inputState_ = false;
}

void VariableListEditor::onClickDeleteItem(engine::Ref* button) {
    auto* tapped = dynamic_cast<engine::Node*>(button);
    if (inputState_ || !tapped) return;
    VoiceManager::getInstance()->playVoice(VOICE_DELETE, false);
    const int32_t id = tapped->getTag();
    // A second tap during the slide finds no row here, so no second slide starts.
    auto row = std::find_if(rows_.begin(), rows_.end(), [id](engine::ui::Widget* r) { return r->getTag() == id; });
    if (row != rows_.end()) {
        engine::ui::Widget* gone = *row;
        // Taken out of rows_ before the slide, so onClickItem cannot reach the widget once the
        // list has removed it.
        rows_.erase(row);
        // Held weakly so that the callback can tell whether the list still exists when the slide
        // ends.
        engine::WeakPtr<engine::ui::ListView> list(listView_);
        gone->runAction(engine::Sequence::create(
            engine::MoveBy::create(0.3f, engine::Vec2(-gone->getContentSize().width, 0)),
            engine::CallFunc::create([list, gone] {
                engine::ui::ListView* view = list.get();
                if (!view) return;
                // The index is looked up after the slide, because rows added or removed in those
                // 0.3 s may have shifted it.
                view->removeItem(view->getIndex(gone));
                view->jumpToBottom();
            })));
    }
    // The table entry goes at once, without waiting for the row to slide out.
    VariableData entry;
    entry.variableID = id;
    ProgrammingData::getInstance()->deleteVariable(entry);
}
