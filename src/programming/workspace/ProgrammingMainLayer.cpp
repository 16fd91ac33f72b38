/*
 * Runs the block programming screen: a canvas with zoom, a palette of blocks by category, a delete
 * area, a run toggle, and saving and reopening of programs. init builds it one screen height above
 * its place; cutScenes slides it in and enterShown then starts either free editing or a guided
 * course, while backClick slides it out and exitLayer stops the program. Blocks and their
 * execution belong to ElementOperation, which is given this layer and its canvas, and saved
 * programs to ArchiveDataManage. The pair isExistsArchive_ and cruArchiveId_ decides whether a
 * save updates a record or inserts one, and runElement_ decides whether ticks reach the blocks.
 */
#include "programming/workspace/ProgrammingMainLayer.h"

#include <cstdio>
#include <string>

#include "ble/BlueCommon.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/math/Color4B.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "net/RequestClock.h"
#include "platform/DataTolstatService.h"
#include "programming/model/ArchiveDataBase.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/model/ElementMenu.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/PaletteCategories.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgrammingArchiveLayer.h"
#include "programming/workspace/ProgrammingGuideLayer.h"
#include "ui/ClipLayer.h"
#include "ui/DialogFactory.h"
#include "ui/LayerMask.h"

namespace {

const char* const kLayout = "res/csb/programming/programmingMainLayer.csb";
const char* const kKnobPicture = "ui/Programming/ui_pro_program_003.png";
const char* const kFont = "res/fonts/zt1.TTF";
const char* const kPlayPictures[2] = {"ui/Programming/ui_pro_play_002.png", "ui/Programming/ui_pro_play_003.png"};
const char* const kPlayKeys[2] = {"running", "stop"};
constexpr int kKnobTag = 3;
constexpr float kHighlightSeconds = 0.1f;
constexpr float kPaletteScale = 0.7f;
constexpr float kPaletteWidth = 540.0f;
constexpr float kPaletteLeft = 35.0f;
constexpr float kPaletteGap = 70.0f;
constexpr int kZoomLow = 20;
constexpr int kZoomHigh = 80;

bool largeFonts() {
    const int language = CommonManager::getInstance()->language;
    return language == 0 || language == 1;
}

std::string text(const char* key) { return CommonManager::getInstance()->getStringByName(key); }

// A null parent, a missing child and a child of another type all give null, so lookups can be
// chained and checked once at the end.
template <class T>
T* childOf(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

ProgrammingMainLayer* ProgrammingMainLayer::create() { return engine::createObject<ProgrammingMainLayer>(); }

ProgrammingMainLayer::ProgrammingMainLayer() = default;
ProgrammingMainLayer::~ProgrammingMainLayer() = default;

bool ProgrammingMainLayer::init() {
    if (!Layer::init()) return false;
    runElement_ = false;
    isExistsArchive_ = false;
    isMethod_ = false;
    ElementOperation* operation = ElementOperation::getInstance();
    // The block model is a shared instance, so it is pointed at this screen and emptied of earlier
    // blocks before anything is built.
    operation->setCruProgrammingMainLayer(this);
    operation->cleanAllElement();
    ArchiveDataManage::getInstance()->queryArchive();

    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!root) return false;
    CommonManager* common = CommonManager::getInstance();
    common->changeCsb(root, false);
    if (engine::Node* title = root->getChildByName("title")) common->changeCsbTitle(title);
    visibleSize_ = engine::Director::getInstance()->getVisibleSize();
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(visibleSize_.width * 0.5f, visibleSize_.height * 0.5f);
    root->setName("programmingMainLayer");
    addChild(root, 0);
    // layoutNode searches below this node, so it has to be set before the init steps that follow.
    rootNode_ = root;
    // Parked one screen height up; cutScenes moves the layer from here to (0, 0).
    setPosition(0, visibleSize_.height);

    initCanvas();
    initTitleBar();
    initBtn();
    // Has to come before initText, which rebuilds the palette for the category chosen here and
    // needs the list found here.
    listInit();
    createBucket();
    // The tick is scheduled for good, but myupdate passes it on only while a program runs.
    schedule([this](float dt) { myupdate(dt); }, kRunTick, "myupdate");
    if (engine::ui::TextField* name = nameField()) {
        name->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        name->setString(text("my_programming"));
        name->setPlaceHolder(text("my_programming2"));
    }
    initText();
    // A language change goes through the same initText as the first build, so both give the same
    // texts.
    auto* listener = engine::EventListenerCustom::create("changeLanguage", [this](engine::EventCustom*) { initText(); });
    if (listener) getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

engine::Node* ProgrammingMainLayer::layoutNode(const char* name) const {
    engine::Node* root = rootNode_.get();
    return root ? root->getChildByName(name) : nullptr;
}

engine::ui::TextField* ProgrammingMainLayer::nameField() const {
    return dynamic_cast<engine::ui::TextField*>(layoutNode("TextField_1"));
}

engine::ui::Slider* ProgrammingMainLayer::zoomSlider() const {
    return dynamic_cast<engine::ui::Slider*>(layoutNode("Slider_1"));
}

void ProgrammingMainLayer::initCanvas() {
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(layoutNode("ScrollView_1"));
    engine::Node* canvas = scroll ? scroll->getChildByName("FileNode_1") : nullptr;
    // Without the scroll view or its canvas, editingLayer_ stays empty, which is why its users
    // check it first.
    if (!scroll || !canvas) return;
    scroll->setScrollBarEnabled(false);
    const engine::Size inner = scroll->getInnerContainerSize();
    canvas->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    canvas->setPosition(inner.width * 0.5f, inner.height * 0.5f);
    // The canvas is centred in the inner container, so scrolling to 50 percent both ways brings
    // its middle into view.
    scroll->jumpToPercentBothDirection(engine::Vec2(50.0f, 50.0f));
    scroll->setInertiaScrollEnabled(false);
    scroll->setSwallowTouches(false);
    editingLayer_ = canvas;
    // ElementOperation gets the same canvas node that this class scales and clears.
    ElementOperation::getInstance()->setCruEditingLayer(canvas);
    // Only the width is fitted to the screen; the height from the layout is kept.
    scroll->setContentSize(engine::Size(visibleSize_.width, scroll->getContentSize().height));
}

void ProgrammingMainLayer::initTitleBar() {
    engine::Node* title = layoutNode("title");
    if (auto* back = childOf<engine::ui::Button>(title, "Button_1")) {
        back->addClickEventListener([this](engine::Ref*) { backClick(); });
    }
}

void ProgrammingMainLayer::initBtn() {
    engine::Node* title = layoutNode("title");
    if (auto* archives = childOf<engine::ui::Button>(title, "Button_1_1")) {
        archives->addClickEventListener([this](engine::Ref*) { archiveClick(); });
    }
    if (auto* save = childOf<engine::ui::Button>(title, "Button_1_0")) {
        save->addClickEventListener([this](engine::Ref* sender) { saveClick(sender); });
    }
    if (auto* fresh = childOf<engine::ui::Button>(title, "Button_1_3")) {
        fresh->addClickEventListener([this](engine::Ref* sender) { newFileClick(sender); });
    }
    engine::ui::Slider* slider = zoomSlider();
    if (!slider) return;
    slider->addEventListener([this](engine::Ref*, engine::ui::Slider::EventType type) {
        using Type = engine::ui::Slider::EventType;
        // The slider is looked up again on each event instead of being captured, so the handler
        // keeps no pointer to it.
        engine::ui::Slider* zoom = zoomSlider();
        if (!zoom) return;
        // Pressing the ball only plays a sound. The other events apply the zoom, and letting go
        // also reports the value.
        if (type == Type::ON_SLIDEBALL_DOWN) {
            VoiceManager::getInstance()->playVoice(VOICE_SELECT);
        } else {
            zoomTo(zoom->getPercent(), type == Type::ON_SLIDEBALL_UP);
        }
    });
    if (engine::Node* ball = slider->getSlidBallRenderer()) {
        if (engine::Sprite* knob = engine::Sprite::create(kKnobPicture)) {
            knob->setPosition(ball->getContentSize().width * 0.5f, ball->getContentSize().height * 0.5f);
            // The picture is a child of the ball, so it travels with it; zoomTo finds it by this
            // tag to turn it.
            ball->addChild(knob, 1, kKnobTag);
        }
    }
}

// --- opening and leaving

void ProgrammingMainLayer::cutScenes(int n) {
    DataTolstatService::getInstance()->recordPage("programs");
    // The content is prepared only once the slide has ended: enterShown gets n, where 0 means free
    // editing and another value is the course id.
    engine::Action* slide = runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0)),
                                                               engine::CallFunc::create([this, n] { enterShown(n); })));
    // isSliding looks for this tag, so backClick ignores taps until the layer has arrived.
    if (slide) slide->setTag(kSlideTag);
    CommonManager* common = CommonManager::getInstance();
    if (engine::Node* root = rootNode_.get()) {
        // A second opening while the masks are still up adds no second pair.
        root->removeChildByName("LayerMask");
        root->removeChildByName("ClipLayer");
        if (LayerMask* mask = LayerMask::create()) {
            mask->setName("LayerMask");
            root->addChild(mask, -1);
        }
    }
    // The order counter is shared with dialogs. Raising it before use puts this layer above
    // whatever took the previous value.
    common->dialogZOrder += 1;
    setLocalZOrder(common->dialogZOrder);
    if (engine::Node* root = rootNode_.get()) {
        if (ClipLayer* clip = ClipLayer::create()) {
            clip->setName("ClipLayer");
            root->addChild(clip);
        }
    }
}

