/*
 * Drives the course programming page by tapping its buttons by node name, then checks what stands
 * in the scene around it. A test first installs a catalogue, and writes a course folder where
 * files matter, then creates the page. Page and test share the running scene, the Java layer and
 * several singletons, so phone settings, stored flags and openers must be set before the tap that
 * reads them. Results are read from the scene's children, the recorded Java calls and the page's
 * own parent.
 */
#include "course/CourseProgram.h"

#include "android/JavaLayer.h"
#include "ble/BlueCommon.h"
#include "ble/BlueService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "shell/JoystickLayer.h"
#include "support/GifWriter.h"
#include "tests/src/course/CourseScreenFixture.h"
#include "ui/CacheGifData.h"
#include "ui/PopMenu.h"

namespace {

class CourseProgramTest : public CourseScreenFixture {
protected:
    // The reference taken by keep() lets a test ask for the page's parent even after a tap has
    // removed it from the scene. A failed creation is recorded and returns null without touching
    // the scene.
    CourseProgram* page(int id, CourseInfoMap info = CourseInfoMap()) {
        CourseProgram* screen = keep(CourseProgram::create(id, std::move(info)));
        EXPECT_NE(screen, nullptr);
        if (screen) scene->addChild(screen);
        return screen;
    }
    static CourseInfoMap info(const std::string& name, const std::string& task) {
        CourseInfoMap map;
        map.set("name", engine::Value(name));
        map.set("programdesc", engine::Value(task));
        return map;
    }
    static size_t javaCalls(const char* method) {
        return android::JavaLayer::getInstance()->registry().countCalls("BluetoothUtils", method);
    }
    static DeviceInfo motor(int id, int colour) {
        DeviceInfo m;
        m.id = id;
        m.colorId = colour;
        m.type = JoystickLayer::kMotorType;
        return m;
    }
    static std::string gif() {
        const auto bytes = testing_support::GifWriter::encode(testing_support::GifWriter::solidFrames(4, 3, {10, 10}));
        return std::string(bytes.begin(), bytes.end());
    }
};

}  // namespace

TEST_F(CourseProgramTest, ShowsTheCoursesNameTaskAndTip) {
    catalogue({2});
    course(2, {{"course_a3.gif", gif()}});
    CourseProgram* screen = page(2, info("Crane", "Lift the load."));
    EXPECT_EQ(find<engine::ui::Text>(screen, "title")->getString(), "Crane");
    EXPECT_EQ(find<engine::ui::Text>(screen, "des")->getString(), "Lift the load.");
    engine::Node* tip = find(screen, "tip");
    ASSERT_EQ(tip->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<CacheGifData*>(tip->getChildren()[0]);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(435, 500));
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.8f);
    EXPECT_EQ(screen->getCourseInfo(), info("Crane", "Lift the load."));

    // Without names, without a tip, or with one that does not decode: the page still works.
    course(3, {{"course_a3.gif", "GIF89a but no more"}});
    // Course 3 has a file that starts like a GIF but does not decode, and course 4 has no folder
    // at all; both must leave the tip node empty.
    for (int id : {3, 4}) {
        CourseProgram* plain = page(id);
        EXPECT_EQ(find<engine::ui::Text>(plain, "title")->getString(), "");
        EXPECT_EQ(find(plain, "tip")->getChildrenCount(), 0u) << id;
    }
}

TEST_F(CourseProgramTest, ActionButtonsOnlyForCoursesWithAProgrammingStage) {
    // Course 1 is programmable, 2 is listed but plain, and 9 is not in the catalogue, so an
    // unknown id must hide the action buttons just as a plain course does.
    catalogue({1, 2}, {2});
    const struct {
        int id;
        bool actions;
    } cases[] = {{1, true}, {2, false}, {9, false}};
    for (const auto& c : cases) {
        CourseProgram* screen = page(c.id);
        EXPECT_EQ(find(screen, "operateBtn")->isVisible(), c.actions) << c.id;
        EXPECT_EQ(find(screen, "startBtn")->isVisible(), c.actions) << c.id;
        EXPECT_TRUE(find(screen, "return")->isVisible());
        EXPECT_TRUE(find(screen, "last")->isVisible());
        EXPECT_FALSE(find(screen, "next")->isVisible());
        EXPECT_FALSE(find<engine::ui::Button>(screen, "next")->isEnabled());
    }
}

