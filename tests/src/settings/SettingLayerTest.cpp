/*
 * Drives the settings screen through injected touches and checks what follows: the visible panel,
 * labels, stored settings, recorded statistics events, sounds and the screens that open. A tab
 * shows its panel and is disabled while that panel is up, so a test taps the tab before it taps a
 * row inside. Nodes are found by name from the rig's scene, while settings, sounds and events are
 * read from shared singletons. Sounds and dialogs pile up during a test, so they are cleared where
 * an exact count or a new dialog matters.
 */
#include "settings/SettingLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/media/WebView.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "settings/FirmwareUpdate.h"
#include "settings/LanguageLayer.h"
#include "settings/ProblemLayer.h"
#include "settings/RegionLayer.h"
#include "settings/UserFeedbackLayer.h"
#include "settings/VersionInfo.h"
#include "sim/server/AppServer.h"
#include "support/FirmwareRig.h"
#include "support/TouchInjector.h"
#include "ui/WebProp.h"

using testing_support::TouchInjector;
using testsupport::FirmwareRig;

namespace {

class SettingLayerTest : public ::testing::Test {
protected:
    // As the home scene's settings button builds it.
    SettingLayer* open() {
        auto* screen = new SettingLayer();
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        rig.scene()->addChild(screen);
        return screen;
    }
    // Searches the whole scene, so it also finds nodes of screens opened on top of the settings,
    // such as the language chooser's items.
    engine::Node* find(const char* name) const { return KelTool::getNodeByName(name, rig.scene()); }
    template <class T>
    T* findAs(const char* name) const {
        return dynamic_cast<T*>(find(name));
    }
    // The touch lands at the node's centre on the screen, so the node must be in a visible panel
    // to react. A failed assertion leaves only this helper, and the calling test goes on.
    void tap(const char* name) {
        engine::Node* node = find(name);
        ASSERT_NE(node, nullptr) << name;
        touches.tap(TouchInjector::worldCenter(node));
    }
    // Reads the direct child "tx". A missing node or text gives "?", so the comparison in the test
    // fails with a readable value instead of crashing.
    std::string label(const char* parent) const {
        engine::Node* node = find(parent);
        auto* text = node ? dynamic_cast<engine::ui::Text*>(node->getChildByName("tx")) : nullptr;
        return text ? text->getString() : "?";
    }
    size_t countEvents(const std::string& name) const {
        return android::JavaLayer::getInstance()->dataTolstatHelper().count("recordCountEvent", name);
    }
    // Lists the effect files in the order they were played since the last forgetSounds().
    static std::vector<std::string> effects() {
        std::vector<std::string> files;
        for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect)) {
            files.push_back(call.file);
        }
        return files;
    }
    static void forgetSounds() { engine::SimpleAudioEngine::getInstance()->clearCalls(); }
    // Which panels show and which tabs take a press: "voice+ upgrade- ..." for the visible panel.
    std::string panels() const {
        std::string out;
        const char* const tabs[] = {"voiceSet", "upgradeSet", "languageSet", "regionSet", "aboutSet", "helpSet"};
        const char* const names[] = {"voice", "upgrade", "language", "region", "about", "help"};
        // The two arrays run in parallel, tab i belonging to panel i. On opening, the result
        // begins "voice+(off) upgrade-": the sound panel is visible and its tab disabled, the
        // upgrade panel is hidden and its tab takes a press.
        for (int i = 0; i < 6; ++i) {
            out += std::string(names[i]) + (find(names[i])->isVisible() ? "+" : "-");
            out += findAs<engine::ui::Widget>(tabs[i])->isEnabled() ? "" : "(off)";
            out += i < 5 ? " " : "";
        }
        return out;
    }

    FirmwareRig rig;
    TouchInjector touches;
};

}  // namespace