// Besides choosing the content, this sets isMethod_, from which backClick later picks the music to
// return to: course music after a course, home music otherwise.
void ProgrammingMainLayer::enterShown(int n) {
    if (n != 0) {
        isMethod_ = true;
        initByGuide(n);
    } else {
        isMethod_ = false;
        engine::UserDefault* store = engine::UserDefault::getInstance();
        if (!store->getBoolForKey("isShowProGuide", false)) {
            // The flag is stored before the guide is built, so later openings skip this branch.
            store->setBoolForKey("isShowProGuide", true);
            if (ProgrammingGuideLayer* guide = ProgrammingGuideLayer::create()) addChild(guide, 100);
            showMune(0);
            // showMune returns at once when category 0 is already selected, even if the palette is
            // hidden. The list and its flag are therefore set here as well.
            if (engine::ui::ListView* palette = getMenuListView()) palette->setVisible(true);
            showMune_ = true;
        }
    }
    VoiceManager::getInstance()->playBackgroundMusic(MUSIC_PROGRAMMING, true);
}

bool ProgrammingMainLayer::isSliding() const { return getNumberOfRunningActionsByTag(kSlideTag) > 0; }

void ProgrammingMainLayer::backClick() {
    DataTolstatService::getInstance()->recordCountEvent("ProgrammingMain_back");
    // Both the opening and the closing slide carry the tag, so a tap during either does nothing
    // more than be counted.
    if (isSliding()) return;
    VoiceManager* voice = VoiceManager::getInstance();
    voice->playVoice(VOICE_CLOSE);
    voice->playBackgroundMusic(isMethod_ ? MUSIC_COURSE : MUSIC_HOME, true);
    // Goes back to the height where init parked the layer. exitLayer runs after the slide, so the
    // masks stay up while it moves; the layer itself is not removed.
    engine::Action* slide =
        runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, visibleSize_.height)),
                                           engine::CallFunc::create([this] { exitLayer(); })));
    if (slide) slide->setTag(kSlideTag);
}

