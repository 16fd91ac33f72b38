/*
 * Lists the downloaded courses as rows of three cards. initUI sets the title and has initList
 * check which catalogue courses have a folder on disk, then build one layout per row and fill it
 * from left to right. initClick wires the return button, which removes the screen.
 */
#include "course/MyShare.h"

#include <vector>

#include "core/CommonManager.h"
#include "core/Voice_Type.h"
#include "course/ChoiceSupport.h"
#include "course/MyShareItem.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"

MyShare* MyShare::create() { return createWithCsb<MyShare>(kLayout); }

void MyShare::initUI() {
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) {
        title->setString(CommonManager::getInstance()->getStringByName("my_share"));
    }
    if (auto* list = dynamic_cast<engine::ui::ListView*>(getNodeByName("list"))) list->setScrollBarEnabled(false);
    initList();
}

// Rows are appended to what the list already holds; nothing is cleared first.
void MyShare::initList() {
    auto* list = dynamic_cast<engine::ui::ListView*>(getNodeByName("list"));
    if (!list) return;
    auto* files = engine::FileUtils::getInstance();
    std::vector<int> downloaded;
    for (const CourseListInfo& course : CourseManager::getInstance()->getCourseListInfo()) {
        if (files->isDirectoryExist(files->getWritablePath() + "course/base/" + std::to_string(course.courseId))) {
            downloaded.push_back(course.courseId);
        }
    }
    // Rounds up: 4 courses give (4 + 2) / 3 = 2 rows, 3 give 1, and none gives 0.
    const size_t rows = (downloaded.size() + 2) / 3;
    size_t next = 0;
    for (size_t r = 0; r < rows; ++r) {
        auto* row = engine::ui::Layout::create();
        if (!row) return;
        row->setContentSize(engine::Size(kRowWidth, kRowHeight));
        row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        for (float x : kColumns) {
            // Ends a last row that is not full, leaving its remaining columns empty.
            if (next >= downloaded.size()) break;
            if (MyShareItem* item = MyShareItem::create(downloaded[next], [] {})) {
                item->setPosition(x, kItemY);
                row->addChild(item);
            }
            // Advances even when the item could not be created, so that course leaves a gap and
            // the later ones keep their columns.
            ++next;
        }
        list->pushBackCustomItem(row);
    }
}

void MyShare::initClick() {
    BaseCsbLayer::initClick();
    if (engine::Node* back = getNodeByName("return")) {
        // Shifts the button left by half of the visible width beyond 2048: a width of 2400 moves
        // it by 1200 - 1024 = 176, and 2048 leaves it in place.
        back->setPositionX(back->getPositionX() - (engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024));
    }
    ChoiceSupport::onClick(this, "return", [this] { removeFromParent(); }, VOICE_CLOSE);
}
