/*
 * Keeps the chosen phrase as a button tag with a matching title, and looks after the text bubble
 * under "Node_2". getNumber reports the tag, and stopProActor puts the bubble away.
 */
#include "programming/model/ProgrammingActor21.h"

#include "core/CommonManager.h"
#include "engine/scene/TextAlignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programming/model/BlockParameters.h"

ProgrammingActor21* ProgrammingActor21::create() { return engine::createObject<ProgrammingActor21>(); }

void ProgrammingActor21::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 21;
    colorIndex = 1;
    engine::Node* bubble = node ? node->getChildByName("Node_2") : nullptr;
    // A missing bubble or text just skips the centring.
    if (auto* text = bubble ? dynamic_cast<engine::ui::Text*>(bubble->getChildByName("Text_2")) : nullptr) {
        text->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    }
    if (engine::ui::Button* phrase = getParameterButton("FileNode_1")) {
        // The tag is what getNumber returns, so the 0 here and the "voiceContent0" below must stay
        // a pair.
        phrase->setTag(0);
        phrase->setTitleText(CommonManager::getInstance()->getStringByName("voiceContent0"));
    }
}

int ProgrammingActor21::getNumber() {
    engine::ui::Button* phrase = getParameterButton("FileNode_1");
    return phrase ? phrase->getTag() : 0;
}

void ProgrammingActor21::runProActor() { exitCurrentActor(); }

void ProgrammingActor21::stopProActor() {
    engine::Node* root = sceneRoot.get();
    engine::Node* bubble = root ? root->getChildByName("Node_2") : nullptr;
    if (!bubble) return;
    // The text is optional: the bubble is hidden even when it holds none.
    if (auto* text = dynamic_cast<engine::ui::Text*>(bubble->getChildByName("Text_2"))) text->setString("");
    bubble->setVisible(false);
}

void ProgrammingActor21::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
