/*
 * Shows the saved programs as numbered cards, two to a row, and either opens the one tapped on the
 * programming screen or deletes the ones ticked. init builds the frame, the buttons and a hidden
 * delete bar, while refrushListview fills the list from the store and runs again after a delete.
 * The bar's visibility is the mode itself: switchMode sets it, and a tap ticks or opens a card
 * according to it. Building the cards also gathers in deletable_ the tick boxes that the mode
 * switch shows and hides and that deleteArchive takes its ids from.
 */
#include "programming/workspace/ProgrammingArchiveLayer.h"

#include <cstdio>
#include <string>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/math/Color4B.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "platform/DataTolstatService.h"
#include "programming/model/ArchiveDataBase.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "ui/ClipLayer.h"
#include "ui/DialogFactory.h"
#include "ui/LayerMask.h"
#include "ui/VisibleRect.h"

namespace {

const char* const kLayout = "res/csb/programming/programmingArchiveLayer.csb";
const char* const kCardLayout = "res/csb/programming/proArchiveNode.csb";
const char* const kFont = "res/fonts/zt1.TTF";
const char* const kEmptyName = "noSavedFiles";
constexpr float kBarWidth = 3500.0f;
constexpr float kBarHeight = 162.0f;
constexpr float kPreviewScale = 0.1f;

std::string text(const char* key) { return CommonManager::getInstance()->getStringByName(key); }

template <class T>
T* found(const char* name, engine::Node* root) {
    return dynamic_cast<T*>(KelTool::getNodeByName(name, root));
}

// Visibility and touch go together, so a hidden widget is also disabled. Null is accepted, which
// lets callers pass a lookup's result straight in.
void show(engine::ui::Widget* widget, bool on) {
    if (!widget) return;
    widget->setVisible(on);
    widget->setEnabled(on);
}

}  // namespace

ProgrammingArchiveLayer* ProgrammingArchiveLayer::create() { return engine::createObject<ProgrammingArchiveLayer>(); }

ProgrammingArchiveLayer::ProgrammingArchiveLayer() = default;

bool ProgrammingArchiveLayer::init() {
    if (!Layer::init()) return false;
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    // Only the main layout is required; the pieces looked up or created below are skipped when
    // they are absent.
    if (!root) return false;
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(VisibleRect::center());
    root->setName("programmingArchiveLayer");
    addChild(root);
    rootNode_ = root;
    CommonManager* common = CommonManager::getInstance();
    common->changeCsb(root, false);
    if (engine::Node* title = root->getChildByName("title")) common->changeCsbTitle(title);

    if (engine::ui::Button* back = titleButton("Button_1")) {
        back->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE);
            DataTolstatService::getInstance()->recordCountEvent("ProArchive_back");
            // Comes last, since removal can destroy the layer the listener captured.
            removeFromParent();
        });
    }
    if (engine::LayerColor* bar = engine::LayerColor::create(engine::Color4B(0, 0, 0, 250), kBarWidth, kBarHeight)) {
        // The bar is centred by its left edge: with the centre at x 960 it starts at 960 - 1750 =
        // -790 and ends at 2710, past both sides of a 1920-wide screen.
        bar->setPosition(VisibleRect::center().x - kBarWidth * 0.5f, 0.0f);
        bar->setOpacity(200);
        bar->setVisible(false);
        const char* bucket = "ui/Programming/ui_pro_bucket_003.png";
        if (engine::ui::Button* remove = engine::ui::Button::create(bucket, bucket, bucket)) {
            remove->setPosition(engine::Vec2(kBarWidth * 0.5f, kBarHeight * 0.5f));
            // deleteButton() finds the button again by this tag.
            remove->setTag(kDeleteButtonTag);
            // Starts disabled to match the hidden bar; switchMode turns both on and off together.
            remove->setEnabled(false);
            remove->setSwallowTouches(true);
            remove->addClickEventListener([this](engine::Ref*) { deleteArchive(); });
            bar->addChild(remove);
        }
        root->addChild(bar, 50);
        deleteBar_ = bar;
    }
    setTitleText("My archive");
    if (engine::ui::Button* cancel = titleButton("Button_3")) {
        cancel->setTitleText(text("btn_cancel"));
        cancel->addClickEventListener([this](engine::Ref*) { leaveSelectMode(); });
    }
    if (engine::ui::Button* select = titleButton("Button_2")) {
        select->addClickEventListener([this](engine::Ref*) { enterSelectMode(); });
    }
    if (LayerMask* mask = LayerMask::create()) {
        mask->setName("LayerMask");
        root->addChild(mask, -1);
    }
    if (auto* list = found<engine::ui::ListView>("ListView_3", root)) {
        list->setScrollBarColor(engine::Color3B(255, 255, 255));
        list->setScrollBarOpacity(100);
        list->setScrollBarWidth(25);
        listView_ = list;
    }
    if (ClipLayer* clip = ClipLayer::create()) addChild(clip);
    return true;
}

