#include <gtest/gtest.h>

#include "ble/BlueDataManager.h"
#include "core/CommonManager.h"
#include "settings/FirmwareUpdate.h"
#include "support/BleRig.h"

namespace {

TEST(FirmwareUpdateTest, WithoutItsScreenCreationGivesNothingAndTheKeepAliveComesBack) {
    testsupport::BleRig rig;
    rig.linkUp();
    for (auto [version, keepAlive] : {std::make_pair(VersionCode{1, 0, 0, 0}, true),
                                      std::make_pair(VersionCode{0, 1, 0, 0}, false)}) {
        CommonManager::getInstance()->setSysVersion(version);
        BlueDataManager* queue = BlueDataManager::getInstance();
        queue->setCheckBle(false);
        queue->getColor(1);
        queue->getMainSN();
        for (FirmwareModule module : {FIRMWARE_MODULE, FIRMWARE_CONTROLLER}) {
            EXPECT_EQ(FirmwareUpdate::create(module), nullptr);
            EXPECT_EQ(queue->getQueueSize(), 0u) << "switching the keep-alive off empties the queue";
            EXPECT_EQ(queue->getCheckBle(), keepAlive);
        }
    }
}

}  // namespace
