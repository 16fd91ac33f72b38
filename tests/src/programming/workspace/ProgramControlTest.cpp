#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BleReplyMessageData.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "platform/NativeHandlers.h"
#include "programming/model/ElementOperation.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "sim/SimFrameDump.h"
#include "support/BleRig.h"

using android::JavaLayer;
using android::SimRadio;
using testsupport::BleRig;

namespace {

// A program read from its file and run by the programming screen's tick, with the link fully
// connected to the simulated controller and its modules listed through their own replies: what
// reaches the robot is exactly the raw speed messages, in the ticks the program gives them.
class ProgramRunEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layouts come from the repository, as the app finds them; the rig keeps its own small
        // texts.
        engine::FileUtils::getInstance()->setResourceRoot(std::filesystem::path(ORRIN_RES_DIR).parent_path().string());
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        registerNativeHandlers();
        radio = std::make_shared<SimRadio>();
        radio->controller().addModule(sim::SimModule::ofType(17091, 1, 2));
        radio->controller().addModule(sim::SimModule::ofType(17091, 2, 2));
        radio->controller().addModule(sim::SimModule::ofType(17091, 3, 5));
        JavaLayer::getInstance()->bluetoothUtils().setRadio(radio);
        radio->attachToFrameLoop();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        rig.frames(1);
        connectAndListModules();
    }
    void TearDown() override { radio->detachFromFrameLoop(); }

    sim::SimController& robot() { return radio->controller(); }
    bool framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            rig.frames(1);
        }
        return done();
    }
    // The reply of the given key raised since the last forgetRecords.
    std::vector<unsigned char> awaitReply(int key) {
        std::vector<unsigned char> found;
        framesUntil(
            [&] {
                for (const auto& e : rig.eventsNamed("ReceiveData")) {
                    if (e.bytes.size() > 9 && e.bytes[7] * 10000 + e.bytes[9] == key) found = e.bytes;
                }
                return !found.empty();
            },
            64);
        rig.forgetRecords();
        return found;
    }
    // What the connect-and-initialise screen does: query, number, read the colour, per module.
    void connectAndListModules() {
        BlueService::getInstance()->connect(robot().address());
        ASSERT_TRUE(framesUntil([this] { return !rig.eventsNamed("dataInterWork").empty(); }, 64));
        rig.forgetRecords();
        for (int id = 1; id <= 3; ++id) {
            BlueDataManager::getInstance()->query();
            const auto identity = awaitReply(10002);
            ASSERT_EQ(identity.size(), 17u) << sim::SimFrameDump::format(robot().received());
            BleReplyMessageData record;
            record.createMessageData(identity.data(), static_cast<int>(identity.size()));
            ASSERT_TRUE(CommonManager::getInstance()->addDevice(record));
            BlueDataManager::getInstance()->setId(id, identity.data() + 10);
            ASSERT_FALSE(awaitReply(10004).empty());
            BlueDataManager::getInstance()->getColor(id);
            const auto colour = awaitReply(10006);
            ASSERT_FALSE(colour.empty()) << sim::SimFrameDump::format(robot().received());
            BleReplyMessageData colourRecord;
            colourRecord.createMessageData(colour.data(), static_cast<int>(colour.size()));
            CommonManager::getInstance()->changeColor(colourRecord);
        }
        ASSERT_EQ(CommonManager::getInstance()->getId(), 3);
        ASSERT_TRUE(framesUntil([] { return BlueDataManager::getInstance()->getQueueSize() == 0; }, 64));
        speedsBefore = robot().speeds().size();
    }
    std::string programFile(const std::string& text) {
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "program.json";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    struct Arrival {
        int channel;
        int code;
        uint64_t frame;
    };
    // Frames one at a time, noting the frame each new speed message reached the robot in.
    std::vector<Arrival> runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            rig.frames(1);
            while (robot().speeds().size() > speedsBefore + arrivals.size()) {
                const sim::SimSpeed& s = robot().speeds()[speedsBefore + arrivals.size()];
                arrivals.push_back({s.channel, s.code, rig.frameCount()});
            }
        }
        return arrivals;
    }

    BleRig rig;
    std::shared_ptr<SimRadio> radio;
    size_t speedsBefore = 0;
    std::vector<Arrival> arrivals;
};

