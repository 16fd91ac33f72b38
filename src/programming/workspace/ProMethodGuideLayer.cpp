#include "programming/workspace/ProMethodGuideLayer.h"

#include "engine/ui/Button.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"

ProMethodGuideLayer* ProMethodGuideLayer::create() { return engine::createObject<ProMethodGuideLayer>(); }

ProMethodGuideLayer::ProMethodGuideLayer() = default;

bool ProMethodGuideLayer::init() { return Layer::init(); }

void ProMethodGuideLayer::nextGuide() { ++stepsAdvanced_; }

ElementUnit* ProMethodGuideLayer::createElement(const std::string& text) {
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* canvas = operation->getCruEditingLayer();
    if (!canvas) return nullptr;
    ElementNormal* block = ElementNormal::create();
    if (!block) return nullptr;
    canvas->addChild(block);
    block->initElementByIndex(ELEMENT_NUMBER);
    if (engine::Node* root = block->getSceneRoot()) {
        if (engine::Node* field = root->getChildByName("FileNode_1")) {
            if (auto* button = dynamic_cast<engine::ui::Button*>(field->getChildByName("Button_1"))) {
                button->setTitleText(text);
            }
        }
    }
    operation->addElementUnitSingle(block);
    return block;
}
