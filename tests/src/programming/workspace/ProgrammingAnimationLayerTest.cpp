/*
 * Opens the animation card for several block kinds, checks its name text and the place of its
 * animation, lets it run, and then closes it. A touch beside the card must leave it open, while
 * the OK button removes it.
 */
#include <gtest/gtest.h>

#include "engine/loader/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programming/workspace/ProgrammingAnimationLayer.h"
#include "src/programming/ScreenFixture.h"
#include "ui/VisibleRect.h"

namespace {

class AnimationCardTest : public ScreenFixture {};

TEST_F(AnimationCardTest, EachKindShowsItsNameAndItsLoopingAnimation) {
    struct Case {
        int kind;
        // How far above the screen's centre the animation sits: 200 for kind 16, nothing for kinds
        // 1 and 12.
        float raised;
    };
    const Case cases[] = {{1, 0}, {5, 60}, {16, 200}, {21, 60}, {12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Held weakly so that the scene is the card's owner. Once OK takes it out, the pointer
        // expires and shows the release.
        const engine::WeakPtr<ProgrammingAnimationLayer> card(ProgrammingAnimationLayer::create());
        card->initUI(c.kind);
        scene_->addChild(card.get(), 300);
        engine::Node* animation = card->getChildByName("ProgrammingAnimationLayer");
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->getPosition(), VisibleRect::center() + engine::Vec2(0, c.raised));
        auto* name = dynamic_cast<engine::ui::Text*>(testing_support::TouchInjector::findNode(card.get(), "Text_1"));
        EXPECT_EQ(name->getString(),
                  CommonManager::getInstance()->getStringByName("ElementName" + std::to_string(c.kind)));
        // A timeline never finishes as an action: it stays on its node, looping.
        frames(200);
        ASSERT_EQ(animation->getNumberOfRunningActions(), 1u);

        // Touches beside the card do nothing; OK closes it.
        injector_->tap(engine::Vec2(20, 20));
        EXPECT_FALSE(card.expired());
        auto* ok = dynamic_cast<engine::ui::Button*>(testing_support::TouchInjector::findNode(card.get(), "Button_1"));
        EXPECT_EQ(ok->getTitleText(), CommonManager::getInstance()->getStringByName("btn_ok"));
        tap(ok);
        frame();
        EXPECT_TRUE(card.expired());
    }
}

}  // namespace
