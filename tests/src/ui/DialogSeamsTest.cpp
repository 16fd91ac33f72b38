/*
 * Checks what reaches the screen when a service has no dialog handler of its own. Each test clears
 * the handler or hook, triggers the event, and then looks at two things: the strings the factory's
 * observer collected, and the dialog or loading layer found on the scene by name. The observer
 * sits on a shared factory, so it is set after the base fixture is ready and cleared before that
 * fixture goes down.
 */
#include <string>
#include <vector>

#include "android/NativeMethods.h"
#include "ble/BlueService.h"
#include "core/KelTool.h"
#include "engine/ui/Text.h"
#include "net/DialogBridge.h"
#include "platform/NativeHandlers.h"
#include "programming/model/ElementOperation.h"
#include "platform/ToolService.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/DialogFactory.h"
#include "ui/LoadingView.h"
#include "ui/PopMenu.h"

namespace {

// Without handlers of their own, the services show their dialogs and layers through the factory.
class DialogSeamsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        DialogFactory::getInstance()->setDialogObserver(
            [this](const std::string& title, const std::string& text, const std::string& name, PopMenu*) {
                shown.push_back(title + "|" + text + "|" + name);
            });
    }
    void TearDown() override {
        // The observer holds a pointer to this test, and the factory outlives it, so it must be
        // cleared here.
        DialogFactory::getInstance()->setDialogObserver(nullptr);
        UiFixture::TearDown();
    }

    // Null when the scene has no child of that name or the child is no PopMenu, so tests assert on
    // it before using it.
    PopMenu* dialog() const { return dynamic_cast<PopMenu*>(scene->getChildByName("dialog")); }
    // The button must exist in the menu and have a Text child named "tx", as neither lookup is
    // checked.
    static std::string label(PopMenu* menu, const std::string& button) {
        auto* tx = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName(button, menu)->getChildByName("tx"));
        return tx->getString();
    }

    std::vector<std::string> shown;
};

TEST_F(DialogSeamsTest, RobotLinkDialogs) {
    BlueService* service = BlueService::getInstance();
    service->setDialogHandler(nullptr);
    service->deviceDisconnected();
    EXPECT_EQ(shown, std::vector<std::string>{"Note|Link lost|dialog"});
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(KelTool::getNodeByName("cancel", dialog())->isVisible());
}

TEST_F(DialogSeamsTest, StoreUpdateOfferIsOkOnlyWithTheUpgradeLabel) {
    registerNativeHandlers();
    ToolService::getInstance()->setUpdateDialog(nullptr);
    Java_com_tolvex_orrin_sdk_1utils_Keltool_updateToast();
    EXPECT_EQ(shown, std::vector<std::string>{"Note|A new version|dialog"});
    PopMenu* menu = dialog();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(KelTool::getNodeByName("cancel", menu)->isVisible());
    EXPECT_EQ(label(menu, "ok"), "Upgrade");
    ASSERT_TRUE(touches.tapNode("ok"));
    EXPECT_EQ(android::JavaLayer::getInstance()->keltool().storeRequests(), 1);
    // Tapping ok both makes the one store request and takes the dialog off the scene.
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(DialogSeamsTest, BlockEditorDialogsAnswerThroughTheFactory) {
    ElementOperation* op = ElementOperation::getInstance();
    op->setDialogHandler(nullptr);
    std::vector<int> answers;
    // The callback holds answers by reference, so the tap that fires it has to come while this
    // test still runs.
    op->showDialog("Note", "Delete it?", [&answers](int button) { answers.push_back(button); }, false, "dialog");
    EXPECT_EQ(shown, std::vector<std::string>{"Note|Delete it?|dialog"});
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(KelTool::getNodeByName("cancel", dialog())->isVisible());
    ASSERT_TRUE(touches.tapNode("ok"));
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(DialogSeamsTest, NetworkErrorAndLoadingLayer) {
    DialogBridge::resetHooks();
    DialogBridge::showNetworkError(false);
    // With false nothing is shown at all, so the single entry expected below comes from the second
    // call.
    EXPECT_TRUE(shown.empty());
    DialogBridge::showNetworkError(true);
    EXPECT_EQ(shown, std::vector<std::string>{"Note|No network|dialog"});
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(KelTool::getNodeByName("cancel", dialog())->isVisible());

    DialogBridge::showLoading();
    DialogBridge::showLoading();
    EXPECT_NE(dynamic_cast<LoadingView*>(scene->getChildByName("loading")), nullptr);
    size_t views = 0;
    // Counting by type also catches a second loading layer that a lookup by name would hide behind
    // the first.
    for (engine::Node* child : scene->getChildren()) views += dynamic_cast<LoadingView*>(child) ? 1 : 0;
    EXPECT_EQ(views, 1u);
    DialogBridge::removeLoading();
    EXPECT_EQ(scene->getChildByName("loading"), nullptr);
}

}  // namespace
