/*
 * Drives a course player through one stage of a description and checks what appears, moves, sounds
 * and is refused. description() and entry() build the maps, with times in frames at 25 a second.
 * initData() keeps what belongs to the stage in pending lists, and at() sets the run time and has
 * the due entries brought up. What has started then goes on with the engine's frames, so tests of
 * durations step frames instead of calling at() again. A test that shows the same picture more
 * than once calls resetAll() before the next description, so that the old node is gone.
 */
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "course/CourseAction.h"
#include "engine/action/MoveTo.h"
#include "engine/base/LogSink.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "sim/server/PngFiles.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/DialogFactory.h"

using engine::SimpleAudioEngine;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using sim::PngFiles;

namespace {

// Gives a braced list the type ValueMap, so that it can stand as a Value inside a ValueVector.
ValueMap entry(std::initializer_list<std::pair<const std::string, Value>> values) { return ValueMap(values); }

// GoogleTest makes a new fixture for each test, so the player's lists, run time and children carry
// over between the rounds of a loop but not between tests.
class CourseActionTest : public UiFixture {
protected:
    void SetUp() override {
        // Goes first, because the steps below use the base fixture's root_ and scene.
        UiFixture::SetUp();
        // Entries name their files without a folder: pictures of type 1 lie in res/png/, the
        // button's picture and the sounds directly in res/.
        std::filesystem::create_directories(root_ + "res/png");
        PngFiles::write(root_ + "res/png/cone.png", 40, 60);
        PngFiles::write(root_ + "res/png/cup.png", 30, 30);
        PngFiles::write(root_ + "res/btn.png", 50, 20);
        put("res/pop.mp3", "x");
        put("res/allMusic.mp3", "x");
        player = CourseAction::create();
        scene->addChild(player);
    }

    // 25 frames a second; stage 1 starts at frame 50.
    ValueMap description(ValueVector nodes, ValueVector timeline, float allTime = 10) {
        // The stage array is indexed by the number given to initData(), so 0 and 1 are valid; 50 /
        // 25 puts the start of stage 1 at 2 s.
        return entry({{"fps", 25}, {"stage", ValueVector{Value(0), Value(50)}}, {"node", std::move(nodes)},
                      {"timeline", std::move(timeline)}, {"alltime", allTime}});
    }

    // The looks expected in the tests follow from these numbers: y 236 from the top of a 1536 high
    // stage is 1300, and opacity 0.5 is 127 of 255, cut down. The default rmtime of 1000 frames is
    // 40 s, above the default "alltime" of 10, so such a picture stays unless a test passes an
    // earlier one.
    Value picture(const std::string& flag, int time, int rmtime = 1000) {
        return entry({{"name", "cone"}, {"flag", flag}, {"png", "cone.png"}, {"time", time}, {"rmtime", rmtime},
                      {"type", 1}, {"x", 100}, {"y", 236}, {"z", 3}, {"ancx", 0.5}, {"ancy", 0}, {"opacity", 0.5},
                      {"scale", 2}, {"rotate", 30}});
    }

    // Sets the run time and brings up what is due, as a host does each frame.
    void at(float seconds) {
        // The time has to be set before the update. The other way round, each call would bring up
        // what was due at the time set by the call before.
        player->setRunTime(seconds);
        player->updateAction(0);
    }

