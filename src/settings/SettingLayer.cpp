/*
 * Runs the settings page: a menu of tabs, one visible panel at a time, and the rows inside the
 * panels. init builds the nodes in initUI and then wires them by name in initClick; a name the
 * layout lacks is skipped. The page holds no settings itself, but reads them from CommonManager
 * and VoiceManager and writes changes back there. The choosers it opens send changeLanguage and
 * changeRegion, and both events lead to initData, which sets the texts again.
 */
#include "settings/SettingLayer.h"

#include <new>

#include "core/AppConstants.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "net/KelHttpClient.h"
#include "platform/DataTolstatService.h"
#include "settings/FirmwareUpdate.h"
#include "settings/LanguageLayer.h"
#include "settings/ProblemLayer.h"
#include "settings/RegionLayer.h"
#include "settings/UserFeedbackLayer.h"
#include "settings/VersionInfo.h"
#include "ui/DialogFactory.h"
#include "ui/WebProp.h"

namespace {

// Ties a menu tab to its panel. hide is a plain function pointer, so the lambdas in kTabs capture
// nothing and are given the layer as an argument.
struct Tab {
    const char* tab;
    const char* panel;
    const char* key;  // count event and spoken prompt
    void (*hide)(SettingLayer&, bool);
    bool prompt;
};

const Tab kTabs[] = {
    {"voiceSet", "voice", "set_voice", [](SettingLayer& s, bool h) { s.hideVoice(h); }, true},
    {"upgradeSet", "upgrade", "set_upgrade", [](SettingLayer& s, bool h) { s.hideUpgrade(h); }, true},
    {"languageSet", "language", "set_language", [](SettingLayer& s, bool h) { s.hideLanguage(h); }, true},
    {"regionSet", "region", "set_region", [](SettingLayer& s, bool h) { s.hideRegion(h); }, false},
    {"aboutSet", "about", "set_aboutus", [](SettingLayer& s, bool h) { s.hideAboutus(h); }, true},
    {"helpSet", "help", "set_help", [](SettingLayer& s, bool h) { s.hideHelp(h); }, true},
};

// The text keys of the tab labels, in the order of kTabs.
const char* const kTabKeys[] = {"set_voice", "set_upgrade", "set_language", "regionSet", "set_aboutus", "set_help"};

// Indexed by language number and put at the end of a help address. The size is kLanguageCount, so
// a new language needs its code here too, or its entry is null.
const char* const kLanguageCodes[kLanguageCount] = {"ch", "hk", "en", "ru", "sp"};

// The guides the guide button shows again, in the order they are cleared.
const char* const kGuideKeys[] = {"joystickGuide", "devlistGuide", "coloreditGuide", "courseGuide",
                                  "isShowProGuide", "mainGuide",   "bleGuide",       "manualGuide"};

// A value out of range falls back to a default, so the result can index the tables: -1 gives
// LANGUAGE_CH.
int validLanguage(int language) { return language >= 0 && language < kLanguageCount ? language : LANGUAGE_CH; }
int validRegion(int region) { return region >= 0 && region < kRegionCount ? region : REGION_HK; }

const std::string& text(const std::string& key) { return CommonManager::getInstance()->getStringByName(key); }

void count(const char* event) { DataTolstatService::getInstance()->recordCountEvent(event); }

void play(Voice_Type type) { VoiceManager::getInstance()->playVoice(type, false); }

// Puts a node on the scene and not on the settings page, so it stays when the page closes. With a
// null node or no running scene it does nothing.
void addToRunningScene(engine::Node* node) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene && node) scene->addChild(node);
}

}  // namespace

SettingLayer::~SettingLayer() = default;

// Joins the region's base, the path and the language code with nothing in between, so path has to
// end where the code begins. Language 2 ends the address in "en"; a number out of range is
// replaced first.
std::string SettingLayer::helpAddress(const char* path, int language, int region) {
    return AppSettings::getInstance()->getHelpWebBase(validRegion(region)) + path +
           kLanguageCodes[validLanguage(language)];
}

bool SettingLayer::init() {
    if (!engine::Layer::init()) return false;
    // Without a client the page still opens; the check has no say in what init returns.
    if (auto client = KelHttpClient::create()) client->checkVersion();
    initUI();
    if (!root) return false;
    initClick();
    return true;
}

