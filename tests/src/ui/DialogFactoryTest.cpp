/*
 * Checks the factory that shows dialogs and layers by name. A dialog goes on the running scene,
 * and a later call with the same name refills the one already there, while a new name gets a new
 * dialog at the next z-order. Tests press real buttons through injected touches and read the
 * answers from vectors filled by the callbacks. The fixture supplies the scene and the starting
 * z-order, and the counter in CommonManager is shared by all dialogs.
 */
#include <string>
#include <vector>

#include "core/KelTool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/DialogFactory.h"
#include "ui/LoadingView.h"
#include "ui/PopMenu.h"

namespace {

class DialogFactoryTest : public UiFixture {
protected:
    static DialogFactory* factory() { return DialogFactory::getInstance(); }

    // Shows a dialog whose callback appends its answer to the given vector. The callback holds the
    // raw pointer, so the vector must outlive any press on the dialog.
    PopMenu* show(const std::string& text, std::vector<int>* answers, const std::string& name = "dialog",
                  bool onlyOk = false, engine::Node* parent = nullptr) {
        return factory()->showDialog("Note", text, [answers](int v) { answers->push_back(v); }, parent, onlyOk, name,
                                     "OK", "Cancel");
    }

    static std::string textOf(PopMenu* dialog, const std::string& name) {
        auto* text = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName(name, dialog));
        // The marker separates a node that is missing, or is not a text, from a text that is
        // empty.
        return text ? text->getString() : "<none>";
    }
    static std::string labelOf(PopMenu* dialog, const std::string& button) {
        engine::Node* node = KelTool::getNodeByName(button, dialog);
        // A button's caption is a child text named "tx", not a property of the button.
        auto* tx = node ? dynamic_cast<engine::ui::Text*>(node->getChildByName("tx")) : nullptr;
        return tx ? tx->getString() : "<none>";
    }
    void press(PopMenu* dialog, const std::string& button) {
        // The tap goes through normal touch dispatch at the button's centre, so a button that is
        // hidden or covered by another dialog does not answer, just as for a user.
        touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName(button, dialog)));
    }
    // Looks at direct children of the scene only, which is where dialogs are placed. Its size
    // shows whether a press closed a dialog or a call made another.
    std::vector<PopMenu*> dialogsOnScene() const {
        std::vector<PopMenu*> out;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) out.push_back(dialog);
        }
        return out;
    }
};

TEST_F(DialogFactoryTest, NewDialogsStackOnTheRunningSceneAtRisingZOrders) {
    std::vector<int> first, second;
    PopMenu* a = show("first", &first);
    PopMenu* b = show("second", &second, "other");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getParent(), scene);
    EXPECT_EQ(a->getName(), "dialog");
    EXPECT_EQ(a->getLocalZOrder(), zStart + 1);
    EXPECT_EQ(b->getLocalZOrder(), zStart + 2);
    // The counter keeps the last order handed out, so the next new dialog goes above both of
    // these.
    EXPECT_EQ(CommonManager::getInstance()->dialogZOrder, zStart + 2);
    EXPECT_EQ(textOf(a, "title"), "Note");
    EXPECT_EQ(textOf(a, "context"), "first");
    // The labels come from the language table, never from the arguments or the layout.
    EXPECT_EQ(labelOf(a, "ok"), "Yes");
    EXPECT_EQ(labelOf(a, "cancel"), "No");

    // The upper dialog takes the touch; each answers its own callback.
    press(b, "ok");
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_TRUE(first.empty());
    press(a, "cancel");
    EXPECT_EQ(first, std::vector<int>{0});
    EXPECT_TRUE(dialogsOnScene().empty());
}

