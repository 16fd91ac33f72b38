/*
 * Runs the course selection screen, which switches between a grid of course tiles, a detail panel
 * for the picked course and a panel of stage buttons. The shared state is courseId_, which is 0 on
 * the grid, set by a tile and read by the panels until onReturn clears it. A tile leads to
 * initCourseInfo, which has the course's plist read and handed to onCourseInfo; the start button
 * then leads to startCourse. The grid is built from CourseManager's catalogue in initData and
 * rebuilt when the request sent by onEnter succeeds. A serial number, weak pointers and a cleared
 * callback keep late replies from reaching a closed course or a destroyed menu.
 */
#include "course/CourseMenu.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseBook.h"
#include "course/CourseFolder.h"
#include "course/CourseGuide.h"
#include "course/CourseItem.h"
#include "course/CourseProgram.h"
#include "course/CourseScreens.h"
#include "course/MyAnima.h"
#include "course/MyDrawing.h"
#include "course/MyProgram.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/WeakPtr.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "net/CourseTool.h"
#include "net/KelHttpClient.h"
#include "platform/DataTolstatService.h"

using engine::ui::Button;

namespace {

// Null when the name is not found or the node has another type, so callers test the result. A null
// `from` searches the whole screen rather than finding nothing.
template <class T>
T* find(BaseCsbLayer* screen, const std::string& name, engine::Node* from = nullptr) {
    return dynamic_cast<T*>(from ? screen->getNodeByName(name, from) : screen->getNodeByName(name));
}

// Takes null, so a node the layout lacks needs no test at the call.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Does nothing for null or for a node that is not a Text, as do the two helpers below for their
// types.
void setText(engine::Node* node, const std::string& text) {
    if (auto* widget = dynamic_cast<engine::ui::Text*>(node)) widget->setString(text);
}

void setFontSize(engine::Node* node, float size) {
    if (auto* widget = dynamic_cast<engine::ui::Text*>(node)) widget->setFontSize(size);
}

void loadPicture(engine::Node* node, const std::string& file) {
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) image->loadTexture(file);
}

// The new screen becomes a child of the running scene, not of the menu, so showView does not
// affect it. A null screen, or no running scene, leaves everything as it was.
void addToScene(engine::Node* screen) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (screen && scene) scene->addChild(screen);
}

