#include "shell/PendingScreen.h"

#include <functional>
#include <new>

#include "course/CourseMenu.h"
#include "engine/ui/Text.h"
#include "settings/SettingLayer.h"
#include "settings/UserInfoLayer.h"
#include "src/shell/ShellFixture.h"

namespace {

class PendingScreenTest : public ShellFixture {};

// The settings screen as its opener makes it: no factory.
PendingScreen* settings() {
    auto* screen = new (std::nothrow) SettingLayer();
    if (!screen || !screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

}  // namespace

TEST_F(PendingScreenTest, APendingScreenNamesItsClassTakesEveryTouchAndClosesWithReturn) {
    const std::pair<const char*, std::function<PendingScreen*()>> screens[] = {
        {"CourseMenu", [] { return CourseMenu::create(); }},
        {"UserInfoLayer", [] { return UserInfoLayer::create(); }},
        {"SettingLayer", settings},
    };
    startServer();
    runScene(engine::Scene::create());
    countTouchesReachingTheScene();
    for (const auto& [name, make] : screens) {
        PendingScreen* screen = make();
        ASSERT_NE(screen, nullptr) << name;
        runningScene()->addChild(screen);
        EXPECT_EQ(screen->getName(), name);
        EXPECT_EQ(screen->getClassName(), name);
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(screen->getNodeByName("title"))->getString(), name);
        touches.tap(engine::Vec2(1024, 200));
        EXPECT_EQ(touchesBelow, 0) << name;
        tap(screen->getNodeByName("return"));
        EXPECT_EQ(runningScene()->getChildByName(name), nullptr) << name;
    }
    // The settings screen asks the server for its version check as the real one does.
    settle();
    ASSERT_FALSE(server_->requests().empty());
    EXPECT_EQ(server_->requests().back().route, "FirmZanUpdate_check_update");
}
