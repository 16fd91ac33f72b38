/*
 * Checks how a screen's Bluetooth listeners follow its life on the scene. The service raises
 * events, and small layers that subscribe in init() note what reaches eventCallback(). One test
 * removes the layer from outside and expects silence afterwards; the other lets the layer remove
 * itself in the middle of an event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ble/BaseBlueLayer.h"
#include "ble/BlueService.h"
#include "engine/base/Director.h"
#include "engine/base/WeakPtr.h"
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
    // Keeps the names in order of arrival, so the test can check both which events came and their
    // sequence.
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
    // Keeps the layer alive past removeFromParent(), so heard can still be read; the release() at
    // the end pairs with it.
    layer->retain();
    scene->addChild(layer);
    BlueService::getInstance()->deviceConnected("Orrin", "AA");
    // init() subscribed to nothing but connect and disconnect, so this call must leave no trace in
    // heard.
    BlueService::getInstance()->didDiscoverCharacteristicsForService(0);
    BlueService::getInstance()->deviceDisconnected();
    EXPECT_EQ(layer->heard, (std::vector<std::string>{"deviceConnected", "deviceDisconnected"}));

    layer->removeFromParent();
    BlueService::getInstance()->deviceConnected("Orrin", "AA");
    // Still the two names from before: off the scene, the layer misses the second connect.
    EXPECT_EQ(layer->heard.size(), 2u);
    layer->release();
}

// Removed by its own handler, a screen lives until the handler returns.
class SelfRemovingLayer : public BaseBlueLayer {
public:
    static SelfRemovingLayer* create() { return engine::createObject<SelfRemovingLayer>(); }
    bool init() override {
        BaseBlueLayer::init();
        addBlueEventListener("deviceDisconnected");
        return true;
    }
    void eventCallback(engine::EventCustom*) override {
        removeFromParent();
        // Uses members after the removal, so a layer destroyed inside removeFromParent() would be
        // accessed after its end.
        heard.push_back(getName());
    }
    std::vector<std::string> heard;
};

TEST(BaseBlueLayerTest, AScreenThatEndsItselfInItsHandlerLivesThroughIt) {
    BleRig rig;
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    auto* layer = SelfRemovingLayer::create();
    layer->setName("flow");
    scene->addChild(layer);
    // Any further reference left from creation would keep the layer alive and make the expiry
    // check below fail.
    rig.frames(1);  // only the scene holds it now
    engine::WeakPtr<SelfRemovingLayer> watched(layer);
    BlueService::getInstance()->deviceDisconnected();
    // Whatever kept the layer alive during the handler must have let go by the time the service
    // call returns.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(scene->getChildByName("flow"), nullptr);
}

}  // namespace
