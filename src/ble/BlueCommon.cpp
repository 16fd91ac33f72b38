/*
 * Builds the animated landscape and puts the scan list or the connect screen on top of it. The
 * typed create loads the layout first and then calls initOther, since the inner screens are hung
 * under layoutRoot. blueType is the shared state: it decides what the return button does and turns
 * down a second pick from the scan list. Picking a robot switches it to connect and adds the
 * connect screen, whose end callback removes this host. Meanwhile a scheduled updateMap scrolls
 * the cached list of movers each frame.
 */
#include "ble/BlueCommon.h"

#include "ble/BlueConnet.h"
#include "ble/BlueGuide.h"
#include "ble/BlueService.h"
#include "ble/BluetoothList.h"
#include "core/VoiceManager.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "platform/DataTolstatService.h"

namespace {

constexpr const char* kMapKey = "updateMap";
// The host's layout is this wide; it is centred on the screen.
constexpr float kLayoutWidth = 3100.0f;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

BlueCommon* BlueCommon::create() { return createWithCsb<BlueCommon>(kLayout); }

BlueCommon* BlueCommon::create(BlueType type) {
    BlueCommon* host = create();
    if (!host) return nullptr;
    host->setName("BlueCommon");
    host->initOther(type);
    return host;
}

// The scheduled lambda holds a raw this, so it has to be dropped before the object goes.
BlueCommon::~BlueCommon() { unschedule(kMapKey); }

void BlueCommon::initOther(BlueType type) {
    setBlueType(type);
    if (type == BLUE_TYPE_CONNECT) {
        initConnet();
    } else if (type == BLUE_TYPE_SCAN) {
        initScanList();
    }
}

void BlueCommon::initUI() {
    if (engine::Node* grass = getNodeByName("grass")) grass->setLocalZOrder(1);
    if (engine::Node* back = getNodeByName("return")) back->setLocalZOrder(1);

    if (engine::Node* clouds = getNodeByName("cloud")) {
        for (engine::Node* cloud : std::vector<engine::Node*>(clouds->getChildren())) {
            const std::string& name = cloud->getName();
            // The wait is part of the repeated sequence, so it returns in each cycle: "cloud2"
            // waits 4 s, grows for 16 s and vanishes in 0.2 s, while "cloud3" starts growing at
            // once.
            const float wait = name == "cloud3" ? 0.0f : 4.0f;
            const float grow = name == "cloud2" || name == "cloud4" ? 16.0f : 8.0f;
            cloud->setScale(0.0f);
            cloud->setOpacity(0);
            cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::DelayTime::create(wait),
                engine::Spawn::create(engine::FadeIn::create(grow), engine::ScaleTo::create(grow, 1.0f)),
                engine::FadeOut::create(0.1f), engine::ScaleTo::create(0.1f, 0.0f))));
        }
    }
    if (engine::Node* wave = getNodeByName("wave")) {
        wave->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(5.0f), engine::FadeIn::create(2.5f))));
    }
    for (const char* group : {"treeNode", "treeNode_0", "grass", "grass_0"}) animationReed(getNodeByName(group));

    // Has to be set before the return button and the inner screens are placed and before the first
    // updateMap, since their x positions and the wrap limits are derived from it.
    visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    findMovers();
    schedule([this](float dt) { updateMap(dt); }, kMapKey);
}

void BlueCommon::initData() {
    if (engine::UserDefault::getInstance()->getBoolForKey("bleGuide", false)) return;
    if (BlueGuide* guide = BlueGuide::create()) addChild(guide, 10);
}

void BlueCommon::initClick() {
    BaseCsbLayer::initClick();
    auto* back = dynamic_cast<engine::ui::Button*>(getNodeByName("return"));
    if (!back) return;
    back->addClickEventListener([this](engine::Ref*) { onReturn(); });
    // The centred layout overhangs the screen equally on both sides, so the button moves right by
    // one overhang. With 2048 visible points that is (3100 - 2048) / 2 = 526.
    back->setPositionX(back->getPositionX() + (kLayoutWidth - visibleWidth) / 2.0f);
}

void BlueCommon::onEnter() {
    DataTolstatService::getInstance()->recordPage("bluetooth");
    BaseCsbLayer::onEnter();
}

void BlueCommon::onReturn() {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    if (blueType == BLUE_TYPE_CONNECT) {
        if (auto* connect = dynamic_cast<BlueConnet*>(layoutRoot ? layoutRoot->getChildByName("BlueConnet") : nullptr)) {
            // The host is not removed here: finish runs the callback set in initConnet, and that
            // removes it.
            connect->finish();
        }
    } else if (blueType == BLUE_TYPE_SCAN) {
        BlueService::getInstance()->stopScan();
        removeFromParent();
    }
}

