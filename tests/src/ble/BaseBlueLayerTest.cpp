#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ble/BaseBlueLayer.h"
#include "ble/BlueService.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "support/BleRig.h"

using testsupport::BleRig;

namespace {

class RecordingLayer : public BaseBlueLayer {
public:
    static RecordingLayer* create() { return engine::createObject<RecordingLayer>(); }
    bool init() override {
        BaseBlueLayer::init();
        addBlueEventListener("deviceConnected");
        addBlueEventListener("deviceDisconnected");
        return true;
    }
    void eventCallback(engine::EventCustom* event) override { heard.push_back(event->getEventName()); }
    std::vector<std::string> heard;
};

TEST(BaseBlueLayerTest, ScreensHearTheirEventsWhileOnTheScene) {
    BleRig rig;
    auto* base = BaseBlueLayer::create();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getContentSize().width, engine::Director::getInstance()->getWinSize().width);

    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    auto* layer = RecordingLayer::create();
    layer->retain();
    scene->addChild(layer);
    BlueService::getInstance()->deviceConnected("Orrin", "AA");
    BlueService::getInstance()->didDiscoverCharacteristicsForService(0);
    BlueService::getInstance()->deviceDisconnected();
    EXPECT_EQ(layer->heard, (std::vector<std::string>{"deviceConnected", "deviceDisconnected"}));

    layer->removeFromParent();
    BlueService::getInstance()->deviceConnected("Orrin", "AA");
    EXPECT_EQ(layer->heard.size(), 2u);
    layer->release();
}

}  // namespace
