/*
 * Sets up a course gallery for build pictures, writes its title each time the stage buttons are
 * set up, and turns a tap into the build manual on the running scene.
 */
#include "course/MyDrawing.h"

#include "core/CommonManager.h"
#include "course/CourseFolder.h"
#include "course/CourseScreens.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

MyDrawing::MyDrawing() : CourseGallery(Design{"course_a2.png", 1250.0f, 1000.0f, false, true}) {}

MyDrawing* MyDrawing::create() { return createWithCsb<MyDrawing>(kLayout); }

void MyDrawing::initBtnStage() {
    CourseGallery::initBtnStage();
    CommonManager* common = CommonManager::getInstance();
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) {
        title->setString(common->getStringByName("my_build"));
        title->setFontSize(common->language <= LANGUAGE_HK ? 80.0f : 60.0f);
    }
}

void MyDrawing::openCourse(int courseId) {
    // Comes before the manual is created: the call below passes id 0 and an empty info, so only
    // the folder in front points to the tapped course.
    CourseFolder::putInFront(CourseFolder::path(courseId, false), false);
    engine::Node* manual = CourseScreens::getInstance()->manual(0, CourseInfoMap(), true);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (manual && scene) scene->addChild(manual);
}