TEST_F(SettingLayerTest, OpensOnTheSoundPanelAndSendsTheVersionCheck) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(panels(), "voice+(off) upgrade- language- region- about- help-");
    EXPECT_EQ(android::JavaLayer::getInstance()->dataTolstatHelper().count("recordPage", "setting"), 1u);
    // The request is sent in the background, so it has to be waited for before the list of
    // requests is read.
    ASSERT_TRUE(rig.waitForRequests(1));
    EXPECT_EQ(rig.server().requests().at(0).route, "FirmZanUpdate_check_update");
    EXPECT_FALSE(findAs<engine::ui::ScrollView>("menu")->isScrollBarEnabled());
    // The version check answers nothing on this screen, whatever it gets.
    rig.frames(4);
    EXPECT_TRUE(rig.dialogs.empty());
}

TEST_F(SettingLayerTest, EachTabShowsItsPanelAndAsksForItsPrompt) {
    // Turns voice navigation on before the screen opens, since the expected sounds include a
    // spoken prompt after the key click.
    VoiceManager::getInstance()->setPlayVoiceNavigation(true);
    ASSERT_NE(open(), nullptr);
    // The sound tab comes last because the screen opens on it: its tab is disabled at first and
    // takes a press only after another has been chosen.
    const struct {
        const char* tab;
        const char* event;
        const char* shown;
    } cases[] = {
        {"upgradeSet", "set_upgrade", "voice- upgrade+(off) language- region- about- help-"},
        {"languageSet", "set_language", "voice- upgrade- language+(off) region- about- help-"},
        {"regionSet", "set_region", "voice- upgrade- language- region+(off) about- help-"},
        {"aboutSet", "set_aboutus", "voice- upgrade- language- region- about+(off) help-"},
        {"helpSet", "set_help", "voice- upgrade- language- region- about- help+(off)"},
        {"voiceSet", "set_voice", "voice+(off) upgrade- language- region- about- help-"},
    };
    for (const auto& c : cases) {
        forgetSounds();
        tap(c.tab);
        EXPECT_EQ(panels(), c.shown) << c.tab;
        EXPECT_EQ(countEvents(c.event), 1u) << c.tab;
        // Order counts: the click comes first, then the prompt named after the event, for example
        // res/music/set_upgrade.mp3.
        std::vector<std::string> expected = {VoiceManager::getVoiceFile(VOICE_KEY_PRESS)};
        // The region tab asks for no spoken prompt.
        if (std::string(c.tab) != "regionSet") expected.push_back(std::string("res/music/") + c.event + ".mp3");
        EXPECT_EQ(effects(), expected) << c.tab;
    }
}

TEST_F(SettingLayerTest, SoundRowsSwitchAndStore) {
    ASSERT_NE(open(), nullptr);
    // Describes a switch by its knob's x and picture: "100 on" or "0 off". Reading both catches a
    // knob that moves without changing its picture, or the reverse.
    auto knob = [this](const char* row) {
        auto* icon = dynamic_cast<engine::ui::ImageView*>(find(row)->getChildByName("musicIcon"));
        const bool on = icon->getRenderFile() == SettingLayer::kSoundOn;
        return std::to_string(static_cast<int>(icon->getPositionX())) + (on ? " on" : " off");
    };
    EXPECT_EQ(knob("voice1"), "100 on");
    EXPECT_EQ(knob("voice2"), "0 off");
    EXPECT_EQ(knob("voice3"), "100 on");

    // Effects off: no click; on again: one.
    forgetSounds();
    tap("voice1");
    EXPECT_EQ(knob("voice1"), "0 off");
    EXPECT_TRUE(effects().empty());
    // The default passed here is the opposite of the expected value, so the check holds only if
    // false was really stored.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("voice", true));
    tap("voice1");
    EXPECT_EQ(knob("voice1"), "100 on");
    // The switch takes effect before the click is played: turning effects off is silent, and
    // turning them on is heard once.
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_EQ(countEvents("voice_main"), 2u);

    // Music off, then on: the home music starts at once, looping.
    tap("voice3");
    EXPECT_EQ(knob("voice3"), "0 off");
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("BackgroundMusic", true));
    tap("voice3");
    const auto music = engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayBackgroundMusic);
    ASSERT_FALSE(music.empty());
    // Earlier calls may be in the list, so only the last one is compared.
    EXPECT_EQ(music.back().file, VoiceManager::getVoiceFile(MUSIC_HOME));
    EXPECT_TRUE(music.back().loop);
    EXPECT_EQ(countEvents("voice_back"), 2u);

    // Voice navigation shows its flag and takes no press; the next opening shows the stored state.
    tap("voice2");
    EXPECT_EQ(knob("voice2"), "0 off");
    tap("voice1");
    // "setting" lies inside the screen, and its parent is the screen itself. Removing that makes
    // the second open() build its rows afresh from what was stored.
    find("setting")->getParent()->removeFromParent();
    open();
    EXPECT_EQ(knob("voice1"), "0 off");
}