void SettingLayer::onEnter() {
    DataTolstatService::getInstance()->recordPage("setting");
    engine::Layer::onEnter();
}

void SettingLayer::onExit() {
    // Takes away the touch blocker and the two event listeners that initClick registers with this
    // layer as their node.
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    engine::Layer::onExit();
}

// The search starts at this layer; the cast is there because getNodeByName is given a node that is
// not const.
engine::Node* SettingLayer::find(const std::string& name) const {
    return KelTool::getNodeByName(name, const_cast<SettingLayer*>(this));
}

// Names such as "tx" occur under several rows, so the parent is found first and the child looked
// up in it.
engine::Node* SettingLayer::childOf(const char* parent, const char* name) const {
    engine::Node* node = find(parent);
    return node ? node->getChildByName(name) : nullptr;
}

// A null node, or one that is not a Text, is passed over, so callers hand in their lookups
// unchecked.
void SettingLayer::setText(engine::Node* node, const std::string& key) const {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text(key));
}

void SettingLayer::initUI() {
    auto* loader = engine::LayoutLoader::getInstance();
    root = loader->createNode(kLayout);
    if (!root) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(root);

    // find starts at this layer, so these calls have to follow addChild(root). They open the page
    // on the voice tab, whatever the layout itself shows.
    hideLanguage(true);
    hideRegion(true);
    hideVoice(false);
    hideUpgrade(true);
    hideAboutus(true);
    hideHelp(true);

    if (auto* menu = dynamic_cast<engine::ui::ScrollView*>(find("menu"))) {
        if (engine::Timeline* timeline = loader->createTimeline(kLayout)) {
            timeline->play(kMenuAnimation, false);
            menu->runAction(timeline);
        }
        menu->setScrollBarEnabled(false);
    }
    VoiceManager* voice = VoiceManager::getInstance();
    setKnob("voice1", voice->getPlayVoice());
    setKnob("voice2", voice->getPlayVoiceNavigation());
    setKnob("voice3", voice->getPlayBackgroundMusic());
    initData();
}

void SettingLayer::setKnob(const char* row, bool on) {
    engine::Node* button = find(row);
    auto* knob = button ? dynamic_cast<engine::ui::ImageView*>(button->getChildByName("musicIcon")) : nullptr;
    if (!knob) return;
    knob->setPositionX(on ? 100.0f : 0.0f);
    knob->loadTexture(on ? kSoundOn : kSoundOff);
}

// Runs from initUI and again after a change of language or region, so it sets texts and sizes but
// adds no nodes or listeners. Work that must happen once belongs in initUI or initClick.
void SettingLayer::initData() {
    CommonManager* common = CommonManager::getInstance();
    for (const char* row : {"version", "rateus", "privacy", "agreement"}) {
        // The row's name doubles as the end of its text key: "version" gives "set_version".
        const std::string key = std::string("set_") + row;
        setText(find(row) ? find(row)->getChildByName("tx") : nullptr, key);
    }
    setText(childOf("voice", "Text_1"), "set_voice_toast");
    setText(childOf("voice", "Text_3"), "set_voice_toast2");
    setText(childOf("upgrade", "firmwareTx"), "set_upgrade_main");
    setText(childOf("upgrade", "systemTx"), "set_upgrade_control");
    const struct {
        const char* row;
        const char* key;
    } help[] = {{"guide", "set_guide"}, {"problem", "set_problem"}, {"feedback", "set_userFeedBack"}};
    for (const auto& h : help) setText(find(h.row) ? find(h.row)->getChildByName("tx") : nullptr, h.key);

    const int language = validLanguage(common->language);
    const bool chinese = language == LANGUAGE_CH || language == LANGUAGE_HK;
    for (size_t i = 0; i < sizeof kTabs / sizeof kTabs[0]; ++i) {
        engine::Node* tab = find(kTabs[i].tab);
        auto* label = tab ? dynamic_cast<engine::ui::Text*>(tab->getChildByName("tx")) : nullptr;
        if (!label) continue;
        label->setString(text(kTabKeys[i]));
        label->setFontSize(chinese ? 60.0f : 40.0f);
    }
    if (auto* label = dynamic_cast<engine::ui::Text*>(childOf("languageBtn", "tx"))) {
        label->setString(text(languageKeys[language]));
        label->setFontSize(chinese ? 50.0f : 45.0f);
    }
    setText(childOf("regionBtn", "tx"), regionKeys[validRegion(common->region)]);
    setText(find("Text_3"), "set_voice_toast2");
    setText(find("Text_2"), "set_voice_toast3");
    for (const char* view : {"about", "help"}) {
        if (auto* scroll = dynamic_cast<engine::ui::ScrollView*>(find(view))) scroll->setScrollBarEnabled(false);
    }
}