// Looks the button up afresh through the weak root pointer, so it gives null, not a stale pointer,
// once the layout is gone.
engine::ui::Button* ProgrammingArchiveLayer::titleButton(const char* name) const {
    engine::Node* root = rootNode_.get();
    engine::Node* title = root ? root->getChildByName("title") : nullptr;
    return title ? dynamic_cast<engine::ui::Button*>(title->getChildByName(name)) : nullptr;
}

engine::ui::Button* ProgrammingArchiveLayer::deleteButton() const {
    engine::LayerColor* bar = deleteBar_.get();
    return bar ? dynamic_cast<engine::ui::Button*>(bar->getChildByTag(kDeleteButtonTag)) : nullptr;
}

void ProgrammingArchiveLayer::setTitleText(const char* key) {
    engine::Node* root = rootNode_.get();
    // The heading text is sought directly under the root, while the buttons are sought under its
    // "title" child.
    auto* title = root ? dynamic_cast<engine::ui::Text*>(root->getChildByName("Text_1")) : nullptr;
    if (!title) return;
    const int language = CommonManager::getInstance()->language;
    title->setString(text(key));
    title->setFontSize(language == 0 || language == 1 ? 80.0f : 50.0f);
}

bool ProgrammingArchiveLayer::isSelectMode() const {
    engine::LayerColor* bar = deleteBar_.get();
    return bar && bar->isVisible();
}

// Rebuilds the whole list from the store. The mode is left alone, so after a delete the screen is
// still in select mode and the new cards come up with their boxes shown.
void ProgrammingArchiveLayer::refrushListview() {
    engine::ui::ListView* list = listView_.get();
    if (list) list->removeAllItems();
    // These weak pointers refer to boxes of the cards just removed; addCard fills the list anew.
    deletable_.clear();
    ArchiveDataManage* store = ArchiveDataManage::getInstance();
    store->queryArchive();
    const std::vector<ArchiveDataBase> records = store->getArchiveData();
    // The name check keeps repeated refreshes of an empty store from stacking labels.
    if (records.empty() && !getChildByName(kEmptyName)) {
        if (engine::Label* none = engine::Label::createWithTTF(text("No saved files"), kFont, 60)) {
            none->setName(kEmptyName);
            none->setHorizontalAlignment(engine::TextHAlignment::CENTER);
            none->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            none->setPosition(VisibleRect::center() + engine::Vec2(0.0f, 100.0f));
            none->setOpacity(122);
            none->setTextColor(engine::Color4B(0, 0, 0, 255));
            addChild(none);
        }
    }
    // Checked only now so that the empty notice appears even without a list view; addCard relies
    // on this check, as it uses the list without one.
    if (!list) return;
    for (size_t i = 0; i < records.size(); ++i) addCard(i, records[i]);
    // The cards take their places now rather than at the next frame.
    list->forceDoLayout();
}