TEST_F(DialogFactoryTest, SameNameReusesTheDialogWithTheNewTextsAndCallback) {
    std::vector<int> first, second;
    PopMenu* a = show("first", &first);
    PopMenu* b = show("second", &second, "dialog", true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(dialogsOnScene().size(), 1u);
    // Refilling uses up no z-order: the dialog and the counter both stay at the first value.
    EXPECT_EQ(b->getLocalZOrder(), zStart + 1);
    EXPECT_EQ(CommonManager::getInstance()->dialogZOrder, zStart + 1);
    EXPECT_EQ(textOf(b, "context"), "second");
    press(b, "ok");
    // The first callback was replaced and not added to, so it must never hear an answer.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_TRUE(dialogsOnScene().empty());
}

TEST_F(DialogFactoryTest, ButtonsAnswerOneAndZeroThenCloseAndTheDialogIsModal) {
    int below = 0;
    auto* button = engine::ui::Button::create("res/ui/common/pop_btn_ok.png");
    button->setPosition(engine::Vec2(200, 200));
    button->addClickEventListener([&](engine::Ref*) { ++below; });
    scene->addChild(button);
    struct Case {
        const char* button;
        int answer;
    };
    // The dialog closes after its answer, so the second pass creates a new one under the same name
    // and does not refill the old.
    for (const Case& c : {Case{"ok", 1}, Case{"cancel", 0}}) {
        std::vector<int> answers;
        PopMenu* dialog = show("text", &answers);
        ASSERT_NE(dialog, nullptr);
        // The button is at (200, 200), beneath the dialog. A tap there must neither reach it nor
        // close the dialog.
        touches.tap(engine::Vec2(200, 200));
        EXPECT_EQ(below, 0) << c.button;
        press(dialog, c.button);
        EXPECT_EQ(answers, std::vector<int>{c.answer}) << c.button;
        EXPECT_TRUE(dialogsOnScene().empty()) << c.button;
    }
    // Without a callback a button only closes.
    PopMenu* quiet = factory()->showDialog("Note", "text", nullptr, nullptr, false, "dialog", "OK", "Cancel");
    ASSERT_NE(quiet, nullptr);
    press(quiet, "ok");
    EXPECT_TRUE(dialogsOnScene().empty());
    touches.tap(engine::Vec2(200, 200));
    // With the last dialog closed the same tap arrives, so the zeros above were due to the
    // dialogs.
    EXPECT_EQ(below, 1);
}

TEST_F(DialogFactoryTest, OkOnlyHidesCancelAndCentresOk) {
    std::vector<int> answers;
    PopMenu* dialog = show("text", &answers, "dialog", true);
    engine::Node* ok = KelTool::getNodeByName("ok", dialog);
    engine::Node* cancel = KelTool::getNodeByName("cancel", dialog);
    EXPECT_FALSE(cancel->isVisible());
    // The middle of the 2048 wide screen.
    EXPECT_EQ(ok->getPositionX(), 1024);
    // The hidden Cancel takes no touch.
    press(dialog, "cancel");
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(dialogsOnScene().size(), 1u);

    show("text", &answers, "dialog", false);
    // Refilling has to undo the one-button form too: Cancel shows again and OK returns from 1024
    // to its place at 1270. The node pointers stay valid because it is the same dialog.
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(ok->getPositionX(), 1270);
}

TEST_F(DialogFactoryTest, CallbackThatRefillsItsOwnDialogLeavesItShown) {
    std::vector<int> followUp;
    std::vector<std::string> order;
    PopMenu* dialog = factory()->showDialog(
        "Note", "Disconnect?",
        [&](int v) {
            order.push_back("first " + std::to_string(v));
            // Uses the name of the dialog whose button is being handled, so this refills it during
            // its own callback. The close that normally follows an answer must then not happen, or
            // the new text would vanish at once.
            show("Disconnected", &followUp, "dialog", true);
        },
        nullptr, false, "dialog", "OK", "Cancel");
    ASSERT_NE(dialog, nullptr);
    press(dialog, "ok");
    EXPECT_EQ(order, std::vector<std::string>{"first 1"});
    ASSERT_EQ(dialogsOnScene().size(), 1u);
    EXPECT_EQ(dialogsOnScene()[0], dialog);
    EXPECT_EQ(textOf(dialog, "context"), "Disconnected");
    EXPECT_FALSE(KelTool::getNodeByName("cancel", dialog)->isVisible());

    press(dialog, "ok");
    EXPECT_EQ(followUp, std::vector<int>{1});
    // The second press runs the follow-up callback alone; the list would have grown if the first
    // were still attached.
    EXPECT_EQ(order.size(), 1u);
    EXPECT_TRUE(dialogsOnScene().empty());
}

TEST_F(DialogFactoryTest, CallbackThatOpensAnotherNameStillCloses) {
    std::vector<int> later;
    // The callback opens a dialog under another name, so the pressed one was not refilled and
    // closes as usual, leaving "other" on the scene.
    PopMenu* dialog = factory()->showDialog(
        "Note", "first", [&](int) { show("second", &later, "other"); }, nullptr, false, "dialog", "OK", "Cancel");
    press(dialog, "cancel");
    ASSERT_EQ(dialogsOnScene().size(), 1u);
    EXPECT_EQ(dialogsOnScene()[0]->getName(), "other");
}

TEST_F(DialogFactoryTest, AParentOnlyScopesTheLookup) {
    auto* holder = engine::Node::create();
    scene->addChild(holder);
    std::vector<int> answers;
    PopMenu* a = show("a", &answers, "dialog", false, holder);
    // The holder is searched for "dialog", but the first one was placed on the scene, so nothing
    // is found and a second is made. Callers that pass a parent get no reuse from this lookup.
    PopMenu* b = show("b", &answers, "dialog", false, holder);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getParent(), scene);
    EXPECT_EQ(b->getParent(), scene);
    // Without the parent the scene's own dialog is found again.
    EXPECT_EQ(show("c", &answers), a);
}