// hide acts on the two nodes in opposite ways: true enables the tab and hides the panel, while
// false shows the panel and disables its tab, so the open tab cannot be tapped again.
void SettingLayer::showPanel(const char* tab, const char* panel, bool hide) {
    if (auto* button = dynamic_cast<engine::ui::Widget*>(find(tab))) button->setEnabled(hide);
    if (engine::Node* node = find(panel)) node->setVisible(!hide);
}

void SettingLayer::hideVoice(bool hide) { showPanel("voiceSet", "voice", hide); }
void SettingLayer::hideUpgrade(bool hide) { showPanel("upgradeSet", "upgrade", hide); }
void SettingLayer::hideLanguage(bool hide) { showPanel("languageSet", "language", hide); }
void SettingLayer::hideRegion(bool hide) { showPanel("regionSet", "region", hide); }
void SettingLayer::hideAboutus(bool hide) { showPanel("aboutSet", "about", hide); }
void SettingLayer::hideHelp(bool hide) { showPanel("helpSet", "help", hide); }

// index is not checked and must be a valid place in kTabs; initClick passes its loop counter. Each
// tab's hide function runs, with false just for the chosen one: showTab(2) opens the language
// panel and closes the other five.
void SettingLayer::showTab(int index) {
    const Tab& tab = kTabs[index];
    count(tab.key);
    play(VOICE_KEY_PRESS);
    if (tab.prompt) VoiceManager::getInstance()->playVoiceNavigation(tab.key, false);
    for (int i = 0; i < static_cast<int>(sizeof kTabs / sizeof kTabs[0]); ++i) kTabs[i].hide(*this, i != index);
}

void SettingLayer::firmwareUpgrade(FirmwareModule module) { addToRunningScene(FirmwareUpdate::create(module)); }

// refusalKey names the text shown when checkFirmwareUpdate returns false; otherwise the update
// screen opens and no dialog appears.
void SettingLayer::upgrade(const char* event, FirmwareModule module, const char* refusalKey) {
    count(event);
    play(VOICE_KEY_PRESS);
    if (CommonManager::getInstance()->checkFirmwareUpdate(module)) {
        firmwareUpgrade(module);
        return;
    }
    DialogFactory::getInstance()->showDialog(text("toast"), text(refusalKey), [](int) {},
                                             engine::Director::getInstance()->getRunningScene(), false, "dialog");
}

// The address is built at the tap, so it follows a language or region changed while the settings
// page was open.
void SettingLayer::openPage(const char* event, const char* path) {
    count(event);
    play(VOICE_POP_UP);
    WebProp* page = WebProp::create();
    if (!page) return;
    CommonManager* common = CommonManager::getInstance();
    page->initOther("", helpAddress(path, common->language, common->region), 0);
    addToRunningScene(page);
}

void SettingLayer::resetGuides() {
    count("guide_btn");
    auto* store = engine::UserDefault::getInstance();
    for (const char* key : kGuideKeys) store->setBoolForKey(key, false);
    play(VOICE_CLOSE);
    // Comes last, because the removal may destroy this layer.
    removeFromParentAndCleanup(true);
}