void ProgrammingMainLayer::exitLayer() {
    if (engine::Node* root = rootNode_.get()) {
        root->removeChildByName("LayerMask");
        root->removeChildByName("ClipLayer");
        root->removeChildByName("LayerMask2");
    }
    // Cleared along with stopping the blocks, otherwise myupdate would go on feeding ticks to a
    // stopped program.
    runElement_ = false;
    ElementOperation::getInstance()->stopElementArr();
    // Index 0 is the item shown while no program runs, so the next opening starts with the button
    // in step with runElement_.
    if (engine::ui::MenuItemToggle* toggle = playToggle_.get()) toggle->setSelectedIndex(0);
}

// --- the canvas program

void ProgrammingMainLayer::initByGuide(int courseId) {
    // A course starts from an empty, unsaved program, so saving during it inserts a new record
    // instead of overwriting the one open before.
    clearData();
    // An overlay left open by an earlier opening would take touches the new one lets through.
    if (ProMethodGuideLayer* old = methodGuideLayer_.get()) old->removeFromParent();
    // Stays empty if no new overlay can be made; tab taps and the run button then skip their
    // nextGuide calls.
    methodGuideLayer_.reset();
    ProMethodGuideLayer* guide = ProMethodGuideLayer::create();
    if (!guide) return;
    methodGuideLayer_ = guide;
    addChild(guide, 200);
    guide->initGuide(courseId);
}

