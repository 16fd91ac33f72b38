/*
 * Covers the screen with a dim layer and stops touches from reaching what lies behind. Both forms
 * of init run the layer's own init and then initResources, which creates the dim layer and the
 * listener; the form with a text also hangs a spinner and a label on the dim layer.
 */
#include "ui/LayerMask.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "ui/VisibleRect.h"

LayerMask* LayerMask::create() { return engine::createObject<LayerMask>(); }

LayerMask::~LayerMask() = default;

bool LayerMask::init() {
    if (!engine::Layer::init()) return false;
    initResources();
    return true;
}

// Returning true claims the touch, and the listener swallows only touches that are claimed.
bool LayerMask::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

engine::LayerColor* LayerMask::initResources() {
    // The two parts are checked separately, so a call after a partial failure makes just the
    // missing one. The result is null when the dim layer could not be made.
    if (!colorLayer) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        colorLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, visible.height);
        if (colorLayer) {
            colorLayer->setName("LayerColor");
            addChild(colorLayer, 0);
        }
    }
    if (!maskListener) {
        maskListener = engine::EventListenerTouchOneByOne::create();
        if (maskListener) {
            maskListener->setSwallowTouches(true);
            maskListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
                return onTouchBegan(touch, event);
            };
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(maskListener, this);
        }
    }
    return colorLayer;
}

bool LayerMask::init(std::string text) {
    if (!engine::Layer::init()) return false;
    engine::LayerColor* dim = initResources();
    // Without a dim layer the spinner and the text go directly on this layer.
    engine::Node* holder = dim ? static_cast<engine::Node*>(dim) : this;
    engine::Vec2 spinnerPos = VisibleRect::center();
    float spinnerHeight = 0.0f;
    if (auto* spinner = engine::Sprite::create("bg/ui_lang_white.png")) {
        spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        spinner->setPosition(spinnerPos);
        // Half a turn per second, so a full turn takes 2 s.
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 180.0f)));
        holder->addChild(spinner);
        spinnerHeight = spinner->getContentSize().height;
    }
    label = engine::Label::createWithSystemFont(text, "res/fonts/zt1.TTF", 22, engine::Size::ZERO,
                                                engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (label) {
        // Measured from the spinner's lower edge: with the centre at y 500 and a spinner 100 high
        // the label sits at 380. If the picture did not load, the height is 0 and the label sits
        // at 430.
        label->setPosition(spinnerPos.x, spinnerPos.y - spinnerHeight / 2 - 70);
        holder->addChild(label);
    }
    return true;
}
