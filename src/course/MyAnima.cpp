#include "course/MyAnima.h"

#include "core/CommonManager.h"
#include "course/CourseFolder.h"
#include "course/CourseInfoMap.h"
#include "course/CourseScreens.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

MyAnima::MyAnima() : CourseGallery(Design{"course_a1.png", 1004.0f, 754.0f, true, false}) {}

MyAnima* MyAnima::create() { return createWithCsb<MyAnima>(kLayout); }

void MyAnima::initData() {
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) {
        title->setString(CommonManager::getInstance()->getStringByName("my_anima"));
    }
}

void MyAnima::openCourse(int courseId) {
    CourseFolder::putInFront(CourseFolder::path(courseId, true), true);
    // The plain name, whatever the language, from the course's own folder (through the search
    // paths a missing one would be another course's).
    const CourseInfoMap info = CourseInfoMap::fromFile(CourseFolder::path(courseId, true) + "courseInfo.plist");
    engine::Node* video = CourseScreens::getInstance()->video(courseId, info);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (video && scene) scene->addChild(video);
}