// Returns to a new, unsaved program with the default name. The next save will insert a record,
// because the link to the stored one is dropped here.
void ProgrammingMainLayer::clearData() {
    cruArchiveId_ = 0;
    isExistsArchive_ = false;
    clearCanvas();
    if (engine::ui::TextField* name = nameField()) name->setString(text("my_programming"));
    if (engine::ui::Slider* slider = zoomSlider()) slider->setPercent(kZoomStartPercent);
    // The scale is set directly because no whole percent gives exactly 1.0 in zoomTo: 66 gives
    // 0.99 and 67 gives 1.005.
    if (engine::Node* canvas = editingLayer_.get()) canvas->setScale(1.0f);
}

void ProgrammingMainLayer::clearCanvas() {
    ElementOperation* operation = ElementOperation::getInstance();
    operation->cleanAllElement();
    operation->setCruShowListView(nullptr);
    // Motor blocks stay on the canvas when the list is emptied; a new program drops them too.
    if (engine::Node* canvas = editingLayer_.get()) canvas->removeAllChildren();
}

void ProgrammingMainLayer::initByArchive(int32_t archiveId) {
    // Must come first: it resets the id and the flag that the next two lines set, and empties the
    // canvas before the stored blocks are loaded.
    clearData();
    cruArchiveId_ = archiveId;
    isExistsArchive_ = true;
    // The records are held in a local vector, so the loop does not depend on the store's own list
    // while blocks are loaded.
    const std::vector<ArchiveDataBase> records = ArchiveDataManage::getInstance()->getArchiveData();
    for (const ArchiveDataBase& record : records) {
        if (record.ArchiveID != archiveId) continue;
        if (engine::ui::TextField* name = nameField()) name->setString(record.ArchiveName);
        ProgrammingData::getInstance()->jsonLoadingByData(record.ArchiveJSON, editingLayer_.get(), true);
        break;
    }
}

// Returns whether the store reported success; newFileClick relies on this before it clears the
// canvas. The sender is not used, and newFileClick passes null.
bool ProgrammingMainLayer::saveClick(engine::Ref*) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    DataTolstatService::getInstance()->recordCountEvent("saveFile_btn");
    ArchiveDataBase record;
    if (engine::ui::TextField* name = nameField()) record.ArchiveName = name->getString();
    ArchiveDataManage* store = ArchiveDataManage::getInstance();
    bool saved = false;
    if (isExistsArchive_) {
        record.ArchiveID = cruArchiveId_;
        saved = store->updateArchive(record);
    } else {
        // A new record takes its id from the clock, narrowed to 32 bits.
        record.ArchiveID = static_cast<int32_t>(RequestClock::now());
        saved = store->insertArchive(record);
        // The record is in the list even when the file could not be written; the next save
        // writes it.
        isExistsArchive_ = true;
        // Remembering the id makes the next save update this record instead of inserting a second
        // one.
        cruArchiveId_ = record.ArchiveID;
    }
    showSaveResult(saved);
    return saved;
}

void ProgrammingMainLayer::showSaveResult(bool saved) {
    DialogFactory::getInstance()->showDialog(text("toast"), text(saved ? "The saved" : "saveFailed"), [](int) {},
                                             nullptr, true, "dialog");
}

void ProgrammingMainLayer::newFileClick(engine::Ref* sender) {
    // The pause runs on the button, so back stays free meanwhile.
    if (auto* button = dynamic_cast<engine::ui::Button*>(sender)) {
        // Disabled for kNewButtonPause so that quick repeated taps do not open several dialogs.
        button->setEnabled(false);
        engine::WeakPtr<engine::ui::Button> pressed(button);
        button->runAction(engine::Sequence::create(engine::DelayTime::create(kNewButtonPause),
                                                   engine::CallFunc::create([pressed] {
                                                       // The button is held weakly, since it may be gone by
                                                       // the time the pause ends.
                                                       if (engine::ui::Button* b = pressed.get()) b->setEnabled(true);
                                                   })));
    }
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    // The dialog is not owned by this screen and may be answered after it has gone, so the answer
    // handler holds it weakly.
    engine::WeakPtr<ProgrammingMainLayer> self(this);
    DialogFactory::getInstance()->showDialog(
        text("New programming"), text("saveCurrentEditor"),
        [self](int button) {
            // Answer 1 saves and clears the canvas only if the save succeeded; another answer
            // clears it without saving.
            ProgrammingMainLayer* screen = self.get();
            if (!screen) return;
            // A program that could not be stored stays on the canvas.
            if (button == 1 && !screen->saveClick(nullptr)) return;
            screen->clearData();
        },
        nullptr, false, "dialog");
    VoiceManager::getInstance()->playVoiceNavigation("Programming023");
    DataTolstatService::getInstance()->recordCountEvent("newFile_btn");
}

