/*
 * Checks the video page of a course: its title and layout, playback, touch handling, and what
 * happens on each way of leaving it. A test builds an info map, creates the page, adds it to the
 * scene and then works the page's player through its simulated controls. Entering the scene pauses
 * the background music and leaving it resumes the music, while the next control asks CourseScreens
 * for a manual to take the page's place. The course folder has to be in the search paths before
 * creation if the video is to be found.
 */
#include "course/CoursePlayVideo.h"

#include "CourseScreenFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/media/VideoDurationRegistry.h"

namespace {

using engine::VideoPlayer;
using Music = engine::SimpleAudioEngine::MusicState;

class CoursePlayVideoTest : public CourseScreenFixture {
protected:
    static CourseInfoMap named(const std::string& name) {
        CourseInfoMap info;
        info.set("name", engine::Value(name));
        return info;
    }
    // Course `id`'s folder first in the search paths, as the openers put it, with a video.
    void videoCourse(int id) {
        // The content is never decoded. Playing time comes from the duration registry, so the file
        // merely has to exist.
        course(id, {{CoursePlayVideo::kVideoFile, "not decoded"}});
        engine::FileUtils::getInstance()->addSearchPath(CourseFolder::path(id, true), true);
    }
    // A page that could not be created comes back as null and is not added to the scene.
    CoursePlayVideo* open(int id, const CourseInfoMap& info) {
        CoursePlayVideo* page = keep(CoursePlayVideo::create(id, info));
        if (page) scene->addChild(page);
        return page;
    }
    bool onScene(CoursePlayVideo* page) const { return page && page->getParent() == scene; }
};

}  // namespace

TEST_F(CoursePlayVideoTest, TheTitleIsTheTwoDigitIdAndTheName) {
    // Course 0 gets a title like any other id, though its next control does nothing. Without a
    // name the number and the space remain.
    const struct {
        int id;
        bool hasName;
        const char* title;
    } cases[] = {{5, true, "05 Car"}, {12, true, "12 Car"}, {5, false, "05 "}, {0, true, "00 Car"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CoursePlayVideo* page = keep(CoursePlayVideo::create(c.id, c.hasName ? named("Car") : CourseInfoMap()));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getName(), CoursePlayVideo::kName);
        EXPECT_EQ(page->getPlayer()->getTitle(), c.title);
        // A missing name is added, empty, to the page's copy.
        EXPECT_EQ(page->getCourseInfo().values().count("name"), 1u);
    }
}

TEST_F(CoursePlayVideoTest, ThePlayerFillsTheVisibleHeightAtHalfTheVisibleSize) {
    setView(2732);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    CoursePlayVideo* page = keep(CoursePlayVideo::create(1, named("Car")));
    VideoPlayer* player = page->getPlayer();
    EXPECT_EQ(player->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
    EXPECT_EQ(player->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The width follows from the height: 1536 gives 3500. The view's own width plays no part, so
    // the player may reach past the sides.
    EXPECT_EQ(player->getContentSize(), engine::Size(visible.height * 3500 / 1536, visible.height));
}

TEST_F(CoursePlayVideoTest, TheCoursesOwnVideoPlaysOutAndThePageStays) {
    // Registered before the page opens; 2 seconds lie within the 2.5 stepped below, so playback
    // reaches its end.
    engine::VideoDurationRegistry::getInstance()->setDuration(CoursePlayVideo::kVideoFile, 2.0f);
    videoCourse(3);
    CoursePlayVideo* page = open(3, named("Car"));
    VideoPlayer* player = page->getPlayer();
    EXPECT_EQ(player->getFileName(), CoursePlayVideo::kVideoFile);
    // The player is given the bare file name, and the search path decides which course's video
    // that is.
    EXPECT_EQ(player->getFullPath(), CourseFolder::path(3, true) + CoursePlayVideo::kVideoFile);
    frames.step(2);
    EXPECT_EQ(player->getState(), VideoPlayer::State::Playing);
    frames.stepSeconds(2.5f);
    EXPECT_EQ(player->getState(), VideoPlayer::State::Completed);
    // Reaching the end doesn't close the page; the user has to leave it.
    EXPECT_TRUE(onScene(page));

    // Without the file the player has nothing to play; the title is still set.
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    CoursePlayVideo* without = open(4, named("Boat"));
    frames.step(2);
    EXPECT_EQ(without->getPlayer()->getFileName(), "");
    EXPECT_EQ(without->getPlayer()->getState(), VideoPlayer::State::Idle);
    EXPECT_EQ(without->getPlayer()->getTitle(), "04 Boat");
}

TEST_F(CoursePlayVideoTest, EveryTouchShowsTheControlsAndNothingBelowHearsIt) {
    int below = 0;
    auto* under = engine::EventListenerTouchOneByOne::create();
    // The count is above zero after the increment, so this returns true and would claim the touch.
    // A count of 0 therefore means that the touch never got here.
    under->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++below > 0; };
    engine::Node* screen = engine::Node::create();
    // Added before the page, so it lies below it in the scene graph and gets touches after it.
    scene->addChild(screen);
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under, screen);
    CoursePlayVideo* page = open(1, named("Car"));
    for (engine::Vec2 at : {engine::Vec2(10, 10), engine::Vec2(1024, 768), engine::Vec2(2040, 1530)}) touches.tap(at);
    EXPECT_EQ(page->getPlayer()->getShowControlCount(), 3);
    EXPECT_EQ(below, 0);
    // Gone with the page.
    page->getPlayer()->simulateClosePressed();
    touches.tap(engine::Vec2(1024, 768));
    EXPECT_EQ(below, 1);
}

