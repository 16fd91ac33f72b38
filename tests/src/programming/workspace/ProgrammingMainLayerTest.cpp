/*
 * Exercises the programming screen as a user would: opening it, leaving it, saving, starting anew,
 * loading, zooming and changing language. One screen object is reused; an opening slides it down
 * to (0, 0) and back slides it up to y 1536, with its program kept. Opening with 0 is the free
 * mode, while the other numbers used here are course openings that clear the canvas and lay a
 * tutorial over it. Saves are checked by parsing the archive file itself, and messages through the
 * dialogs the fixture collects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <rapidjson/document.h>

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/event/EventDispatcher.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "net/RequestClock.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingGuideLayer.h"
#include "src/programming/ScreenFixture.h"

namespace {

// One chain holding a single motor block, so loading it leaves exactly one element. The tests
// count elements to tell a kept canvas (1) from a cleared one (0).
const char* const kOneMotor = "[{\"array\":[{\"Index\":1,\"FileNode_1\":\"3\",\"TextField_1\":\"60\"}],\"pointX\":10.0,"
                              "\"pointY\":20.0}]";

class ScreenTest : public ScreenFixture {
protected:
    // The clock is shared by the whole process, so a time fixed in one test would carry over into
    // the next without this reset.
    void TearDown() override {
        RequestClock::reset();
        ScreenFixture::TearDown();
    }

    engine::ui::Button* titleButton(ProgrammingMainLayer* s, const char* name) {
        return dynamic_cast<engine::ui::Button*>(layout(s, std::string("title/") + name));
    }
    engine::ui::TextField* name(ProgrammingMainLayer* s) {
        return dynamic_cast<engine::ui::TextField*>(layout(s, "TextField_1"));
    }
    engine::ui::Slider* zoom(ProgrammingMainLayer* s) { return dynamic_cast<engine::ui::Slider*>(layout(s, "Slider_1")); }
    void back(ProgrammingMainLayer* s) { tap(titleButton(s, "Button_1")); }
    // Searches the whole record of calls, so true means the track was started at some point, not
    // that it is still playing. Matching part of the path lets the recorded name carry a folder in
    // front.
    static bool played(const std::string& file) {
        for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls(
                 engine::SimpleAudioEngine::Op::PlayBackgroundMusic)) {
            if (call.file.find(file) != std::string::npos) return true;
        }
        return false;
    }
    // The records of the saved-program file.
    rapidjson::Document archiveFile() {
        // Stays a null document when the path is missing or is a folder; records() counts that as
        // 0, which the failed-write cases rely on.
        rapidjson::Document document;
        const std::string path = ArchiveDataManage::archivePath();
        if (std::filesystem::is_regular_file(path)) document.Parse(readFile(path).c_str());
        return document;
    }
    // IsObject() has to come first, because rapidjson asserts when HasMember() is called on a
    // value that is not an object.
    static size_t records(const rapidjson::Document& file) {
        return file.IsObject() && file.HasMember("RootArray") ? file["RootArray"].Size() : 0;
    }
};

TEST_F(ScreenTest, OneScreenServesEveryOpeningAndKeepsItsProgram) {
    // Marks the first-use guide as already seen, so that it does not lie over the screen and take
    // the taps.
    engine::UserDefault::getInstance()->setBoolForKey("isShowProGuide", true);
    // Each opening takes the next value of this counter: the first puts the screen at counter + 1,
    // the second at counter + 2, above whatever was opened in between.
    const int counter = CommonManager::getInstance()->dialogZOrder;
    ProgrammingMainLayer* screen = open(0, false);
    // Built one screen above the visible area, sliding down.
    EXPECT_TRUE(screen->isSliding());
    EXPECT_EQ(op()->getCruProgrammingMainLayer(), screen);
    EXPECT_EQ(op()->getCruEditingLayer(), screen->getEditingLayer());
    EXPECT_EQ(screen->getEditingLayer()->getName(), "FileNode_1");
    EXPECT_EQ(screen->getRootNode()->getName(), "programmingMainLayer");
    EXPECT_EQ(screen->getRootNode()->getLocalZOrder(), 0);
    EXPECT_EQ(screen->getCopyToggle(), nullptr);
    EXPECT_EQ(screen->getLocalZOrder(), counter + 1);
    EXPECT_EQ(screen->getRootNode()->getChildByName("LayerMask")->getLocalZOrder(), -1);
    EXPECT_NE(screen->getRootNode()->getChildByName("ClipLayer"), nullptr);
    EXPECT_EQ(analytics("recordPage", "programs"), 1u);
    // The music waits for the end of the slide, so it is checked once before and once after it.
    EXPECT_FALSE(played(VoiceManager::getVoiceFile(MUSIC_PROGRAMMING)));
    while (screen->isSliding()) frame();
    EXPECT_EQ(screen->getPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(played(VoiceManager::getVoiceFile(MUSIC_PROGRAMMING)));

    // Put on the canvas before leaving, so the element count after the second opening shows that
    // the program outlived the slide out.
    ASSERT_TRUE(ProgramControl::loadText(kOneMotor));
    back(screen);
    seconds(0.4f);
    EXPECT_EQ(screen->getPosition(), engine::Vec2(0, 1536));
    EXPECT_EQ(screen->getRootNode()->getChildByName("LayerMask"), nullptr);
    EXPECT_EQ(screen->getRootNode()->getChildByName("ClipLayer"), nullptr);

    EXPECT_EQ(open(0), screen);
    size_t named = 0;
    // The same pointer alone would not rule out a second screen added beside it, so the scene's
    // children are counted by name as well.
    for (engine::Node* node : scene_->getChildren()) named += node->getName() == "ProgrammingMainLayer" ? 1 : 0;
    EXPECT_EQ(named, 1u);
    EXPECT_EQ(op()->getElementArr().size(), 1u);
    EXPECT_EQ(screen->getLocalZOrder(), counter + 2);
}

TEST_F(ScreenTest, BackIsIgnoredOnlyWhileTheScreenSlides) {
    ProgrammingMainLayer* screen = openSeen();
    // The new-program button rests for 2 s; back stays free meanwhile.
    engine::ui::Button* fresh = titleButton(screen, "Button_1_3");
    // The tap brings up the question about saving; answer(0) is its Cancel, after which the button
    // is resting.
    tap(fresh);
    answer(0);
    EXPECT_FALSE(fresh->isEnabled());
    back(screen);
    EXPECT_TRUE(screen->isSliding());
    seconds(0.4f);
    EXPECT_EQ(screen->getPositionY(), 1536.0f);
    EXPECT_EQ(analytics("recordCountEvent", "ProgrammingMain_back"), 1u);

    // Pressed while it slides in: counted, nothing else.
    open(0, false);
    // Far enough to be in the middle of the slide, with the screen not yet in place.
    frames(4);
    back(screen);
    EXPECT_EQ(analytics("recordCountEvent", "ProgrammingMain_back"), 2u);
    while (screen->isSliding()) frame();
    EXPECT_EQ(screen->getPosition(), engine::Vec2(0, 0));
    // The mask goes away when the screen leaves, so its presence shows that the ignored press did
    // not start a slide out.
    EXPECT_NE(screen->getRootNode()->getChildByName("LayerMask"), nullptr);
}

TEST_F(ScreenTest, TheNewProgramButtonRestsForTwoSeconds) {
    ProgrammingMainLayer* screen = openSeen();
    engine::ui::Button* fresh = titleButton(screen, "Button_1_3");
    tap(fresh);
    answer(0);
    // At 64 frames a second the 2 s rest is 128 frames: still disabled after 127, enabled by the
    // one that follows.
    frames(127);
    EXPECT_FALSE(fresh->isEnabled());
    // A tap that got through would add a dialog, so an unchanged count means it was ignored. It is
    // not reported to analytics either, as the single event at the end shows.
    const size_t shown = dialogs_.size();
    tap(fresh);
    EXPECT_EQ(dialogs_.size(), shown);
    frame();
    EXPECT_TRUE(fresh->isEnabled());
    EXPECT_EQ(analytics("recordCountEvent", "newFile_btn"), 1u);
}

TEST_F(ScreenTest, TheFirstUseGuideComesOnTheFirstFreeOpeningOnly) {
    // A course opening shows no first-use guide and leaves it for later.
    ProgrammingMainLayer* screen = open(7);
    // The flag is written when the guide is shown, so after a course opening it still reads as
    // unset.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isShowProGuide", false));
    back(screen);
    seconds(0.4f);

    open(0);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isShowProGuide", false));
    ProgrammingGuideLayer* guide = nullptr;
    for (engine::Node* node : screen->getChildren()) {
        if (auto* g = dynamic_cast<ProgrammingGuideLayer*>(node)) guide = g;
    }
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), 100);
    EXPECT_TRUE(screen->getShowMune());
    EXPECT_TRUE(screen->getMenuListView()->isVisible());
    EXPECT_EQ(screen->getCruMenuIndex(), 0);
    // The guide takes the touches while it is open, so it has to go before back() can reach the
    // title bar.
    guide->removeFromParent();
    back(screen);
    seconds(0.4f);

    open(0);
    for (engine::Node* node : screen->getChildren()) EXPECT_EQ(dynamic_cast<ProgrammingGuideLayer*>(node), nullptr);
}

TEST_F(ScreenTest, ACourseOpeningClearsTheCanvasAndCoversItWithTheTutorial) {
    ProgrammingMainLayer* screen = openSeen();
    // Leaves a block, a name and a saved record behind, so each of the resets checked after the
    // course opening has something to clear.
    ASSERT_TRUE(ProgramControl::loadText(kOneMotor));
    name(screen)->setString("Mine");
    screen->saveClick(nullptr);
    ASSERT_TRUE(screen->getIsExistsArchive());
    back(screen);
    seconds(0.4f);

    open(3);
    EXPECT_TRUE(op()->getElementArr().empty());
    EXPECT_EQ(screen->getEditingLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(name(screen)->getString(), CommonManager::getInstance()->getStringByName("my_programming"));
    EXPECT_FALSE(screen->getIsExistsArchive());
    // 0 goes with having no archive: the next save would insert a new record instead of
    // overwriting "Mine".
    EXPECT_EQ(screen->getCruArchiveId(), 0);
    EXPECT_TRUE(screen->getIsMethod());
    ProMethodGuideLayer* overlay = screen->getMethodGuideLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), screen);
    // Above the 100 that the first-use guide gets on the same parent.
    EXPECT_EQ(overlay->getLocalZOrder(), 200);

    // Back (the tutorial takes the touches on the title bar) to course music; the tutorial's canvas
    // stays for a free opening.
    ASSERT_TRUE(ProgramControl::loadText(kOneMotor));
    screen->backClick();
    seconds(0.4f);
    EXPECT_TRUE(played(VoiceManager::getVoiceFile(MUSIC_COURSE)));
    open(0);
    EXPECT_FALSE(screen->getIsMethod());
    EXPECT_EQ(op()->getElementArr().size(), 1u);

    // The overlay left open is replaced, not stacked.
    screen->backClick();
    seconds(0.4f);
    // A weak reference, because the next course opening destroys this overlay and the raw pointer
    // must not be used after that.
    const engine::WeakPtr<ProMethodGuideLayer> old(overlay);
    open(3);
    frame();
    EXPECT_TRUE(old.expired());
    size_t overlays = 0;
    for (engine::Node* node : screen->getChildren()) overlays += dynamic_cast<ProMethodGuideLayer*>(node) ? 1 : 0;
    EXPECT_EQ(overlays, 1u);
}

TEST_F(ScreenTest, TheFirstSaveInsertsARecordAndLaterSavesUpdateIt) {
    // A new record takes the current second as its ID, so fixing the clock makes the ID
    // predictable.
    RequestClock::fix(1700000123);
    ProgrammingMainLayer* screen = openSeen();
    ASSERT_TRUE(ProgramControl::loadText(kOneMotor));
    name(screen)->setString("Car");
    tap(titleButton(screen, "Button_1_0"));
    answer(1);
    EXPECT_TRUE(screen->getIsExistsArchive());
    EXPECT_EQ(screen->getCruArchiveId(), 1700000123);
    rapidjson::Document file = archiveFile();
    ASSERT_EQ(records(file), 1u);
    EXPECT_EQ(file["RootArray"][0]["ArchiveID"].GetInt(), 1700000123);
    EXPECT_STREQ(file["RootArray"][0]["ArchiveName"].GetString(), "Car");
    // The program is stored as text inside the record, not as nested JSON, so it is compared as
    // one string.
    EXPECT_EQ(file["RootArray"][0]["ArchiveJSON"].GetString(), ProgramControl::programText());

    // Later, under a new name: the same record, whatever the clock says now.
    RequestClock::fix(1700000999);
    name(screen)->setString("Fast car");
    tap(titleButton(screen, "Button_1_0"));
    answer(1);
    file = archiveFile();
    ASSERT_EQ(records(file), 1u);
    EXPECT_EQ(file["RootArray"][0]["ArchiveID"].GetInt(), 1700000123);
    EXPECT_STREQ(file["RootArray"][0]["ArchiveName"].GetString(), "Fast car");

    // Nothing to change still counts as saved.
    tap(titleButton(screen, "Button_1_0"));
    // Two answered saves and this one: the list keeps dialogs that are already closed, and all
    // three must carry the same message.
    ASSERT_EQ(dialogs_.size(), 3u);
    for (const Dialog& d : dialogs_) {
        EXPECT_EQ(d.title, CommonManager::getInstance()->getStringByName("toast"));
        EXPECT_EQ(d.text, CommonManager::getInstance()->getStringByName("The saved"));
        EXPECT_EQ(d.name, "dialog");
    }
    EXPECT_EQ(analytics("recordCountEvent", "saveFile_btn"), 3u);
}

// New program: OK saves first and empties the canvas only once the save is stored; Cancel
// empties it unsaved.
TEST_F(ScreenTest, ANewProgramSavesFirstOnOKAndKeepsACanvasThatCouldNotBeStored) {
    // One way through the question: the button pressed (1 is OK, 0 is Cancel), whether the file
    // can be written, and what is left afterwards. lastText is the key of the last dialog; after
    // Cancel that is still the question itself, because no save was tried.
    struct Case {
        int button;
        bool writable;
        size_t recordsAfter;
        size_t blocksAfter;
        const char* lastText;
    };
    // In the second row OK is pressed but the write fails: 0 records, the 1 block stays on the
    // canvas and "saveFailed" is shown. Emptying the canvas there would lose the program.
    const Case cases[] = {
        {1, true, 1, 0, "The saved"},
        {1, false, 0, 1, "saveFailed"},
        {0, true, 0, 0, "saveCurrentEditor"},
    };
    ProgrammingMainLayer* screen = openSeen();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << (c.writable ? "" : ", no write"));
        // Clears the records in memory as well as the file below, or one case's save would reach
        // the next.
        ArchiveDataManage::getInstance()->clearArchive();
        std::filesystem::remove_all(ArchiveDataManage::archivePath());
        // A folder in the file's place makes every write fail.
        if (!c.writable) std::filesystem::create_directories(ArchiveDataManage::archivePath());
        // Makes the screen forget the archive it was tied to, so the save in this case inserts a
        // record instead of updating an earlier one.
        screen->clearData();
        ASSERT_TRUE(ProgramControl::loadText(kOneMotor));
        screen->newFileClick(nullptr);
        EXPECT_EQ(dialogs_.back().text, CommonManager::getInstance()->getStringByName("saveCurrentEditor"));
        answer(c.button);
        EXPECT_EQ(dialogs_.back().text, CommonManager::getInstance()->getStringByName(c.lastText));
        EXPECT_EQ(records(archiveFile()), c.recordsAfter);
        EXPECT_EQ(op()->getElementArr().size(), c.blocksAfter);
        std::filesystem::remove_all(ArchiveDataManage::archivePath());
    }
}

TEST_F(ScreenTest, AFailedWriteIsShownAndTheNextSaveStoresTheProgram) {
    ProgrammingMainLayer* screen = openSeen();
    ASSERT_TRUE(ProgramControl::loadText(kOneMotor));
    // A folder under the file's name makes the write fail; removing it below lets the same screen
    // save again without being reopened.
    std::filesystem::create_directories(ArchiveDataManage::archivePath());
    EXPECT_FALSE(screen->saveClick(nullptr));
    EXPECT_EQ(dialogs_.back().text, CommonManager::getInstance()->getStringByName("saveFailed"));
    std::filesystem::remove_all(ArchiveDataManage::archivePath());
    EXPECT_TRUE(screen->saveClick(nullptr));
    EXPECT_EQ(dialogs_.back().text, CommonManager::getInstance()->getStringByName("The saved"));
    // Exactly one: the failed attempt must not leave a record in memory that the second save would
    // write out beside its own.
    EXPECT_EQ(records(archiveFile()), 1u);
}

TEST_F(ScreenTest, TheSavedProgramOpensOnAnEmptyCanvasAndAnUnknownIdKeepsItsPlace) {
    ProgrammingMainLayer* screen = openSeen();
    ASSERT_TRUE(ProgramControl::loadText(kOneMotor));
    name(screen)->setString("Car");
    screen->saveClick(nullptr);
    const int32_t id = screen->getCruArchiveId();
    // Two blocks of another type replace the motor, so finding one motor afterwards can only come
    // from the archive, and a canvas that was not emptied would hold more.
    ProgramControl::loadText("[{\"array\":[{\"Index\":2},{\"Index\":2}]}]");

    screen->initByArchive(id);
    EXPECT_EQ(op()->getElementArr().size(), 1u);
    EXPECT_EQ(op()->getElementArr()[0]->getIndex(), ELEMENT_MOTOR_SPEED);
    EXPECT_EQ(name(screen)->getString(), "Car");

    // No record has this ID. The canvas is emptied all the same, and the screen keeps the ID and
    // the mark of having an archive.
    screen->initByArchive(id + 1);
    EXPECT_TRUE(op()->getElementArr().empty());
    EXPECT_TRUE(screen->getIsExistsArchive());
    EXPECT_EQ(screen->getCruArchiveId(), id + 1);
}

TEST_F(ScreenTest, TheZoomSliderKeepsTwentyToEightyPercent) {
    struct Case {
        int percent;
        int kept;
        float scale;
    };
    // The percent is first held to 20..80, then scale = kept x 1.5 / 100: 10 becomes 20 and gives
    // 0.3, 95 becomes 80 and gives 1.2, and 50 gives 0.75.
    const Case cases[] = {{10, 20, 0.3f}, {95, 80, 1.2f}, {50, 50, 0.75f}};
    ProgrammingMainLayer* screen = openSeen();
    engine::ui::Slider* slider = zoom(screen);
    EXPECT_EQ(slider->getPercent(), ProgrammingMainLayer::kZoomStartPercent);
    EXPECT_EQ(screen->getEditingLayer()->getScale(), 1.0f);
    // The point on the slider's middle line where the given percent lies, in world coordinates as
    // the injected touches need it.
    const auto place = [slider](int p) {
        const engine::Size size = slider->getContentSize();
        return slider->convertToWorldSpace(engine::Vec2(size.width * static_cast<float>(p) / 100.0f, size.height / 2));
    };
    engine::Node* knob = slider->getSlidBallRenderer()->getChildren().back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // The drag starts where the knob stands now, which differs for each case because the
        // previous one moved it.
        injector_->down(0, place(slider->getPercent()));
        injector_->move(0, place(c.percent));
        injector_->up(0, place(c.percent));
        EXPECT_EQ(slider->getPercent(), c.kept);
        EXPECT_FLOAT_EQ(screen->getEditingLayer()->getScale(), c.scale);
        // Two full turns per unit of scale: 0.75 turns the knob to 540 degrees.
        EXPECT_FLOAT_EQ(knob->getRotation(), c.scale * 720.0f);
    }
    // One report per drag, not one per move; the value is the scale as text with six decimals.
    EXPECT_EQ(analytics("recordPropertyStringEvent", "Slider_value"), 3u);
    EXPECT_EQ(java().dataTolstatHelper().events().back().property, "0.750000");

    // The start position pairs 66 percent with a scale of exactly 1, not the 0.99 that the ratio
    // above would give.
    screen->clearData();
    EXPECT_EQ(slider->getPercent(), 66);
    EXPECT_EQ(screen->getEditingLayer()->getScale(), 1.0f);
}

TEST_F(ScreenTest, ALanguageChangeReachesTheScreenOutOfSight) {
    // Fetched without an opening, so the screen is still parked above the visible area.
    ProgrammingMainLayer* screen = ProgramControl::screen();
    ASSERT_EQ(screen->getPositionY(), 1536.0f);
    screen->showMune(2);
    engine::ui::MenuItemToggle* toggle = screen->getPlayToggle();
    // Copied by value, because the language change builds a new toggle; the old pointer is only
    // compared after that, not followed.
    const engine::Vec2 place = toggle->getPosition();
    toggle->setSelectedIndex(1);

    CommonManager* common = CommonManager::getInstance();
    common->language = LANGUAGE_CH;
    // The texts are loaded before the event goes out, since the screen looks them up again while
    // handling it.
    common->loadingLangue();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("changeLanguage");
    auto* tab = dynamic_cast<engine::ui::Text*>(layout(screen, "Node_menu/Button_1/Text_1"));
    EXPECT_EQ(tab->getString(), common->getStringByName("cardType1"));
    EXPECT_EQ(tab->getFontSize(), 60.0f);
    EXPECT_EQ(name(screen)->getFontSize(), 80.0f);
    EXPECT_EQ(screen->getCruMenuIndex(), 2);
    // Still two menus: the rebuild replaces the entries instead of adding to them.
    EXPECT_EQ(screen->getMenuList().size(), 2u);
    EXPECT_NE(screen->getPlayToggle(), toggle);
    EXPECT_EQ(screen->getPlayToggle()->getPosition(), place);
    EXPECT_EQ(screen->getPlayToggle()->getSelectedIndex(), 0u);
}

TEST_F(ScreenTest, NoScreenIsBuiltWithoutItsLayout) {
    // With no folder to find the layout in, create() has to give null rather than a half-built
    // screen.
    engine::FileUtils::getInstance()->setSearchPaths({"nowhere"});
    engine::FileUtils::getInstance()->setResourceRoot(temp_);
    EXPECT_EQ(ProgrammingMainLayer::create(), nullptr);
}

}  // namespace
