/*
 * Shows the downloaded programming courses one page at a time and starts the programming screen
 * for the course on show. initUI finds the nodes, initData collects the courses and shows the
 * first, and initClick wires the buttons. Paging goes through turnTo, which checks the page, to
 * initOther, which sets the current course id, brings its folder in front and redraws the sample.
 * The start button reads that id when it is tapped, so it follows the page.
 */
#include "course/MyProgram.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseFolder.h"
#include "course/CourseGallery.h"
#include "course/CourseProgram.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "platform/DataTolstatService.h"
#include "programming/model/ProgrammingData.h"

using engine::ui::Button;

MyProgram* MyProgram::create() { return createWithCsb<MyProgram>(kLayout); }

void MyProgram::initUI() {
    name_ = dynamic_cast<engine::ui::Text*>(getNodeByName("name"));
    last_ = dynamic_cast<Button*>(getNodeByName("last"));
    next_ = dynamic_cast<Button*>(getNodeByName("next"));
    icon_ = dynamic_cast<engine::ui::ImageView*>(getNodeByName("icon"));
}

// Needs the node pointers from initUI. Courses are appended to the list, in catalogue order.
void MyProgram::initData() {
    for (const CourseListInfo& entry : CourseManager::getInstance()->getCourseListInfo()) {
        if (entry.isProgram && CourseFolder::isDownloaded(entry.courseId)) courses_.push_back(entry);
    }
    engine::Node* start = getNodeByName("startBtn");
    for (engine::Node* node : {static_cast<engine::Node*>(last_), static_cast<engine::Node*>(next_),
                               static_cast<engine::Node*>(name_), start}) {
        if (node) node->setVisible(true);
    }
    // Without courses there is no page to show, so initOther is not called and courseId_ keeps its
    // 0.
    if (courses_.empty()) {
        for (engine::Node* node : {static_cast<engine::Node*>(last_), static_cast<engine::Node*>(next_),
                                   static_cast<engine::Node*>(icon_), static_cast<engine::Node*>(name_), start}) {
            if (node) node->setVisible(false);
        }
    } else {
        if (icon_) icon_->setVisible(true);
        page_ = 0;
        initOther(courses_.front());
    }
    CommonManager* common = CommonManager::getInstance();
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) {
        title->setString(common->getStringByName("my_programming"));
        // Languages up to LANGUAGE_HK get the larger title; the later ones get 60.
        title->setFontSize(common->language <= LANGUAGE_HK ? 80.0f : 60.0f);
    }
}

void MyProgram::initClick() {
    BaseCsbLayer::initClick();
    CourseGallery::initReturn(this);
    if (last_) last_->addClickEventListener([this](engine::Ref*) { turnTo(page_ - 1); });
    if (next_) next_->addClickEventListener([this](engine::Ref*) { turnTo(page_ + 1); });
    if (auto* start = dynamic_cast<Button*>(getNodeByName("startBtn"))) {
        start->setTitleText(CommonManager::getInstance()->getStringByName("btn_start"));
        start->addClickEventListener([this](engine::Ref*) {
            DataTolstatService::getInstance()->recordCalculateEvent("course_program", courseId_);
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            CourseProgram::openProgramming(courseId_);
        });
    }
}

// The key sound plays even when the page is out of range; the page and the course then stay as
// they were.
void MyProgram::turnTo(int page) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    if (page < 0 || page >= static_cast<int>(courses_.size())) return;
    page_ = page;
    initOther(courses_[static_cast<size_t>(page_)]);
}

// Relies on page_ being set already, because the arrows are chosen from page_ and not from `info`.
void MyProgram::initOther(const CourseListInfo& info) {
    courseId_ = info.courseId;
    const int language = CommonManager::getInstance()->language;
    // langNames is indexed by language 0 to 4; another value gives an empty name instead of
    // reading past the names.
    if (name_) name_->setString(language >= 0 && language < 5 ? info.langNames[static_cast<size_t>(language)] : "");
    CourseFolder::putInFront(CourseFolder::path(courseId_, false), true);
    if (!icon_) return;
    icon_->ignoreContentAdaptWithSize(true);
    for (engine::Node* node : {static_cast<engine::Node*>(last_), static_cast<engine::Node*>(next_),
                               static_cast<engine::Node*>(name_), getNodeByName("startBtn")}) {
        if (node) node->setVisible(true);
    }
    // Both buttons were just made visible, so only the ends need hiding. With 3 courses, page 0
    // hides "last" and page 2 hides "next"; with a single course both tests hold and both go.
    if (last_ && page_ == 0) last_->setVisible(false);
    if (next_ && page_ >= static_cast<int>(courses_.size()) - 1) next_->setVisible(false);

    // The old drawing goes before the file check below, so a course without a sample shows none
    // instead of the previous course's.
    icon_->removeChildByName(kSampleNode, true);
    engine::Node* sample = engine::Node::create();
    sample->setName(kSampleNode);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = CourseFolder::path(courseId_, true) + "pro_sample.json";
    if (!files->isFileExist(path)) return;
    // Display-only blocks; text that is not a program draws none.
    ProgrammingData::getInstance()->jsonLoadingByData(files->getStringFromFile(path), sample, false);
    // Placed from the icon's top edge: an icon 800 high puts the node at y 700.
    sample->setPosition(400.0f, icon_->getContentSize().height - 100.0f);
    sample->setScale(0.7f);
    icon_->addChild(sample);
}
