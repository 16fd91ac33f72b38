/*
 * Walks a new user through the programming screen by showing one node of a loaded layout after
 * another. The step buttons are wired once in init and carry their step number as a tag; a press
 * reads that tag, shows the following node and hides the node the button sits in. The label text
 * and the spoken guide of a step share one key, so the two stay matched. Node lookups go through
 * stepNode, which finds nothing until init has stored the loaded layout.
 */
#include "programming/workspace/ProgrammingGuideLayer.h"

#include <string>

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "ui/LayerMask.h"
#include "ui/VisibleRect.h"

namespace {

const char* const kLayout = "csb/programming/proGuideLayer.csb";

std::string text(const std::string& key) { return CommonManager::getInstance()->getStringByName(key); }

bool largeFonts() {
    const int language = CommonManager::getInstance()->language;
    return language == 0 || language == 1;
}

// Step 3 gives "guide_proedit_3", used both as the text name and as the voice name.
std::string stepKey(int step) { return "guide_proedit_" + std::to_string(step); }

}  // namespace

ProgrammingGuideLayer* ProgrammingGuideLayer::create() { return engine::createObject<ProgrammingGuideLayer>(); }

ProgrammingGuideLayer::ProgrammingGuideLayer() = default;

bool ProgrammingGuideLayer::init() {
    if (!Layer::init()) return false;
    // At -1 the mask lies behind the layout, which is added at 3, so the step buttons stay within
    // reach.
    if (LayerMask* mask = LayerMask::create()) addChild(mask, -1);
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!root) return false;
    root->setName("MyProgrammingGuideLayer");
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(VisibleRect::center());
    addChild(root, 3);
    rootNode_ = root;
    CommonManager* common = CommonManager::getInstance();
    common->changeCsb(root, false);
    if (engine::Node* title = root->getChildByName("title")) common->changeCsbTitle(title);

    for (int step = 1; step <= kStepCount; ++step) {
        engine::Node* node = stepNode(step);
        // A step the layout does not hold is passed over, and the others are still wired.
        if (!node) continue;
        fillStep(step, node);
        if (auto* button = node->getChildByName<engine::ui::Button>("Button_1")) {
            button->setTitleText(text(step < kLastStep ? "next" : "finish"));
            // onNextBtnCallback learns from this tag which step was pressed.
            button->setTag(step);
            button->addClickEventListener([this](engine::Ref* sender) { onNextBtnCallback(sender); });
        }
    }
    guideStep_ = 1;
    // The first voice waits one second. The callback captures nothing, so it does not depend on
    // this layer's members.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([] {
                                           VoiceManager::getInstance()->playGuide(stepKey(1));
                                       })));
    // Only the first text is set here; later ones are filled in as their node is shown.
    if (engine::Node* first = stepNode(1)) {
        if (auto* label = first->getChildByName<engine::ui::Text>("Text_1")) label->setString(text(stepKey(1)));
    }
    return true;
}

// Null for a number outside 1 to kStepCount, before the layout is loaded, or when the node is
// absent. Step 4 is looked up as "Node_1_4" under "title", step 7 as "Node_1_7" directly under the
// root.
engine::Node* ProgrammingGuideLayer::stepNode(int step) const {
    engine::Node* root = rootNode_.get();
    if (!root || step < 1 || step > kStepCount) return nullptr;
    engine::Node* parent = step >= 3 && step <= 6 ? root->getChildByName("title") : root;
    return parent ? parent->getChildByName("Node_1_" + std::to_string(step)) : nullptr;
}

// The widgets some steps hold to show a control of the programming screen.
void ProgrammingGuideLayer::fillStep(int step, engine::Node* node) {
    switch (step) {
        case 1:
            if (engine::Node* stencil = node->getChildByName("Image_stencil")) {
                if (auto* label = stencil->getChildByName<engine::ui::Text>("Text_1")) {
                    label->setString(text("cardType0"));
                    label->setFontSize(largeFonts() ? 60.0f : 45.0f);
                }
            }
            break;
        case 2:
            if (auto* picture = node->getChildByName<engine::ui::ImageView>("Image_stencil")) {
                picture->loadTexture(CommonManager::getInstance()->getResByName("ui/guide/icon_course_pro"));
            }
            break;
        case 4:
            if (auto* field = node->getChildByName<engine::ui::TextField>("TextField_1")) {
                field->setString(text("my_programming"));
                field->setFontSize(largeFonts() ? 80.0f : 50.0f);
            }
            break;
        case 8:
            if (auto* label = node->getChildByName<engine::ui::Text>("Text_1_0")) label->setString(text("running"));
            break;
        default:
            break;
    }
}

void ProgrammingGuideLayer::onNextBtnCallback(engine::Ref* sender) {
    ++guideStep_;
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int step = button ? button->getTag() : 0;
    VoiceManager* voice = VoiceManager::getInstance();
    // The voice is stopped first so that no guide speech outlasts the layer. Removal may free this
    // object, so the method returns without touching a member again.
    if (step == kLastStep) {
        voice->stopAllVoice();
        removeFromParent();
        return;
    }
    voice->playVoice(VOICE_KEY_PRESS);
    // With the button of step 3, this speaks "guide_proedit_4", then shows and labels the node of
    // step 4.
    voice->playGuide(stepKey(step + 1));
    if (engine::Node* next = stepNode(step + 1)) {
        next->setVisible(true);
        if (auto* label = next->getChildByName<engine::ui::Text>("Text_1")) label->setString(text(stepKey(step + 1)));
    }
    // The button's parent is the step node it was found in, so the old step is hidden without a
    // second lookup.
    if (button && button->getParent()) button->getParent()->setVisible(false);
}
