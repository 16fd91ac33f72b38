#pragma once

#include <functional>
#include <string>

#include "ui/BaseCsbNode.h"

namespace engine::ui {
class Button;
class ImageView;
class LoadingBar;
}  // namespace engine::ui

// One tile of the course menu's grid ("res/csb/course/courseItem.csb"): the course's icon, number
// and name, and its availability read afresh from the writable folder and the catalogue each time:
// locked (the course before it is not downloaded), offered, downloading with a bar at
// 100 - progress, or downloaded and ready to open. Downloads are the content store's named tasks
// ("courseItem<id>"), which outlive the tile; a tile built later attaches to a running one. The
// tile opens nothing itself: a tap on a downloaded body calls openCallback, the end of its
// download downloadedCallback.
class CourseItem : public BaseCsbNode {
public:
    static constexpr const char* kLayout = "res/csb/course/courseItem.csb";
    static constexpr float kMoveThreshold = 10.0f;

    // Null when the layout does not load.
    static CourseItem* create(int courseId);
    ~CourseItem() override;

    void initUI() override;
    void initData() override;
    void initClick() override;
    void onExit() override;

    // Reads the course's state from disk and the catalogue and sets the look; the menu runs it on
    // every tile whenever a download ends.
    void initDown();
    // The not-downloaded look, attached to the course's running download when there is one.
    void initDownProgress();
    // Starts the download.
    void downFile();
    // Loads the icon once its file exists (a file that does not decode leaves it empty, logged);
    // either way the retry then ends.
    void initIcon();

    virtual int getCourseId() const { return courseId_; }
    virtual void setCourseId(int id) { courseId_ = id; }

    std::function<void()> openCallback;
    std::function<void()> downloadedCallback;

    // "courseItem<id>".
    static std::string taskName(int courseId);
    // "<writable>/course/courseIcon/<id>.png".
    static std::string iconPath(int courseId);
    bool isIconLoaded() const { return iconLoaded_; }

private:
    struct ProgressHandler;
    struct SuccessHandler;

    CourseItem() = default;
    void attach(class KelDownLoader* task);
    void onCourseDownloadProgress(int percent);
    void onCourseDownloaded(bool ok);
    void paint(unsigned char grey);

    engine::ui::Button* down_ = nullptr;
    engine::ui::Button* btn_ = nullptr;
    engine::ui::LoadingBar* downLoading_ = nullptr;
    engine::Node* lock_ = nullptr;
    engine::ui::ImageView* icon_ = nullptr;
    bool moved_ = false;
    int courseId_ = 0;
    bool iconLoaded_ = false;
};
