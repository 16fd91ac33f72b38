#include "shell/PendingScreen.h"

#include "engine/ui/Text.h"
#include "settings/UserInfoLayer.h"
#include "src/shell/ShellFixture.h"

namespace {

class PendingScreenTest : public ShellFixture {};

}  // namespace

// The user information screen is the one still pending.
TEST_F(PendingScreenTest, APendingScreenNamesItsClassTakesEveryTouchAndClosesWithReturn) {
    runScene(engine::Scene::create());
    countTouchesReachingTheScene();
    PendingScreen* screen = UserInfoLayer::create();
    ASSERT_NE(screen, nullptr);
    runningScene()->addChild(screen);
    EXPECT_EQ(screen->getName(), "UserInfoLayer");
    EXPECT_EQ(screen->getClassName(), "UserInfoLayer");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(screen->getNodeByName("title"))->getString(), "UserInfoLayer");
    touches.tap(engine::Vec2(1024, 200));
    EXPECT_EQ(touchesBelow, 0);
    tap(screen->getNodeByName("return"));
    EXPECT_EQ(runningScene()->getChildByName("UserInfoLayer"), nullptr);
}