TEST_F(SettingLayerTest, TextsAndFontSizesFollowTheLanguageAndBadStoredValuesShowTheFirstEntry) {
    CommonManager* common = CommonManager::getInstance();
    // Languages 0 and 1 use the larger sizes, 60 and 50, and languages 2 to 4 the smaller, 40 and
    // 45. The pairs 9/7 and -1/-3 are out of range at either end and must give the labels and
    // sizes of index 0.
    const struct {
        int language;
        int region;
        float tabSize;
        float languageSize;
        const char* languageKey;
        const char* regionKey;
    } cases[] = {
        {0, 0, 60, 50, "set_language_ch", "region1"}, {1, 1, 60, 50, "set_language_hk", "region2"},
        {2, 2, 40, 45, "set_language_en", "region3"}, {3, 0, 40, 45, "set_language_ru", "region1"},
        {4, 2, 40, 45, "set_language_sp", "region3"}, {9, 7, 60, 50, "set_language_ch", "region1"},
        {-1, -3, 60, 50, "set_language_ch", "region1"},
    };
    for (const auto& c : cases) {
        common->language = c.language;
        common->region = c.region;
        // Loads the strings of the language just set. It must run before open(), because the
        // screen takes its texts while it is built.
        common->loadingLangue();
        SettingLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        const std::string what = std::to_string(c.language) + "/" + std::to_string(c.region);
        EXPECT_EQ(label("voiceSet"), common->getStringByName("set_voice")) << what;
        EXPECT_EQ(label("regionSet"), common->getStringByName("regionSet")) << what;
        EXPECT_EQ(label("languageBtn"), common->getStringByName(c.languageKey)) << what;
        EXPECT_EQ(label("regionBtn"), common->getStringByName(c.regionKey)) << what;
        EXPECT_EQ(label("problem"), common->getStringByName("set_problem")) << what;
        EXPECT_EQ(findAs<engine::ui::Text>("Text_2")->getString(), common->getStringByName("set_voice_toast3"));
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(find("voiceSet")->getChildByName("tx"))->getFontSize(), c.tabSize) << what;
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(find("languageBtn")->getChildByName("tx"))->getFontSize(), c.languageSize)
            << what;
        // Takes the screen away so that the next round's lookups do not meet two nodes with the
        // same name.
        screen->removeFromParent();
    }
}

TEST_F(SettingLayerTest, HelpPagesByRegionAndLanguage) {
    // Two different bases, so that an address shows which one was used.
    AppSettings::getInstance()->setHelpWebBase(0, "http://help.zero/");
    AppSettings::getInstance()->setHelpWebBase(1, "http://help.other/");
    // Region 0 uses base 0, while regions 1 and 2 share base 1. Language 3 in region 0 therefore
    // gives base 0, the path and "ru". The out-of-range pair 8/5 falls back to "ch" and base 0.
    const struct {
        int language;
        int region;
        const char* privacy;
    } cases[] = {
        {0, 0, "http://help.zero/HelpCenter/zan_privacy_statement?language=ch"},
        {1, 1, "http://help.other/HelpCenter/zan_privacy_statement?language=hk"},
        {2, 2, "http://help.other/HelpCenter/zan_privacy_statement?language=en"},
        {3, 0, "http://help.zero/HelpCenter/zan_privacy_statement?language=ru"},
        {4, 2, "http://help.other/HelpCenter/zan_privacy_statement?language=sp"},
        {8, 5, "http://help.zero/HelpCenter/zan_privacy_statement?language=ch"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingLayer::helpAddress(SettingLayer::kPrivacyPath, c.language, c.region), c.privacy)
            << c.language << "/" << c.region;
    }
    // The rows open the pages on the running scene.
    CommonManager::getInstance()->language = 2;
    CommonManager::getInstance()->region = 1;
    ASSERT_NE(open(), nullptr);
    tap("aboutSet");
    // Drops the sounds of the tab press, leaving only what the row itself plays.
    forgetSounds();
    tap("agreement");
    auto* page = dynamic_cast<WebProp*>(rig.scene()->getChildByName(WebProp::kName));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getWebView()->getURL(), "http://help.other/HelpCenter/zan_user_agreement?language=en");
    EXPECT_EQ(page->getMode(), 0);
    EXPECT_EQ(countEvents("agreement_btn"), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_POP_UP)});
}

