/*
 * Starts the application through its start-up hook and follows the delegate through launch,
 * background, foreground and replacement. The calls append to one shared trace, so the tests
 * compare their order. The hook stores the delegate in a holder outside the engine, which owns it;
 * Application only reports the one that is alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"

using engine::Application;

namespace {

std::vector<std::string> trace;

class Delegate : public Application {
public:
    explicit Delegate(int id) : id_(id) {}
    // Logged too, so that the trace shows when an old delegate goes relative to the new one's
    // start.
    ~Delegate() override { trace.push_back("destroyed " + std::to_string(id_)); }
    void configureSurface() override {
        trace.push_back("surface " + std::to_string(id_));
        // The fourth, fifth and sixth values are read back below as alpha, depth and stencil.
        setGLContextAttrs({8, 8, 8, 8, 24, 8, 0});
    }
    bool onLaunch() override {
        trace.push_back("launch " + std::to_string(id_));
        return true;
    }
    void onBackground() override { trace.push_back("background"); }
    void onForeground() override { trace.push_back("foreground"); }

private:
    int id_;
};

// The app's own holder, as its start-up hook keeps it.
std::unique_ptr<Delegate> holder;
int made = 0;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.clear();
        // The new delegate is built before the assignment destroys the old one, so for a moment
        // two exist.
        Application::setStartupHook([] { holder = std::make_unique<Delegate>(++made); });
    }
    void TearDown() override {
        // The hook is static and would outlast the test, so it is taken out before the delegate is
        // destroyed.
        Application::setStartupHook(nullptr);
        holder.reset();
    }
};

TEST_F(ApplicationTest, RunningCallsTheHookThenConfiguresAndLaunches) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    EXPECT_TRUE(Application::runApplication());
    ASSERT_EQ(Application::getInstance(), holder.get());
    EXPECT_EQ(trace, (std::vector<std::string>{"surface 1", "launch 1"}));
    const auto& attrs = Application::getInstance()->getGLContextAttrs();
    EXPECT_EQ(attrs.alpha, 8);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);

    Application::enterBackground();
    Application::enterForeground();
    EXPECT_EQ(trace.back(), "foreground");
}

TEST_F(ApplicationTest, ASecondStartReplacesTheDelegate) {
    Application::runApplication();
    Application::runApplication();
    EXPECT_EQ(trace, (std::vector<std::string>{"surface 1", "launch 1", "destroyed 1", "surface 2", "launch 2"}));
    // The first delegate was destroyed after the second was made; its destructor must not clear
    // the instance that is now the second's.
    EXPECT_EQ(Application::getInstance(), holder.get());
    holder.reset();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, WithoutADelegateNothingRuns) {
    Application::setStartupHook(nullptr);
    EXPECT_FALSE(Application::runApplication());
    // With no delegate alive there is nobody to notify, and the call must simply do nothing.
    Application::enterBackground();
    EXPECT_TRUE(trace.empty());
}

}  // namespace
