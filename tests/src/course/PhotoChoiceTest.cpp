/*
 * Drives the photo chooser by taps against a test platform object and checks which picture request
 * results. The img and photo buttons switch the mode, ok closes the chooser and sends the request,
 * and the answer arrives through callBack some frames later. The chooser is already out of the
 * scene by then, so the result has to come without it on screen.
 */
#include <optional>
#include <string>
#include <vector>

#include "core/KelTool.h"
#include "course/PhotoChoice.h"
#include "platform/NativeHandlers.h"
#include "platform/ToolService.h"
#include "engine/ui/Button.h"
#include "tests/src/course/CourseFixture.h"

namespace {

class PhotoChoiceTest : public CourseFixture {
protected:
    // The base setup has to run explicitly because this override replaces it; the native handlers
    // are registered after it.
    void SetUp() override {
        CourseFixture::SetUp();
        registerNativeHandlers();
    }
    // Touches the node's centre in world coordinates instead of calling its handler, so a disabled
    // button is exercised as a user would meet it.
    void tap(engine::Node* chooser, const std::string& name) {
        touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName(name, chooser)));
    }
    static android::Keltool& keltool() { return android::JavaLayer::getInstance()->keltool(); }
};

}  // namespace

TEST_F(PhotoChoiceTest, ModesDecideWhichPlatformPickerWritesTheCoursesPhoto) {
    struct Case {
        std::vector<std::string> taps;  // before "ok"
        const char* kind;               // what was asked: "camera", "gallery" or "" for nothing
    };
    // Taking no action means camera. Repeating a choice must not toggle it: the last case taps img
    // twice and stays on gallery.
    const Case cases[] = {
        {{}, "camera"},
        {{"img"}, "gallery"},
        {{"img", "photo"}, "camera"},
        {{"photo", "img", "img"}, "gallery"},
    };
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The platform object is shared by the cases, so it is reset for each one to find exactly
        // one picture.
        keltool().restoreDefaults();
        PhotoChoice* chooser = keep(PhotoChoice::create());
        ASSERT_NE(chooser, nullptr);
        chooser->setCourseId(12);
        // An optional separates "not answered yet" from an answer of false, which a plain bool
        // could not do.
        std::optional<bool> result;
        chooser->callBack = [&result](bool ok) { result = ok; };
        scene->addChild(chooser);
        EXPECT_EQ(chooser->getMode(), PhotoChoice::kCamera);
        for (const std::string& name : c.taps) tap(chooser, name);
        const bool camera = std::string(c.kind) == "camera";
        EXPECT_FLOAT_EQ(KelTool::getNodeByName("choice", chooser)->getPositionX(), camera ? 400 : 800);
        EXPECT_EQ(dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("photo", chooser))->isEnabled(), !camera);
        tap(chooser, "ok");
        EXPECT_EQ(chooser->getParent(), nullptr);  // closed at once; the request outlives it
        EXPECT_FALSE(result.has_value());
        frames.step(2);
        EXPECT_EQ(result, true);
        ASSERT_EQ(keltool().pictures().size(), 1u);
        // The course id set above, 12, becomes part of the file name in the writable folder.
        EXPECT_EQ(keltool().pictures()[0], writable + "course_share_12.png");
        EXPECT_EQ(ToolService::getInstance()->getIsUsePhoto(), false);
    }
}

TEST_F(PhotoChoiceTest, CancelRequestsNothingAndABackedOutPickerReportsFalse) {
    PhotoChoice* chooser = keep(PhotoChoice::create());
    bool called = false;
    chooser->callBack = [&called](bool) { called = true; };
    scene->addChild(chooser);
    tap(chooser, "cancel");
    frames.step(2);
    EXPECT_EQ(chooser->getParent(), nullptr);
    EXPECT_FALSE(called);
    EXPECT_TRUE(keltool().pictures().empty());

    // Makes the gallery picker back out, so a request is sent but no picture is written. Unlike
    // the cancel button, this must call back, with false.
    keltool().settings().gallery = android::Keltool::PhotoAnswer::Cancel;
    chooser = keep(PhotoChoice::create());
    std::optional<bool> result;
    chooser->callBack = [&result](bool ok) { result = ok; };
    scene->addChild(chooser);
    tap(chooser, "img");
    tap(chooser, "ok");
    frames.step(2);
    EXPECT_EQ(result, false);
    EXPECT_TRUE(keltool().pictures().empty());
}
