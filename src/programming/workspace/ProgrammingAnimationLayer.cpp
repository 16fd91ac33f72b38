/*
 * Builds a card from two layouts: a frame with the block's name and an OK button, and over it the
 * looping animation for the block kind. init lays only the mask, so initUI has to follow with the
 * kind number, which selects the name, the animation and its height.
 */
#include "programming/workspace/ProgrammingAnimationLayer.h"

#include <cstdio>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programming/model/eElementIndex.h"
#include "ui/LayerMask.h"
#include "ui/VisibleRect.h"

namespace {

const char* const kFrameLayout = "csb/flash/element_animation_bg.csb";

// How far above the centre a kind's animation sits.
float raiseOf(int n) {
    if (n == ELEMENT_WHEN_TILTED || n == ELEMENT_WHEN_VOICE) return 60.0f;
    if (n == ELEMENT_WHEN_LOUDER) return 200.0f;
    return 0.0f;
}

}  // namespace

ProgrammingAnimationLayer* ProgrammingAnimationLayer::create() { return engine::createObject<ProgrammingAnimationLayer>(); }

ProgrammingAnimationLayer::ProgrammingAnimationLayer() = default;

bool ProgrammingAnimationLayer::init() {
    if (!Layer::init()) return false;
    // The negative order keeps the mask beneath the frame and animation, which are added later at
    // the default order.
    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    return true;
}

void ProgrammingAnimationLayer::initUI(int n) {
    engine::LayoutLoader* loader = engine::LayoutLoader::getInstance();
    CommonManager* common = CommonManager::getInstance();
    if (engine::Node* frame = loader->createNode(kFrameLayout)) {
        frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        frame->setPosition(VisibleRect::center());
        addChild(frame);
        if (auto* ok = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("Button_1", frame))) {
            ok->setTitleText(common->getStringByName("btn_ok"));
            ok->addClickEventListener([this](engine::Ref*) {
                VoiceManager::getInstance()->stopAllVoice();
                // Comes last because removal can destroy the layer this listener captured.
                removeFromParent();
            });
        }
        if (auto* name = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("Text_1", frame))) {
            // The number goes in unpadded here but padded to three digits in the animation path:
            // kind 5 gives "ElementName5" and "element_animation_005.csb".
            name->setString(common->getStringByName("ElementName" + std::to_string(n)));
        }
    }
    char path[64];
    std::snprintf(path, sizeof path, "csb/flash/element_animation_%03d.csb", n);
    engine::Node* animation = loader->createNode(path);
    // A kind without an animation layout keeps the frame with its name and button.
    if (!animation) return;
    animation->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    animation->setPosition(VisibleRect::center() + engine::Vec2(0.0f, raiseOf(n)));
    animation->setName("ProgrammingAnimationLayer");
    addChild(animation);
    if (engine::Timeline* timeline = loader->createTimeline(path)) {
        // The timeline is loaded apart from the node though from the same path; it starts at frame
        // 0, loops, and moves only once run as an action on that node.
        timeline->gotoFrameAndPlay(0, true);
        animation->runAction(timeline);
    }
}