// motor (colour 2, speed 50), wait 1 s, motor (colour 5, speed -30), wait 1 s, motor (colour 2, 0).
const char* const kProgram =
    "[{\"array\":[{\"Index\":1,\"FileNode_1\":\"2\",\"TextField_1\":\"50\",\"BottomArray\":[{\"Index\":2,"
    "\"TextField_1\":\"1\",\"BottomArray\":[{\"Index\":1,\"FileNode_1\":\"5\",\"TextField_1\":\"-30\","
    "\"BottomArray\":[{\"Index\":2,\"TextField_1\":\"1\",\"BottomArray\":[{\"Index\":1,\"FileNode_1\":\"2\","
    "\"TextField_1\":\"0\"}]}]}]}]}],\"pointX\":400.0,\"pointY\":1200.0}]";

TEST_F(ProgramRunEndToEndTest, TheRobotReceivesTheSpeedsInTheirTicksAndTheStop) {
    ASSERT_TRUE(ProgramControl::loadFile(programFile(kProgram)));
    EXPECT_EQ(ProgramControl::blockCount(), 5u);
    EXPECT_EQ(ProgramControl::programText(), kProgram);
    ProgramControl::run();
    EXPECT_TRUE(ProgramControl::isRunning());
    // 3 s of frames at 1/64 s: the program ends after about 2.2 s.
    const auto got = runFrames(64 * 3);
    ASSERT_EQ(got.size(), 4u) << sim::SimFrameDump::format(robot().received());
    // The colour index is the channel. Each module of the colour gets its message, and the queue
    // keeps one speed per channel, so the robot hears the speed once; stops are all sent.
    const std::vector<std::pair<int, int>> expected = {{2, 150}, {5, 30}, {2, 0}, {2, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].channel, expected[i].first) << i;
        EXPECT_EQ(got[i].code, expected[i].second) << i;
    }
    // The two stops of one block go out on consecutive frames (one write per frame).
    EXPECT_EQ(got[3].frame, got[2].frame + 1);
    // Each wait takes ten ticks of the 0.1 s update and acts on the eleventh: 64 frames apart at
    // 1/64 s (ticks on frames 7, 13, 20, ... 64, 71 after the first).
    EXPECT_EQ(got[1].frame, got[0].frame + 64);
    EXPECT_EQ(got[2].frame, got[1].frame + 64);
    EXPECT_EQ(robot().rejectedWrites(), 0);

    // Stopping sends speed code 0 on channel 0.
    ProgramControl::stop();
    EXPECT_FALSE(ProgramControl::isRunning());
    const auto after = runFrames(8);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[4].channel, 0);
    EXPECT_EQ(after[4].code, 0);
}

TEST_F(ProgramRunEndToEndTest, ALoudnessHatDrivesTheMotorsWhenThePhoneHearsIt) {
    ASSERT_TRUE(ProgramControl::loadText(
        "[{\"array\":[{\"Index\":16,\"TextField_1\":\"40\",\"BottomArray\":[{\"Index\":1,\"FileNode_1\":\"5\","
        "\"TextField_1\":\"100\"}]}],\"pointX\":300.0,\"pointY\":900.0}]"));
    ProgramControl::run();
    JavaLayer::getInstance()->sdkCommonUtils().settings().soundLevel = "40";
    EXPECT_TRUE(runFrames(64).empty());
    JavaLayer::getInstance()->sdkCommonUtils().settings().soundLevel = "41";
    const auto got = runFrames(8);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].channel, 5);
    EXPECT_EQ(got[0].code, 200);
    ProgramControl::stop();
}

TEST_F(ProgramRunEndToEndTest, AFileWithoutAProgramLeavesTheCanvasAlone) {
    ASSERT_TRUE(ProgramControl::loadFile(programFile(kProgram)));
    EXPECT_FALSE(ProgramControl::loadFile(programFile("{\"not\":\"a program\"}")));
    EXPECT_FALSE(ProgramControl::loadFile("missing.json"));
    EXPECT_EQ(ProgramControl::blockCount(), 5u);
    // A new program replaces the old one whole, motor blocks included.
    ASSERT_TRUE(ProgramControl::loadText("[{\"array\":[{\"Index\":2}]}]"));
    EXPECT_EQ(ProgramControl::blockCount(), 1u);
    EXPECT_EQ(ProgramControl::screen()->getEditingLayer()->getChildrenCount(), 1u);
}

}  // namespace
