/*
 * Turns a stage description into nodes and actions and plays them against a run time set from
 * outside. initData checks the description, converts frames to seconds and fills two waiting
 * lists; updateAction then takes out what is due, nodes before actions. A flag ties the two
 * together: a node is named by its flag, and an action looks its target up by the same flag
 * through byFlag_. The children list owns the nodes, while byFlag_ holds weak pointers only, so a
 * node may leave at its own time without the index being told.
 */
#include "course/CourseAction.h"

#include <algorithm>
#include <cmath>

#include "core/CommonManager.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "ui/DialogFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Numbers from a description: what is not finite reads 0.
float number(const Value& v) {
    const float f = v.asFloat();
    return std::isfinite(f) ? f : 0.0f;
}

// A colour or opacity byte, held to 0 .. 255.
uint8_t byteOf(float v) {
    // Written as a negated test so that a value that is not a number also gives 0. Fractions are
    // cut off: an opacity of 0.5 comes in as 127.5 and becomes 127.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

// An entry's key; the entries are the player's own copies, so a missing one need not be added.
const Value& at(const ValueMap& m, const char* key) {
    const auto it = m.find(key);
    return it == m.end() ? Value::Null : it->second;
}

std::string fullPath(const std::string& name) { return engine::FileUtils::getInstance()->fullPathForFilename(name); }

// Children with these names are left alone by pause() and resume(), so they keep running while the
// animation stands still.
const char* const kSpared[] = {"pause", "reset", "close"};

bool spared(const engine::Node* child) {
    for (const char* name : kSpared) {
        if (child->getName() == name) return true;
    }
    return false;
}

}  // namespace

CourseAction* CourseAction::create() { return engine::createObject<CourseAction>(); }

bool CourseAction::init() {
    if (!Layout::init()) return false;
    setContentSize(engine::Size(2048, 1536));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(engine::Vec2(1550, 768));
    // Nodes may reach beyond the 2048 x 1536 area and are still drawn.
    setClippingEnabled(false);
    return true;
}

bool CourseAction::initData(ValueMap& description, int stage) {
    Value& fps = description["fps"];
    Value& stages = description["stage"];
    Value& nodes = description["node"];
    Value& timeline = description["timeline"];
    const float rate = fps.asFloat();
    // The negated comparison catches what is not a number as well as 0 and below; infinity needs
    // the second test, as it would make a frame 0 seconds long.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        engine::log("initData: \"fps\" is not a number above 0");
        return false;
    }
    // The types are checked before anything is read as a list or stored, so a refused description
    // leaves the player's own fields as they were.
    if (stages.getType() != Value::Type::VECTOR || nodes.getType() != Value::Type::VECTOR ||
        timeline.getType() != Value::Type::VECTOR) {
        engine::log("initData: \"stage\", \"node\" and \"timeline\" must be arrays");
        return false;
    }
    if (stage < 0 || static_cast<size_t>(stage) >= stages.asValueVector().size()) {
        engine::log("initData: no stage %d", stage);
        return false;
    }
    // The frame length and the stage's first frame must be set before the two lists are read, as
    // both loaders use them. At 25 frames a second a frame lasts 0.04 s, so frame 50 becomes 2 s.
    setTimeFps(1.0f / rate);
    stageStart_ = stages.asValueVector()[static_cast<size_t>(stage)].asInt();
    initNodeData(nodes.asValueVector());
    allTime_ = number(description["alltime"]);
    initActionData(timeline.asValueVector());
    // The music starts where the stage does: with a first frame of 100 at 25 frames a second, 4 s
    // into the file.
    engine::SimpleAudioEngine::getInstance()->playBackgroundMusicAtTime("allMusic.mp3",
                                                                        float(stageStart_) * timeFps_);
    // Nodes already due at the current run time appear at once; the actions wait for the first
    // updateAction. The run time is not changed by loading.
    initSprites();
    return true;
}

void CourseAction::initNodeData(const ValueVector& entries) {
    std::vector<CourseNodeData> nodes;
    for (const Value& entry : entries) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& m = entry.asValueMap();
        // Compared in frames, before the conversion to seconds. An entry that starts exactly on
        // the stage's first frame is kept.
        if (at(m, "time").asInt() < stageStart_) continue;
        CourseNodeData n;
        n.name = at(m, "name").asString();
        n.flag = at(m, "flag").asString();
        n.png = at(m, "png").asString();
        n.time = number(at(m, "time")) * timeFps_;
        n.rmtime = number(at(m, "rmtime")) * timeFps_;
        n.type = at(m, "type").asInt();
        n.x = number(at(m, "x"));
        // The description counts y downwards from the top, the player upwards from the bottom: 200
        // becomes 1336.
        n.y = 1536.0f - number(at(m, "y"));
        n.z = at(m, "z").asInt();
        n.ancx = number(at(m, "ancx"));
        n.ancy = number(at(m, "ancy"));
        n.opacity = number(at(m, "opacity"));
        n.scale = number(at(m, "scale"));
        n.rotate = number(at(m, "rotate"));
        nodes.push_back(std::move(n));
    }
    setNodeList(std::move(nodes));
}

