/*
 * Checks that the dialog factory builds each of the three connection screens by type, places it on
 * the running scene under the given name and tag, and hands back the same layer when asked again.
 */
#include "ble/BlueConnet.h"
#include "ble/BluetoothList.h"
#include "ble/DeviceList.h"
#include "tests/src/ble/ConnectionFixture.h"

namespace {

using ConnectionLayersTest = ConnectionFixture;

TEST_F(ConnectionLayersTest, TheDialogFactoryMakesTheConnectionScreens) {
    DialogFactory* factory = DialogFactory::getInstance();
    engine::Node* scan = factory->showLayer("scan", DialogFactory::kTypeBluetoothList);
    engine::Node* connect = factory->showLayer("connect", DialogFactory::kTypeBlueConnet);
    engine::Node* list = factory->showLayer("list", DialogFactory::kTypeDeviceList);
    EXPECT_NE(dynamic_cast<BluetoothList*>(scan), nullptr);
    EXPECT_NE(dynamic_cast<BlueConnet*>(connect), nullptr);
    EXPECT_NE(dynamic_cast<DeviceList*>(list), nullptr);
    for (auto [layer, name, type] : {std::make_tuple(scan, "scan", DialogFactory::kTypeBluetoothList),
                                     std::make_tuple(connect, "connect", DialogFactory::kTypeBlueConnet),
                                     std::make_tuple(list, "list", DialogFactory::kTypeDeviceList)}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getName(), name);
        EXPECT_EQ(layer->getTag(), type);
        EXPECT_EQ(layer->getParent(), scene);
        // Asking again with a name already on the scene has to return the existing layer, not
        // stack a second one.
        EXPECT_EQ(factory->showLayer(name, type), layer);
    }
    // Without a host the connect screen removes itself when it ends.
    step(64 * 16);
    // The 1024 frames stepped above make 16 seconds at 64 frames a second, enough for the screen
    // to end by itself.
    EXPECT_EQ(scene->getChildByName("connect"), nullptr);
}

}  // namespace