void ProgrammingMainLayer::archiveClick() {
    VoiceManager::getInstance()->playVoice(VOICE_POP_UP);
    ProgrammingArchiveLayer* list = ProgrammingArchiveLayer::create();
    if (list) {
        // The id is handed over before the list is filled. For a program never saved nothing is
        // passed, and the list keeps its initial 0.
        if (isExistsArchive_) list->setCruArchiveId(cruArchiveId_);
        list->refrushListview();
        addChild(list);
    }
    DataTolstatService::getInstance()->recordCountEvent("Archive_btn");
}

// Keeps the zoom between 20 and 80 percent and writes a corrected value back, so the slider cannot
// rest outside that range. Dragging to 95, for instance, puts it back at 80.
void ProgrammingMainLayer::zoomTo(int percent, bool released) {
    engine::ui::Slider* slider = zoomSlider();
    if (percent >= kZoomHigh + 1) {
        percent = kZoomHigh;
        if (slider) slider->setPercent(percent);
    } else if (percent <= kZoomLow - 1) {
        percent = kZoomLow;
        if (slider) slider->setPercent(percent);
    }
    // The range 20 to 80 becomes a scale of 0.3 to 1.2; 50 percent gives 0.75.
    const float scale = static_cast<float>(percent) / 100.0f * 1.5f;
    if (engine::Node* canvas = editingLayer_.get()) canvas->setScale(scale);
    // Reported on release only, so one drag makes one entry however many changes it passes
    // through.
    if (released) {
        char value[32];
        std::snprintf(value, sizeof value, "%f", scale);
        DataTolstatService::getInstance()->recordPropertyEvent("Slider_value", value);
    }
    engine::Node* ball = slider ? slider->getSlidBallRenderer() : nullptr;
    // The knob turns with the scale: 0.75 gives 540 degrees, one and a half turns, and the full
    // range runs from 216 to 864 degrees.
    if (engine::Node* knob = ball ? ball->getChildByTag(kKnobTag) : nullptr) knob->setRotation(scale * 720.0f);
}

// Runs at the end of init and again on each language change, so it must work on a screen that is
// already built. Texts held inside palette blocks and the run toggle are renewed by rebuilding
// those parts.
void ProgrammingMainLayer::initText() {
    if (engine::ui::TextField* name = nameField()) name->setFontSize(largeFonts() ? 80.0f : 50.0f);
    engine::Node* menu = layoutNode("Node_menu");
    for (int i = 0; i < kCategoryCount; ++i) {
        const std::string button = "Button_" + std::to_string(i);
        engine::Node* tab = childOf<engine::Node>(menu, button.c_str());
        if (auto* label = childOf<engine::ui::Text>(tab, "Text_1")) {
            label->setString(text(("cardType" + std::to_string(i)).c_str()));
            label->setFontSize(largeFonts() ? 60.0f : 45.0f);
        }
    }
    // createMune is called directly because showMune would return at once for the unchanged
    // category and leave the blocks in the old language.
    createMune(cruMenuIndex_);
    buildToggle();
    ElementOperation::getInstance()->changeText();
}

// --- palette

void ProgrammingMainLayer::listInit() {
    // No category has this index, so the showMune(0) below is not taken for a repeat and builds
    // the first palette.
    cruMenuIndex_ = -1;
    engine::Node* menu = layoutNode("Node_menu");
    if (auto* list = childOf<engine::ui::ListView>(menu, "ListView_2")) {
        list->setScrollBarEnabled(false);
        list->setGravity(engine::ui::ListView::Gravity::LEFT);
        menuListView_ = list;
    }
    for (int i = 0; i < kCategoryCount; ++i) {
        const std::string name = "Button_" + std::to_string(i);
        auto* tab = childOf<engine::ui::Button>(menu, name.c_str());
        if (!tab) continue;
        if (auto* label = childOf<engine::ui::Text>(tab, "Text_1")) {
            label->setString(text(("cardType" + std::to_string(i)).c_str()));
        }
        // The tag is the category number that onClickRadioButton passes to showMune.
        tab->setTag(i);
        tab->addClickEventListener([this](engine::Ref* sender) { onClickRadioButton(sender); });
    }
    showMune(0);
}

