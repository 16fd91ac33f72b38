/*
 * Shows questions fetched from the server as a list of foldable items. init builds the fixed parts
 * of the page, onEnter sends a request, and a reply with result 0 runs initList, which reads the
 * questions from CommonManager. A tap on an item's bar calls toggle, which keeps no record of its
 * own: the visibility of the answer panel is the fold state, and the item's size and its node's
 * position have to change together with it.
 */
#include "settings/ProblemLayer.h"

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/action/RotateTo.h"
#include "engine/base/WeakPtr.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "net/KelHttpClient.h"
#include "ui/LayerMask.h"
#include "ui/VisibleRect.h"

namespace {

constexpr float kArrowTurn = 0.2f;
constexpr float kPanelFlip = 0.25f;
constexpr float kFolded = 180.0f;
constexpr float kOpen = 0.0f;

}  // namespace

ProblemLayer::~ProblemLayer() {
    // A request may outlive the page, so each one still alive gets an empty callback; lock skips
    // those already gone.
    for (const std::weak_ptr<KelHttpClient>& pending : clients) {
        if (auto request = pending.lock()) request->setCallBack({});
    }
    client.reset();
}

bool ProblemLayer::init() {
    if (!engine::Layer::init()) return false;
    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    // A layout that does not load still counts as success: list stays null and initList returns at
    // once.
    if (!root) return true;
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(VisibleRect::center());
    root->setName("ui_settingProblemLayer");
    addChild(root);
    if (auto* title = dynamic_cast<engine::ui::Text*>(root->getChildByName("Text_2"))) {
        title->setString(CommonManager::getInstance()->getStringByName("set_problem2"));
    }
    list = dynamic_cast<engine::ui::ListView*>(root->getChildByName("ListView_2"));
    if (list) list->setScrollBarEnabled(false);
    if (auto* back = dynamic_cast<engine::ui::Widget*>(root->getChildByName("return"))) {
        back->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
            removeFromParentAndCleanup(true);
        });
        back->setPosition(CommonManager::getInstance()->convertPos(back->getPosition()));
    }
    if (auto* hidden = dynamic_cast<engine::ui::Widget*>(root->getChildByName("Button_3"))) {
        hidden->setEnabled(false);
        hidden->setVisible(false);
    }
    return true;
}

void ProblemLayer::onEnter() {
    client = KelHttpClient::create();
    if (client) {
        // Assigning client drops the page's hold on the previous request, so this weak entry is
        // what lets the destructor reach older ones too.
        clients.push_back(client);
        engine::WeakPtr<ProblemLayer> self(this);
        client->setCallBack([self](int result) {
            if (result == 0 && self) self->initList();
        });
        client->getQuestions(1);
    }
    engine::Layer::onEnter();
}

void ProblemLayer::initList() {
    if (!list) return;
    const std::vector<QuestionInfo> questions = CommonManager::getInstance()->getQuestionList();
    list->removeAllItems();
    auto* loader = engine::LayoutLoader::getInstance();
    for (const QuestionInfo& question : questions) {
        auto* item = engine::ui::Widget::create();
        engine::Node* node = loader->createNode(kItemLayout);
        if (!item || !node) continue;
        list->pushBackCustomItem(item);
        node->setName("problemNode");
        item->addChild(node);
        auto* bar = dynamic_cast<engine::ui::Widget*>(node->getChildByName("Button_2"));
        if (!bar) continue;
        // Lets a drag that starts on the bar reach the list as well, so the list can scroll; the
        // answer's scroll view below keeps its touches to itself.
        bar->setSwallowTouches(false);
        // The folded item is as large as the bar alone, with the node at its centre. This size
        // fits a hidden Node_1, so the layout has to start with the panel hidden.
        const engine::Size folded = bar->getContentSize();
        node->setPosition(folded.width / 2, folded.height / 2);
        item->setContentSize(folded);
        if (auto* text = dynamic_cast<engine::ui::Text*>(node->getChildByName("Text_1"))) text->setString(question.question);
        if (auto* arrow = dynamic_cast<engine::ui::Widget*>(node->getChildByName("Button_1"))) arrow->setEnabled(false);
        engine::Node* panel = node->getChildByName("Node_1");
        auto* scroll = panel ? dynamic_cast<engine::ui::ScrollView*>(panel->getChildByName("ScrollView_1")) : nullptr;
        if (scroll) {
            scroll->setSwallowTouches(true);
            scroll->setScrollBarEnabled(false);
            if (auto* answer = dynamic_cast<engine::ui::Text*>(scroll->getChildByName("Text_1_0"))) {
                answer->setString(question.content);
                const float width = scroll->getContentSize().width;
                // The text is set first because the height depends on it: the width is fixed,
                // height 0 leaves the other side open, and the resulting height sizes the
                // container. In a view 600 wide, an answer that comes out 300 tall gives a
                // container of 600 by 310.
                answer->setTextAreaSize(engine::Size(width - 10, 0));
                scroll->setInnerContainerSize(engine::Size(width, answer->getContentSize().height + 10));
                answer->setPositionY(scroll->getInnerContainerSize().height);
            }
        }
        // The raw pointers are the bar's own ancestors, which hold the bar and with it this
        // listener.
        bar->addClickEventListener([this, item, node](engine::Ref*) { toggle(item, node); });
    }
}

void ProblemLayer::toggle(engine::ui::Widget* item, engine::Node* itemRoot) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    engine::Node* panel = itemRoot->getChildByName("Node_1");
    engine::Node* background = panel ? panel->getChildByName("Image_2") : nullptr;
    engine::Node* arrow = itemRoot->getChildByName("Button_1");
    if (!panel || !background) return;
    const engine::Size grow = background->getContentSize();
    engine::Size size = item->getContentSize();
    float target = kOpen;
    if (panel->isVisible()) {
        panel->setVisible(false);
        // Takes off exactly what unfolding added and centres the node again, so repeated taps do
        // not make it drift.
        size = engine::Size(size.width - grow.width, size.height - grow.height);
        item->setContentSize(size);
        itemRoot->setPosition(size.width / 2, size.height / 2);
        target = kFolded;
    } else {
        panel->setVisible(true);
        // Starts edge-on and turns flat, so the panel seems to swing open.
        panel->setRotation3D(engine::Vec3(-90, 0, 0));
        panel->runAction(engine::RotateTo::create(kPanelFlip, engine::Vec3(0, 0, 0)));
        item->setContentSize(engine::Size(size.width + grow.width, size.height + grow.height));
        // With a bar of 1000 by 100 and a background of 900 by 300, the item becomes 1900 by 400
        // and the node moves from (500, 50) to (950, 350). It rises by the full added height,
        // which leaves the 300 below for the answer.
        itemRoot->setPosition(itemRoot->getPositionX() + grow.width / 2, itemRoot->getPositionY() + grow.height);
    }
    if (arrow) arrow->runAction(engine::RotateTo::create(kArrowTurn, target));
    if (list) list->forceDoLayout();
}
