/*
 * Asks the user a question and passes the answer to a callback. create runs init, which loads the
 * layout and wires the buttons, and then initData, which fills in the texts and the callback; that
 * order matters because the texts go into nodes of the loaded layout. Both buttons end in answer,
 * which runs the callback and decides by fillCount whether the dialog leaves. Calling initData
 * again reuses the same dialog for a new question.
 */
#include "ui/PopMenu.h"

#include <new>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kLayout = "res/csb/common/popMenu.csb";
constexpr float kWrapWidth = 740.0f;
constexpr float kOkAloneX = 1024.0f;
constexpr float kOkBesideCancelX = 1270.0f;

engine::ui::Text* textChild(engine::Node* parent, const std::string& name) {
    // Looks at direct children only, and gives null for a missing parent, a missing child or one
    // that is not a text.
    return parent ? dynamic_cast<engine::ui::Text*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

PopMenu* PopMenu::create(const std::string& title, const std::string& text, Callback callback) {
    auto* dialog = new (std::nothrow) PopMenu();
    if (!dialog) return nullptr;
    if (!dialog->init()) {
        // Not yet autoreleased at this point, so a failed dialog is deleted directly.
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->initData(title, text, std::move(callback));
    return dialog;
}

PopMenu::~PopMenu() = default;

bool PopMenu::init() {
    if (!engine::Layer::init()) return false;
    // Must come before initClick, which searches layoutRoot for the buttons.
    if (!initUI()) return false;
    initClick();
    return true;
}

bool PopMenu::initUI() {
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    // Checked before anything is added, so a failed load leaves no dim layer behind.
    if (!root) return false;
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(dim, 0);
    layoutRoot = root;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    layoutRoot->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    layoutRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(layoutRoot, 1);
    return true;
}

void PopMenu::initClick() {
    if (auto* listener = engine::EventListenerTouchOneByOne::create()) {
        listener->setSwallowTouches(true);
        // Claims all touches that reach the layer, which together with swallowing keeps the screen
        // behind it from reacting.
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    CommonManager* common = CommonManager::getInstance();
    // Accepts any widget, not just a button. One that is missing is skipped, label and handler
    // alike.
    if (auto* cancel = dynamic_cast<engine::ui::Widget*>(KelTool::getNodeByName("cancel", layoutRoot))) {
        setButtonLabel("cancel", common->getStringByName("btn_cancel"));
        cancel->addClickEventListener([this](engine::Ref*) { answer(0); });
    }
    if (auto* ok = dynamic_cast<engine::ui::Widget*>(KelTool::getNodeByName("ok", layoutRoot))) {
        setButtonLabel("ok", common->getStringByName("btn_ok"));
        ok->addClickEventListener([this](engine::Ref*) { answer(1); });
    }
}

void PopMenu::answer(int value) {
    // The callback may re-fill, remove or replace this dialog; keep it alive until done.
    engine::RefPtr<PopMenu> keep(this);
    // Example: create leaves the count at 1. If the callback calls initData, it becomes 2, differs
    // from the saved 1, and the dialog stays; otherwise both are 1 and it is removed.
    const unsigned int filled = fillCount;
    // A copy: a re-fill replaces the stored callback while this one runs.
    const Callback answered = callback;
    // An empty callback is allowed: the button then just closes the dialog.
    if (answered) answered(value);
    if (fillCount == filled) removeFromParent();
}

void PopMenu::initData(const std::string& title, const std::string& text, Callback newCallback) {
    // Raised on each fill, even with identical texts, so answer notices a repeat of the same
    // question too.
    ++fillCount;
    setTitle(title);
    setContext(text);
    callback = std::move(newCallback);
}

void PopMenu::setTitle(const std::string& text) {
    engine::Node* bg = layoutRoot ? layoutRoot->getChildByName("bg") : nullptr;
    if (auto* title = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("title", bg))) title->setString(text);
}

// Sets the message and fits the scrolling area to it. The order matters: the text and its wrap
// width come first, because the height measured afterwards depends on both. If a node on the path
// bg, list, txLayout, context is missing, the message is left unset.
void PopMenu::setContext(const std::string& text) {
    KelTool::kelLog("context == %s", text.c_str());
    engine::Node* bg = layoutRoot ? layoutRoot->getChildByName("bg") : nullptr;
    engine::Node* list = bg ? bg->getChildByName("list") : nullptr;
    engine::Node* txLayout = list ? list->getChildByName("txLayout") : nullptr;
    engine::ui::Text* context = textChild(txLayout, "context");
    if (!context) return;
    context->setString(text);
    context->ignoreContentAdaptWithSize(true);
    // A height of 0 sets no limit: lines wrap at 740 and the text grows downwards as far as it
    // needs.
    context->setTextAreaSize(engine::Size(kWrapWidth, 0));
    const engine::Size textSize = context->getContentSize();
    // Adds 100 to the height as margin: a text 300 high gets an area of 400.
    txLayout->setContentSize(engine::Size(textSize.width, textSize.height + 100));
    // The list has to lay out its items again now, since the item's size has just changed.
    if (auto* listView = dynamic_cast<engine::ui::ListView*>(list)) listView->forceDoLayout();
    const engine::Size area = txLayout->getContentSize();
    context->setPosition(area.width / 2, area.height / 2);
}

void PopMenu::setButtonLabel(const std::string& buttonName, const std::string& text) {
    if (auto* tx = textChild(KelTool::getNodeByName(buttonName, layoutRoot), "tx")) tx->setString(text);
}

void PopMenu::setOkTx(const std::string& text) { setButtonLabel("ok", text); }

void PopMenu::setCancelTx(const std::string& text) { setButtonLabel("cancel", text); }

void PopMenu::showOnly(bool flag) {
    if (engine::Node* cancel = KelTool::getNodeByName("cancel", layoutRoot)) cancel->setVisible(!flag);
    // Moves OK only sideways; its height on the screen stays as the layout set it. Passing false
    // after true restores the arrangement with two buttons.
    if (engine::Node* ok = KelTool::getNodeByName("ok", layoutRoot)) ok->setPositionX(flag ? kOkAloneX : kOkBesideCancelX);
}