TEST_F(CourseProgramTest, OperateChecksThePhoneThenTheRobotInOrder) {
    catalogue({1});
    struct Case {
        const char* name;
        bool bluetooth, location, permission;
        const char* asks;  // the Java request, or null
        bool dialog;
    };
    // The first three rows each turn off one condition and expect its matching request. The fourth
    // passes all three, so the page gets as far as the missing robot and shows the dialog.
    const Case cases[] = {
        {"bluetooth off", false, true, true, "enableBluetooth", false},
        {"location off", true, false, true, "openGPS", false},
        {"no permission", true, true, false, "requestLocationPermission", false},
        {"no robot", true, true, true, nullptr, true},
    };
    CourseProgram* screen = page(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& settings = android::JavaLayer::getInstance()->bluetoothUtils().settings();
        settings.bluetoothOn = c.bluetooth;
        settings.locationOn = c.location;
        settings.permissionGiven = c.permission;
        settings.grantsRequests = false;
        // One page serves all rows, so requests from earlier taps must be dropped for the counts
        // to describe this tap alone.
        android::JavaLayer::getInstance()->registry().clearCalls();
        tap(screen, "operateBtn");
        for (const char* request : {"enableBluetooth", "openGPS", "requestLocationPermission"}) {
            // The && binds tighter than ?:, so a null asks gives 0 without building a string from
            // null. For "location off" the expected counts are 0, 1, 0.
            EXPECT_EQ(javaCalls(request), c.asks && std::string(c.asks) == request ? 1u : 0u) << request;
        }
        auto* dialog = dynamic_cast<PopMenu*>(scene->getChildByName("dialog"));
        EXPECT_EQ(dialog != nullptr, c.dialog);
        if (dialog) {
            EXPECT_EQ(find<engine::ui::Text>(dialog, "context")->getString(),
                      CommonManager::getInstance()->getStringByName("ble_disconnect"));
        }
    }
    // Cancel leaves the page as it was; OK opens the scan-and-connect host above it.
    tap(scene->getChildByName("dialog"), "cancel");
    EXPECT_EQ(scene->getChildByName("BlueCommon"), nullptr);
    // The last row's settings still hold, with all three conditions met, so this tap leads to the
    // dialog again.
    tap(screen, "operateBtn");
    tap(scene->getChildByName("dialog"), "ok");
    auto* host = dynamic_cast<BlueCommon*>(scene->getChildByName("BlueCommon"));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getLocalZOrder(), 1);
    EXPECT_EQ(host->getBlueType(), BLUE_TYPE_SCAN);
    EXPECT_EQ(screen->getParent(), scene);
}

TEST_F(CourseProgramTest, OperateWithTheRobotConnectedOpensTheJoystickAboveThePage) {
    catalogue({1});
    engine::UserDefault::getInstance()->setBoolForKey("joystickGuide", true);
    auto& settings = android::JavaLayer::getInstance()->bluetoothUtils().settings();
    settings.bluetoothOn = settings.locationOn = settings.permissionGiven = true;
    BlueService* service = BlueService::getInstance();
    // The service must report itself connected before the page is tapped, otherwise operate would
    // open the dialog. That takes the device and then the characteristics of services 1 and 2.
    service->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    service->didDiscoverCharacteristicsForService(1);
    service->didDiscoverCharacteristicsForService(2);
    ASSERT_TRUE(service->getIsConnected());
    CommonManager::getInstance()->setDeviceList({motor(1, 3), motor(2, 7)});

    CourseProgram* screen = page(1);
    tap(screen, "operateBtn");
    ASSERT_EQ(scene->getChildByName("dialog"), nullptr);
    // Page and joystick share order 0, so the joystick is on top only because it was added later,
    // which is why the last child is taken.
    auto* joystick = dynamic_cast<JoystickLayer*>(scene->getChildren().back());
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->getLocalZOrder(), 0);
    EXPECT_EQ(joystick->getItems().size(), 2u);
    EXPECT_EQ(screen->getParent(), scene);

    // The joystick's return closes it alone; the page is there again beneath.
    frames.step();
    tap(joystick, "return");
    frames.step();
    for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<JoystickLayer*>(child), nullptr);
    EXPECT_EQ(screen->getParent(), scene);
    // The service is a singleton, so the connection is ended here rather than left for the next
    // test.
    service->deviceDisconnected();
}

