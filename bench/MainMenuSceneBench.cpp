// The home scene: its init (two cached layouts, the drifting pictures, the wheel and its intro)
// against the same two layouts and the same pictures with the same actions made bare; and an idle
// frame of the home (the pictures drifting, the wheel's idle loops) against those actions and
// timelines stepped bare. Both at 70, 140 and 280 pictures, so their growth shows.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/action/DelayTime.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuScene.h"
#include "support/AppScreens.h"
#include "support/MedianRatioReporter.h"

namespace {

constexpr float kDt = 1.0f / 60;

// 70, 140 or 280 pictures: clouds and stars one to six.
MainMenuScene::Decoration decorationOf(int64_t pictures) {
    MainMenuScene::Decoration d;
    d.clouds = static_cast<int>(pictures / 7);
    d.stars = static_cast<int>(pictures - pictures / 7);
    return d;
}

// The pictures bare: a holder, a picture and its endless drift, as many as the home has.
void addBarePictures(engine::Node* parent, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        engine::Node* holder = engine::Node::create();
        holder->setRotation(static_cast<float>(i % 160) - 80.0f);
        auto* picture = engine::ui::ImageView::create(i % 7 == 0 ? "ui/mainmenu/icon_mainmenu_cloud.png"
                                                                  : "ui/mainmenu/icon_mainmenu_star.png");
        picture->setScale(0.0f);
        holder->addChild(picture);
        picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i % 120) / 10.0f),
            engine::Spawn::create(engine::ScaleTo::create(12.0f, 2.0f), engine::MoveTo::create(12.0f, engine::Vec2(0, 2048))),
            engine::Place::create(engine::Vec2(0, 0)), engine::ScaleTo::create(0.0f, 0.0f))));
        parent->addChild(holder);
    }
}

void BM_HomeInit(benchmark::State& state) {
    engine::Random::getInstance()->seed(3);
    const MainMenuScene::Decoration decoration = decorationOf(state.range(0));
    for (auto _ : state) {
        engine::RefPtr<MainMenuScene> home(MainMenuScene::build(decoration));
        benchmark::DoNotOptimize(home.get());
        state.PauseTiming();
        // Never run, it stops its actions itself, as leaving the scene graph would.
        home->cleanup();
        home.reset();
        engine::Director::getInstance()->getAutoreleasePool()->clear();
        // The audio stand-in records every sound played.
        engine::SimpleAudioEngine::getInstance()->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeInit)->Arg(70)->Arg(140)->Arg(280)->Unit(benchmark::kMicrosecond);

void BM_HomeInitBare(benchmark::State& state) {
    auto* loader = engine::LayoutLoader::getInstance();
    for (auto _ : state) {
        engine::RefPtr<engine::Node> scene(engine::Node::create());
        engine::Node* layout = loader->createNode(MainMenuScene::kLayout);
        scene->addChild(layout);
        scene->addChild(loader->createNode(MainMenu::kLayout));
        addBarePictures(layout, state.range(0));
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene->cleanup();
        scene.reset();
        engine::Director::getInstance()->getAutoreleasePool()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeInitBare)->Arg(70)->Arg(140)->Arg(280)->Unit(benchmark::kMicrosecond);

// A home past its intro and swing, idle.
void BM_HomeIdleFrame(benchmark::State& state) {
    engine::UserDefault::getInstance()->setBoolForKey("mainGuide", true);
    auto* director = engine::Director::getInstance();
    MainMenuScene* home = MainMenuScene::build(decorationOf(state.range(0)));
    director->replaceScene(home);
    for (int i = 0; i < 60 * 8 && home->getBusy(); ++i) director->mainLoop(kDt);
    if (home->getBusy()) state.SkipWithError("the home is still busy");
    for (auto _ : state) director->mainLoop(kDt);
    bench_support::freshScene();
}
BENCHMARK(BM_HomeIdleFrame)->Arg(70)->Arg(140)->Arg(280)->Unit(benchmark::kMicrosecond);

// The same drift and the wheel's idle timelines, stepped on a bare scene.
void BM_HomeIdleFrameBare(benchmark::State& state) {
    engine::Scene* scene = bench_support::freshScene();
    auto* loader = engine::LayoutLoader::getInstance();
    engine::Node* layout = loader->createNode(MainMenuScene::kLayout);
    scene->addChild(layout);
    addBarePictures(layout, state.range(0));
    engine::Node* wheel = loader->createNode(MainMenu::kLayout);
    scene->addChild(wheel);
    const char* const loops[][2] = {
        {"elementBtn", "balloon_animation0"}, {"balloon_s", "balloon_animation0"}, {"honey", "honey_animation0"},
        {"classBtn", "classBtn_animation0"},  {"Image_1", "classBtn_animation0"},  {"Image_2", "classBtn_animation0"},
        {"Image_3", "classBtn_animation0"},   {"Image_4", "classBtn_animation0"},  {"ship", "ship_animation0"},
        {"bub", "ship_animation0"},           {"operateBtn", "ship_animation0"}};
    for (const auto& loop : loops) {
        engine::Timeline* timeline = loader->createTimeline(MainMenu::kLayout);
        wheel->getChildByName(loop[0])->runAction(timeline);
        timeline->play(loop[1], true);
    }
    engine::Timeline* wings = loader->createTimeline(MainMenu::kHoneyLayout);
    wheel->getChildByName("honey")->runAction(wings);
    wings->gotoFrameAndPlay(0, 5, true);
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kDt);
    bench_support::freshScene();
}
BENCHMARK(BM_HomeIdleFrameBare)->Arg(70)->Arg(140)->Arg(280)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench_support::setUpAppScreens("home");
    bench_support::freshScene();
    // The layouts are read once, before anything is measured.
    engine::RefPtr<MainMenuScene> warm(MainMenuScene::build());
    warm->cleanup();
    warm.reset();
    std::vector<bench_support::Comparison> comparisons = {
        {"home init / bare, 70 pictures", "BM_HomeInit/70", "BM_HomeInitBare/70", 2},
        {"home init / bare, 140 pictures", "BM_HomeInit/140", "BM_HomeInitBare/140", 2},
        {"home init / bare, 280 pictures", "BM_HomeInit/280", "BM_HomeInitBare/280", 2},
        {"home init, 280 / 70 pictures", "BM_HomeInit/280", "BM_HomeInit/70", 4.5},
        {"idle frame / bare, 70 pictures", "BM_HomeIdleFrame/70", "BM_HomeIdleFrameBare/70", 1.2},
        {"idle frame / bare, 140 pictures", "BM_HomeIdleFrame/140", "BM_HomeIdleFrameBare/140", 1.2},
        {"idle frame / bare, 280 pictures", "BM_HomeIdleFrame/280", "BM_HomeIdleFrameBare/280", 1.2},
        {"idle frame, 280 / 70 pictures", "BM_HomeIdleFrame/280", "BM_HomeIdleFrame/70", 4.5}};
    // Each again on the thread's CPU time, which the waits of a loaded machine leave out.
    const size_t wall = comparisons.size();
    for (size_t i = 0; i < wall; ++i) {
        bench_support::Comparison cpu = comparisons[i];
        cpu.label += " (CPU)";
        cpu.cpuTime = true;
        comparisons.push_back(cpu);
    }
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