void CourseAction::initActionData(const ValueVector& entries) {
    std::vector<CourseActionData> actions;
    for (const Value& entry : entries) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& m = entry.asValueMap();
        if (at(m, "time").asInt() < stageStart_) continue;
        CourseActionData a;
        a.flag = at(m, "flag").asString();
        a.title = at(m, "title").asString();
        // Kept in frames until the duration is worked out. From frame 50 to finishTime 75 is 25
        // frames, which is 1 s at 25 frames a second.
        const float time = number(at(m, "time"));
        a.time = time * timeFps_;
        a.actionFlag = at(m, "actionFlag").asInt();
        a.duration = (number(at(m, "finishTime")) - time) * timeFps_;
        // Two finite numbers can still give an infinite result when they are very large; such an
        // action takes effect at once.
        if (!std::isfinite(a.duration)) a.duration = 0.0f;
        a.x = number(at(m, "x"));
        a.y = 1536.0f - number(at(m, "y"));
        a.opacity = number(at(m, "opacity"));
        a.scale = number(at(m, "scale"));
        a.rotate = number(at(m, "rotate"));
        a.function = at(m, "function").asInt();
        a.voiceFile = at(m, "voiceFile").asString();
        a.playFlag = at(m, "playFlag").asInt();
        a.isRepeat = at(m, "isRepeat").asBool();
        actions.push_back(std::move(a));
    }
    setTimeLine(std::move(actions));
}

// Nodes come first so that an action due at the same moment finds its target. The step passed in
// is ignored; what is due depends on the run time alone.
void CourseAction::updateAction(float) {
    initSprites();
    initTimelines();
}

void CourseAction::initSprites() {
    // Due entries are moved to a local list that ends with this call, so nothing may keep a
    // reference to them.
    std::vector<CourseNodeData> due;
    nodeList_.takeDue(runTime_, due);
    for (CourseNodeData& node : due) addCourseNode(node);
}

void CourseAction::initTimelines() {
    std::vector<CourseActionData> due;
    timeline_.takeDue(runTime_, due);
    for (CourseActionData& action : due) addTimeAction(action);
}

void CourseAction::addCourseNode(CourseNodeData& node) {
    switch (node.type) {
    case 1: addCourseSprite(node); break;
    case 2: addCourseButton(node); break;
    case 3: addCourseLayerColor(node); break;
    default: break;
    }
}

void CourseAction::addCourseSprite(CourseNodeData& node) {
    // Pictures are looked up under "png/", while a button's path is used as the description gives
    // it.
    engine::Sprite* sprite = engine::Sprite::create(fullPath("png/" + node.png));
    if (!sprite) {
        engine::log("addCourseSprite: no picture png/%s", node.png.c_str());
        return;
    }
    setUpNode(sprite, node, false);
}

void CourseAction::addCourseButton(CourseNodeData& node) {
    engine::ui::Button* button = engine::ui::Button::create(fullPath(node.png), "", "");
    if (!button) {
        engine::log("addCourseButton: no button %s", node.png.c_str());
        return;
    }
    // Built here and copied into the listener, because the node data is gone by the time of a
    // click.
    const std::string text = "你认为是" + node.name + "做的冰淇淋？";
    button->addClickEventListener([text](engine::Ref*) {
        DialogFactory::getInstance()->showDialog(CommonManager::getInstance()->getStringByName("toast"), text, nullptr,
                                                 engine::Director::getInstance()->getRunningScene(), false, "dialog",
                                                 "OK", "Cancel");
    });
    setUpNode(button, node, true);
}