TEST_F(SettingLayerTest, UpgradeButtonsOpenTheUpdateOnlyWhenOneIsOffered) {
    // The rig is connected and lists its module before the screen opens, so the refusals below
    // come from there being no update on offer, not from a missing connection.
    ASSERT_TRUE(rig.connect());
    rig.listModule();
    ASSERT_NE(open(), nullptr);
    tap("upgradeSet");
    // Nothing offered yet: each button's refusal, OK and Cancel.
    const struct {
        const char* button;
        const char* event;
        const char* refusal;
    } buttons[] = {{"firmware", "upgrade_main", "set_upgrade_cc_error"},
                   {"voiceku", "upgrade_main", "set_upgrade_dj_error"},
                   {"system", "upgrade_control", "set_upgrade_dj_error"}};
    for (const auto& b : buttons) {
        tap(b.button);
        ASSERT_FALSE(rig.dialogs.empty());
        EXPECT_EQ(rig.dialogs.back().text, FirmwareRig::text(b.refusal)) << b.button;
        EXPECT_FALSE(rig.dialogs.back().onlyOk);
        ASSERT_TRUE(rig.answer(false));
        EXPECT_EQ(rig.scene()->getChildByName(FirmwareUpdate::kName), nullptr);
    }
    // Two of the three buttons, "firmware" and "voiceku", record the same event, which makes two
    // here and one for "system".
    EXPECT_EQ(countEvents("upgrade_main"), 2u);
    EXPECT_EQ(countEvents("upgrade_control"), 1u);

    // The installed version offered again is no update; another one, older too, is.
    CommonManager::getInstance()->setVersion(1, {0, 1, 0, 1});
    const struct {
        int module;
        const char* version;
        const char* button;
        bool opens;
    } offers[] = {{3, "2.0.0", "firmware", false}, {1, "1.0.1", "system", false}, {1, "1.0.0", "voiceku", true}};
    for (const auto& o : offers) {
        // Empties the list of offers so that a record from the previous round cannot decide this
        // one.
        CommonManager::getInstance()->setFirmInfoList({});
        rig.addRecord(o.module, o.version, "x.bin", rig.url("x.bin"));
        rig.dialogs.clear();
        tap(o.button);
        auto* update = rig.scene()->getChildByName(FirmwareUpdate::kName);
        EXPECT_EQ(update != nullptr, o.opens) << o.version;
        // The update screen or the refusal is cleared away in each round, so the next tap reaches
        // the settings screen again.
        if (update) update->removeFromParent();
        if (!o.opens) {
            ASSERT_TRUE(rig.answer(true));
        }
    }
    CommonManager::getInstance()->setFirmInfoList({});
    rig.addRecord(3, "0.1.9", "x.bin", rig.url("x.bin"));
    tap("firmware");
    auto* update = dynamic_cast<FirmwareUpdate*>(rig.scene()->getChildByName(FirmwareUpdate::kName));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->getModule(), FIRMWARE_CONTROLLER);
}