TEST_F(DialogFactoryTest, OverTheBuildManualDialogsTakeCameraMaskFour) {
    std::vector<int> answers;
    PopMenu* plain = show("plain", &answers, "plain");
    // Taken before the manual exists, both to show that 4 is not the default and to compare with
    // later.
    const unsigned short before = plain->getCameraMask();
    EXPECT_NE(before, 4);

    auto* holder = engine::Node::create();
    auto* manual = engine::Node::create();
    // The name is what the factory looks for, and it is found here below the top level of the
    // scene.
    manual->setName("courseManual");
    holder->addChild(manual);
    scene->addChild(holder);
    PopMenu* dialog = show("over the manual", &answers);
    EXPECT_EQ(dialog->getCameraMask(), 4);
    // The mask has to reach the children as well, since each node is drawn by its own mask.
    EXPECT_EQ(KelTool::getNodeByName("context", dialog)->getCameraMask(), 4);
    // Dialogs already open keep their mask until they are shown again.
    EXPECT_EQ(plain->getCameraMask(), before);
    // A re-filled one too.
    EXPECT_EQ(show("again", &answers, "plain")->getCameraMask(), 4);
}

TEST_F(DialogFactoryTest, NothingIsShownWithoutASceneOrWithoutTheLayout) {
    std::vector<int> answers;
    // Leaves the director without a running scene, so there is nowhere to put a dialog.
    engine::Director::getInstance()->reset();
    EXPECT_EQ(show("no scene", &answers), nullptr);

    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    remove("res/csb/common/popMenu.csb");
    // The layout may have been parsed earlier, and a cached copy would hide the removal of the
    // file.
    engine::LayoutLoader::getInstance()->purgeCache();
    const int z = CommonManager::getInstance()->dialogZOrder;
    EXPECT_EQ(show("no layout", &answers), nullptr);
    EXPECT_EQ(PopMenu::create("Note", "x", nullptr), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
    // A failed call must not use up a z-order, so the counter is compared with its value from
    // before.
    EXPECT_EQ(CommonManager::getInstance()->dialogZOrder, z);
}

TEST_F(DialogFactoryTest, ObserverHearsEveryDialogShown) {
    std::vector<std::string> seen;
    std::vector<PopMenu*> dialogs;
    factory()->setDialogObserver(
        [&](const std::string& title, const std::string& text, const std::string& name, PopMenu* dialog) {
            seen.push_back(title + "|" + text + "|" + name);
            dialogs.push_back(dialog);
        });
    std::vector<int> answers;
    PopMenu* one = show("one", &answers);
    PopMenu* two = show("two", &answers);
    PopMenu* three = show("three", &answers, "other");
    // The observer refers to local vectors, so it is taken off before they go out of scope. It
    // also means that "four" is not reported.
    factory()->setDialogObserver(nullptr);
    show("four", &answers);
    EXPECT_EQ(seen, (std::vector<std::string>{"Note|one|dialog", "Note|two|dialog", "Note|three|other"}));
    // The re-filled dialog is reported as the same one.
    EXPECT_EQ(one, two);
    EXPECT_EQ(dialogs, (std::vector<PopMenu*>{one, one, three}));
}

TEST_F(DialogFactoryTest, LoadingLayerIsMadeOnceAndRemovedByName) {
    std::vector<std::string> seen;
    factory()->setLayerObserver([&](const std::string& name, int type) { seen.push_back(name + std::to_string(type)); });
    engine::Node* first = factory()->showLayer("loading", DialogFactory::kTypeLoading);
    ASSERT_NE(dynamic_cast<LoadingView*>(first), nullptr);
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getName(), "loading");
    EXPECT_EQ(first->getTag(), 90001);
    // The second call finds the child by name and returns it. The observer is not told again,
    // which is why the list below has a single entry.
    EXPECT_EQ(factory()->showLayer("loading", DialogFactory::kTypeLoading), first);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(seen, std::vector<std::string>{"loading90001"});

    engine::Node* root = dynamic_cast<LoadingView*>(first)->getLayoutRoot();
    // Keeps the root alive past the removal of its layer, so that its actions can still be counted
    // afterwards.
    root->retain();
    EXPECT_GT(root->getNumberOfRunningActions(), 0u);
    factory()->removeLayer("loading");
    EXPECT_EQ(scene->getChildByName("loading"), nullptr);
    // Removing the layer must also stop the loading animation, which would otherwise still be
    // attached to the retained root.
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    root->release();
    // Removing a layer twice, or one that never existed, does nothing.
    factory()->removeLayer("loading");
    factory()->removeLayer("absent");
}