// A colour layer reuses the position fields as its colour: x is red, y green, z blue, and opacity
// from 0 to 1 the alpha. The loader has flipped y, so it is flipped back here: 200 was stored as
// 1336 and gives green 200 again.
void CourseAction::addCourseLayerColor(CourseNodeData& node) {
    const engine::Color4B color(byteOf(node.x), byteOf(1536.0f - node.y), byteOf(float(node.z)),
                                byteOf(node.opacity * 255.0f));
    engine::LayerColor* layer = engine::LayerColor::create(color);
    if (!layer) return;
    layer->setName(node.flag);
    // Centres the visible width on 1024, the middle of the player's 2048: a width of 1600 starts
    // at 224, one of 2048 at 0.
    layer->setPositionX(1024.0f - engine::Director::getInstance()->getVisibleSize().width * 0.5f);
    // The z field holds blue here, so the layer is added at z-order 0.
    addFlagged(layer, 0);
}

void CourseAction::setUpNode(engine::Node* node, const CourseNodeData& data, bool button) {
    node->setAnchorPoint(engine::Vec2(data.ancx, data.ancy));
    node->setPosition(engine::Vec2(data.x, data.y));
    engine::log("name = %s, x = %f, y = %f", data.flag.c_str(), data.x, data.y);
    node->setScale(data.scale);
    node->setOpacity(byteOf(data.opacity * 255.0f));
    // Must be set before addFlagged, which files the node under its name.
    node->setName(data.flag);
    node->setRotation(data.rotate);
    node->setLocalZOrder(data.z);
    if (data.rmtime < allTime_) {
        // The delay counts from now, not from the stage's start: a node of time 2 s and rmtime 5 s
        // leaves 3 s after it is added. The timer is the node's own, so it belongs to the node it
        // removes.
        node->scheduleOnce(
            [node, button](float) {
                // The name is read before the removal, which may free the node.
                if (button) engine::log("rm name = %s", node->getName().c_str());
                node->removeFromParent();
            },
            data.rmtime - data.time, "rm");
    }
    addFlagged(node, data.z);
}

void CourseAction::addFlagged(engine::Node* node, int z) {
    addChild(node, z);
    auto& nodes = byFlag_[node->getName()];
    // Entries of nodes that have left go first, so a flag shown and removed over and over stays short.
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [this](const engine::WeakPtr<engine::Node>& n) { return !n || n->getParent() != this; }),
                nodes.end());
    // A weak pointer, so the index does not keep a removed node alive.
    nodes.emplace_back(node);
}

// Gives null when the flag was never used or its nodes have left, and the actions then do nothing.
// With one live node, the usual case for a flag, no search of the children is needed.
engine::Node* CourseAction::targetOf(const CourseActionData& action) const {
    auto found = byFlag_.find(action.flag);
    if (found == byFlag_.end()) return nullptr;
    engine::Node* only = nullptr;
    for (const auto& node : found->second) {
        if (!node || node->getParent() != this) continue;
        // Two live nodes of one flag: the children decide which comes first, as a name look-up would.
        if (only) return getChildByName(action.flag);
        only = node.get();
    }
    return only;
}

// Flag 1 plays background music and 2 an effect; other values play nothing.
void CourseAction::playSound(const CourseActionData& action) {
    auto* audio = engine::SimpleAudioEngine::getInstance();
    if (action.playFlag == 1) {
        audio->playBackgroundMusic(fullPath(action.voiceFile), action.isRepeat);
    } else if (action.playFlag == 2) {
        const unsigned int id = audio->playEffect(fullPath(action.voiceFile), action.isRepeat, 1.0f, 0.0f, 1.0f);
        // A looping effect does not end by itself, so it is stopped after the action's duration.
        // The timer's key carries the sound's id, for example "playVoice7", so looping sounds that
        // overlap each keep their own timer.
        if (action.isRepeat) {
            scheduleOnce([id](float) { engine::SimpleAudioEngine::getInstance()->stopEffect(id); }, action.duration,
                         "playVoice" + std::to_string(id));
        }
    }
}

// The sound plays first and does not depend on the target, so an action with an unknown flag or
// kind can serve as a sound cue alone.
void CourseAction::addTimeAction(CourseActionData& action) {
    playSound(action);
    switch (action.actionFlag) {
    case 1: moveAction(action); break;
    case 2: fadeAction(action); break;
    case 3: scaleAction(action); break;
    case 4: rotateAction(action); break;
    case 5: changePng(action); break;
    case 6:
    case 7:
    case 8: turnAction(action); break;
    // The kinds from 100 up change several properties together; 106 to 108 are the combined forms
    // of 6 to 8.
    case 100:
    case 106:
    case 107:
    case 108: allAction(action); break;
    default: break;
    }
}

// A duration that is not above 0 sets the value at once.
void CourseAction::moveAction(CourseActionData& action) {
    engine::Node* target = targetOf(action);
    if (!target) return;
    if (action.duration > 0.0f) {
        target->runAction(engine::MoveTo::create(action.duration, engine::Vec2(action.x, action.y)));
    } else {
        target->setPosition(engine::Vec2(action.x, action.y));
    }
}