TEST_F(SettingLayerTest, APickInTheLanguageChooserRelabelsTheScreenBelowAtOnce) {
    CommonManager::getInstance()->language = 2;
    CommonManager::getInstance()->loadingLangue();
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tap("languageSet");
    tap("languageBtn");
    // "languageChoice" is a node inside the chooser, so its parent is the layer itself.
    auto* chooser = dynamic_cast<LanguageLayer*>(KelTool::getNodeByName("languageChoice", screen)->getParent());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getParent(), screen);
    tap("language3");
    CommonManager* common = CommonManager::getInstance();
    EXPECT_EQ(common->language, 3);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("language"), 3);
    // Russian now, below and in the chooser, which stays open with its new choice marked.
    EXPECT_EQ(label("voiceSet"), common->getStringByName("set_voice"));
    EXPECT_EQ(label("languageBtn"), common->getStringByName("set_language_ru"));
    // Comparing with getStringByName() alone would also pass if the strings had never been
    // reloaded, since both sides would still be English. This line rules that out.
    EXPECT_NE(label("voiceSet"), "Sound");
    EXPECT_EQ(chooser->getParent(), screen);
    // The mark has moved: the new language is disabled, and the former one can be picked again.
    EXPECT_FALSE(findAs<engine::ui::Button>("language3")->isEnabled());
    EXPECT_TRUE(findAs<engine::ui::Button>("language2")->isEnabled());
    // The shown panel stays.
    EXPECT_TRUE(find("language")->isVisible());
}

TEST_F(SettingLayerTest, RowsOpenTheirScreensAsChildrenAndReturnCloses) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const struct {
        const char* tab;
        const char* row;
        const char* event;
        // A check of the opened layer's type. The lambdas capture nothing, so they convert to
        // plain function pointers.
        bool (*opened)(engine::Node*);
    } rows[] = {
        {"languageSet", "languageBtn", "language_btn", [](engine::Node* n) { return dynamic_cast<LanguageLayer*>(n) != nullptr; }},
        {"regionSet", "regionBtn", "region_btn", [](engine::Node* n) { return dynamic_cast<RegionLayer*>(n) != nullptr; }},
        {"aboutSet", "version", "vesionInfo_btn", [](engine::Node* n) { return dynamic_cast<VersionInfo*>(n) != nullptr; }},
        {"helpSet", "problem", "problem_btn", [](engine::Node* n) { return dynamic_cast<ProblemLayer*>(n) != nullptr; }},
        {"helpSet", "feedback", "feedback_btn", [](engine::Node* n) { return dynamic_cast<UserFeedbackLayer*>(n) != nullptr; }},
    };
    for (const auto& r : rows) {
        // The second "helpSet" row finds its tab already disabled and its panel showing, so this
        // tap changes nothing and the row is still reachable.
        tap(r.tab);
        const size_t before = screen->getChildrenCount();
        tap(r.row);
        ASSERT_EQ(screen->getChildrenCount(), before + 1) << r.row;
        // The new screen was added last, so it is the last child. It is removed at the end of the
        // round to uncover the tabs.
        engine::Node* opened = screen->getChildren().back();
        EXPECT_TRUE(r.opened(opened)) << r.row;
        EXPECT_EQ(countEvents(r.event), 1u) << r.row;
        opened->removeFromParent();
    }
    // "rateus" shows its label only.
    tap("aboutSet");
    const size_t before = screen->getChildrenCount();
    tap("rateus");
    EXPECT_EQ(screen->getChildrenCount(), before);

    // Forgets the tab and row sounds, so that the closing sound must be the only one left.
    forgetSounds();
    tap("return");
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(countEvents("set_back"), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_CLOSE)});
}

TEST_F(SettingLayerTest, ThePressLookOfGuideAndFeedback) {
    ASSERT_NE(open(), nullptr);
    tap("helpSet");
    // A press hides the icon, and the first movement, here 2 units to the right and still on the
    // row, shows it again. Each touch ends in a cancel rather than a release, so no row is clicked
    // and finger 1 is free for the next press.
    for (const char* row : {"guide", "feedback"}) {
        engine::Node* icon = find(row)->getChildByName("icon");
        const engine::Vec2 at = TouchInjector::worldCenter(find(row));
        touches.down(1, at);
        EXPECT_FALSE(icon->isVisible()) << row;
        touches.move(1, at + engine::Vec2(2, 0));
        EXPECT_TRUE(icon->isVisible()) << row;
        touches.cancel(1);
        touches.down(1, at);
        touches.cancel(1);
        EXPECT_FALSE(icon->isVisible()) << row << ": a cancelled touch leaves it hidden";
    }
}