void ProgrammingArchiveLayer::addCard(size_t index, const ArchiveDataBase& record) {
    engine::ui::ListView* list = listView_.get();
    // An even index opens a new row and an odd one joins the last row, so cards have to be added
    // in order from 0. Index 4 opens the third row and index 5 lands beside it.
    if (index % 2 == 0) {
        if (engine::ui::Widget* row = engine::ui::Widget::create()) list->pushBackCustomItem(row);
    }
    engine::ui::Widget* row = list->getItem(static_cast<int>(list->getItemCount()) - 1);
    engine::Node* card = engine::LayoutLoader::getInstance()->createNode(kCardLayout);
    if (!row || !card) return;
    card->setName("proArchiveNode");
    row->addChild(card);

    char number[16];
    // Cards are numbered by position from 1, not by archive id: index 4 shows "05".
    std::snprintf(number, sizeof number, "%02d", static_cast<int>(index + 1));
    if (auto* label = found<engine::ui::Text>("Text_1", card)) label->setString(number);
    if (auto* name = found<engine::ui::Text>("Text_1_0", card)) name->setString(record.ArchiveName);
    auto* box = found<engine::ui::CheckBox>("CheckBox_1", card);
    const bool selecting = isSelectMode();
    if (box) {
        // The tag carries the archive id, which deleteArchive reads back from the ticked boxes.
        box->setTag(record.ArchiveID);
        box->addEventListener([this](engine::Ref* sender, engine::ui::CheckBox::EventType type) { selectedEvent(sender, type); });
        show(box, selecting);
    }
    // The card matching cruArchiveId_ gets its mark and keeps its box hidden. Its box also stays
    // out of deletable_, so switchMode never shows it and deleteArchive cannot pick up its id.
    if (record.ArchiveID == cruArchiveId_) {
        if (engine::Node* mark = KelTool::getNodeByName("Image_1", card)) mark->setVisible(true);
        show(box, false);
    } else if (box) {
        deletable_.emplace_back(box);
    }
    auto* tap = found<engine::ui::Button>("Button_1", card);
    if (engine::Node* preview = KelTool::getNodeByName("Node_1", card)) {
        // Scaling the holder shrinks the blocks read into it to a tenth, with no change to the
        // program data.
        preview->setScale(kPreviewScale);
        ProgrammingData::getInstance()->jsonLoadingByData(record.ArchiveJSON, preview, false);
    }
    // The button gives the measures for both row and card, so a card without one gets neither a
    // size nor a tap listener.
    if (!tap) return;
    tap->setSwallowTouches(true);
    const engine::Size size = tap->getContentSize();
    row->setContentSize(engine::Size(list->getContentSize().width, size.height + 40.0f));
    // Columns lie 1.2 button widths apart. With a button 400 wide, the left card sits at 0.7 * 400
    // * 1.2 = 336 and the right one at 1.7 * 400 * 1.2 = 816.
    card->setPosition(((static_cast<float>(index % 2)) + 0.7f) * size.width * 1.2f, size.height * 0.5f);
    // The id is copied because record refers to an element of the vector local to refrushListview,
    // which is gone by the time of a tap.
    const int32_t id = record.ArchiveID;
    const engine::WeakPtr<engine::ui::CheckBox> tick(box);
    tap->addClickEventListener([this, id, tick](engine::Ref*) { cardTapped(id, tick); });
}

void ProgrammingArchiveLayer::cardTapped(int32_t id, const engine::WeakPtr<engine::ui::CheckBox>& box) {
    VoiceManager* voice = VoiceManager::getInstance();
    voice->playVoice(VOICE_CLOSE);
    // Tested before the mode, so a tap on this card brings up the tip in browse and select mode
    // alike, and never reopens the program. The name check allows one tip at a time.
    if (id == cruArchiveId_) {
        if (!getChildByName("deelteTip")) showNoDeleteTip();
        return;
    }
    if (isSelectMode()) {
        // In select mode a tap on the card's button flips its box, so the user need not hit the
        // box itself.
        if (engine::ui::CheckBox* tick = box.get()) tick->setSelected(!tick->isSelected());
        return;
    }
    voice->playVoice(VOICE_CLOSE);
    ProgrammingMainLayer* screen = ElementOperation::getInstance()->getCruProgrammingMainLayer();
    // Without a programming screen the list stays open.
    if (!screen) return;
    screen->initByArchive(id);
    removeFromParent();
}

// Opens the archive straight away, looking at neither the select mode nor cruArchiveId_ as
// cardTapped does.
void ProgrammingArchiveLayer::menuButtonCallbackIndex(int32_t id) {
    VoiceManager::getInstance()->playVoice(VOICE_CLOSE);
    ProgrammingMainLayer* screen = ElementOperation::getInstance()->getCruProgrammingMainLayer();
    if (!screen) return;
    screen->initByArchive(id);
    removeFromParent();
}

