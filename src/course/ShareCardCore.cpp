/*
 * Runs the editing of a share card on nodes found by name in the card's layout. fill takes a
 * stored record into values_, and the show methods, initSex and refreshPhoto draw from there. Each
 * entry or picker writes its result back to values_ and redraws the part it changed; nothing is
 * stored until saveEdit, which finish calls. The course id must be set before fill, since the
 * photo, the text entries and saving all use it.
 */
#include "course/ShareCardCore.h"

#include <cstdio>

#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "course/AgeChoice.h"
#include "course/ChoiceSupport.h"
#include "course/DateChoice.h"
#include "course/PhotoChoice.h"
#include "course/SexChoice.h"
#include "course/TimeChoice.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "ui/BaseCsbLayer.h"
#include "ui/DialogFactory.h"
#include "ui/KelEditBox.h"

namespace {

// A callback that reaches the core only while its card lives.
template <class... Args, class Action>
std::function<void(Args...)> weakly(BaseCsbLayer* card, ShareCardCore* core, Action action) {
    // The raw core pointer is enough beside the weak card: the core is a member of the card, so
    // both end together. The check runs at each call, before the core is touched.
    engine::WeakPtr<BaseCsbLayer> alive(card);
    return [alive, core, action = std::move(action)](Args... args) {
        if (alive) action(*core, args...);
    };
}

// Formats up to three integers; a format with fewer places ignores the rest, as "%d" does for the
// age. Text beyond 95 bytes is cut off by snprintf.
std::string formatted(const char* format, int a, int b = 0, int c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

engine::Node* ShareCardCore::node(const std::string& name) const { return KelTool::getNodeByName(name, card_); }

// A label may be a ui::Text or a plain Label, which share no cast here, so both are tried; a
// missing node or another type is left alone.
void ShareCardCore::setLabel(const std::string& name, const std::string& text) const {
    engine::Node* label = node(name);
    if (auto* widget = dynamic_cast<engine::ui::Text*>(label)) {
        widget->setString(text);
    } else if (auto* plain = dynamic_cast<engine::Label*>(label)) {
        plain->setString(text);
    }
}

std::string ShareCardCore::labelText(const std::string& name) const {
    engine::Node* label = node(name);
    if (auto* widget = dynamic_cast<engine::ui::Text*>(label)) return widget->getString();
    if (auto* plain = dynamic_cast<engine::Label*>(label)) return plain->getString();
    return "";
}

void ShareCardCore::showCaptions() {
    CommonManager* common = CommonManager::getInstance();
    const std::pair<const char*, const char*> captions[] = {
        {"titleTx", "share_title"}, {"nameTx", "share_name"},         {"sexTx", "share_sex"},
        {"ageTx", "share_age"},     {"dateTx", "share_finishDate"},   {"timeTx", "share_finishTime"},
        {"descTx", "share_desc"},
    };
    for (const auto& [label, key] : captions) setLabel(label, common->getStringByName(key));
}

void ShareCardCore::showName() const { setLabel("name", values_.name.empty() ? kNamePlaceholder : values_.name); }

void ShareCardCore::showDesc() const { setLabel("desc", values_.desc.empty() ? kDescPlaceholder : values_.desc); }

void ShareCardCore::showNumbers() const {
    setLabel("time", formatted("%d小时%d分钟", values_.hours, values_.minutes));
    setLabel("date", formatted("%d年%d月%d日", values_.year, values_.month, values_.day));
    setLabel("age", formatted("%d", values_.age));
}

void ShareCardCore::fill(const CourseStageInfo& record) {
    // The stage only picks the mode, which does not depend on the values, so it can come before
    // they are taken over.
    if (record.stage == 4) {
        closeEdit();
    } else {
        openEdit();
    }
    // Must precede the calls below, which all draw from values_ except the photo, found by course
    // id.
    values_ = record.shareData;
    showName();
    showDesc();
    showNumbers();
    initSex();
    refreshPhoto();
}

void ShareCardCore::openEdit() {
    for (const char* shown : {"btnList", "finish"}) {
        if (engine::Node* n = node(shown)) n->setVisible(true);
    }
    for (const char* hidden : {"edit", "share"}) {
        if (engine::Node* n = node(hidden)) n->setVisible(false);
    }
    // The photo can be changed only in the editing mode; closeEdit disables the button again.
    ChoiceSupport::enable(card_, "photoBtn", true);
}

void ShareCardCore::closeEdit() {
    for (const char* hidden : {"btnList", "finish"}) {
        if (engine::Node* n = node(hidden)) n->setVisible(false);
    }
    for (const char* shown : {"edit", "share"}) {
        if (engine::Node* n = node(shown)) n->setVisible(true);
    }
    ChoiceSupport::enable(card_, "photoBtn", false);
}

void ShareCardCore::initSex() {
    // Turns any nonzero value into index 1, so an unexpected number in the record cannot read past
    // the two pictures.
    const char* picture = kSexPictures[values_.sex != 0 ? 1 : 0];
    engine::Node* sex = node("sex");
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(sex)) {
        image->loadTexture(picture);
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(sex)) {
        sprite->setTexture(picture);
    }
}

void ShareCardCore::refreshPhoto() {
    auto* button = dynamic_cast<engine::ui::Button*>(node("photoBtn"));
    auto* files = engine::FileUtils::getInstance();
    char path[1024];
    std::snprintf(path, sizeof path, "%s/course_share_%d.png", files->getWritablePath().c_str(), courseId_);
    if (!button || !files->isFileExist(path)) return;
    // The platform writes every new photo under the same name: read it afresh. Decoded here, so
    // a file that is no picture (or too big for the decoder) never reaches the button.
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // The path is also the cache key. With the old texture still there, the new photo under the
    // same name would not show.
    textures->removeTextureForKey(path);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    // The size check also protects the divisions in the scale below.
    if (!image || !image->initWithImageFile(path) || image->getWidth() <= 0 || image->getHeight() <= 0) {
        engine::log("ShareCard: photo %s does not load; the button stays as laid out", path);
        return;
    }
    const int width = image->getWidth();
    const int height = image->getHeight();
    // Stores the decoded image under the path, so the two loads below find it in the cache by that
    // key.
    if (!textures->addImage(image.get(), path)) return;
    button->loadTextureNormal(path);
    button->loadTextureDisabled(path);
    // The larger ratio makes the photo cover the area on both sides. A 1920 × 1280 photo gives
    // 0.25 and 0.5; 0.5 shows it at 960 × 640, while 0.25 would leave it only 320 high.
    button->setScale(std::max(kPhotoWidth / static_cast<float>(width), kPhotoHeight / static_cast<float>(height)));
}

bool ShareCardCore::saveEdit() { return CourseManager::getInstance()->saveEditShare(courseId_, values_); }

// Switches to the saved mode before storing and returns to editing if that fails. values_ is
// untouched by the failure, so the user's input is still there for another try.
void ShareCardCore::finish() {
    closeEdit();
    if (saveEdit()) return;
    engine::log("ShareCard: the card of course %d was not stored", courseId_);
    CommonManager* common = CommonManager::getInstance();
    DialogFactory::getInstance()->showDialog(common->getStringByName("toast"), common->getStringByName("saveFailed"), {},
                                             nullptr, true);
    openEdit();
}

// One routine for both texts: `name` picks the prompt, the starting text, the value to write and
// the label to redraw.
void ShareCardCore::openEntry(bool name) {
    auto* box = KelEditBox::create();
    if (!box) return;
    // The entry starts from the stored record, not from what the card shows now.
    const CourseShareData stored = CourseManager::getInstance()->getCourseStage(courseId_).shareData;
    const std::string placeholder =
        CommonManager::getInstance()->getStringByName(name ? "share_nameToast" : "share_descToast");
    box->initTxtoast(placeholder, name ? stored.name : stored.desc);
    // `name` is copied into the callback because the entry answers after this method has returned.
    // An empty answer is kept as an empty value, which brings the placeholder back.
    box->setCallBack(weakly<std::string>(card_, this, [name](ShareCardCore& core, std::string text) {
        (name ? core.values_.name : core.values_.desc) = std::move(text);
        if (name) {
            core.showName();
        } else {
            core.showDesc();
        }
    }));
    ChoiceSupport::addAbove(card_, box);
}

void ShareCardCore::openNameEntry() { openEntry(true); }

void ShareCardCore::openDescEntry() { openEntry(false); }

// The pickers share one pattern: create, preset with the current value, attach the callback, then
// add above the card. Presetting matters because "ok" without a tap returns the value the picker
// started with.
void ShareCardCore::openSexPicker() {
    SexChoice* picker = SexChoice::create();
    if (!picker) return;
    picker->initOther(values_.sex);
    picker->callBack = weakly<int>(card_, this, [](ShareCardCore& core, int sex) {
        core.values_.sex = sex;
        core.initSex();
    });
    ChoiceSupport::addAbove(card_, picker);
}

void ShareCardCore::openAgePicker() {
    AgeChoice* picker = AgeChoice::create();
    if (!picker) return;
    picker->initOther(values_.age);
    // Changes the value on the card only; it reaches the stage file with the next saveEdit.
    picker->callBack = weakly<int>(card_, this, [](ShareCardCore& core, int age) {
        core.values_.age = age;
        core.showNumbers();
    });
    ChoiceSupport::addAbove(card_, picker);
}

void ShareCardCore::openDatePicker() {
    DateChoice* picker = DateChoice::create();
    if (!picker) return;
    picker->initOther(values_.year, values_.month, values_.day);
    // The three parts arrive in one call, so the label is redrawn once, from a complete date.
    picker->callBack = weakly<int, int, int>(card_, this, [](ShareCardCore& core, int year, int month, int day) {
        core.values_.year = year;
        core.values_.month = month;
        core.values_.day = day;
        core.showNumbers();
    });
    ChoiceSupport::addAbove(card_, picker);
}

void ShareCardCore::openTimePicker() {
    TimeChoice* picker = TimeChoice::create();
    if (!picker) return;
    picker->initOther(values_.hours, values_.minutes);
    // Hours and minutes are separate values; showNumbers joins them in the "time" label.
    picker->callBack = weakly<int, int>(card_, this, [](ShareCardCore& core, int hours, int minutes) {
        core.values_.hours = hours;
        core.values_.minutes = minutes;
        core.showNumbers();
    });
    ChoiceSupport::addAbove(card_, picker);
}

void ShareCardCore::openPhotoChooser() {
    PhotoChoice* chooser = PhotoChoice::create();
    if (!chooser) return;
    // The id decides the file name the platform writes, and refreshPhoto looks for the photo under
    // this core's id, so both must be the same.
    chooser->setCourseId(courseId_);
    chooser->callBack = weakly<bool>(card_, this, [](ShareCardCore& core, bool got) {
        // Without a new picture the button keeps its present look.
        if (got) core.refreshPhoto();
    });
    ChoiceSupport::addAbove(card_, chooser);
}

std::string ShareCardCore::shareText(const std::string& title, const std::string& time) {
    // Joined, never formatted: stored texts may hold anything, "%s" included.
    return "我用Pemra智能积木搭建完成了" + title + "，耗时" + time + "，Pemra智能积木非常有趣，大家快来一起玩吧" +
           AppSettings::getInstance()->getShareLink();
}

// Pairs each button name with a member function, so another shared button needs only another row.
void ShareCardCore::wireButtons() {
    const std::pair<const char*, void (ShareCardCore::*)()> actions[] = {
        {"nameEdit", &ShareCardCore::openNameEntry}, {"descEdit", &ShareCardCore::openDescEntry},
        {"sexEdit", &ShareCardCore::openSexPicker},  {"ageEdit", &ShareCardCore::openAgePicker},
        {"dateEdit", &ShareCardCore::openDatePicker}, {"timeEdit", &ShareCardCore::openTimePicker},
        {"photoBtn", &ShareCardCore::openPhotoChooser}, {"finish", &ShareCardCore::finish},
        {"edit", &ShareCardCore::openEdit},
    };
    for (const auto& [name, action] : actions) {
        // Plain `this` suffices here, unlike in the picker callbacks: the buttons belong to the
        // card that contains this core. The member pointer is copied because the table is local to
        // this method.
        ChoiceSupport::onClick(card_, name, [this, action = action] { (this->*action)(); });
    }
}
