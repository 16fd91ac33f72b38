#pragma once

#include <functional>
#include <string>

#include "course/CourseInfoMap.h"

namespace engine {
class Node;
}

// The one way the course screens open the pages that come with later work: the build manual, the
// course video and the share card. Each opener makes the page for a course and its info and
// returns it, not yet added (the caller adds it), or null. Those pages' own code sets the openers
// at start-up; until one is set, asking for its page logs and gives null. The observer, which only
// a host sets, hears of every page asked for: its class and whether it came.
class CourseScreens {
public:
    static constexpr const char* kManual = "CourseManual";
    static constexpr const char* kVideo = "CoursePlayVideo";
    static constexpr const char* kShareCard = "CourseShare";

    // viewOnly: the build gallery's manual, without its stage buttons (course id 0, empty info).
    using ManualOpener = std::function<engine::Node*(int courseId, const CourseInfoMap& info, bool viewOnly)>;
    // The video is opened with its next control hidden.
    using PageOpener = std::function<engine::Node*(int courseId, const CourseInfoMap& info)>;
    using Observer = std::function<void(const std::string& screen, bool available)>;

    static CourseScreens* getInstance();

    void setManualOpener(ManualOpener opener) { manualOpener_ = std::move(opener); }
    void setVideoOpener(PageOpener opener) { videoOpener_ = std::move(opener); }
    void setShareCardOpener(PageOpener opener) { shareCardOpener_ = std::move(opener); }
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    engine::Node* manual(int courseId, const CourseInfoMap& info, bool viewOnly);
    engine::Node* video(int courseId, const CourseInfoMap& info);
    engine::Node* shareCard(int courseId, const CourseInfoMap& info);

private:
    CourseScreens() = default;
    engine::Node* told(const char* screen, engine::Node* page);

    ManualOpener manualOpener_;
    PageOpener videoOpener_;
    PageOpener shareCardOpener_;
    Observer observer_;
};