TEST_F(CourseProgramTest, StartSlidesTheOneProgrammingScreenInOnTheCoursesTutorial) {
    catalogue({1});
    course(1, {{"pro_guide.json", R"({"array":[{"id":1,"type":0,"menu_index":1,"pro_index":0,"value":0,"value2":0},)"
                                  R"({"id":2,"type":1000,"menu_index":0,"pro_index":0,"value":0,"value2":0}]})"}});
    CourseProgram* screen = page(1);
    ProgrammingMainLayer* before = ProgramControl::screen();  // made once, as the home wheel would
    tap(screen, "startBtn");
    frames.stepSeconds(0.5f);
    size_t screens = 0;
    for (engine::Node* child : scene->getChildren()) screens += child->getName() == "ProgrammingMainLayer";
    EXPECT_EQ(screens, 1u);
    EXPECT_EQ(ProgramControl::screen(), before);
    EXPECT_NE(before->getMethodGuideLayer(), nullptr);  // course 1's tutorial
    EXPECT_EQ(screen->getParent(), scene);
}

TEST_F(CourseProgramTest, LastGoesBackToTheManualOnlyWhenOneCame) {
    catalogue({2});
    CourseProgram* screen = page(2, info("Crane", "Lift."));
    tap(screen, "last");  // no manual yet: the page stays
    EXPECT_EQ(screen->getParent(), scene);

    std::vector<std::string> asked;
    // The opener captures asked by reference, so it must not run after this body ends; TearDown
    // replaces it with an empty one.
    CourseScreens::getInstance()->setManualOpener([&](int id, const CourseInfoMap& map, bool viewOnly) {
        asked.push_back(std::to_string(id) + " " + map.text("name") + " " + map.text("programdesc") +
                        (viewOnly ? " view-only" : ""));
        engine::Node* manual = engine::Node::create();
        manual->setName("courseManual");
        return manual;
    });
    tap(screen, "last");
    // The single entry shows that the tap made before the opener was set is not replayed, and the
    // absent suffix that the manual is not opened view-only.
    EXPECT_EQ(asked, std::vector<std::string>{"2 Crane Lift."});
    EXPECT_NE(scene->getChildByName("courseManual"), nullptr);
    EXPECT_EQ(screen->getParent(), nullptr);
}

TEST_F(CourseProgramTest, ReturnAndLastKeepTheirDistanceFromTheLeftEdge) {
    catalogue({1});
    for (float width : {2048.0f, 2400.0f}) {
        setView(width);
        // The page is never added to the scene: its button positions are settled during create,
        // which must therefore follow setView.
        CourseProgram* screen = keep(CourseProgram::create(1, CourseInfoMap()));
        // At a fixed height, a 2400 wide view shows (2400 - 2048) / 2 = 176 more units on each
        // side. The left edge is then at -176, so return moves from 90 to -86 and stays 90 away
        // from it.
        const float shift = width == 2048.0f ? 0.0f : 176.0f;
        EXPECT_FLOAT_EQ(find(screen, "return")->getPositionX(), 90.0f - shift) << width;
        EXPECT_FLOAT_EQ(find(screen, "last")->getPositionX(), 70.0f - shift) << width;
    }
}
