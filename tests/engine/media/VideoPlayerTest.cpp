/*
 * Tests VideoPlayer by running the Director's main loop with a fixed frame time, so playback moves
 * only when a test calls step. The length of a video comes from VideoDurationRegistry, and the
 * file on disk merely has to exist. A test registers a duration, puts a player into the scene and
 * compares its time, its state and the events the listener stored in events_. Playing starts once
 * the player has both a file and a place in the running scene, whichever comes first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/media/VideoDurationRegistry.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Director;
using engine::RefPtr;
using engine::VideoDurationRegistry;
using engine::VideoPlayer;
using Event = engine::VideoPlayer::EventType;
using State = engine::VideoPlayer::State;

namespace {

// A power of two, so a float holds it and the sums used here exactly. That is why times can be
// compared with EXPECT_EQ; 1/60 would need a tolerance.
constexpr float kDt = 1.0f / 64;

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::TempFolder::make("orrin-video");
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ + "course/base/5");
        std::ofstream(dir_ + "course/base/5/course_mv.mp4") << "video";
        engine::FileUtils::getInstance()->setResourceRoot(dir_);
        // Lets the bare name course_mv.mp4 resolve to the file in this folder.
        engine::FileUtils::getInstance()->addSearchPath(dir_ + "course/base/5", true);
        scene_ = engine::Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        // These are shared instances, so a duration, search path or scene left by one test would
        // otherwise reach the next.
        Director::getInstance()->reset();
        VideoDurationRegistry::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        fs::remove_all(dir_);
    }

    // A player that logs its events, as the video page builds it.
    VideoPlayer* makePlayer() {
        VideoPlayer* player = VideoPlayer::create();
        // The listener writes into the fixture's events_, so a player made here must not raise
        // events after the fixture is gone.
        player->addEventListener([this](engine::Ref* sender, Event type) {
            EXPECT_NE(sender, nullptr);
            events_.push_back(type);
        });
        return player;
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kDt);
    }

    engine::Scene* scene_ = nullptr;
    std::vector<Event> events_;
    std::string dir_;
};

TEST_F(VideoPlayerTest, StartsByItselfOnScreenAndCompletesOnTheFrameClock) {
    VideoDurationRegistry::getInstance()->setDuration("course_mv.mp4", 2.0f);
    // The RefPtr keeps the player alive while no parent holds it.
    RefPtr<VideoPlayer> player(makePlayer());
    player->setFileName("course_mv.mp4");
    EXPECT_EQ(player->getFullPath(), dir_ + "course/base/5/course_mv.mp4");
    EXPECT_EQ(player->getState(), State::Ready) << "not on screen yet";
    EXPECT_EQ(player->getAllTime(), 2.0f);
    // Frames that pass before the player is in the scene neither start it nor count as playing
    // time.
    step(3);
    EXPECT_TRUE(events_.empty());

    scene_->addChild(player.get());
    EXPECT_EQ(events_, std::vector<Event>{Event::PLAYING});
    // 64 frames are 1 second. After 63 more the time is 127/64, just short of the duration, and
    // the next frame reaches 2.0 and completes.
    step(64);
    EXPECT_EQ(player->getPlayTime(), 1.0f) << "exact with dt = 1/64";
    step(63);
    EXPECT_TRUE(player->isPlaying());
    step(1);
    EXPECT_EQ(player->getState(), State::Completed);
    EXPECT_EQ(player->getCurrentTime(), 2.0f);
    EXPECT_EQ(events_, (std::vector<Event>{Event::PLAYING, Event::COMPLETED}));
    step(10);
    EXPECT_EQ(events_.size(), 2u) << "completed once";
    EXPECT_EQ(player->getParent(), scene_) << "completion leaves the player on screen";

    // Playing again starts from the beginning.
    player->play();
    step(1);
    EXPECT_EQ(player->getCurrentTime(), kDt);
}

TEST_F(VideoPlayerTest, PauseResumeStopAndSeek) {
    // Registered under the full path this time; other tests use the bare file name, and both must
    // be found.
    VideoDurationRegistry::getInstance()->setDuration(dir_ + "course/base/5/course_mv.mp4", 10.0f);
    VideoPlayer* player = makePlayer();
    scene_->addChild(player);
    player->setFileName("course_mv.mp4");  // on screen already: plays at once
    EXPECT_EQ(player->getDuration(), 10.0f) << "the full path's entry";
    step(32);
    player->pause();
    step(32);
    EXPECT_EQ(player->getCurrentTime(), 0.5f) << "paused time stands still";
    player->pause();  // already paused: no second event
    player->resume();
    step(16);
    EXPECT_EQ(player->getCurrentTime(), 0.75f);
    // 15 frames lead to 9.75 + 15/64, about 9.98; the sixteenth reaches exactly 10.
    player->seekTo(9.75f);
    step(15);
    EXPECT_TRUE(player->isPlaying());
    step(1);
    EXPECT_EQ(player->getState(), State::Completed);
    // Targets are limited to the range from 0 to the duration, also after completion, and a seek
    // raises no event.
    player->seekTo(-3.0f);
    EXPECT_EQ(player->getCurrentTime(), 0.0f);
    player->seekTo(50.0f);
    EXPECT_EQ(player->getCurrentTime(), 10.0f);
    player->stop();
    EXPECT_EQ(player->getCurrentTime(), 0.0f);
    player->stop();  // stopped already
    // Each real change of state gives one event. The second pause and the second stop change
    // nothing and so add nothing.
    EXPECT_EQ(events_, (std::vector<Event>{Event::PLAYING, Event::PAUSED, Event::PLAYING, Event::COMPLETED,
                                           Event::STOPPED}));
}

TEST_F(VideoPlayerTest, ASeekBeforeTheStartIsKept) {
    VideoDurationRegistry::getInstance()->setDuration("course_mv.mp4", 4.0f);
    RefPtr<VideoPlayer> player(makePlayer());
    player->setFileName("course_mv.mp4");
    player->seekTo(3.5f);
    scene_->addChild(player.get());
    // Counted from the kept position: 3.5 + 31/64 is still below 4, and one more frame reaches it.
    step(31);
    EXPECT_TRUE(player->isPlaying());
    step(1);
    EXPECT_EQ(events_, (std::vector<Event>{Event::PLAYING, Event::COMPLETED}));
}

TEST_F(VideoPlayerTest, LeavingTheSceneStopsTheClockButNotThePlayback) {
    VideoDurationRegistry::getInstance()->setDuration("course_mv.mp4", 5.0f);
    RefPtr<VideoPlayer> player(makePlayer());
    player->setFileName("course_mv.mp4");
    scene_->addChild(player.get());
    step(8);
    // The player's RefPtr keeps it alive outside the scene. The 8 frames before removal and the 8
    // after its return add up to 16/64, or 0.25; those in between do not count.
    player->removeFromParentAndCleanup(false);
    step(8);
    EXPECT_EQ(player->getCurrentTime(), 0.125f);
    EXPECT_TRUE(player->isPlaying());
    scene_->addChild(player.get());
    step(8);
    EXPECT_EQ(player->getCurrentTime(), 0.25f);
    EXPECT_EQ(events_, std::vector<Event>{Event::PLAYING}) << "no pause or second start from the lifecycle";
}

TEST_F(VideoPlayerTest, ExtensionsAndThePlatformsNextAndClose) {
    VideoDurationRegistry::getInstance()->setDuration("course_mv.mp4", 5.0f);
    VideoPlayer* player = makePlayer();
    player->setTitle("05 Robot car");
    player->setFileName("course_mv.mp4");
    scene_->addChild(player);
    EXPECT_EQ(player->getTitle(), "05 Robot car");

    player->showControl();
    EXPECT_TRUE(player->isControlShown());
    player->setControlEnabled(false);
    player->showControl();
    EXPECT_FALSE(player->isControlShown());
    // The second call came while controls were disabled, so it is neither shown nor counted.
    EXPECT_EQ(player->getShowControlCount(), 1);
    player->setControlEnabled(true);

    EXPECT_TRUE(player->simulateNextPressed());
    player->hideNext();
    EXPECT_TRUE(player->isNextHidden());
    EXPECT_FALSE(player->simulateNextPressed()) << "a hidden control cannot be tapped";

    // Closing through exit raises CLOSE, and pressing close afterwards adds no second one.
    player->exit();
    EXPECT_EQ(player->getState(), State::Closed);
    player->simulateClosePressed();  // closed already
    step(64);
    EXPECT_EQ(player->getCurrentTime(), 0.0f) << "a closed player's clock stands still";
    EXPECT_EQ(events_, (std::vector<Event>{Event::PLAYING, Event::NEXT, Event::CLOSE}));
    // Pins the numeric values, so reordering the enum would fail here even though the named
    // comparisons still pass.
    EXPECT_EQ(static_cast<int>(Event::NEXT), 4);
    EXPECT_EQ(static_cast<int>(Event::CLOSE), 5);
}

// The video page removes itself on close; the player is its child and dies inside the call.
TEST_F(VideoPlayerTest, AListenerMayRemoveThePlayersPage) {
    engine::Node* page = engine::Node::create();
    scene_->addChild(page);
    VideoPlayer* player = VideoPlayer::create();
    page->addChild(player);
    step(1);
    int closes = 0;
    player->addEventListener([&](engine::Ref*, Event type) {
        if (type == Event::CLOSE) {
            ++closes;
            // Destroys the page and the player while the player is still inside its own event
            // call. The player pointer must not be used after simulateClosePressed, so the checks
            // read only closes and the scene.
            page->removeFromParent();
        }
    });
    player->simulateClosePressed();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // One more frame shows that nothing in the main loop still refers to the destroyed player.
    step(1);
}

TEST_F(VideoPlayerTest, WithoutAFileThereIsNothingToPlay) {
    VideoPlayer* player = makePlayer();
    scene_->addChild(player);
    testing::internal::CaptureStderr();
    player->setFileName("course_mv_missing.mp4");
    player->play();
    // The file exists in folder 5 but not in 6, so a full path must be checked as well, not taken
    // as given.
    player->setFileName(dir_ + "course/base/6/course_mv.mp4");
    player->play();
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(player->getState(), State::Idle);
    // Without a file a seek is not remembered, unlike the seek in the Ready state tested above.
    player->seekTo(3.0f);
    step(10);
    EXPECT_EQ(player->getCurrentTime(), 0.0f);
    EXPECT_TRUE(events_.empty());

    // An unregistered file lasts the default: 0, so it completes on its first frame.
    player->setFileName("course_mv.mp4");
    step(1);
    EXPECT_EQ(events_, (std::vector<Event>{Event::PLAYING, Event::COMPLETED}));
    // The request log starts with the first setFileName, although that call found no file.
    EXPECT_EQ(player->getCalls().front(), "setFileName");
}

}  // namespace
