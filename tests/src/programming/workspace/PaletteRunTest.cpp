/*
 * Tests the palette of blocks and the play toggle on the full programming screen. SetUp() opens
 * the screen for each test, and small helpers reach the tabs, the palette's container, the toggle
 * and the run mask. Tabs rebuild, hide or show the palette; a press on the toggle starts or stops
 * a run if the robot is linked, and otherwise asks for what is missing. Three things must agree:
 * getRunElement(), the toggle's selected index and the presence of LayerMask2. An open tutorial
 * overlay also advances with tabs, runs and stops.
 */
#include <gtest/gtest.h>

#include <string>

#include "ble/BlueService.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MenuItemToggle.h"
#include "programming/model/ElementMenu.h"
#include "programming/workspace/GuideDataManage.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgramControl.h"
#include "src/programming/ScreenFixture.h"

namespace {

class PaletteRunTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen_ = openSeen();
    }
    engine::Node* tab(int i) { return layout(screen_, "Node_menu/Button_" + std::to_string(i)); }
    engine::Node* container() {
        engine::ui::ListView* list = screen_->getMenuListView();
        return list->getItemCount() ? list->getItem(0) : nullptr;
    }
    engine::ui::MenuItemToggle* toggle() { return screen_->getPlayToggle(); }
    void press() { tap(toggle()); }
    // A null result is how the tests recognise a stopped program, as the mask is removed with the
    // run.
    engine::Node* runMask() { return screen_->getRootNode()->getChildByName("LayerMask2"); }

    ProgrammingMainLayer* screen_ = nullptr;
};

TEST_F(PaletteRunTest, CategoryThreeStacksItsNineBlocksUpFromTheLast) {
    screen_->showMune(3);
    const std::vector<ElementMenu*> blocks = screen_->getMenuList();
    const eElementIndex kinds[] = {13, 12, 14, 10, 9, 4, 19, 18, 11};
    ASSERT_EQ(blocks.size(), 9u);
    float y = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i]->getIndex(), kinds[i]);
        // A block's y is the running offset plus its height, cut to a whole number, and a gap of
        // 70 follows. With heights 100 and 120.5 the first lands at 100, the next starts from 170
        // and lands at 290, not 290.5.
        const float top = static_cast<float>(static_cast<int>(y + blocks[i]->getImageSize().height));
        EXPECT_EQ(blocks[i]->getPosition(), engine::Vec2(35, top));
        y = top + 70;
        // The palette's touch rule looks three levels up for the list.
        EXPECT_EQ(blocks[i]->getParent()->getParent()->getParent(), screen_->getMenuListView());
    }
    engine::Node* box = container();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "tempwidget");
    // y has already moved past the last block, so the container's height includes one more gap of
    // 70.
    EXPECT_EQ(box->getContentSize(), engine::Size(540, y));
    EXPECT_EQ(box->getScale(), 0.7f);
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(screen_->getMenuListView()->getItemCount(), 1u);
}

TEST_F(PaletteRunTest, TheShownTabHidesAndShowsThePaletteAndAnotherSwitchesIt) {
    const engine::Node* shown = container();
    const size_t counted = analytics("recordCountEvent", "elementMenu0");
    tap(tab(0));
    EXPECT_FALSE(screen_->getShowMune());
    EXPECT_FALSE(screen_->getMenuListView()->isVisible());
    tap(tab(0));
    EXPECT_TRUE(screen_->getShowMune());
    EXPECT_TRUE(screen_->getMenuListView()->isVisible());
    // The same node is expected back: hiding and showing must not rebuild the palette.
    EXPECT_EQ(container(), shown);
    EXPECT_EQ(analytics("recordCountEvent", "elementMenu0"), counted);

    // Hidden, another tab shows the palette with its blocks.
    tap(tab(0));
    tap(tab(1));
    EXPECT_TRUE(screen_->getShowMune());
    EXPECT_TRUE(screen_->getMenuListView()->isVisible());
    EXPECT_EQ(screen_->getCruMenuIndex(), 1);
    EXPECT_EQ(screen_->getMenuList().size(), 4u);
    EXPECT_EQ(analytics("recordCountEvent", "elementMenu1"), 1u);
    // One effect for each of the four taps: hide, show, hide and switch.
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect).size(), 4u);
}

// Not connected, a press asks for what is missing, in order, and the program stays stopped.
TEST_F(PaletteRunTest, APressWithoutTheRobotAsksForWhatIsMissing) {
    struct Case {
        bool bluetooth, location, permission;
        const char* method;  // the Java request, or "" for the connect dialog
    };
    const Case cases[] = {
        {false, true, true, "enableBluetooth"},
        {true, false, true, "openGPS"},
        {true, true, false, "requestLocationPermission"},
        {true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bluetooth << c.location << c.permission);
        auto& settings = java().bluetoothUtils().settings();
        settings.bluetoothOn = c.bluetooth;
        settings.locationOn = c.location;
        settings.permissionGiven = c.permission;
        // Requests are left ungranted, so a press cannot fix its own setting and go on to start.
        settings.grantsRequests = false;
        java().registry().clearCalls();
        dialogs_.clear();
        press();
        EXPECT_EQ(toggle()->getSelectedIndex(), 0u);
        EXPECT_FALSE(screen_->getRunElement());
        EXPECT_EQ(runMask(), nullptr);
        if (*c.method) {
            EXPECT_EQ(java().registry().countCalls("BluetoothUtils", c.method), 1u);
            EXPECT_TRUE(dialogs_.empty());
        } else {
            ASSERT_EQ(dialogs_.size(), 1u);
            EXPECT_EQ(dialogs_[0].text, CommonManager::getInstance()->getStringByName("ble_disconnectControl"));
            EXPECT_EQ(dialogs_[0].name, "dialog");
        }
    }
    // The dialog's OK opens the connection screens above the dialogs.
    const int counter = CommonManager::getInstance()->dialogZOrder;
    // The last case leaves one dialog open for this answer. The z-order was read beforehand, so
    // the check compares with its value before the connection screens were added.
    answer(1);
    engine::Node* host = scene_->getChildByName("BlueCommon");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getLocalZOrder(), counter + 1);
}

