/*
 * Shows the handbook plist one tab and one page at a time. tab_ and page_ are the whole view
 * state: the show methods set tab_ and hand its key to refreshUI, which clears the list and
 * rebuilds it from handbook_. The last and next buttons change page_ and redraw through showTab,
 * and refreshUI in turn enables or disables them. addEntry makes each framed picture, whose tap
 * opens a CourseBookShow page through openPage.
 */
#include "course/CourseBookList.h"

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseBookShow.h"
#include "engine/base/Director.h"
#include "engine/base/WeakPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

using engine::ui::Button;

namespace {

// Indexed by tab_. Each string serves both as the array's key in the plist and as the name of the
// tab's button, so the two must stay equal.
const char* const kTabs[] = {"build", "electron", "program"};

// The text of an entry's member; "" for a missing one or an entry that is no dictionary.
std::string member(const engine::Value& entry, const char* key) {
    if (entry.getType() != engine::Value::Type::MAP) return std::string();
    const engine::ValueMap& map = entry.asValueMap();
    const auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

// The handbook page of one entry, on the running scene above the list.
void openPage(const std::string& id, const std::string& name, bool hideId) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    CourseBookShow* page = scene ? CourseBookShow::create() : nullptr;
    if (!page) return;
    page->initOtherData(id, name);
    // Has to follow initOtherData, which in some languages hides the name that hideId makes
    // visible again.
    if (hideId) page->hideId();
    scene->addChild(page);
}

}  // namespace

CourseBookList* CourseBookList::create() { return createWithCsb<CourseBookList>(kLayout); }

void CourseBookList::initUI() {
    CommonManager* common = CommonManager::getInstance();
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) {
        title->setString(common->getStringByName("book_title"));
        title->setFontSize(common->language <= LANGUAGE_HK ? 80.0f : 70.0f);
    }
    // Lies between the orders refreshUI gives the tabs, 0 for idle ones and 2 for the selected
    // one. Among siblings, the selected tab is thus drawn over the book and the others behind it.
    if (engine::Node* book = getNodeByName("bookNode")) book->setLocalZOrder(1);
}

void CourseBookList::initData() {
    CommonManager* common = CommonManager::getInstance();
    handbook_ = engine::FileUtils::getInstance()->getValueMapFromFile(common->getResByName("res/data/handbook", "plist"));
    page_ = 0;
    tab_ = 0;
}

void CourseBookList::initClick() {
    // Attaches an action to a named button and passes over a name the layout lacks.
    const auto bind = [this](const char* name, std::function<void()> action) {
        if (auto* button = dynamic_cast<Button*>(getNodeByName(name))) {
            button->addClickEventListener([action](engine::Ref*) { action(); });
        }
    };
    VoiceManager* voice = VoiceManager::getInstance();
    bind("return", [this, voice] {
        voice->playVoice(VOICE_CLOSE, false);
        removeFromParent();
    });
    if (engine::Node* back = getNodeByName("return")) {
        const float shift = engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024.0f;
        back->setPositionX(back->getPositionX() - shift);
    }
    bind("last", [this, voice] {
        voice->playVoice(VOICE_KEY_PRESS, false);
        // No lower bound is checked here: refreshUI disables this button on page 0.
        --page_;
        showTab();
    });
    bind("next", [this, voice] {
        voice->playVoice(VOICE_KEY_PRESS, false);
        // The upper bound also lies in refreshUI, which disables this button when the entries do
        // not fill the current page.
        ++page_;
        showTab();
    });
    BaseCsbLayer::initClick();
    const struct {
        const char* name;
        const char* key;
        void (CourseBookList::*show)();
    } tabs[] = {
        {"build", "book_build", &CourseBookList::showBuild},
        {"program", "book_programming", &CourseBookList::showProgram},
        {"electron", "book_electron", &CourseBookList::showElectron},
    };
    CommonManager* common = CommonManager::getInstance();
    for (const auto& tab : tabs) {
        const auto show = tab.show;
        bind(tab.name, [this, voice, show] {
            voice->playVoice(VOICE_KEY_PRESS, false);
            // The reset belongs to the tap and not to the show methods, because showTab calls
            // those after last and next too, and a reset there would always lead back to page 0.
            page_ = 0;
            (this->*show)();
        });
        if (auto* button = dynamic_cast<Button*>(getNodeByName(tab.name))) {
            button->setTitleText(common->getStringByName(tab.key));
            button->setTitleAlignment(engine::TextHAlignment::RIGHT);
            button->setTitleFontSize(common->language <= LANGUAGE_HK ? 60.0f : 35.0f);
        }
    }
}

// Redraws the current tab after a page change; any value other than 1 or 2 falls back to the build
// tab.
void CourseBookList::showTab() {
    switch (tab_) {
        case 1: showElectron(); break;
        case 2: showProgram(); break;
        default: showBuild(); break;
    }
}