TEST_F(CoursePlayVideoTest, EveryWayOutResumesTheMusicEnteringPaused) {
    CourseScreens::getInstance()->setManualOpener(
        [](int, const CourseInfoMap&, bool) -> engine::Node* { return engine::Node::create(); });
    const struct {
        const char* way;
        std::function<void(CoursePlayVideo*)> leave;
    } ways[] = {
        {"the close control", [](CoursePlayVideo* page) { page->getPlayer()->simulateClosePressed(); }},
        {"the back key's exit", [](CoursePlayVideo* page) { page->exit(); }},
        {"the next control", [](CoursePlayVideo* page) { EXPECT_TRUE(page->getPlayer()->simulateNextPressed()); }},
        {"the scene replaced",
         [](CoursePlayVideo*) { engine::Director::getInstance()->replaceScene(engine::Scene::create()); }},
    };
    auto* audio = engine::SimpleAudioEngine::getInstance();
    writeFile("home.mp3", "music");
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // A fresh scene for each way, because the last one replaces the scene and the others leave
        // theirs changed.
        scene = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene);
        frames.step(1);
        // The music has to be playing before the page enters, otherwise there would be nothing to
        // pause and resume.
        audio->playBackgroundMusic(writable_ + "home.mp3", true);
        // Clears the recorded calls so that the play record below is the sole entry.
        android::JavaLayer::getInstance()->reset();
        // Holds a reference of its own, so that the page can still be asked for its state after it
        // has left the scene.
        engine::RefPtr<CoursePlayVideo> page(open(7, named("Car")));
        EXPECT_EQ(audio->getBackgroundMusicState(), Music::Paused);
        EXPECT_EQ(analytics(), std::vector<std::string>{"recordCalculateEvent course_play=7"});
        w.leave(page.get());
        // A replaced scene changes over on a later frame, so the exit isn't complete right after
        // leave.
        frames.step(2);
        EXPECT_EQ(page->getParent(), nullptr);
        EXPECT_FALSE(page->isRunning());
        EXPECT_EQ(audio->getBackgroundMusicState(), Music::Playing);
    }
}

TEST_F(CoursePlayVideoTest, NextOpensTheManualForTheSameCourseInThePagesPlace) {
    std::vector<std::string> asked;
    engine::Node* manual = nullptr;
    bool comes = true;
    CourseScreens::getInstance()->setManualOpener([&](int id, const CourseInfoMap& info, bool viewOnly) {
        asked.push_back(std::to_string(id) + " " + info.text("name") + (viewOnly ? " view-only" : ""));
        // Lets the test choose between a manual that opens and a null result, while the request is
        // logged either way.
        manual = comes ? engine::Node::create() : nullptr;
        return manual;
    });
    // Course 0: nothing at all.
    CoursePlayVideo* none = open(0, named("Car"));
    EXPECT_TRUE(none->getPlayer()->simulateNextPressed());
    // The direct call must respect the course id too, not just the path through the player.
    none->nextClick();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(onScene(none));
    EXPECT_TRUE(sounds().empty());
    none->removeFromParent();

    // No manual comes: the page stays.
    comes = false;
    // The request is made and the key sound played, but with a null manual the page must not
    // remove itself, or the user would face an empty scene.
    CoursePlayVideo* stays = open(9, named("Crane"));
    EXPECT_TRUE(stays->getPlayer()->simulateNextPressed());
    EXPECT_TRUE(onScene(stays));
    stays->removeFromParent();

    comes = true;
    CoursePlayVideo* page = open(9, named("Crane"));
    EXPECT_TRUE(page->getPlayer()->simulateNextPressed());
    // One entry comes from the refused request and one from the successful one; course 0 added
    // none.
    EXPECT_EQ(asked, (std::vector<std::string>{"9 Crane", "9 Crane"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"res/music/app_anjian.mp3", "res/music/app_anjian.mp3"}));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->getParent(), scene);
    // The manual is in the scene and the page is gone, so the two don't lie on top of each other.
    EXPECT_EQ(scene->getChildByName(CoursePlayVideo::kName), nullptr);
}

TEST_F(CoursePlayVideoTest, TheOpenerHidesNextSoOnlyCloseLeaves) {
    CoursePlayVideo::registerOpener();
    int manuals = 0;
    CourseScreens::getInstance()->setManualOpener([&](int, const CourseInfoMap&, bool) -> engine::Node* {
        ++manuals;
        return engine::Node::create();
    });
    // The opener hands back a plain node that is not in the scene yet; adding it is up to the
    // caller.
    auto* page = dynamic_cast<CoursePlayVideo*>(CourseScreens::getInstance()->video(2, named("Car")));
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    EXPECT_TRUE(page->getPlayer()->isNextHidden());
    // A hidden control reports that the press was not taken, so the manual opener is never
    // reached.
    EXPECT_FALSE(page->getPlayer()->simulateNextPressed());
    EXPECT_EQ(manuals, 0);
    EXPECT_TRUE(onScene(page));
}

TEST_F(CoursePlayVideoTest, PausedAndUnknownEventsChangeNothing) {
    // With this opener set, an event wrongly handled as next would add a node and break the child
    // count below.
    CourseScreens::getInstance()->setManualOpener(
        [](int, const CourseInfoMap&, bool) -> engine::Node* { return engine::Node::create(); });
    CoursePlayVideo* page = open(5, named("Car"));
    // Raw numbers go straight to the handler, past the player. Numbers 4 and 5 are left out of the
    // list; those in it must neither close the page nor play a sound.
    for (int type : {0, 1, 2, 3, 6, 7, 255, -1}) page->onPlayerEvent(static_cast<VideoPlayer::EventType>(type));
    EXPECT_TRUE(onScene(page));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(sounds().empty());
}