TEST_F(DialogFactoryTest, LayerTypesWithoutAScreenGiveNothing) {
    // None of these types has a screen behind it, so the result is null and the scene gains no
    // child.
    for (int type : {10001, 12345, 0}) {
        EXPECT_EQ(factory()->showLayer("layer", type), nullptr) << type;
    }
    EXPECT_TRUE(scene->getChildren().empty());
    // An existing child of the name is returned whatever its type.
    auto* other = engine::Node::create();
    scene->addChild(other, 3, "layer");
    // The lookup by name comes before the choice by type, so even 10001, which gives null above,
    // returns the plain node here.
    EXPECT_EQ(factory()->showLayer("layer", 10001), other);
}

TEST_F(DialogFactoryTest, LayersGoToTheGivenParentAtTheirOwnZOrder) {
    auto* holder = engine::Node::create();
    scene->addChild(holder);
    engine::Node* view = factory()->showLayer("loading", DialogFactory::kTypeLoading, holder);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), holder);
    // Layers take no number from the dialog counter.
    EXPECT_EQ(view->getLocalZOrder(), 0);
    EXPECT_EQ(scene->getChildByName("loading"), nullptr);
    // Without a parent the removal looks among the scene's own children, so a layer inside the
    // holder stays. It has to be removed with the same parent it was shown with.
    factory()->removeLayer("loading");
    EXPECT_EQ(view->getParent(), holder);
    factory()->removeLayer("loading", holder);
    EXPECT_TRUE(holder->getChildren().empty());
}

}  // namespace