void CourseBookList::showBuild() {
    tab_ = 0;
    refreshUI(kTabs[0]);
}

void CourseBookList::showElectron() {
    tab_ = 1;
    refreshUI(kTabs[1]);
}

void CourseBookList::showProgram() {
    tab_ = 2;
    refreshUI(kTabs[2]);
}

// The entries come from key, but the page size and positions come from tab_, so tab_ must be set
// before the call, as the show methods do.
void CourseBookList::refreshUI(const std::string& key) {
    engine::Node* list = getNodeByName("list");
    if (list) list->removeAllChildrenWithCleanup(true);
    // Static, so that entries can refer to it without a copy when the plist has no array of that
    // name; the page is then empty.
    static const engine::ValueVector kNone;
    const auto found = handbook_.find(key);
    const engine::ValueVector& entries = found == handbook_.end() ? kNone : found->second.asValueVector();
    const int n = static_cast<int>(entries.size());
    const bool electron = tab_ == 1;
    const int perPage = electron ? kElectronPage : kBookPage;
    for (int i = 0; i < perPage && list; ++i) {
        // On page 1 of a twelve-entry tab, i = 3 gives entry 15. The loop ends at the first index
        // past the array, which leaves a last page partly filled.
        const int index = page_ * perPage + i;
        if (index < 0 || index >= n) break;
        engine::Vec2 at;
        if (electron) {
            // Fills downwards, then across: 0 and 1 are the upper and lower places on the left, 2
            // and 3 those on the right.
            at = engine::Vec2(i < 2 ? 412.0f : 1172.0f, i % 2 == 0 ? 780.0f : 350.0f);
        } else {
            KelTool::kelLog("i == %d", i);
            static const float kColumns[] = {242.0f, 583.0f, 1004.0f, 1345.0f};
            // The first six entries fill the left half in rows of two, the next six the right
            // half. For i = 9 the column is 1 + 2 = 3, so x is 1345, and the row is (9 - 6) / 2 =
            // 1, so y is 870 - 300 = 570.
            const int column = i <= 5 ? i % 2 : i % 2 + 2;
            const int row = i <= 5 ? i / 2 : (i - 6) / 2;
            at = engine::Vec2(kColumns[column], 870.0f - 300.0f * static_cast<float>(row));
        }
        addEntry(list, entries[static_cast<size_t>(index)], at, electron);
    }
    // With 30 entries at twelve a page, pages 0 and 1 pass (30 >= 12, 30 >= 24) and page 2 does
    // not (30 < 36).
    if (auto* next = dynamic_cast<Button*>(getNodeByName("next"))) next->setEnabled(n >= page_ * perPage + perPage);
    if (auto* last = dynamic_cast<Button*>(getNodeByName("last"))) last->setEnabled(page_ != 0);
    // All tabs are reset first, so the one selected before becomes tappable again and drops behind
    // the book.
    for (const char* name : {"program", "build", "electron"}) {
        if (auto* tab = dynamic_cast<Button*>(getNodeByName(name))) {
            tab->setEnabled(true);
            tab->setLocalZOrder(0);
        }
    }
    if (auto* selected = dynamic_cast<Button*>(getNodeByName(key))) {
        // The selected tab cannot be tapped again while it is showing.
        selected->setEnabled(false);
        selected->setLocalZOrder(2);
    }
}

// Builds one entry as a frame holding a picture button named after the entry's id. The list must
// not be null; refreshUI's loop condition sees to that.
void CourseBookList::addEntry(engine::Node* list, const engine::Value& entry, const engine::Vec2& framePosition,
                              bool electron) {
    auto* frame = engine::ui::ImageView::create(electron ? "res/ui/course/course/course_list10.png"
                                                         : "res/ui/course/course/course_list03.png");
    frame->setPosition(framePosition);
    const std::string id = member(entry, "id");
    const std::string name = member(entry, "name");
    Button* picture = Button::create("res/book/" + id + ".png", "", "");
    if (electron) {
        picture->setScale(0.5f);
        const engine::Size size = frame->getContentSize();
        picture->setPosition(size.width * 0.5f, size.height * 0.5f);
    } else {
        picture->setScale(0.33f);
        picture->setPosition(127.0f, 127.0f);
    }
    // The callback holds the list weakly: if the list is gone, get returns null and the page still
    // opens, with its id showing.
    engine::WeakPtr<CourseBookList> self(this);
    picture->addClickEventListener([self, id, name, electron](engine::Ref*) {
        VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
        if (electron) KelTool::kelLog("id == %s, name == %s", id.c_str(), name.c_str());
        CourseBookList* list = self.get();
        // Only entries of the program tab, number 2, open with the id hidden.
        openPage(id, name, !electron && list && list->tab_ == 2);
    });
    frame->addChild(picture);
    list->addChild(frame);
}