void ProgrammingMainLayer::showMune(int category) {
    // A repeat changes nothing, not even visibility. onClickRadioButton depends on this to let a
    // second tap close the palette.
    if (category == cruMenuIndex_) return;
    cruMenuIndex_ = category;
    if (engine::ui::ListView* list = getMenuListView()) list->setVisible(true);
    // showMune_ mirrors the visibility of the list; code that shows or hides the list has to set
    // both.
    showMune_ = true;
    createMune(category);
    DataTolstatService::getInstance()->recordCountEvent("elementMenu" + std::to_string(category));
}

void ProgrammingMainLayer::hideMune() {
    if (engine::ui::ListView* list = getMenuListView()) list->setVisible(false);
    showMune_ = false;
}

void ProgrammingMainLayer::onClickRadioButton(engine::Ref* sender) {
    VoiceManager::getInstance()->playVoice(VOICE_SELECT);
    engine::ui::ListView* list = getMenuListView();
    if (list) {
        // The flip comes before showMune on purpose. With category 0 open, a tap on tab 2 hides
        // the list, and showMune(2) then shows it again with new blocks. A second tap on tab 2
        // hides it, and showMune returns early, so it stays closed.
        list->setVisible(!list->isVisible());
        showMune_ = list->isVisible();
    }
    auto* tab = dynamic_cast<engine::Node*>(sender);
    if (tab) showMune(tab->getTag());
    // During a course a tab tap also moves the guide on, and the palette is forced open whatever
    // the flip above did, so the tap cannot close it.
    if (ProMethodGuideLayer* guide = methodGuideLayer_.get()) {
        guide->nextGuide();
        if (engine::ui::ListView* shown = getMenuListView()) shown->setVisible(true);
        showMune_ = true;
    }
}

void ProgrammingMainLayer::createMune(int category) {
    engine::ui::ListView* list = getMenuListView();
    // A category without blocks leaves the palette as it was instead of emptying it.
    if (!list || PaletteCategories::count(category) == 0) return;
    list->removeAllItems();
    menuList_.clear();
    // All blocks go into one container that is added as a single list item, so they scroll and
    // scale together.
    engine::ui::Widget* container = engine::ui::Widget::create();
    if (!container) return;
    container->setName("tempwidget");
    float y = 0.0f;
    // Positions grow upwards, so the last block is placed first, at the bottom, and the first one
    // ends up on top.
    for (int i = PaletteCategories::count(category) - 1; i >= 0; --i) {
        ElementMenu* block = ElementMenu::create();
        if (!block) continue;
        block->initElementByIndex(PaletteCategories::kind(category, i));
        // Cut to a whole number. With two blocks, the lower 100 high and the upper 120.5, the
        // lower is put at 100 and y becomes 170; the upper is put at 290, cut from 290.5, and the
        // container ends up 360 high.
        const float top = static_cast<float>(static_cast<int>(y + block->getImageSize().height));
        block->setPosition(kPaletteLeft, top);
        container->addChild(block);
        // Only a weak reference; the block itself lives in the container.
        menuList_.emplace_back(block);
        y = top + kPaletteGap;
    }
    container->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    container->setScale(kPaletteScale);
    container->setContentSize(engine::Size(kPaletteWidth, y));
    list->pushBackCustomItem(container);
}

// Blocks that no longer exist are left out, so the result can be shorter than menuList_. The plain
// pointers should not be kept across a palette rebuild.
std::vector<ElementMenu*> ProgrammingMainLayer::getMenuList() const {
    std::vector<ElementMenu*> blocks;
    blocks.reserve(menuList_.size());
    for (const engine::WeakPtr<ElementMenu>& block : menuList_) {
        if (ElementMenu* b = block.get()) blocks.push_back(b);
    }
    return blocks;
}

void ProgrammingMainLayer::setMenuList(const std::vector<ElementMenu*>& list) {
    menuList_.assign(list.begin(), list.end());
}

engine::ui::ListView* ProgrammingMainLayer::getMenuListView() const { return menuListView_.get(); }

// --- delete area