void BlueCommon::initScanList() {
    BluetoothList* scanList = BluetoothList::create();
    if (!scanList || !layoutRoot) return;
    scanList->setName("BluetoothList");
    scanList->setChosen([this](const std::string&, const std::string& displayName) {
        // One pick only: a second would run a second flow on the same queue and module list.
        if (blueType == BLUE_TYPE_CONNECT) return;
        // Switched before the connect screen is built, so a further pick meets the guard above and
        // the return button already follows the connect branch.
        blueType = BLUE_TYPE_CONNECT;
        initConnet();
        if (auto* connect = dynamic_cast<BlueConnet*>(layoutRoot->getChildByName("BlueConnet"))) {
            connect->setBlueName(displayName);
        }
    });
    // 1550 is half the layout width, so the list's origin lands on the left edge of the visible
    // part: 1550 - 1024 = 526 for 2048 visible points.
    scanList->setPositionX(1550.0f - visibleWidth / 2.0f);
    layoutRoot->addChild(scanList);
}

void BlueCommon::initConnet() {
    BlueConnet* connect = BlueConnet::create();
    if (!connect || !layoutRoot) return;
    if (engine::Node* back = getNodeByName("return")) back->setVisible(false);
    connect->setName("BlueConnet");
    connect->setFinished([this] { removeFromParent(); });
    connect->setPositionX(1550.0f - visibleWidth / 2.0f);
    layoutRoot->addChild(connect);
}

void BlueCommon::animationReed(engine::Node* group) {
    if (!group) return;
    for (engine::Node* child : std::vector<engine::Node*>(group->getChildren())) {
        // Between 0.00 and 2.00 s, drawn per child so that neighbours do not sway in step. The two
        // rotations cancel out, so the angle does not drift over the repeats.
        const float wait = static_cast<float>(engine::Random::getInstance()->randomInt(0, 200)) / 100.0f;
        const std::string& name = child->getName();
        if (contains(name, "reed")) {
            child->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::DelayTime::create(wait), engine::RotateBy::create(2.0f, 15.0f),
                                         engine::RotateBy::create(2.0f, -15.0f))));
        } else if (contains(name, "grassMove")) {
            child->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::DelayTime::create(wait), engine::RotateBy::create(3.0f, 10.0f),
                                         engine::RotateBy::create(3.0f, -10.0f))));
        }
    }
}

// The first match wins, so the order matters for a name that contains several of these parts. The
// match is by substring: "wave_1" moves with "wave", and "grass_0" with "grass".
float BlueCommon::speedOf(const std::string& name) const {
    if (contains(name, "tree4")) return tree4Speed;
    if (contains(name, "tree3")) return tree3Speed;
    if (contains(name, "tree2")) return tree2Speed;
    if (contains(name, "treeNode")) return treeNodeSpeed;
    if (contains(name, "wave")) return waveSpeed;
    if (contains(name, "grass")) return grassSpeed;
    return 0.0f;
}

// A node past one edge comes back near the other with its overshoot kept, so the motion stays
// even. At a visible width of 1000, x = -1003 becomes -1003 + 1998 = 995, and 1003 becomes -995. A
// node exactly on the limit is not wrapped yet.
void BlueCommon::move(engine::Node* node, float speed, float dt) const {
    float x = node->getPositionX() + speed * dt;
    if (speed < 0.0f && x < -visibleWidth) {
        x += 2.0f * visibleWidth - 2.0f;
    } else if (speed > 0.0f && x > visibleWidth) {
        x -= 2.0f * visibleWidth - 2.0f;
    }
    node->setPositionX(x);
}

void BlueCommon::movingBackground(engine::Node* node, float dt) {
    if (!node) return;
    const float speed = speedOf(node->getName());
    if (speed != 0.0f) move(node, speed, dt);
}

// Movers hold raw pointers. The strips stay valid because strips_ keeps references to them, and
// they are looked up again only while that list is empty. The children of "tree" are not retained
// here, so treeChildren_ records which ones the movers came from.
void BlueCommon::findMovers() {
    movers_.clear();
    treeChildren_.clear();
    if (!treeGroup_) treeGroup_ = getNodeByName("tree");
    if (treeGroup_) {
        treeChildren_ = treeGroup_->getChildren();
        for (engine::Node* child : treeChildren_) movers_.push_back(Mover{child, speedOf(child->getName())});
    }
    if (strips_.empty()) {
        for (const char* name : {"wave", "wave_1", "grass", "grass_0"}) {
            if (engine::Node* strip = getNodeByName(name)) strips_.emplace_back(strip);
        }
    }
    for (const engine::RefPtr<engine::Node>& strip : strips_) movers_.push_back(Mover{strip.get(), speedOf(strip->getName())});
}

void BlueCommon::updateMap(float dt) {
    // The speeds come from the names, which do not change: they are found again only when the
    // children of "tree" do.
    if (treeGroup_ && treeGroup_->getChildren() != treeChildren_) findMovers();
    // The comparison above must come before this loop: after a child of "tree" is removed, the old
    // list could still point at it.
    for (const Mover& mover : movers_) {
        if (mover.speed != 0.0f) move(mover.node, mover.speed, dt);
    }
}
