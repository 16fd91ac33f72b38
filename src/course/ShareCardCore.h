#pragma once

#include <functional>
#include <string>

#include "net/CourseShareData.h"
#include "net/CourseStageInfo.h"

class BaseCsbLayer;
namespace engine {
class Node;
}

// What the share card and the older share editor do alike over the nodes of their layouts: the
// two modes, the record shown in the labels, the sex picture, the photo, the text entries and
// pickers, saving and the share text.
//
// The name and the description are values here, not label texts: a label shows its value, or
// the placeholder while the value is empty, and saving stores the values. Every callback handed
// to an entry, a picker or the photo chooser holds the card weakly: a result that comes after
// the card has gone does nothing.
class ShareCardCore {
public:
    static constexpr const char* kNamePlaceholder = "填写姓名";
    static constexpr const char* kDescPlaceholder = "填写搭建心得";
    static constexpr const char* kSexPictures[2] = {"res/ui/course/share/course_share_choice_01.png",
                                                    "res/ui/course/share/course_share_choice_02.png"};
    // Photo covers at least this area on the card.
    static constexpr float kPhotoWidth = 480.0f;
    static constexpr float kPhotoHeight = 640.0f;

    // The core is a member of `card`, which holds the nodes.
    explicit ShareCardCore(BaseCsbLayer* card) : card_(card) {}

    void setCourseId(int id) { courseId_ = id; }
    int getCourseId() const { return courseId_; }
    const CourseShareData& values() const { return values_; }

    // The captions of the seven labels, from the string table.
    void showCaptions();
    // Takes the record's values, shows them and picks the mode (stage 4: saved), then the sex
    // picture and the photo.
    void fill(const CourseStageInfo& record);
    void openEdit();
    void closeEdit();
    void initSex();
    // Shows "<writable>/course_share_<id>.png" on the photo button when it loads: read afresh,
    // both looks, its own size, scaled to cover 480 × 640. Otherwise the button stays as it is.
    void refreshPhoto();
    // Stores the values with stage 4; false when the stage file could not be written.
    bool saveEdit();
    // "finish": the saved mode and a store; a failed store says "saveFailed" (OK only) and goes
    // back to the editing mode.
    void finish();

    // The entries and pickers, opened on the running scene.
    void openNameEntry();
    void openDescEntry();
    void openSexPicker();
    void openAgePicker();
    void openDatePicker();
    void openTimePicker();
    void openPhotoChooser();

    // The share text for a course title and the shown build time, with the share link.
    static std::string shareText(const std::string& title, const std::string& time);
    // The text of a label of the card ("" when it is not a text).
    std::string labelText(const std::string& name) const;
    // Wires the buttons both screens have alike (every one but "return", "last" and "share").
    void wireButtons();

private:
    engine::Node* node(const std::string& name) const;
    void setLabel(const std::string& name, const std::string& text) const;
    void showName() const;
    void showDesc() const;
    void showNumbers() const;
    void openEntry(bool name);

    BaseCsbLayer* card_;
    int courseId_ = 0;
    CourseShareData values_;
};