void CourseAction::fadeAction(CourseActionData& action) {
    engine::Node* target = targetOf(action);
    if (!target) return;
    // The description's 0 to 1 becomes a byte: 0.5 gives 127, and values above 1 give 255.
    const uint8_t opacity = byteOf(action.opacity * 255.0f);
    if (action.duration > 0.0f) {
        target->runAction(engine::FadeTo::create(action.duration, opacity));
    } else {
        target->setOpacity(opacity);
    }
}

void CourseAction::scaleAction(CourseActionData& action) {
    engine::Node* target = targetOf(action);
    if (!target) return;
    if (action.duration > 0.0f) {
        target->runAction(engine::ScaleTo::create(action.duration, action.scale));
    } else {
        target->setScale(action.scale);
    }
}

void CourseAction::rotateAction(CourseActionData& action) {
    engine::Node* target = targetOf(action);
    if (!target) return;
    if (action.duration > 0.0f) {
        target->runAction(engine::RotateTo::create(action.duration, action.rotate));
    } else {
        target->setRotation(action.rotate);
    }
}

void CourseAction::turnAction(CourseActionData& action) {
    engine::Node* target = targetOf(action);
    if (!target) return;
    // Maps a combined kind to its single one, so 106 scales x just as 6 does. The scale is set at
    // once, whatever the duration.
    const int axis = action.actionFlag % 100;
    if (axis == 6) target->setScaleX(action.scale);
    else if (axis == 7) target->setScaleY(action.scale);
    else if (axis == 8) target->setScaleZ(action.scale);
}

void CourseAction::changePng(CourseActionData& action) {
    // This kind takes its picture name from voiceFile. The cast gives null both for a missing
    // target and for one that is not a sprite, such as a button, and nothing changes then.
    auto* sprite = dynamic_cast<engine::Sprite*>(targetOf(action));
    if (sprite) sprite->setTexture(fullPath("png/" + action.voiceFile));
}

void CourseAction::allAction(CourseActionData& action) {
    engine::Node* target = targetOf(action);
    if (!target) return;
    const bool withScale = action.actionFlag == 100;
    // Kinds 106 to 108 set one axis right away and get no ScaleTo below, which would change the
    // other axes too. Kind 100 scales over time with the rest.
    if (!withScale) turnAction(action);
    // A finishTime before the start gives a negative duration; it is held to 0 because the actions
    // are created here without the single kinds' own test.
    const float d = std::max(action.duration, 0.0f);
    std::vector<engine::FiniteTimeAction*> parts = {
        engine::MoveTo::create(d, engine::Vec2(action.x, action.y)),
        engine::FadeTo::create(d, byteOf(action.opacity * 255.0f))};
    if (withScale) parts.push_back(engine::ScaleTo::create(d, action.scale));
    parts.push_back(engine::RotateTo::create(d, action.rotate));
    // The parts run side by side, so they share the duration d instead of adding up to a multiple
    // of it.
    target->runAction(engine::Spawn::create(parts));
}

void CourseAction::pause() {
    auto* audio = engine::SimpleAudioEngine::getInstance();
    audio->pauseAllEffects();
    audio->pauseBackgroundMusic();
    Layout::pause();
    // Walks a copy of the list, so a child added or removed along the way cannot upset the loop.
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        if (!spared(child)) child->pause();
    }
}

void CourseAction::resume() {
    Layout::resume();
    auto* audio = engine::SimpleAudioEngine::getInstance();
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    // Skips the same names as pause(), so a spared child that was paused elsewhere is not woken
    // here.
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        if (!spared(child)) child->resume();
    }
}

void CourseAction::resetAll() {
    removeAllChildren();
    // The nodes have just left, so the index is emptied with them; old entries would only be
    // skipped by targetOf.
    byFlag_.clear();
    unscheduleUpdate();
    // The timer is found by its exact key, so this spelling must match the one it is scheduled
    // under.
    unschedule("actironRun");
    runTime_ = 0.0f;
    timeline_.clear();
    allTime_ = 0.0f;
    // Stops effects only; background music plays on.
    engine::SimpleAudioEngine::getInstance()->stopAllEffects();
    getEventDispatcher()->removeEventListenersForTarget(this);
}

// The stage number has no effect. byFlag_ keeps its entries, which does no harm, as targetOf
// passes over nodes that are no longer children.
void CourseAction::initStage(int) { removeAllChildren(); }
