/*
 * Puts a small subclass of PendingScreen over an empty scene and checks that it carries its class
 * name, keeps touches from the scene below and is removed by its return button.
 */
#include "shell/PendingScreen.h"

#include "engine/ui/Text.h"
#include "src/shell/ShellFixture.h"

namespace {

class PendingScreenTest : public ShellFixture {};

// Every screen the shell left pending has its real body now: one standing for a later screen.
class LaterScreen : public PendingScreen {
public:
    static LaterScreen* create() { return createPending<LaterScreen>(); }
    LaterScreen() : PendingScreen("LaterScreen") {}
};

}  // namespace

TEST_F(PendingScreenTest, APendingScreenNamesItsClassTakesEveryTouchAndClosesWithReturn) {
    runScene(engine::Scene::create());
    // The listener sits on the scene itself, so a tap that the screen lets through would raise
    // touchesBelow above zero.
    countTouchesReachingTheScene();
    PendingScreen* screen = LaterScreen::create();
    ASSERT_NE(screen, nullptr);
    runningScene()->addChild(screen);
    EXPECT_EQ(screen->getName(), "LaterScreen");
    EXPECT_EQ(screen->getClassName(), "LaterScreen");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(screen->getNodeByName("title"))->getString(), "LaterScreen");
    touches.tap(engine::Vec2(1024, 200));
    EXPECT_EQ(touchesBelow, 0);
    tap(screen->getNodeByName("return"));
    EXPECT_EQ(runningScene()->getChildByName("LaterScreen"), nullptr);
}
