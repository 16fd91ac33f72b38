#include "programming/workspace/ProgrammingMainLayer.h"

#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RotateTo.h"
#include "engine/math/Color4B.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "programming/model/ElementOperation.h"
#include "programming/workspace/ProMethodGuideLayer.h"

namespace {

constexpr float kHighlightSeconds = 0.1f;
// The delete area along the bottom of the design until the screen's layout gives its place.
constexpr float kBucketWidth = 2048.0f;
constexpr float kBucketHeight = 220.0f;

}  // namespace

ProgrammingMainLayer* ProgrammingMainLayer::create() { return engine::createObject<ProgrammingMainLayer>(); }

ProgrammingMainLayer::ProgrammingMainLayer() = default;
ProgrammingMainLayer::~ProgrammingMainLayer() = default;

bool ProgrammingMainLayer::init() {
    if (!Layer::init()) return false;
    runElement_ = false;
    ElementOperation* operation = ElementOperation::getInstance();
    operation->setCruProgrammingMainLayer(this);
    operation->cleanAllElement();

    engine::Node* canvas = engine::Node::create();
    canvas->setName("FileNode_1");
    addChild(canvas);
    editingLayer_ = canvas;
    operation->setCruEditingLayer(canvas);

    createBucket();
    schedule([this](float dt) { myupdate(dt); }, kRunTick, "myupdate");
    return true;
}

void ProgrammingMainLayer::myupdate(float dt) {
    if (runElement_) ElementOperation::getInstance()->myupdate(dt);
}

// A black area created at alpha 250 and then shown at 0, with the bucket and its lid on it.
void ProgrammingMainLayer::createBucket() {
    engine::LayerColor* area = engine::LayerColor::create(engine::Color4B(0, 0, 0, 250), kBucketWidth, kBucketHeight);
    area->setOpacity(0);
    engine::Sprite* bucket = engine::Sprite::create("ui/Programming/ui_pro_bucket_001.png");
    bucket->setOpacity(0);
    bucket->setPosition(0.5f * kBucketWidth, 0.4f * kBucketHeight);
    area->addChild(bucket, 0, kBucketTag);
    engine::Sprite* lid = engine::Sprite::create("ui/Programming/ui_pro_bucket_002.png");
    lid->setOpacity(0);
    lid->setAnchorPoint(engine::Vec2(1, 0));
    const engine::Size b = bucket->getContentSize();
    lid->setPosition(bucket->getPositionX() + 0.5f * b.width, bucket->getPositionY() + 0.5f * b.height + 10);
    area->addChild(lid, 0, kLidTag);
    addChild(area, 50);
    bucketLayer_ = area;
    isShowBucket_ = false;
}

void ProgrammingMainLayer::hideMune() {
    if (engine::Node* palette = menuListView_.get()) palette->setVisible(false);
    showMune_ = false;
}

void ProgrammingMainLayer::showLayerColor(bool on) {
    engine::LayerColor* area = bucketLayer_.get();
    isShowBucket_ = on;
    if (!area) return;
    engine::Node* bucket = area->getChildByTag(kBucketTag);
    engine::Node* lid = area->getChildByTag(kLidTag);
    if (on) {
        area->runAction(engine::FadeTo::create(kHighlightSeconds, 200));
        if (bucket) bucket->runAction(engine::FadeIn::create(kHighlightSeconds));
        if (lid) {
            lid->runAction(engine::FadeIn::create(kHighlightSeconds));
            lid->runAction(engine::RotateTo::create(kHighlightSeconds, 45.0f));
        }
    } else {
        area->runAction(engine::FadeOut::create(kHighlightSeconds));
        if (bucket) bucket->runAction(engine::FadeOut::create(kHighlightSeconds));
        if (lid) {
            lid->runAction(engine::FadeOut::create(kHighlightSeconds));
            lid->runAction(engine::RotateTo::create(kHighlightSeconds, 0.0f));
        }
    }
}

ProMethodGuideLayer* ProgrammingMainLayer::getMethodGuideLayer() const { return methodGuideLayer_.get(); }

void ProgrammingMainLayer::setMethodGuideLayer(ProMethodGuideLayer* layer) { methodGuideLayer_ = layer; }

engine::ui::MenuItemToggle* ProgrammingMainLayer::getCopyToggle() const { return copyToggle_.get(); }

void ProgrammingMainLayer::setCopyToggle(engine::ui::MenuItemToggle* toggle) { copyToggle_ = toggle; }

engine::LayerColor* ProgrammingMainLayer::getBucketLayer() const { return bucketLayer_.get(); }
