/*
 * Lets the user choose a sound by tab and row and hands the choice to the block's widget. init
 * wires the tab faces and calls initList, which fills the list with the sounds of cruIndex_. A tap
 * on a tab sets cruIndex_ and builds the list again; a tap on a row moves the mark, plays the
 * sound and passes the row's button on. Node tags carry the data between these steps: a face's tag
 * holds its tab, a row button's tag its sound id.
 */
#include "programming/workspace/MusicEdit.h"

#include <cstdio>

#include "core/AudioCache.h"
#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "programming/workspace/EditorLayout.h"
#include "programming/workspace/ElementDropList.h"

namespace {

// Three rows of ten slots (one a tab; slots past the row's count hold 0), then the counts.
constexpr int kSoundTable[3][10] = {{7, 8, 9, 10, 11, 12, 13, 14, 15, 0},
                                    {16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
                                    {26, 27, 28, 29, 30, 31, 32, 33, 0, 0}};
// Must agree with the rows above: a count too high would offer the padding 0 as a sound, one too
// low would hide a sound.
constexpr int kSoundCounts[3] = {9, 10, 8};

// Puts the number into the key and looks the key up: "MusicName%d" with 7 asks for "MusicName7". A
// key longer than 31 characters would be cut off.
std::string text(const char* format, int number) {
    char key[32];
    std::snprintf(key, sizeof key, format, number);
    return CommonManager::getInstance()->getStringByName(key);
}

// A row back to unmarked: no mark, the resting picture.
void unmark(engine::Node* row) {
    if (engine::Node* mark = row->getChildByName("Button_2")) mark->setVisible(false);
    if (engine::Node* resting = row->getChildByName("Image_2")) resting->setVisible(true);
    if (engine::Node* playing = row->getChildByName("Image_3")) playing->setVisible(false);
}

}  // namespace

MusicEdit* MusicEdit::create() { return engine::createObject<MusicEdit>(); }

MusicEdit::MusicEdit() = default;
MusicEdit::~MusicEdit() = default;

ElementDropList* MusicEdit::getDropListDelegate() const { return dropListDelegate_.get(); }

void MusicEdit::setDropListDelegate(ElementDropList* widget) { dropListDelegate_ = widget; }

// Copies the used part of the row: tab 2 gives the eight ids 26 to 33 without the two zeros after
// them.
std::vector<int> MusicEdit::soundsOf(int tab) {
    if (tab < 0 || tab >= kTabs) return {};
    return std::vector<int>(kSoundTable[tab], kSoundTable[tab] + kSoundCounts[tab]);
}

bool MusicEdit::init() {
    if (!engine::Layer::init() || !EditorLayout::addMask(this)) return false;
    engine::Node* root = EditorLayout::addCentred(this, kLayout, ElementDropList::kMusicEditName);
    if (!root) return false;
    const float titleSize = EditorLayout::fontSize(60.0f, 40.0f);
    if (auto* title = EditorLayout::find<engine::ui::Text>(root, "Text_1")) {
        title->setString(CommonManager::getInstance()->getStringByName("Music list"));
        title->setFontSize(titleSize);
    }
    for (int tab = 0; tab < kTabs; ++tab) {
        auto* plain = EditorLayout::find<engine::ui::Button>(root, "Button_1_" + std::to_string(tab));
        auto* chosen = EditorLayout::find<engine::ui::Button>(root, "Button_2_" + std::to_string(tab));
        for (engine::ui::Button* face : {plain, chosen}) {
            // A face the layout lacks is left out, so tabFaces_ holds no null and onClickColorItem
            // need not check.
            if (!face) continue;
            face->addClickEventListener([this](engine::Ref* sender) { onClickColorItem(sender); });
            face->setTitleText(text("MusicTypeName%d", tab));
            face->setTitleFontSize(titleSize);
            // Tab 2 gets 200 for its plain face and 201 for the chosen one. onClickColorItem takes
            // the tag apart again with / 100 and % 100.
            face->setTag(tab * 100 + (face == chosen ? 1 : 0));
            tabFaces_.push_back(face);
        }
        if (plain) plain->getTitleRenderer()->setPositionX(plain->getTitleRenderer()->getPositionX() - 15.0f);
    }
    // The root's own: every row has a "Button_2" as well.
    if (auto* close = root->getChildByName<engine::ui::Button>("Button_2")) {
        close->setLocalZOrder(10);
        close->addClickEventListener([this](engine::Ref*) { EditorLayout::close(this); });
    }
    // Set before initList, which reads it to pick the sounds.
    cruIndex_ = 0;
    initList();
    return true;
}

// The first call finds the list view and styles it; later calls just empty it, so the scroll bar
// is set up once. Without a list view nothing is built.
void MusicEdit::initList() {
    if (!listView_) {
        engine::Node* root = getChildByName(ElementDropList::kMusicEditName);
        listView_ = root ? EditorLayout::find<engine::ui::ListView>(root, "ListView_1") : nullptr;
        if (!listView_) return;
        listView_->setScrollBarEnabled(true);
        listView_->setScrollBarColor(engine::Color3B(230, 167, 76));
        listView_->setScrollBarOpacity(255);
        listView_->setScrollBarWidth(26);
        listView_->setScrollBarPositionFromCornerForHorizontal(engine::Vec2(150, 30));
    } else {
        listView_->removeAllItems();
    }
    const engine::Size list = listView_->getContentSize();
    engine::ui::Widget* spacer = engine::ui::Widget::create();
    // For a list 1400 wide the spacer is 100 and each item 400, so three items fit and the fourth
    // shows in part, a hint that the list scrolls.
    spacer->setContentSize(engine::Size(list.width / 14.0f, list.height));
    listView_->pushBackCustomItem(spacer);
    const float nameSize = EditorLayout::fontSize(70.0f, 50.0f);
    for (int id : soundsOf(cruIndex_)) {
        engine::ui::Widget* item = engine::ui::Widget::create();
        item->setContentSize(engine::Size(list.width / 3.5f, list.height));
        // When the row layout does not load, the empty item is still added and keeps its place in
        // the list.
        if (engine::Node* row = engine::LayoutLoader::getInstance()->createNode(kRowLayout)) {
            // onClickItem finds the rows by this name.
            row->setName("proMusicNode");
            row->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
            item->addChild(row);
            if (auto* button = row->getChildByName<engine::ui::Button>("Button_1")) {
                // Lets the touch go on to the list, so that a drag begun on a button can still
                // scroll it.
                button->setSwallowTouches(false);
                button->addClickEventListener([this](engine::Ref* sender) { onClickItem(sender); });
                button->setTag(id);
            }
            if (auto* name = row->getChildByName<engine::ui::Text>("Text_1")) {
                name->setString(text("MusicName%d", id));
                name->setFontSize(nameSize);
            }
        }
        listView_->pushBackCustomItem(item);
    }
}

// First puts all tabs back to their plain faces, then shows the chosen face of the tapped tab. The
// marks go with the old rows when the list is rebuilt.
void MusicEdit::onClickColorItem(engine::Ref* sender) {
    auto* tapped = dynamic_cast<engine::ui::Button*>(sender);
    if (!tapped) return;
    VoiceManager::getInstance()->playVoice(VOICE_SELECT, false);
    for (engine::ui::Button* face : tabFaces_) {
        const bool plain = face->getTag() % 100 == 0;
        face->setVisible(plain);
        if (plain) face->setEnabled(true);
    }
    const int tab = tapped->getTag() / 100;
    if (engine::Node* parent = tapped->getParent()) {
        // Searches the tapped face's siblings, so both faces of a tab need the same parent.
        if (engine::Node* chosen = parent->getChildByTag(tab * 100 + 1)) chosen->setVisible(true);
    }
    // Keeps a second tap on the same face from building the list again.
    tapped->setEnabled(false);
    cruIndex_ = tab;
    initList();
}

// The button must be a direct child of the row, since its parent is taken as the row whose
// pictures change.
void MusicEdit::onClickItem(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    engine::Node* row = button ? button->getParent() : nullptr;
    if (!row || !listView_) return;
    // Clears the tapped row too, so at most one row is marked afterwards. The spacer has no such
    // child and is passed over.
    for (engine::ui::Widget* item : listView_->getItems()) {
        if (engine::Node* other = item->getChildByName("proMusicNode")) unmark(other);
    }
    if (engine::Node* mark = row->getChildByName("Button_2")) mark->setVisible(true);
    if (engine::Node* resting = row->getChildByName("Image_2")) resting->setVisible(false);
    if (engine::Node* playing = row->getChildByName("Image_3")) {
        playing->setVisible(true);
        // A second tap within three seconds would otherwise be cut short by the first tap's timer,
        // which would bring the resting picture back too early.
        playing->stopAllActions();
        // Held weakly, because a change of tab may remove the row before the timer runs out.
        engine::WeakPtr<engine::Node> watched(row);
        playing->runAction(engine::Sequence::create(engine::DelayTime::create(kRestoreSeconds),
                                                    engine::CallFunc::create([watched] {
                                                        engine::Node* again = watched.get();
                                                        if (!again) return;
                                                        // The pictures change back after the fixed delay,
                                                        // whatever the length of the sound; the mark stays.
                                                        // A timer from a row unmarked meanwhile sets the
                                                        // same resting state again.
                                                        if (engine::Node* n = again->getChildByName("Image_2")) n->setVisible(true);
                                                        if (engine::Node* n = again->getChildByName("Image_3")) n->setVisible(false);
                                                    })));
    }
    char file[32];
    // The tag is the sound id: 7 plays "sound_7.wav".
    std::snprintf(file, sizeof file, "sound_%d.wav", button->getTag());
    AudioCache::getInstance()->playEffect(file, false);
    if (ElementDropList* widget = dropListDelegate_.get()) widget->onClickMusicItem(button);
}