// A black area created at alpha 250 and then shown at 0, with the bucket and its lid on it, as
// wide and as high as "Image_1" and at its height, centred on the visible width.
void ProgrammingMainLayer::createBucket() {
    isShowBucket_ = false;
    engine::Node* holder = layoutNode("Node_Color");
    engine::Node* size = layoutNode("Image_1");
    // Without these nodes there is no delete area; showLayerColor then only records the wanted
    // state.
    if (!holder || !size) return;
    const engine::Size box = size->getContentSize();
    engine::LayerColor* area = engine::LayerColor::create(engine::Color4B(0, 0, 0, 250), box.width, box.height);
    if (!area) return;
    area->setOpacity(0);
    // Centres the area by its left edge: 1280 visible and a box 400 wide give x = 440.
    area->setPosition(visibleSize_.width * 0.5f - box.width * 0.5f, size->getPositionY());
    if (engine::Sprite* bucket = engine::Sprite::create("ui/Programming/ui_pro_bucket_001.png")) {
        bucket->setOpacity(0);
        bucket->setPosition(0.5f * box.width, 0.4f * box.height);
        area->addChild(bucket, 0, kBucketTag);
        // The lid is made only together with the bucket, because its place is worked out from the
        // bucket's.
        if (engine::Sprite* lid = engine::Sprite::create("ui/Programming/ui_pro_bucket_002.png")) {
            lid->setOpacity(0);
            // Anchored at its lower right corner, so the rotation in showLayerColor swings the lid
            // open around that corner like a hinge.
            lid->setAnchorPoint(engine::Vec2(1, 0));
            const engine::Size b = bucket->getContentSize();
            // For a bucket of 200 by 160 this is 100 to the right of the bucket's position and 90
            // above it, 10 of which are a gap.
            lid->setPosition(bucket->getPositionX() + 0.5f * b.width, bucket->getPositionY() + 0.5f * b.height + 10);
            area->addChild(lid, 0, kLidTag);
        }
    }
    holder->addChild(area, 50);
    bucketLayer_ = area;
}

void ProgrammingMainLayer::showLayerColor(bool show) {
    engine::LayerColor* area = bucketLayer_.get();
    // Recorded before the check below, so the state is right even when no area could be built.
    isShowBucket_ = show;
    if (!area) return;
    engine::Node* bucket = area->getChildByTag(kBucketTag);
    engine::Node* lid = area->getChildByTag(kLidTag);
    if (show) {
        // The area stops at 200 of 255, so the screen stays faintly visible through it. Bucket and
        // lid fade in fully with actions of their own.
        area->runAction(engine::FadeTo::create(kHighlightSeconds, 200));
        if (bucket) bucket->runAction(engine::FadeIn::create(kHighlightSeconds));
        if (lid) {
            lid->runAction(engine::FadeIn::create(kHighlightSeconds));
            lid->runAction(engine::RotateTo::create(kHighlightSeconds, 45.0f));
        }
    } else {
        area->runAction(engine::FadeOut::create(kHighlightSeconds));
        if (bucket) bucket->runAction(engine::FadeOut::create(kHighlightSeconds));
        if (lid) {
            lid->runAction(engine::FadeOut::create(kHighlightSeconds));
            lid->runAction(engine::RotateTo::create(kHighlightSeconds, 0.0f));
        }
    }
}

engine::LayerColor* ProgrammingMainLayer::getBucketLayer() const { return bucketLayer_.get(); }

// --- run control

// The toggle at the old one's place (or the layout's marker the first time), in its first state.
void ProgrammingMainLayer::buildToggle() {
    engine::Node* root = rootNode_.get();
    if (!root) return;
    engine::Vec2 place;
    if (engine::ui::MenuItemToggle* old = playToggle_.get()) {
        // The position has to be read before the node is removed. Later rebuilds take it from the
        // old toggle, as the layout's marker is gone after the first.
        place = old->getPosition();
        if (engine::Node* menu = old->getParent()) {
            // Each build makes its own menu, so the old menu is removed together with the toggle
            // inside it.
            menu->removeFromParent();
        } else {
            old->removeFromParent();
        }
    } else if (engine::Node* marker = root->getChildByName("Button_1_2")) {
        place = marker->getPosition();
        marker->removeFromParent();
    }
    std::vector<engine::ui::MenuItem*> items;
    for (int i = 0; i < 2; ++i) {
        engine::ui::MenuItemImage* item = engine::ui::MenuItemImage::create(kPlayPictures[i], kPlayPictures[i], kPlayPictures[i]);
        if (!item) return;
        const engine::Size size = item->getContentSize();
        if (engine::Label* label = engine::Label::createWithTTF(text(kPlayKeys[i]), kFont, 50)) {
            label->enableOutline(engine::Color4B(0, 0, 0, 19), 4);
            label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            label->setPosition(0.7f * size.width, 0.3f * size.height);
            item->addChild(label);
        }
        // The order matters: index 0 offers to start and index 1 to stop, and exitLayer and
        // playClick select the items by these numbers.
        items.push_back(item);
    }
    engine::ui::MenuItemToggle* toggle =
        engine::ui::MenuItemToggle::createWithCallback([this](engine::Ref* sender) { playClick(sender); }, items);
    engine::ui::Menu* menu = engine::ui::Menu::create();
    if (!toggle || !menu) return;
    toggle->setPosition(place);
    menu->addChild(toggle);
    // With the menu at the origin, the toggle's position keeps its meaning in the layout's
    // coordinates.
    menu->setPosition(0, 0);
    // Order 2 lies above the mask that runElement adds at 1, so the program can still be stopped
    // while the rest is covered.
    root->addChild(menu, 2);
    playToggle_ = toggle;
}