// Only plays the sound for ticking or unticking; the selection itself is read from the boxes when
// deleteArchive runs.
void ProgrammingArchiveLayer::selectedEvent(engine::Ref*, engine::ui::CheckBox::EventType type) {
    VoiceManager::getInstance()->playVoice(type == engine::ui::CheckBox::EventType::SELECTED ? VOICE_SELECT : VOICE_DELETE);
}

void ProgrammingArchiveLayer::enterSelectMode() { switchMode(true); }

void ProgrammingArchiveLayer::leaveSelectMode() { switchMode(false); }

// Select mode shows the delete bar, the cancel button and the tick boxes (keeping their ticks);
// browse mode the back button, with every box hidden and unticked.
void ProgrammingArchiveLayer::switchMode(bool select) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    setTitleText(select ? "Please select" : "My archive");
    if (engine::LayerColor* bar = deleteBar_.get()) bar->setVisible(select);
    if (engine::ui::Button* remove = deleteButton()) remove->setEnabled(select);
    show(titleButton("Button_1"), !select);
    show(titleButton("Button_3"), select);
    for (const engine::WeakPtr<engine::ui::CheckBox>& box : deletable_) {
        engine::ui::CheckBox* tick = box.get();
        show(tick, select);
        // A tick left on a hidden box would be carried into the next selection and deleted with
        // it.
        if (tick && !select) tick->setSelected(false);
    }
}

void ProgrammingArchiveLayer::deleteArchive() {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    isselectedListview_ = false;
    // The ids are gathered before the dialog opens, so the answer applies to what was ticked when
    // delete was pressed.
    std::vector<int32_t> ids;
    for (const engine::WeakPtr<engine::ui::CheckBox>& box : deletable_) {
        engine::ui::CheckBox* tick = box.get();
        if (tick && tick->isSelected()) ids.push_back(tick->getTag());
    }
    // With nothing ticked no dialog appears and isselectedListview_ stays false.
    if (ids.empty()) return;
    isselectedListview_ = true;
    // The layer may be gone by the time the dialog is answered, so the callback holds it weakly
    // and carries its own copy of the ids.
    const engine::WeakPtr<ProgrammingArchiveLayer> self(this);
    DialogFactory::getInstance()->showDialog(
        text("toast"), text("Sure to delete"),
        [self, ids](int button) {
            // Only button 1 confirms; another answer leaves the programs, the mode and the ticks
            // as they are.
            if (button != 1) return;
            DataTolstatService::getInstance()->recordCountEvent("ProArchive_delete");
            // Confirmed: the programs go even if the list has closed meanwhile.
            ArchiveDataManage::getInstance()->delArchive(ids);
            if (ProgrammingArchiveLayer* list = self.get()) list->refrushListview();
        },
        nullptr, false, "dialog");
}

void ProgrammingArchiveLayer::showNoDeleteTip() {
    engine::Node* tip = engine::Node::create();
    if (!tip) return;
    tip->setName("deelteTip");
    tip->setOpacity(0);
    // Lets the picture and the label follow the node's opacity, so the one fade below covers both.
    tip->setCascadeOpacityEnabled(true);
    addChild(tip);
    float height = 0.0f;
    if (engine::Sprite* picture = engine::Sprite::create("ui/Programming/ui_pro_nodelete_001.png")) {
        tip->addChild(picture);
        height = picture->getContentSize().height;
    }
    if (engine::Label* label = engine::Label::createWithTTF(text("deelteTip"), kFont, 30)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setTextColor(engine::Color4B(247, 99, 0, 255));
        tip->addChild(label);
    }
    const engine::Vec2 centre = VisibleRect::center();
    // Lowers the tip by half the picture's height: 100 for a picture 200 high, and nothing when
    // the picture is missing.
    tip->setPosition(centre.x, centre.y - height * 0.5f);
    // The tip lasts 0.3 + 1.2 + 0.6 = 2.1 seconds and then removes itself, which frees its name so
    // that cardTapped can show another.
    tip->runAction(engine::Sequence::create(engine::FadeIn::create(0.3f), engine::DelayTime::create(1.2f),
                                            engine::FadeOut::create(0.6f), engine::RemoveSelf::create()));
}