    CourseAction* player = nullptr;
};

// Stage 1 begins at frame 50, so "early" at 40 is dropped, and so is the 7, which is no map. Two
// entries stay: "first", due at 50 x 0.04 = 2 s, and "late", due at 75 x 0.04 = 3 s.
TEST_F(CourseActionTest, StageFilterAndAppearanceTimes) {
    ValueMap d = description({picture("early", 40), picture("late", 75), Value(7), picture("first", 50)}, {});
    ASSERT_TRUE(player->initData(d, 1));
    EXPECT_FLOAT_EQ(player->getTimeFps(), 0.04f);
    // Entries before the stage's first frame and entries that are not maps are dropped.
    ASSERT_EQ(player->getNodeList().size(), 2u);  // "first" (time 2 s) is not due at run time 0
    at(2.0f);
    ASSERT_NE(player->getChildByName("first"), nullptr);
    // 2.96 s is frame 74, one before "late" is due. At exactly 3.0 s it comes, so the due time
    // itself counts as reached.
    at(2.96f);
    EXPECT_EQ(player->getChildByName("late"), nullptr);
    at(3.0f);
    engine::Node* late = player->getChildByName("late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(player->getChildByName("early"), nullptr);
    // An entry leaves the list when its node is made, so nothing is left once both have come.
    EXPECT_TRUE(player->getNodeList().empty());
    // The node's looks come from the entry, y counted from the top.
    EXPECT_EQ(late->getPosition(), engine::Vec2(100, 1300));
    EXPECT_EQ(late->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(late->getOpacity(), 127);
    EXPECT_FLOAT_EQ(late->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(late->getRotation(), 30.0f);
    EXPECT_EQ(late->getLocalZOrder(), 3);
    // The stage's music starts at the stage's first frame.
    const auto music = SimpleAudioEngine::getInstance()->getCalls(SimpleAudioEngine::Op::PlayBackgroundMusic);
    ASSERT_FALSE(music.empty());
    EXPECT_NE(SimpleAudioEngine::getInstance()->getBackgroundMusicFile().find("allMusic.mp3"), std::string::npos);
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getInstance()->getBackgroundMusicStartTime(), 2.0f);
}

// Frame 125 is 5 s. That is below an "alltime" of 10, so the picture is removed, but not below 4,
// so there it stays. Were 125 itself compared, it would exceed both and neither picture would go.
TEST_F(CourseActionTest, RemovalTimeComparesWithAllTimeInFrames) {
    for (float allTime : {10.0f, 4.0f}) {
        SCOPED_TRACE(allTime);
        player->resetAll();
        ValueMap d = description({picture("p", 75, 125)}, {}, allTime);
        ASSERT_TRUE(player->initData(d, 1));
        at(3.0f);
        ASSERT_NE(player->getChildByName("p"), nullptr);
        // There is no at() here: the removal counts 5 - 3 = 2 s of engine frames from the moment
        // the picture came. 1.98 s falls just short of that, and three more frames pass it.
        frames.stepSeconds(1.98f);
        EXPECT_NE(player->getChildByName("p"), nullptr);
        frames.step(3);
        // rmtime 5 s is below "alltime" 10 (frames, unconverted): gone 2 s after it came.
        EXPECT_EQ(player->getChildByName("p") == nullptr, allTime == 10.0f);
    }
}

// Kinds by duration: what is set at once, and what an engine action brings about.
TEST_F(CourseActionTest, ActionKindsByDuration) {
    struct Case {
        int kind;
        int frames;          // finishTime - time
        const char* atOnce;  // what changed before any frame ran
        const char* atEnd;   // what an action changed a second later
    };
    // Kinds 1 to 4 set their property at once when the duration is 0 or negative and otherwise
    // leave it to an action. Kind 5 changes the picture at once with either duration, and 6 to 8
    // set one scale axis at once, here with 25 frames as well as with 0. Kind 100 uses actions for
    // all four properties even over 0 frames, while 106 and 108 set their axis at once and leave
    // the other three to actions. Kind 9 changes nothing.
    const Case cases[] = {
        {1, 0, "position", ""},           {1, 25, "", "position"},
        {2, 0, "opacity", ""},            {2, 25, "", "opacity"},
        {3, 0, "scale", ""},              {3, 25, "", "scale"},
        {4, 0, "rotation", ""},           {4, 25, "", "rotation"},
        {5, 0, "texture", ""},            {5, 25, "texture", ""},
        {6, 25, "scaleX", ""},            {7, 0, "scaleY", ""},            {8, 25, "scaleZ", ""},
        {100, 0, "", "position opacity scale rotation"},
        {100, 25, "", "position opacity scale rotation"},
        {106, 25, "scaleX", "position opacity rotation"},
        {108, 0, "scaleZ", "position opacity rotation"},
        {9, 25, "", ""},                  {1, -25, "position", ""},
    };
    using Set = std::set<std::string>;
    // Names the properties that have reached the timeline entry's target. The comparison is exact,
    // so one still on its way counts as unchanged. The target y is 1536 - 536 = 1000 and opacity
    // 0.2 is 51 of 255. The picture itself starts at scale 2, so a 3 can only come from the
    // timeline entry.
    auto changed = [](engine::Sprite* p) {
        Set out;
        if (p->getPosition() == engine::Vec2(500, 1000)) out.insert("position");
        if (p->getOpacity() == 51) out.insert("opacity");
        // The even scale is tried first, so a single axis is named only when X and Y are not both
        // 3.
        if (p->getScaleX() == 3 && p->getScaleY() == 3) out.insert("scale");
        else if (p->getScaleX() == 3) out.insert("scaleX");
        else if (p->getScaleY() == 3) out.insert("scaleY");
        // An even scale may reach Z as well; it then counts as "scale" alone, as in the table.
        if (p->getScaleZ() == 3 && !out.count("scale")) out.insert("scaleZ");
        if (p->getRotation() == 90) out.insert("rotation");
        if (p->getTexture() && p->getTexture()->getPath().find("cup.png") != std::string::npos) out.insert("texture");
        return out;
    };
    // Splits a table text at its blanks and adds the words to the set passed in, which lets the
    // last check join both columns. An empty text adds nothing.
    auto words = [](const std::string& text, Set into = {}) {
        std::istringstream in(text);
        for (std::string w; in >> w;) into.insert(w);
        return into;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " over " << c.frames);
        // Takes away the "p" of the row before, so that the lookup by name below finds the new
        // one.
        player->resetAll();
        // The duration is finishTime minus time: 25 frames are 1 s, and -25 ends before it begins.
        // For kind 5 "voiceFile" holds the new picture.
        ValueVector timeline{entry({{"flag", "p"}, {"time", 50}, {"finishTime", 50 + c.frames}, {"actionFlag", c.kind},
                                    {"x", 500}, {"y", 536}, {"opacity", 0.2}, {"scale", 3}, {"rotate", 90},
                                    {"voiceFile", "cup.png"}})};
        ValueMap d = description({picture("p", 50)}, timeline);
        ASSERT_TRUE(player->initData(d, 1));
        // Picture and action are both due at 2 s, so within this one call the node has to exist
        // before the action looks for it by its flag.
        at(2.0f);
        auto* p = dynamic_cast<engine::Sprite*>(player->getChildByName("p"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(changed(p), words(c.atOnce));
        // The first character of an empty text is 0, so a running action is expected just where
        // the row names something for it to change.
        EXPECT_EQ(p->getNumberOfRunningActions() > 0, *c.atEnd != 0);
        // A little more than the 1 s of the longest rows. What was set at once must still hold
        // afterwards, hence the joined sets.
        frames.stepSeconds(1.05f);
        EXPECT_EQ(changed(p), words(c.atEnd, words(c.atOnce)));
    }
}

// No node has the flag "nobody" and kind 9 changes nothing, yet both sounds start. playFlag 2
// plays an effect and playFlag 1 the background music.
TEST_F(CourseActionTest, SoundsPlayWhateverTheKindAndTarget) {
    ValueVector timeline{
        entry({{"flag", "nobody"}, {"time", 50}, {"finishTime", 75}, {"actionFlag", 9}, {"playFlag", 2},
               {"isRepeat", true}, {"voiceFile", "pop.mp3"}}),
        entry({{"flag", "nobody"}, {"time", 50}, {"finishTime", 50}, {"actionFlag", 1}, {"playFlag", 1},
               {"isRepeat", true}, {"voiceFile", "pop.mp3"}}),
    };
    ValueMap d = description({}, timeline);
    ASSERT_TRUE(player->initData(d, 1));
    at(2.0f);
    auto* audio = SimpleAudioEngine::getInstance();
    const auto effects = audio->getCalls(SimpleAudioEngine::Op::PlayEffect);
    // One call and not two, because the playFlag 1 entry goes to the music instead.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NE(effects[0].file.find("res/pop.mp3"), std::string::npos);
    EXPECT_TRUE(effects[0].loop);
    EXPECT_NE(audio->getBackgroundMusicFile().find("res/pop.mp3"), std::string::npos);
    EXPECT_TRUE(audio->isBackgroundMusicLoop());
    // A repeating effect stops after the action's duration, by a timer of its own.
    const unsigned int id = effects[0].id;
    // The timer's name carries the effect's id, which keeps the timers of different effects apart.
    // This one ends after (75 - 50) / 25 = 1 s: 0.98 s is short of it, two more frames are past
    // it.
    EXPECT_TRUE(player->isScheduled("playVoice" + std::to_string(id)));
    frames.stepSeconds(0.98f);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    frames.step(2);
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

// At 3.0 s the entries for frames 60 (2.4 s) and 55 (2.2 s) are due and the one for 90 (3.6 s) is
// not. Both due ones place the same node at once, so the one that runs last decides its x; y 1536
// from the top is 0.
TEST_F(CourseActionTest, DueItemsStartInDescriptionOrder) {
    ValueVector timeline{
        entry({{"flag", "p"}, {"time", 60}, {"finishTime", 60}, {"actionFlag", 1}, {"x", 1}, {"y", 1536}}),
        entry({{"flag", "p"}, {"time", 55}, {"finishTime", 55}, {"actionFlag", 1}, {"x", 2}, {"y", 1536}}),
        entry({{"flag", "p"}, {"time", 90}, {"finishTime", 90}, {"actionFlag", 1}, {"x", 3}, {"y", 1536}}),
    };
    ValueMap d = description({picture("p", 50)}, timeline);
    ASSERT_TRUE(player->initData(d, 1));
    at(3.0f);
    // Both due actions ran in one call, the later-listed last, though it is the earlier in time.
    EXPECT_EQ(player->getChildByName("p")->getPosition(), engine::Vec2(2, 0));
    // Started entries have left the timeline, and x 3 identifies the one that remains as the
    // third.
    ASSERT_EQ(player->getTimeLine().size(), 1u);
    EXPECT_FLOAT_EQ(player->getTimeLine()[0].x, 3.0f);
    // A run time going back brings nothing again.
    at(0.0f);
    // Nor is anything undone: the position set at 3 s stays.
    EXPECT_EQ(player->getChildByName("p")->getPosition(), engine::Vec2(2, 0));
}

// The four entries differ in nothing but their flags, so it is the flag that decides which nodes
// keep moving while the player is paused.
TEST_F(CourseActionTest, PauseSparesThePlayersOwnButtons) {
    ValueMap d = description({picture("pause", 50), picture("reset", 50), picture("close", 50), picture("p", 50)}, {});
    ASSERT_TRUE(player->initData(d, 1));
    at(2.0f);
    for (const char* name : {"pause", "reset", "close", "p"}) {
        player->getChildByName(name)->runAction(engine::MoveTo::create(1.0f, engine::Vec2(0, 0)));
    }
    player->pause();
    auto* audio = SimpleAudioEngine::getInstance();
    EXPECT_EQ(audio->getBackgroundMusicState(), SimpleAudioEngine::MusicState::Paused);
    // All four pictures begin at the same place and no frame has run since their moves were given,
    // so this one position serves to check each of them.
    const engine::Vec2 start = player->getChildByName("p")->getPosition();
    frames.step(8);
    EXPECT_EQ(player->getChildByName("p")->getPosition(), start);
    for (const char* name : {"pause", "reset", "close"}) {
        EXPECT_NE(player->getChildByName(name)->getPosition(), start) << name;
    }
    player->resume();
    EXPECT_EQ(audio->getBackgroundMusicState(), SimpleAudioEngine::MusicState::Playing);
    frames.step(8);
    // The move of "p" was held back, not dropped: it goes on after resume().
    EXPECT_NE(player->getChildByName("p")->getPosition(), start);
}

// Type 2 makes a button whose tap opens a dialog with the entry's "name" in its text. Type 3 makes
// a colour layer, which reads x, y and z as colour values and not as a place.
TEST_F(CourseActionTest, ButtonsAndColourLayers) {
    ValueMap d = description({entry({{"name", "Lily"}, {"flag", "b"}, {"png", "btn.png"}, {"time", 50}, {"type", 2},
                                     {"opacity", 1}, {"scale", 1}}),
                              entry({{"flag", "c"}, {"time", 50}, {"type", 3}, {"x", 300}, {"y", -20}, {"z", -4},
                                     {"opacity", 2}})},
                             {});
    ASSERT_TRUE(player->initData(d, 1));
    at(2.0f);
    auto* layer = dynamic_cast<engine::LayerColor*>(player->getChildByName("c"));
    ASSERT_NE(layer, nullptr);
    // Colour bytes are held to 0 .. 255: red from x, green from the description's own y, blue from z.
    EXPECT_EQ(layer->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(layer->getOpacity(), 255);
    // The z of -4 went into the blue, so the drawing order stays 0.
    EXPECT_EQ(layer->getLocalZOrder(), 0);
    auto* button = dynamic_cast<engine::ui::Button*>(player->getChildByName("b"));
    ASSERT_NE(button, nullptr);
    std::string shown;
    DialogFactory::getInstance()->setDialogObserver(
        [&](const std::string& title, const std::string& text, const std::string& name, PopMenu*) {
            shown = title + "|" + text + "|" + name;
        });
    touches.tap(testing_support::TouchInjector::worldCenter(button));
    // The observer holds a reference to the local string and the factory is shared, so it has to
    // be taken off before the test returns.
    DialogFactory::getInstance()->setDialogObserver(nullptr);
    EXPECT_EQ(shown, "Note|你认为是Lily做的冰淇淋？|dialog");
}

// A refused description gives false and a log line, and leaves no pending node and starts no
// sound.
TEST_F(CourseActionTest, DescriptionsThatLoadNothing) {
    engine::LogSink::getInstance()->toMemory(100);
    struct Case {
        const char* what;
        ValueMap description;
        int stage;
    };
    auto good = [&] { return description({picture("p", 50)}, {}); };
    // Replaces one key of a description that is otherwise accepted, so each row fails for the
    // reason it names. An empty Value stands for a missing one.
    auto without = [&](const char* key, Value v) {
        ValueMap d = good();
        d[key] = std::move(v);
        return d;
    };
    // A frame's length is 1 / fps, so the rate must be above 0 and finite; the text "1e999" is
    // beyond the range of a float. Stage 2 is past the end because the stage array has two
    // entries.
    Case cases[] = {
        {"fps 0", without("fps", 0), 1},
        {"fps below 0", without("fps", -25), 1},
        {"fps not a number", without("fps", "nan"), 1},
        {"fps infinite", without("fps", "1e999"), 1},
        {"fps missing", without("fps", Value()), 1},
        {"stage not an array", without("stage", 50), 1},
        {"node not an array", without("node", "x"), 1},
        {"timeline missing", without("timeline", Value()), 1},
        {"stage below 0", good(), -1},
        {"stage past the end", good(), 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without clearing both records, the log lines and sound calls of the row before could
        // answer for this one.
        engine::LogSink::getInstance()->clear();
        SimpleAudioEngine::getInstance()->clearCalls();
        EXPECT_FALSE(player->initData(c.description, c.stage));
        EXPECT_TRUE(player->getNodeList().empty());
        EXPECT_TRUE(SimpleAudioEngine::getInstance()->getCalls().empty());
        const auto lines = engine::LogSink::getInstance()->lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("initData"), std::string::npos);
    }
    // Missing keys are added to the caller's description, as its index operator does.
    ValueMap empty;
    EXPECT_FALSE(player->initData(empty, 0));
    EXPECT_EQ(empty.count("fps"), 1u);
    EXPECT_EQ(empty.count("timeline"), 1u);
}

// "p" is due at 2 s, "q" and the action at 4 s, so the reset finds both of the latter still
// waiting. The action is dropped but "q" stays, so resetAll() does not empty everything that
// initData() filled.
TEST_F(CourseActionTest, ResetAllKeepsTheNodeList) {
    ValueVector timeline{entry({{"flag", "p"}, {"time", 100}, {"finishTime", 100}, {"actionFlag", 1}})};
    ValueMap d = description({picture("p", 50), picture("q", 100)}, timeline);
    ASSERT_TRUE(player->initData(d, 1));
    at(2.0f);
    player->resetAll();
    EXPECT_EQ(player->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(player->getRunTime(), 0.0f);
    EXPECT_FLOAT_EQ(player->getAllTime(), 0.0f);
    EXPECT_TRUE(player->getTimeLine().empty());
    EXPECT_EQ(player->getNodeList().size(), 1u);
    EXPECT_EQ(player->getPosition(), engine::Vec2(1550, 768));
    EXPECT_EQ(player->getContentSize(), engine::Size(2048, 1536));
}

}  // namespace
