/*
 * Plays the effect whose number sits in the colour index, then hands on within the same call.
 */
#include "programming/model/ProgrammingActor15.h"

#include <cstdio>

#include "core/AudioCache.h"
#include "core/CommonManager.h"
#include "engine/ui/Button.h"
#include "programming/model/BlockParameters.h"

ProgrammingActor15* ProgrammingActor15::create() { return engine::createObject<ProgrammingActor15>(); }

void ProgrammingActor15::initWithNode(engine::Node* node) {
    sceneRoot = node;
    index = 15;
    // The 7 belongs with the title "MusicName7" set below, so a new block shows the sound it
    // plays.
    colorIndex = 7;
    if (engine::ui::Button* sound = getParameterButton("FileNode_2")) {
        sound->setTitleText(CommonManager::getInstance()->getStringByName("MusicName7"));
    }
}

void ProgrammingActor15::changeText() {
    engine::Node* root = sceneRoot.get();
    initMusic(root ? root->getChildByName("FileNode_2") : nullptr);
}

void ProgrammingActor15::runProActor() {
    char name[32];
    // A colour index of 7 gives "sound_7.wav"; even the longest int needs 22 bytes with the
    // closing zero.
    std::snprintf(name, sizeof name, "sound_%d.wav", colorIndex);
    AudioCache::getInstance()->playEffect(name, false);
    exitCurrentActor();
}

void ProgrammingActor15::copyActorData(ElementUnit* other) { BlockParameters::copy(other, getElement()); }