// The world position of a node, as its parent places it.
engine::Vec2 worldPosition(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

CourseMenu* CourseMenu::create() { return createWithCsb<CourseMenu>(kLayout); }

// The request's callback captures the bare `this`, so a client that outlives the menu must lose it
// here.
CourseMenu::~CourseMenu() {
    // A late catalogue reply reaches nothing.
    if (pendingClient_) pendingClient_->setCallBack({});
}

void CourseMenu::initUI() {
    engine::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
    listView_ = find<engine::ui::ListView>(this, "listView");
    if (listView_) {
        listView_->setScrollBarEnabled(true);
        listView_->setScrollBarWidth(45.0f);
        listView_->setScrollBarColor(engine::Color3B(244, 159, 79));
    }
    list_ = find<Button>(this, "list");
    share_ = find<Button>(this, "share");
    anime_ = find<Button>(this, "anime");
    program_ = find<Button>(this, "program");
    build_ = find<Button>(this, "build");
    search_ = find<Button>(this, "search");
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    if (search_) search_->setVisible(false);
    // The hidden search button gives its place to the list button. This has to come before the
    // shift below, which starts from the new position.
    if (list_ && search_) list_->setPosition(search_->getPosition());
    // Shifts by half of what the visible width has beyond 2048: a width of 2400 gives 1200 - 1024
    // = 176 to the right, and 2048 gives no shift. The shift is relative, so running it twice
    // would move the button twice.
    if (list_) list_->setPositionX(list_->getPositionX() + (width * 0.5f - 1024.0f));
    // Without the "play" node the four stage buttons keep their earlier values, and later code
    // tests each before using it.
    engine::Node* play = layoutRoot->getChildByName("play");
    if (play) {
        courseAnime_ = dynamic_cast<Button*>(play->getChildByName("courseAnime"));
        courseBuild_ = dynamic_cast<Button*>(play->getChildByName("courseBuild"));
        courseProgram_ = dynamic_cast<Button*>(play->getChildByName("courseProgram"));
        courseShare_ = dynamic_cast<Button*>(play->getChildByName("courseShare"));
    }
}

// Needs the nodes found by initUI. The grid is filled before the guide starts because the guide's
// second page points at the first tile.
void CourseMenu::initData() {
    courseId_ = 0;
    stageNum_ = 0;
    guideStep_ = 1;
    initList();
    if (!engine::UserDefault::getInstance()->getBoolForKey("courseGuide", false)) initGuide();

    CommonManager* common = CommonManager::getInstance();
    const bool chinese = common->language == LANGUAGE_CH || common->language == LANGUAGE_HK;
    engine::Node* title = getNodeByName("title");
    setFontSize(title, chinese ? 80.0f : 60.0f);
    for (Button* stage : {courseProgram_, courseBuild_}) {
        if (stage) setFontSize(getNodeByName("name", stage), chinese ? 60.0f : 40.0f);
    }
    setText(title, common->getStringByName("course"));
    const std::pair<Button*, const char*> stageTexts[] = {{courseAnime_, "course_anima"},
                                                          {courseBuild_, "course_build"},
                                                          {courseProgram_, "course_programming"},
                                                          {courseShare_, "course_share"}};
    // Each stage button has its own child called "name", so the search starts from the button and
    // not from the screen.
    for (const auto& stage : stageTexts) {
        if (stage.first) setText(getNodeByName("name", stage.first), common->getStringByName(stage.second));
    }
    if (auto* start = find<Button>(this, "startBtn")) start->setTitleText(common->getStringByName("btn_start"));
}

void CourseMenu::initClick() {
    VoiceManager* voice = VoiceManager::getInstance();
    DataTolstatService* analytics = DataTolstatService::getInstance();
    // Skips a button the layout lacks. The action is copied into the listener, and the actions
    // copy the voice and analytics pointers, since these locals are gone by the time of a click.
    const auto bind = [](Button* button, std::function<void()> action) {
        if (button) button->addClickEventListener([action](engine::Ref*) { action(); });
    };

    bind(find<Button>(this, "return"), [this] { onReturn(); });
    bind(search_, [voice] { voice->playVoice(VOICE_KEY_PRESS, false); });
    bind(list_, [voice, analytics] {
        analytics->recordCountEvent("course_book");
        voice->playVoice(VOICE_KEY_PRESS, false);
        voice->playVoiceNavigation("book_title", false);
        addToScene(CourseBook::create());
    });
    bind(anime_, [voice, analytics] {
        analytics->recordCountEvent("my_play");
        voice->playVoice(VOICE_KEY_PRESS, false);
        voice->playVoiceNavigation("my_anima", false);
        addToScene(MyAnima::create());
    });
    bind(build_, [voice, analytics] {
        analytics->recordCountEvent("my_manual");
        voice->playVoice(VOICE_KEY_PRESS, false);
        voice->playVoiceNavigation("my_build", false);
        addToScene(MyDrawing::create());
    });
    bind(program_, [voice, analytics] {
        analytics->recordCountEvent("my_program");
        voice->playVoice(VOICE_KEY_PRESS, false);
        voice->playVoiceNavigation("my_programming", false);
        addToScene(MyProgram::create());
    });
    // The course id and info are read at the click, not at binding, when no course is open yet.
    // The false asks for the full manual with its steps onward, not the gallery's view-only one.
    bind(courseBuild_, [this, voice] {
        voice->playVoice(VOICE_CLOSE, false);
        voice->playVoiceNavigation("course_build", false);
        addToScene(CourseScreens::getInstance()->manual(courseId_, courseInfo_, false));
    });
    bind(courseProgram_, [this, voice, analytics] {
        analytics->recordCalculateEvent("course_program", courseId_);
        voice->playVoice(VOICE_CLOSE, false);
        voice->playVoiceNavigation("course_programming", false);
        addToScene(CourseProgram::create(courseId_, courseInfo_));
    });
    bind(courseShare_, [this, voice] {
        voice->playVoice(VOICE_CLOSE, false);
        voice->playVoiceNavigation("course_share", false);
        addToScene(CourseScreens::getInstance()->shareCard(courseId_, courseInfo_));
    });
    bind(find<Button>(this, "startBtn"), [this, voice, analytics] {
        analytics->recordCalculateEvent("course_open", courseId_);
        voice->playVoice(VOICE_KEY_PRESS, false);
        for (Button* button : {anime_, program_, share_, build_}) show(button, false);
        startCourse(1);
    });

    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // The mirror of the list button's shift: at a width of 2400 the return button moves 176 to the
    // left. It is relative too, so this must run once per menu.
    if (engine::Node* back = getNodeByName("return")) back->setPositionX(back->getPositionX() - (width * 0.5f - 1024.0f));
    BaseCsbLayer::initClick();
}

// Runs at each entry into a scene, and asks for a fresh catalogue while the grid from initData is
// already in place. If no client can be created, that grid simply stays.
void CourseMenu::onEnter() {
    DataTolstatService::getInstance()->recordPage("usage");
    courseListCallback_ = [this](int code) { onCourseListLoaded(code); };
    // An earlier request of this menu (it entered before) reaches nothing any more.
    if (pendingClient_) pendingClient_->setCallBack({});
    pendingClient_ = KelHttpClient::create();
    if (pendingClient_) {
        // Set before the request goes out, so that even an immediate reply finds its receiver.
        pendingClient_->setCallBack(courseListCallback_);
        pendingClient_->getCourseList(1);
    }
    BaseCsbLayer::onEnter();
}

// The reply brings only a code; the entries themselves are read from CourseManager by initList.
// Any code but 0 leaves the present grid untouched.
void CourseMenu::onCourseListLoaded(int code) {
    if (code == 0) {
        initList();
        CourseTool::saveCourseInfo();
    }
    // Dropped on success and failure alike, so that a held client means a reply is still awaited.
    pendingClient_.reset();
}

// Builds the grid from nothing each time, since it runs again after a successful reply and would
// otherwise double the tiles.
void CourseMenu::initList() {
    if (!listView_) return;
    listView_->removeAllItems();
    listView_->setScrollBarEnabled(true);
    listView_->setScrollBarAutoHideEnabled(false);

    std::vector<CourseListInfo> catalogue;
    for (CourseListInfo& entry : CourseManager::getInstance()->getCourseListInfo()) {
        // Id 0 stands for "no course open", and course ids start at 1.
        if (entry.courseId < 1) {
            engine::log("course menu: catalogue entry with id %d has no tile", entry.courseId);
            continue;
        }
        catalogue.push_back(std::move(entry));
    }
    const size_t n = catalogue.size();
    // Three tiles to a row, rounded up: 7 entries give 2.33 and so 3 rows, and an empty catalogue
    // gives none.
    const int rows = static_cast<int>(std::ceil(static_cast<float>(n) / 3.0f));
    engine::WeakPtr<CourseMenu> self(this);
    for (int r = 0; r < rows; ++r) {
        engine::ui::Layout* row = engine::ui::Layout::create();
        row->setContentSize(engine::Size(1500.0f, 400.0f));
        for (int c = 0; c < 3; ++c) {
            // Counts along the rows. With 7 entries the last row starts at index 6, and its second
            // column would be index 7, which ends the row.
            const size_t i = static_cast<size_t>(3 * r + c);
            if (i >= n) break;
            const int id = catalogue[i].courseId;
            CourseItem* tile = CourseItem::create(id);
            // A tile that cannot be created leaves a gap, because the position comes from the
            // column and the others do not move up.
            if (!tile) continue;
            // The x values are 250, 750 and 1250, the middles of three 500-wide columns in the
            // 1500-wide row; 200 is half the row's height.
            tile->setPosition(250.0f + 500.0f * static_cast<float>(c), 200.0f);
            // The id is captured by value, one per tile. It must be stored before initCourseInfo,
            // which builds its paths from courseId_.
            tile->openCallback = [this, id] {
                setCourseId(id);
                initCourseInfo();
            };
            // One finished download has every tile run initDown, not just its own. The weak
            // pointer covers a download that ends after the menu is gone, and the rows are walked
            // at that moment because the grid may have been rebuilt since.
            tile->downloadedCallback = [self] {
                CourseMenu* menu = self.get();
                if (!menu || !menu->listView_) return;
                for (engine::ui::Widget* item : menu->listView_->getItems()) {
                    for (engine::Node* child : item->getChildren()) {
                        if (auto* other = dynamic_cast<CourseItem*>(child)) other->initDown();
                    }
                }
            };
            row->addChild(tile);
        }
        row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        listView_->pushBackCustomItem(row);
    }
}

// Opens the course already stored in courseId_. Its folder goes to the front of the search paths
// before anything of it is loaded.
void CourseMenu::initCourseInfo() {
    CourseFolder::putInFront(CourseFolder::path(courseId_, true), false);
    // Marks this opening. If course 3 opens with serial 1, the return makes it 2 and course 5
    // opens with 3, so a late reply for course 3 still carries 1 and is dropped.
    const unsigned serial = ++openSerial_;
    engine::WeakPtr<CourseMenu> self(this);
    // The course's own file: through the search paths a missing one would be another course's.
    const std::string name =
        CourseFolder::path(courseId_, true) + CommonManager::getInstance()->getResByName("courseInfo", "plist");
    engine::FileUtils::getInstance()->getStringFromFile(name, [self, serial](std::string bytes) {
        CourseMenu* menu = self.get();
        if (!menu || menu->openSerial_ != serial) return;
        menu->onCourseInfo(bytes);
    });
    // The panel is shown without waiting for the file, so its texts may change a moment after it
    // appears.
    showView(false, true, false);
}

// The info is stored before the panel is looked for, so the stage buttons receive it even if
// "desNode" is absent.
void CourseMenu::onCourseInfo(const std::string& bytes) {
    courseInfo_ = CourseInfoMap::fromPlist(bytes.data(), bytes.size());
    engine::Node* detail = getNodeByName("desNode");
    if (!detail) return;
    char title[32];
    // Ids below 10 get a leading zero: 7 becomes "07 " and 12 becomes "12 ", with the course name
    // following.
    std::snprintf(title, sizeof title, courseId_ < 10 ? "0%d " : "%d ", courseId_);
    setText(getNodeByName("name", detail), title + courseInfo_.text("name"));
    setText(getNodeByName("desTx", detail), courseInfo_.text("desc"));
    // The panel is reused for every course and would otherwise keep the scroll position of the one
    // before.
    if (auto* scroll = dynamic_cast<engine::ui::ScrollView*>(getNodeByName("ScrollView_1", detail))) scroll->jumpToTop();
    loadPicture(getNodeByName("icon", detail), CourseFolder::path(courseId_, true) + "course_start.png");
}

// Expects courseId_ to be set, since the pictures have the same file names in each course's folder
// and only the path tells them apart.
void CourseMenu::startCourse(int stage) {
    showView(false, false, true);
    stageNum_ = stage;
    // The file numbers do not follow the order of this table: build takes 02 and program takes 03.
    const std::pair<Button*, const char*> pictures[] = {{courseAnime_, "course_01.png"},
                                                        {courseProgram_, "course_03.png"},
                                                        {courseBuild_, "course_02.png"},
                                                        {courseShare_, "course_04.png"}};
    for (const auto& picture : pictures) {
        if (picture.first) loadPicture(getNodeByName("icon", picture.first), CourseFolder::path(courseId_, true) + picture.second);
    }
}

// Each caller passes exactly one true, which makes the three views exclude one another.
void CourseMenu::showView(bool list, bool detail, bool stages) {
    show(listView_, list);
    show(getNodeByName("desNode"), detail);
    show(layoutRoot->getChildByName("play"), stages);
    // Away from the list the gallery buttons go; back on it the build and program galleries return.
    for (Button* button : {anime_, share_}) show(button, false);
    show(program_, list);
    show(build_, list);
}

// Works on two levels. With a course open it returns to the grid, from the detail panel and the
// stage panel alike; only with courseId_ at 0 does it close the menu.
void CourseMenu::onReturn() {
    VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
    if (courseId_ != 0) {
        // Files of the same names in the next course's folder are looked up afresh.
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
        courseId_ = 0;
        // Makes a course file still being read out of date, so its reply cannot fill the panel
        // after the return.
        ++openSerial_;
        engine::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
        showView(true, false, false);
        return;
    }
    DataTolstatService::getInstance()->recordCountEvent("course_close");
    // Removal from the parent may drop the last reference, so the menu holds itself until the
    // music call is done. No member may be used after the release.
    retain();
    removeFromParent();
    VoiceManager::getInstance()->playBackgroundMusic(MUSIC_HOME, true);
    release();
}

// Shows the page for guideStep_, and is called again by the guide for each next one. Steps 1, 2, 4
// and 5 have a page, 3 and 6 pass straight on to the following step, and 7 ends the guide. If the
// guide cannot be created the flag stays unset, so a later opening tries again.
void CourseMenu::initGuide() {
    if (!guide_) {
        guide_ = CourseGuide::create();
        if (!guide_) return;
        // Set once, since the same guide object serves all the pages.
        guide_->nextCallback = [this] {
            ++guideStep_;
            initGuide();
        };
        addChild(guide_, 100);
    }
    // Builds the sprite that shapes the hole. The target lies in another parent's coordinates, so
    // its world position is used; without a target the sprite stays where it was created.
    const auto highlight = [this](const char* picture, engine::Node* at) -> engine::Node* {
        engine::Sprite* sprite = engine::Sprite::create(picture);
        if (sprite && at) sprite->setPosition(worldPosition(at));
        return sprite;
    };
    switch (guideStep_) {
        case 1:
            guide_->initClip(highlight("res/ui/course/btn/btn_course_toplesson.png", list_), 1);
            break;
        case 2: {
            // The grid is laid out at the next frame; the hole goes where the first tile will stand.
            if (listView_) listView_->doLayout();
            engine::ui::Widget* row = listView_ ? listView_->getItem(0) : nullptr;
            engine::Node* first = row && !row->getChildren().empty() ? row->getChildren().front() : nullptr;
            // With no tile to point at, the step goes from 2 to 3 and through it to 4, so the
            // build button's page comes next and the following press leads to 5.
            if (!first) {
                guideStep_ = 3;
                initGuide();
                break;
            }
            engine::Node* hole = highlight("res/ui/course/course/course_blackboard01.png", first);
            if (hole) hole->setScale(1.1f);
            guide_->initClip(hole, 2);
            break;
        }
        case 3:
            guideStep_ = 4;
            initGuide();
            break;
        case 4:
            guide_->initClip(highlight("res/ui/course/btn/btn_course_build.png", build_), 4);
            break;
        case 5:
            guide_->initClip(highlight("res/ui/course/btn/btn_course_program.png", program_), 5);
            break;
        case 6:
            guideStep_ = 7;
            initGuide();
            break;
        case 7:
            // Written only at the end, so a menu left halfway through the guide starts it again
            // from page 1 at the next opening.
            engine::UserDefault::getInstance()->setBoolForKey("courseGuide", true);
            guide_->removeFromParent();
            guide_ = nullptr;
            break;
        default: break;
    }
}
