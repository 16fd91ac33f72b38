/*
 * Walks the first-use guide on the real programming screen. A free opening leaves the guide among
 * the screen's children, where the helper finds it by type; the tests then tap its step buttons
 * and read its labels back. Expected texts come from the string table loaded at that moment, so
 * the language has to be set before the guide is opened. The helper also stores the screen
 * pointer, so it must run before a test touches the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "programming/workspace/ProgrammingGuideLayer.h"
#include "src/programming/ScreenFixture.h"

namespace {

class FirstUseGuideTest : public ScreenFixture {
protected:
    // The first free opening: the guide over the screen.
    ProgrammingGuideLayer* openGuide() {
        screen_ = open(0);
        for (engine::Node* node : screen_->getChildren()) {
            if (auto* guide = dynamic_cast<ProgrammingGuideLayer*>(node)) return guide;
        }
        // Null when no guide was found, which the tests assert on before they use the result.
        return nullptr;
    }
    static std::string text(const std::string& key) { return CommonManager::getInstance()->getStringByName(key); }
    static engine::ui::Button* next(ProgrammingGuideLayer* guide, int step) {
        return guide->stepNode(step)->getChildByName<engine::ui::Button>("Button_1");
    }
    static std::string said(ProgrammingGuideLayer* guide, int step) {
        return guide->stepNode(step)->getChildByName<engine::ui::Text>("Text_1")->getString();
    }

    ProgrammingMainLayer* screen_ = nullptr;
};

TEST_F(FirstUseGuideTest, EightStepsOneAtATimeThenTheScreenIsFree) {
    // Held weakly because the last step destroys the guide; expired() can then be asked without
    // touching freed memory.
    const engine::WeakPtr<ProgrammingGuideLayer> guide(openGuide());
    ASSERT_FALSE(guide.expired());
    EXPECT_EQ(guide->getRootNode()->getName(), "MyProgrammingGuideLayer");
    EXPECT_EQ(guide->getGuideStep(), 1);
    EXPECT_EQ(said(guide.get(), 1), text("guide_proedit_1"));
    for (int step = 1; step <= ProgrammingGuideLayer::kStepCount; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(guide->stepNode(step)->isVisible(), step == 1);
        EXPECT_EQ(next(guide.get(), step)->getTag(), step);
        EXPECT_EQ(next(guide.get(), step)->getTitleText(), text(step < 8 ? "next" : "finish"));
    }
    // Steps 3 to 6 lie in the title bar.
    EXPECT_EQ(guide->stepNode(4)->getParent()->getName(), "title");

    // Ends at 7 because each pass looks at step + 1: the tap on step 7 brings up step 8, whose
    // button closes the guide instead.
    for (int step = 1; step < 8; ++step) {
        SCOPED_TRACE(step);
        tap(next(guide.get(), step));
        EXPECT_FALSE(guide->stepNode(step)->isVisible());
        EXPECT_TRUE(guide->stepNode(step + 1)->isVisible());
        EXPECT_EQ(said(guide.get(), step + 1), text("guide_proedit_" + std::to_string(step + 1)));
        EXPECT_EQ(guide->getGuideStep(), step + 1);
    }
    // While it is open the screen below takes no touch.
    tap(layout(screen_, "Node_menu/Button_2"));
    EXPECT_EQ(screen_->getCruMenuIndex(), 0);

    // The recorded calls add up over the test, so the count before the last tap is kept and the
    // check is on the difference.
    const size_t stops =
        engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::StopAllEffects).size();
    tap(next(guide.get(), 8));
    // One frame gives a release put off to the end of the frame time to happen before expired() is
    // asked.
    frame();
    EXPECT_TRUE(guide.expired());
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::StopAllEffects).size(),
              stops + 1);
    // The same tap that did nothing above now selects menu 2, so it was the guide that held it
    // back.
    tap(layout(screen_, "Node_menu/Button_2"));
    EXPECT_EQ(screen_->getCruMenuIndex(), 2);
}

TEST_F(FirstUseGuideTest, ItsControlsShowTheTextsOfTheLanguageItWasBuiltIn) {
    CommonManager* common = CommonManager::getInstance();
    common->language = LANGUAGE_RU;
    common->loadingLangue();
    ProgrammingGuideLayer* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    auto* tab = guide->stepNode(1)->getChildByName("Image_stencil")->getChildByName<engine::ui::Text>("Text_1");
    EXPECT_EQ(tab->getString(), text("cardType0"));
    EXPECT_EQ(tab->getFontSize(), 45.0f);
    auto* picture = guide->stepNode(2)->getChildByName<engine::ui::ImageView>("Image_stencil");
    EXPECT_NE(picture->getRenderFile().find("ui/guide/icon_course_pro_ru.png"), std::string::npos);
    auto* field = guide->stepNode(4)->getChildByName<engine::ui::TextField>("TextField_1");
    EXPECT_EQ(field->getString(), text("my_programming"));
    EXPECT_EQ(field->getFontSize(), 50.0f);
    EXPECT_EQ(guide->stepNode(8)->getChildByName<engine::ui::Text>("Text_1_0")->getString(), text("running"));

    // A language change later leaves it as it was.
    const std::string before = tab->getString();
    // The shown text was copied first, since text() answers in the new language from here on.
    common->language = LANGUAGE_CH;
    common->loadingLangue();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("changeLanguage");
    EXPECT_EQ(tab->getString(), before);
}

}  // namespace