void SettingLayer::initClick() {
    // action is copied into the listener, as onClick and its arguments are gone by the time of a
    // tap. A missing node, or one that is not a widget, is skipped.
    auto onClick = [this](const char* name, std::function<void()> action) {
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(find(name))) {
            widget->addClickEventListener([action](engine::Ref*) { action(); });
        }
    };
    for (int i = 0; i < static_cast<int>(sizeof kTabs / sizeof kTabs[0]); ++i) {
        onClick(kTabs[i].tab, [this, i] { showTab(i); });
    }

    onClick("voice1", [this] {
        count("voice_main");
        VoiceManager* voice = VoiceManager::getInstance();
        // The new state is the opposite of what VoiceManager reports now, not of what the knob
        // shows. The key sound comes after the switch, so it is requested under the new setting.
        const bool on = !voice->getPlayVoice();
        voice->openVoice(on);
        setKnob("voice1", on);
        play(VOICE_KEY_PRESS);
    });
    onClick("voice3", [this] {
        count("voice_back");
        VoiceManager* voice = VoiceManager::getInstance();
        const bool on = !voice->getPlayBackgroundMusic();
        voice->openBackgroundMusic(on);
        setKnob("voice3", on);
        play(VOICE_KEY_PRESS);
    });

    onClick("firmware", [this] { upgrade("upgrade_main", FIRMWARE_CONTROLLER, "set_upgrade_cc_error"); });
    onClick("voiceku", [this] { upgrade("upgrade_main", FIRMWARE_MODULE, "set_upgrade_dj_error"); });
    onClick("system", [this] { upgrade("upgrade_control", FIRMWARE_MODULE, "set_upgrade_dj_error"); });

    onClick("privacy", [this] { openPage("privacy_btn", kPrivacyPath); });
    onClick("agreement", [this] { openPage("agreement_btn", kAgreementPath); });

    onClick("return", [this] {
        count("set_back");
        play(VOICE_CLOSE);
        removeFromParentAndCleanup(true);
    });
    onClick("languageBtn", [this] {
        count("language_btn");
        play(VOICE_KEY_PRESS);
        if (LanguageLayer* chooser = LanguageLayer::create()) addChild(chooser);
    });
    onClick("regionBtn", [this] {
        count("region_btn");
        play(VOICE_KEY_PRESS);
        if (RegionLayer* chooser = RegionLayer::create()) addChild(chooser);
    });
    onClick("version", [this] {
        count("vesionInfo_btn");
        play(VOICE_POP_UP);
        if (VersionInfo* info = VersionInfo::create()) addChild(info);
    });
    onClick("problem", [this] {
        count("problem_btn");
        play(VOICE_KEY_PRESS);
        auto* faq = new (std::nothrow) ProblemLayer();
        // init runs before autorelease, so a layer that fails still belongs to this code and is
        // deleted directly. Deleting null does nothing, which lets one branch cover both failures.
        // Once added, the layer is kept alive by its parent.
        if (!faq || !faq->init()) {
            delete faq;
            return;
        }
        faq->autorelease();
        addChild(faq);
    });
    onClick("feedback", [this] {
        count("feedback_btn");
        play(VOICE_POP_UP);
        auto* form = new (std::nothrow) UserFeedbackLayer();
        if (!form || !form->init()) {
            delete form;
            return;
        }
        form->autorelease();
        addChild(form);
    });
    onClick("guide", [this] { resetGuides(); });

    // The icon of "guide" and "feedback" hides while pressed.
    for (const char* row : {"guide", "feedback"}) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(find(row));
        engine::Node* icon = widget ? widget->getChildByName("icon") : nullptr;
        if (!icon) continue;
        // The icon is a child of the widget that holds this listener, which is why a raw pointer
        // is enough.
        widget->addTouchEventListener([icon](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            switch (type) {
                case engine::ui::Widget::TouchEventType::BEGAN: icon->setVisible(false); break;
                case engine::ui::Widget::TouchEventType::MOVED:
                case engine::ui::Widget::TouchEventType::ENDED: icon->setVisible(true); break;
                case engine::ui::Widget::TouchEventType::CANCELED: break;
            }
        });
    }

    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // Claims each touch that reaches the layer; with swallowing on it goes no further, so what
    // lies under the settings page gets no taps.
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(blocker, this);
    // Done here and not in initData, because convertPos is given the current position and a second
    // run would start from one already converted.
    if (engine::Node* back = find("return")) back->setPosition(CommonManager::getInstance()->convertPos(back->getPosition()));
    for (const char* event : {"changeLanguage", "changeRegion"}) {
        // Both choosers send their event after updating CommonManager, so initData reads the new
        // values.
        auto* listener = engine::EventListenerCustom::create(event, [this](engine::EventCustom*) { initData(); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    }
}
