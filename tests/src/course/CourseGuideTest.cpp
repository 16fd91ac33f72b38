/*
 * Checks the guide layer of the course screens at two points: what its next button does when no
 * callback is set, and which step numbers change its layout. Each test puts a new layer into the
 * scene, and the positions of four widgets serve as the measure of a layout change.
 */
#include "course/CourseGuide.h"

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/src/course/CourseScreenFixture.h"

namespace {

class CourseGuideTest : public CourseScreenFixture {
protected:
    CourseGuide* guide() {
        CourseGuide* layer = keep(CourseGuide::create());
        EXPECT_NE(layer, nullptr);
        scene->addChild(layer);
        return layer;
    }
    static std::vector<engine::Vec2> widgets(CourseGuide* layer) {
        std::vector<engine::Vec2> at;
        for (const char* name : {"next", "pemra", "jiantou", "toast"}) at.push_back(find(layer, name)->getPosition());
        return at;
    }
};

}  // namespace

TEST_F(CourseGuideTest, NextWithoutACallbackOnlyStopsTheEffectsAndPlaysTheKey) {
    CourseGuide* layer = guide();
    layer->initClip(engine::Sprite::create("res/ui/course/btn/btn_course_build.png"), 4);
    // Cleared after the set-up, so that only the calls and sounds caused by the tap are counted.
    engine::SimpleAudioEngine::getInstance()->reset();
    tap(layer, "next");
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::StopAllEffects).size(), 1u);
    EXPECT_EQ(sounds(), std::vector<std::string>{VoiceManager::getVoiceFile(VOICE_KEY_PRESS)});
    EXPECT_EQ(layer->getStep(), 4);
    EXPECT_EQ(layer->getParent(), scene);
}

TEST_F(CourseGuideTest, OnlyStepsOneToSixAreLaidOut) {
    CourseGuide* layer = guide();
    layer->showGuide(3);
    const auto before = widgets(layer);
    // These lie outside 1 to 6 and have to leave the layout of step 3 as it is; 6, the last step,
    // gives the button its finish text.
    for (int step : {0, 7, -1}) {
        layer->showGuide(step);
        EXPECT_EQ(widgets(layer), before) << step;
    }
    layer->showGuide(6);
    EXPECT_EQ(find<engine::ui::Button>(layer, "next")->getTitleText(),
              CommonManager::getInstance()->getStringByName("finish"));
}
