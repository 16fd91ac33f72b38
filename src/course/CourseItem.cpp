/*
 * Draws one course tile from what is on disk and in the catalogue, and connects it to the download
 * that may be running for it. initDown is the centre: it runs when the tile is made and again when
 * a download ends, and works the look out anew instead of keeping a state. Progress and result
 * reach the tile through handlers set on a task found by name, so a tile made while a download
 * runs picks it up. The icon arrives separately, and a scheduled check looks for it until it has
 * been loaded.
 */
#include "course/CourseItem.h"

#include <new>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseFolder.h"
#include "engine/base/Log.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "net/DownLoaderManager.h"
#include "net/KelDownLoader.h"

using engine::FileUtils;

// The tile's handlers as the task holds them: through a weak handle, so a late report reaches
// nothing once the tile has gone, and recognisable, so a dying tile clears only its own.
struct CourseItem::ProgressHandler {
    engine::WeakPtr<CourseItem> tile;
    void operator()(int percent) const {
        if (CourseItem* alive = tile.get()) alive->onCourseDownloadProgress(percent);
    }
};

struct CourseItem::SuccessHandler {
    engine::WeakPtr<CourseItem> tile;
    void operator()(bool ok) const {
        if (CourseItem* alive = tile.get()) alive->onCourseDownloaded(ok);
    }
};