engine::ui::MenuItemToggle* ProgrammingMainLayer::getPlayToggle() const { return playToggle_.get(); }

void ProgrammingMainLayer::playClick(engine::Ref*) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    BlueService* link = BlueService::getInstance();
    if (link->getIsConnected()) {
        // The flag is flipped first because runElement acts on its new value.
        runElement_ = !runElement_;
        runElement();
        return;
    }
    // Each tap deals with the first thing that is lacking: Bluetooth, then location, then the
    // permission. Only when all three are there does it offer to scan for a device. No branch
    // starts the program, so the toggle, which has already changed with the tap, is set back at
    // the end.
    if (!link->isBluetoothEnable()) {
        link->enableBluetooth();
    } else if (!link->isGPSEnable()) {
        link->enableGPS();
    } else if (link->checkLocationPermission()) {
        DialogFactory::getInstance()->showDialog(
            text("toast"), text("ble_disconnectControl"),
            [](int button) {
                if (button != 1) return;
                // The scene is looked up when the answer comes, so the handler holds no pointer to
                // this screen, which may have gone by then.
                engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
                BlueCommon* host = BlueCommon::create(BLUE_TYPE_SCAN);
                if (!scene || !host) return;
                CommonManager::getInstance()->dialogZOrder += 1;
                scene->addChild(host, CommonManager::getInstance()->dialogZOrder);
            },
            nullptr, false, "dialog");
        VoiceManager::getInstance()->playVoiceNavigation("ble_disconnectControl");
    } else {
        link->requestLocationPermission();
    }
    // Back to the state the program is in.
    if (engine::ui::MenuItemToggle* toggle = playToggle_.get()) toggle->setSelectedIndex(toggle->getSelectedIndex() == 1 ? 0 : 1);
}

// Carries out the state already set in runElement_: true covers the screen and starts the blocks,
// false uncovers it and stops them.
void ProgrammingMainLayer::runElement() {
    engine::Node* root = rootNode_.get();
    DataTolstatService* analytics = DataTolstatService::getInstance();
    if (runElement_) {
        // Looked up by name first, so starting again does not stack a second mask that a single
        // removal would leave behind.
        if (root && !root->getChildByName("LayerMask2")) {
            if (LayerMask* mask = LayerMask::create()) {
                mask->setName("LayerMask2");
                if (engine::Node* dim = mask->getChildByName("LayerColor")) dim->setOpacity(80);
                // Above the layout's order 0 parts and below the toggle at 2.
                root->addChild(mask, 1);
            }
        }
        ElementOperation::getInstance()->runElementArr();
        analytics->recordCountEvent("runElement_btn");
    } else {
        if (root) root->removeChildByName("LayerMask2");
        ElementOperation::getInstance()->stopElementArr();
        analytics->recordCountEvent("stopElement_btn");
    }
    // A course counts both starting and stopping as a step, so the guide moves on in either case.
    if (ProMethodGuideLayer* guide = methodGuideLayer_.get()) guide->nextGuide();
}

void ProgrammingMainLayer::myupdate(float dt) {
    if (runElement_) ElementOperation::getInstance()->myupdate(dt);
}

// --- what the block model reads

ProMethodGuideLayer* ProgrammingMainLayer::getMethodGuideLayer() const { return methodGuideLayer_.get(); }

// Replaces the overlay that tab taps and the run button move on; with null they no longer drive
// one.
void ProgrammingMainLayer::setMethodGuideLayer(ProMethodGuideLayer* layer) { methodGuideLayer_ = layer; }

// This class builds no copy toggle itself, so callers must expect null until setCopyToggle has
// been given one.
engine::ui::MenuItemToggle* ProgrammingMainLayer::getCopyToggle() const { return copyToggle_.get(); }

void ProgrammingMainLayer::setCopyToggle(engine::ui::MenuItemToggle* toggle) { copyToggle_ = toggle; }
