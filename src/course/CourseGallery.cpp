/*
 * Shows the downloaded courses as pages and keeps the page view, the current page number and the
 * two paging buttons in step. The course list is filled once from the catalogue, and each course
 * in it gets one page in the same order, so the page number indexes both the list and the page
 * view. A tap on last or next goes through one range-checked turn, which changes the number first
 * and then updates the buttons and scrolls, in the order the design asks for. The page view has to
 * be looked up before the list is built, or no pages are added.
 */
#include "course/CourseGallery.h"

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseFolder.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "net/CourseManager.h"

using engine::ui::Button;

void CourseGallery::initUI() {
    // Course folders the galleries put there earlier find nothing any more.
    engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
    pages_ = dynamic_cast<engine::ui::PageView*>(getNodeByName("playList"));
    if (pages_) pages_->scrollToPage(0);
}

void CourseGallery::initReturn(BaseCsbLayer* screen) {
    auto* back = dynamic_cast<Button*>(screen->getNodeByName("return"));
    if (!back) return;
    back->addClickEventListener([screen](engine::Ref*) {
        VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
        screen->removeFromParent();
    });
    // Half of what the screen has beyond 2048: a screen 2448 wide gives 200, so the button moves
    // 200 to the left. At 2048 it stays where the layout put it.
    const float shift = engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024.0f;
    back->setPositionX(back->getPositionX() - shift);
}

void CourseGallery::initClick() {
    BaseCsbLayer::initClick();
    initReturn(this);
    last_ = dynamic_cast<Button*>(getNodeByName("last"));
    next_ = dynamic_cast<Button*>(getNodeByName("next"));
    if (last_) last_->addClickEventListener([this](engine::Ref*) { turnTo(page_ - 1); });
    if (next_) next_->addClickEventListener([this](engine::Ref*) { turnTo(page_ + 1); });
    initList();
    initBtnStage();
}

void CourseGallery::turnTo(int page) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    // The buttons pass page_ - 1 and page_ + 1 unchecked, so the range is held here. With no
    // courses each page is refused; the sound has played by then either way.
    if (page < 0 || page >= static_cast<int>(courses_.size())) return;
    page_ = page;
    // page_ is already the new page on both paths, so initBtnStage, overrides included, sees the
    // same state before or after the scroll.
    if (design_.scrollAfterStage) initBtnStage();
    if (pages_) pages_->scrollToPage(page_);
    if (!design_.scrollAfterStage) initBtnStage();
}

void CourseGallery::initList() {
    courses_.clear();
    for (const CourseListInfo& entry : CourseManager::getInstance()->getCourseListInfo()) {
        if (CourseFolder::isDownloaded(entry.courseId)) courses_.push_back(entry);
    }
    // The list is complete even when the layout has no page view; just the pages are left out.
    if (!pages_) return;
    for (const CourseListInfo& course : courses_) {
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setContentSize(engine::Size(design_.pageWidth, design_.pageHeight));
        Button* button = Button::create(CourseFolder::path(course.courseId, true) + design_.picture, "", "");
        button->setTag(course.courseId);
        // A picture that did not load has no width to scale by.
        const float width = button->getContentSize().width;
        // A picture 800 wide is scaled by 1.25, its height with it.
        if (design_.scaleTo1000 && width > 0.0f) button->setScale(1000.0f / width);
        // The handler outlives the loop, so it keeps its own copy of the id and not a reference
        // into courses_.
        const int id = course.courseId;
        button->addClickEventListener([this, id](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            openCourse(id);
        });
        const engine::Size size = page->getContentSize();
        button->setPosition(size.width * 0.5f, size.height * 0.5f);
        page->addChild(button);
        pages_->addPage(page);
    }
}

void CourseGallery::initBtnStage() {
    engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
    const int count = static_cast<int>(courses_.size());
    if (last_) last_->setVisible(page_ != 0);
    // With three courses next shows on pages 0 and 1 and goes on page 2. With one or none it stays
    // hidden.
    if (next_) next_->setVisible(!(page_ >= count - 1 || count < 2));
}

Button* CourseGallery::shownButton() const {
    // page_ stays 0 when there are no courses, so it has to be checked against the pages really
    // added.
    if (!pages_ || page_ < 0 || page_ >= static_cast<int>(pages_->getItemCount())) return nullptr;
    engine::ui::Widget* page = pages_->getItem(page_);
    return page && !page->getChildren().empty() ? dynamic_cast<Button*>(page->getChildren().front()) : nullptr;
}