CourseItem* CourseItem::create(int courseId) {
    CourseItem* tile = new (std::nothrow) CourseItem();
    if (!tile) return nullptr;
    // Set before the layout loads, because initUI, initData and the destructor all work from the
    // id.
    tile->setCourseId(courseId);
    if (tile->initCsb(kLayout) && tile->init()) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

CourseItem::~CourseItem() {
    KelDownLoader* task = DownLoaderManager::getInstance()->getDownByName(taskName(courseId_));
    if (!task) return;
    // A newer tile of the same course may have attached since; its handlers stay.
    const KelDownLoader::ProgressCallback progress = task->getTaskProgress();
    // target gives null for an empty callback or one of another type, and otherwise a pointer into
    // the function object. That is why the callback is first copied into a local that outlives the
    // check.
    const auto* ownProgress = progress.target<ProgressHandler>();
    if (ownProgress && ownProgress->tile.refersTo(this)) task->setTaskProgress({});
    const KelDownLoader::SuccessCallback success = task->getTaskSuccess();
    const auto* ownSuccess = success.target<SuccessHandler>();
    if (ownSuccess && ownSuccess->tile.refersTo(this)) task->setTaskSuccess({});
}

// The one key under which a download is started, found again and let go, for example
// "courseItem7". All three have to use it, or a new tile would miss a running task.
std::string CourseItem::taskName(int courseId) { return "courseItem" + std::to_string(courseId); }

std::string CourseItem::iconPath(int courseId) {
    return FileUtils::getInstance()->getWritablePath() + "/course/courseIcon/" + std::to_string(courseId) + ".png";
}

void CourseItem::initUI() {
    // The named nodes are direct children of the layout's root.
    down_ = dynamic_cast<engine::ui::Button*>(layoutRoot->getChildByName("down"));
    btn_ = dynamic_cast<engine::ui::Button*>(layoutRoot->getChildByName("btn"));
    downLoading_ = dynamic_cast<engine::ui::LoadingBar*>(layoutRoot->getChildByName("downLoading"));
    lock_ = layoutRoot->getChildByName("lock");
    icon_ = dynamic_cast<engine::ui::ImageView*>(layoutRoot->getChildByName("icon"));
    const CourseListInfo* entry = CourseManager::getInstance()->findCourseInfo(courseId_);
    const int language = CommonManager::getInstance()->language;
    // Guards the index into langNames. Without a catalogue entry or with a language outside 0 to 4
    // the tile shows its number alone.
    const bool named = entry && language >= 0 && language < 5;
    if (auto* text = dynamic_cast<engine::ui::Text*>(layoutRoot->getChildByName("name"))) {
        text->setString(KelTool::intToString(courseId_) + " " + (named ? entry->langNames[static_cast<size_t>(language)] : ""));
    }
    if (btn_) {
        const engine::Size size = btn_->getContentSize();
        // The tile takes the size of its body, and the layout root moves to the middle of it: a
        // body of 300 by 200 puts the root at (150, 100).
        setContentSize(size);
        layoutRoot->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    // The icon is looked for by initDown, which initData runs next.
}

void CourseItem::initData() { initDown(); }

void CourseItem::paint(unsigned char grey) {
    for (engine::Node* child : layoutRoot->getChildren()) child->setColor(engine::Color3B(grey, grey, grey));
}

// Starts from the offered look and then corrects it: first by the course before, then by this
// course's own folder. The second check wins, so a downloaded course is open even when the one
// before it is missing.
void CourseItem::initDown() {
    engine::Node* lock = lock_;
    if (down_) down_->setVisible(true);
    if (lock) lock->setVisible(false);
    // Course 1 has nothing before it and is not locked. Course 5 is locked while the folder of
    // course 4 is missing.
    if (courseId_ > 1 && !CourseFolder::isDownloaded(courseId_ - 1)) {
        if (lock) lock->setVisible(true);
        if (down_) down_->setVisible(false);
    }
    if (CourseFolder::isDownloaded(courseId_)) {
        if (lock) lock->setVisible(false);
        const CourseListInfo* entry = CourseManager::getInstance()->findCourseInfo(courseId_);
        if (entry && entry->isRefresh) {
            // The catalogue holds a newer package: the old copy goes before the new one is offered.
            FileUtils* files = FileUtils::getInstance();
            // With the folder gone this course counts as not downloaded, so the next tile, unless
            // downloaded itself, locks when it is read again.
            files->removeDirectory(CourseFolder::path(courseId_, false));
            const std::string icon = iconPath(courseId_);
            if (files->isFileExist(icon)) files->removeFile(icon);
            // Without this initIcon would return at once and the tile would keep the old picture.
            iconLoaded_ = false;
            initDownProgress();
        } else {
            paint(255);
            if (down_) down_->setVisible(false);
            if (downLoading_) downLoading_->setVisible(false);
            if (btn_) btn_->setEnabled(true);
        }
    } else {
        initDownProgress();
    }
    initIcon();
}

void CourseItem::initDownProgress() {
    paint(127);
    if (down_) {
        // paint has just greyed each child, the download button included; it alone goes back to
        // white because it can be pressed.
        down_->setColor(engine::Color3B(255, 255, 255));
        down_->setEnabled(true);
    }
    if (btn_) btn_->setEnabled(false);
    KelDownLoader* task = DownLoaderManager::getInstance()->getDownByName(taskName(courseId_));
    if (!task) return;
    // The task is already running, so a second start is kept out.
    if (down_) down_->setEnabled(false);
    if (downLoading_) {
        downLoading_->setVisible(true);
        // The bar shows what is left: a task at 30 gives 70.
        downLoading_->setPercent(static_cast<float>(100 - task->getProgress()));
    }
    attach(task);
}

// Replaces the handlers the task had, so the tile attached last gets the reports.
void CourseItem::attach(KelDownLoader* task) {
    task->setTaskSuccess(SuccessHandler{engine::WeakPtr<CourseItem>(this)});
    task->setTaskProgress(ProgressHandler{engine::WeakPtr<CourseItem>(this)});
}

void CourseItem::downFile() {
    if (down_) down_->setEnabled(false);
    if (downLoading_) downLoading_->setVisible(true);
    KelDownLoader* task = DownLoaderManager::getInstance()->createDownByName(taskName(courseId_));
    if (!task) return;
    // The handlers go on before the download starts, so that an early report is not lost.
    attach(task);
    task->downCourse(courseId_, 1);
}

void CourseItem::onCourseDownloadProgress(int percent) {
    if (downLoading_) downLoading_->setPercent(static_cast<float>(100 - percent));
}

// The result flag is not read. initDown looks at the folder instead, so a download that left none
// shows the tile as not downloaded again.
void CourseItem::onCourseDownloaded(bool) {
    // The menu re-reads every tile, this one among them, so the next course unlocks; this tile
    // may go on the way, so it is kept until it has read its own state.
    engine::WeakPtr<CourseItem> self(this);
    if (downloadedCallback) {
        // Copied because the callback may destroy this tile, and the member with it, while it
        // runs.
        std::function<void()> callback = downloadedCallback;
        callback();
    }
    // After the callback no member may be touched until the weak handle shows the tile is still
    // there.
    if (!self.get()) return;
    if (downLoading_) downLoading_->setVisible(false);
    initDown();
}

void CourseItem::initIcon() {
    if (iconLoaded_) return;
    const std::string icon = iconPath(courseId_);
    // A missing file leaves iconLoaded_ false, so the scheduled check tries again.
    if (!FileUtils::getInstance()->isFileExist(icon)) return;
    // A file that is there but does not decode is not tried again: the icon stays empty.
    engine::ui::ImageView* image = icon_;
    if (image) {
        image->loadTexture(icon);
        if (!image->getVirtualRenderer()->getTexture()) engine::log("course %d: icon %s is no picture", courseId_, icon.c_str());
    }
    iconLoaded_ = true;
}

void CourseItem::initClick() {
    if (down_) {
        down_->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            downFile();
        });
    }
    if (btn_) {
        // Not swallowed: a drag that starts on a tile still scrolls the grid.
        btn_->setSwallowTouches(false);
        btn_->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            using Type = engine::ui::Widget::TouchEventType;
            switch (type) {
                case Type::BEGAN:
                    moved_ = false;
                    engine::log("began id = %d", courseId_);
                    break;
                case Type::MOVED:
                    // Once a finger has been more than 10 away from where it went down, the touch
                    // stays a drag, even if it comes back before it is lifted. The next BEGAN
                    // clears the mark.
                    if (btn_->getTouchMovePosition().distance(btn_->getTouchBeganPosition()) > kMoveThreshold) {
                        moved_ = true;
                        engine::log("MOVED id = %d > 10", courseId_);
                    } else {
                        engine::log("MOVED id = %d < 10", courseId_);
                    }
                    break;
                case Type::ENDED:
                    if (!moved_) {
                        VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
                        if (openCallback) {
                            std::function<void()> callback = openCallback;
                            callback();
                        }
                    }
                    moved_ = false;
                    break;
                case Type::CANCELED: break;
            }
        });
    }
    // Until the course store has written the icon.
    schedule(
        [this](float) {
            if (iconLoaded_) {
                unschedule("updateIcon");
            } else {
                initIcon();
            }
        },
        "updateIcon");
}

void CourseItem::onExit() {
    // The key has to match the one given to schedule in initClick.
    unschedule("updateIcon");
    BaseCsbNode::onExit();
}