TEST_F(PaletteRunTest, ARunMasksTheScreenUntilStopOrLeaving) {
    // The link must be up before the press, or the toggle would ask for a connection and stay at
    // 0.
    linkUp();
    modules({3});
    canvasBlock(ELEMENT_MOTOR_SPEED);
    press();
    EXPECT_TRUE(screen_->getRunElement());
    EXPECT_EQ(toggle()->getSelectedIndex(), 1u);
    ASSERT_NE(runMask(), nullptr);
    EXPECT_EQ(runMask()->getLocalZOrder(), 1);
    EXPECT_EQ(runMask()->getChildByName("LayerColor")->getOpacity(), 80);
    EXPECT_EQ(analytics("recordCountEvent", "runElement_btn"), 1u);
    // The tick steps it: the motor's speed goes out.
    const size_t writes = java().registry().countCalls("BluetoothUtils", "writeDataToDevice");
    frames(8);
    EXPECT_GT(java().registry().countCalls("BluetoothUtils", "writeDataToDevice"), writes);
    // Touches meet the mask, the toggle still takes them.
    tap(tab(1));
    // The tap on tab 1 did not reach it, so category 0 is still the current one.
    EXPECT_EQ(screen_->getCruMenuIndex(), 0);
    press();
    EXPECT_FALSE(screen_->getRunElement());
    EXPECT_EQ(toggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(runMask(), nullptr);
    EXPECT_EQ(analytics("recordCountEvent", "stopElement_btn"), 1u);
    // The last queued speed is zero, so stopping the program also stops the motor.
    EXPECT_EQ(queuedSpeeds().back(), (Speed{0, 0}));

    // Leaving the screen stops a run.
    press();
    ASSERT_TRUE(screen_->getRunElement());
    screen_->backClick();
    seconds(0.4f);
    EXPECT_FALSE(screen_->getRunElement());
    EXPECT_EQ(toggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(runMask(), nullptr);

    // A lost link does not stop a run.
    open(0);
    press();
    // The link goes down after the run has begun; a press in this state would not have started
    // one.
    BlueService::getInstance()->deviceDisconnected();
    frames(8);
    EXPECT_TRUE(screen_->getRunElement());
}

TEST_F(PaletteRunTest, TabsRunsAndStopsMoveAnOpenTutorialOnByOneStep) {
    std::vector<GuideDataBase> steps(5);
    for (int i = 0; i < 5; ++i) {
        steps[static_cast<size_t>(i)].id = i + 1;
        // Five steps for three expected advances: step 5 remains, so staying on 4 at the end is
        // due to the missing link and not to the list running out.
        steps[static_cast<size_t>(i)].type = i == 0 ? 0 : 2;
    }
    GuideDataManage::getInstance()->setGuideData(steps);
    ProMethodGuideLayer* overlay = ProMethodGuideLayer::create();
    screen_->addChild(overlay, 200);
    screen_->setMethodGuideLayer(overlay);
    overlay->setStep(steps[0]);
    linkUp();
    // Any tab, the shown one too: the palette stays up.
    screen_->onClickRadioButton(tab(0));
    EXPECT_EQ(overlay->getCurrentStep().id, 2);
    // Without a tutorial, a tap on this same tab would have hidden the palette.
    EXPECT_TRUE(screen_->getShowMune());
    EXPECT_TRUE(screen_->getMenuListView()->isVisible());
    press();
    EXPECT_EQ(overlay->getCurrentStep().id, 3);
    // This press stops the run that the one before started; stopping counts as a step as well.
    press();
    EXPECT_EQ(overlay->getCurrentStep().id, 4);
    // Not connected, nothing moves on.
    BlueService::getInstance()->deviceDisconnected();
    press();
    EXPECT_EQ(overlay->getCurrentStep().id, 4);
}

TEST_F(PaletteRunTest, AHostRunIsTheToggleOnceItsChecksHavePassed) {
    // No link is set up here: a host's run goes straight to running, without the requests that a
    // press would raise.
    ProgramControl::run();
    EXPECT_TRUE(screen_->getRunElement());
    EXPECT_EQ(toggle()->getSelectedIndex(), 1u);
    EXPECT_NE(runMask(), nullptr);
    ProgramControl::stop();
    EXPECT_FALSE(screen_->getRunElement());
    EXPECT_EQ(toggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(runMask(), nullptr);
    EXPECT_EQ(analytics("recordCountEvent", "stopElement_btn"), 1u);
}

}  // namespace
