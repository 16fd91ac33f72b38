/*
 * Gives tests of the share screens a known starting state and helpers that read or touch a screen
 * by node name. Course data lives in the CourseManager singleton, so SetUp empties its stage and
 * course lists before each test, and storeCard fills the stage list again.
 */
#pragma once

#include <string>

#include "core/KelTool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "net/CourseTool.h"
#include "platform/NativeHandlers.h"
#include "sim/server/PngFiles.h"
#include "tests/src/course/CourseFixture.h"

// The course fixture with the share captions in the language table, an empty course store and
// the platform's photo results wired to the tool service.
class ShareCardFixture : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        std::string table = kTable;
        // Inserting before the last closing tag keeps the new entries inside the resources
        // element.
        table.insert(table.rfind("</resources>"),
                     "<string name=\"saveFailed\">Not saved</string>\n"
                     "<string name=\"share_nameToast\">Your name</string>\n"
                     "<string name=\"share_title\">Course</string>\n"
                     "<string name=\"my_share\">My works</string>\n");
        // All five language files get the same table, so the captions do not depend on the
        // language in use. They must be written before loadingLangue reads them.
        for (const char* file : {"ch", "hk", "en", "ru", "sp"}) put(std::string("res/data/") + file + ".xml", table);
        CommonManager::getInstance()->loadingLangue();
        // The signed-out user's avatar is there, so sharing starts no download of it.
        std::filesystem::create_directories(writable());
        std::ofstream(writable() + ".png") << "avatar";
        CourseManager::getInstance()->setStageInfoList({});
        CourseManager::getInstance()->setCourseListInfo({});
        registerNativeHandlers();
        std::filesystem::create_directories(writable());
    }

    static std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }
    static std::string photoPath(int courseId) {
        return writable() + "course_share_" + std::to_string(courseId) + ".png";
    }
    // "?" marks a missing node or one that is not a Text, so it cannot be mistaken for an empty
    // label.
    static std::string text(engine::Node* root, const std::string& name) {
        auto* label = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName(name, root));
        return label ? label->getString() : "?";
    }
    static engine::ui::Button* button(engine::Node* root, const std::string& name) {
        return dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName(name, root));
    }
    // A missing node counts as not shown.
    static bool shown(engine::Node* root, const std::string& name) {
        engine::Node* node = KelTool::getNodeByName(name, root);
        return node && node->isVisible();
    }
    void tap(engine::Node* root, const std::string& name) {
        touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName(name, root)));
    }
    static void storeCard(int courseId, int stage, const CourseShareData& card) {
        CourseStageInfo record;
        record.courseId = courseId;
        record.stage = stage;
        record.shareData = card;
        // Replaces the whole stage list, so only the card stored last exists.
        CourseManager::getInstance()->setStageInfoList({record});
    }
    // A pop-up of that class on the running scene, or null.
    template <class T>
    T* popUp() const {
        // Looks at direct children only and returns the first match.
        for (engine::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    static android::Keltool& keltool() { return android::JavaLayer::getInstance()->keltool(); }
};
