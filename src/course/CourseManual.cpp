/*
 * Shows a course's building steps in a model viewer and lets the user move through them by slider,
 * knob or step buttons. All of these lead to one zero-based step index, held between 0 and a total
 * read again from the viewer before use, and each change then goes to the viewer and the counter.
 * Touches that no control took are claimed by the manual and their moves passed on to turn the
 * model, except while the guide is up. The guide runs until its end has been recorded. The course
 * id and info arrive only after the manual has been built, so handlers read them when they run.
 */
#include "course/CourseManual.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseBookShow.h"
#include "course/CourseBuildAction.h"
#include "course/CourseFolder.h"
#include "course/CourseProgram.h"
#include "course/CourseScreens.h"
#include "course/ManualGuide.h"
#include "engine/3d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "platform/DataTolstatService.h"

namespace {

// The knob's travel of 1080 divided into 81 units, the same 1080 and 81 that onKnobMoved and
// onSlider use. The three have to change together.
constexpr float kKnobStep = 13.333333f;
constexpr int kGuideZ = 10;
constexpr int kListenerPriority = 128;

// How far the centred 2048 design lies from the left edge of the visible area: 200 on a screen
// 2448 wide, 0 at 2048.
float edgeShift() { return engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024.0f; }

}  // namespace

CourseManual* CourseManual::create() {
    auto* manual = new (std::nothrow) CourseManual();
    if (!manual) return nullptr;
    if (manual->initCsb(kLayout) && manual->init()) {
        manual->autorelease();
        return manual;
    }
    delete manual;
    return nullptr;
}

// Building comes first, because hideStage needs the nodes and the guide that initUI finds or
// makes. A view-only manual gets no course id or info, as the "next" button that would use them is
// hidden.
CourseManual* CourseManual::open(int courseId, const CourseInfoMap& info, bool viewOnly) {
    CourseManual* manual = create();
    if (!manual) return nullptr;
    if (viewOnly) {
        manual->hideStage();
    } else {
        manual->setCourseId(courseId);
        manual->setCourseInfo(info);
    }
    return manual;
}

void CourseManual::registerOpener() {
    // Callers get the manual as a plain node, and null when it could not be built.
    CourseScreens::getInstance()->setManualOpener(
        [](int courseId, const CourseInfoMap& info, bool viewOnly) -> engine::Node* {
            return open(courseId, info, viewOnly);
        });
}

void CourseManual::initUI() {
    setName(kName);
    icon_ = dynamic_cast<engine::ui::Button*>(getNodeByName("icon"));
    count_ = dynamic_cast<engine::ui::Text*>(getNodeByName("num"));
    counter_ = dynamic_cast<engine::ui::Text*>(getNodeByName("stageNum"));
    knob_ = dynamic_cast<engine::ui::Widget*>(getNodeByName("btn"));
    slider_ = dynamic_cast<engine::ui::Slider*>(getNodeByName("jindu"));
    nextStep_ = dynamic_cast<engine::ui::Button*>(getNodeByName("s2"));
    previousStep_ = dynamic_cast<engine::ui::Button*>(getNodeByName("s1"));
    tip_ = dynamic_cast<engine::ui::Text*>(getNodeByName("tips"));
    tipBackground_ = getNodeByName("tipsbg");
    // endGuide sets this flag, so a guide that was left halfway starts again from its first page.
    if (engine::UserDefault::getInstance()->getBoolForKey(kGuideFlag, false)) return;
    guide_ = ManualGuide::create();
    if (!guide_) return;
    // Holds back the turning of the model in forwardMoves while the guide is up.
    guideShowing_ = true;
    addChild(guide_, kGuideZ);
    // Puts the guide in front of the camera that initClick makes for the same mask. Highlights
    // made later need the mask set on them too, as initGuide does.
    guide_->setCameraMask(kInterfaceMask, true);
    initGuide();
}

void CourseManual::initData() {
    if (slider_) slider_->setPercent(kSliderLow);
    if (knob_) knob_->setPositionX(kKnobLeft);
}

void CourseManual::initClick() {
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float shift = edgeShift();

    camera_ = engine::Camera::createPerspective(60.0f, visible.width / visible.height, 0.1f, 10000.0f);
    if (camera_) {
        engine::Scene* scene = director->getRunningScene();
        engine::Camera* sceneCamera = scene ? scene->getDefaultCamera() : nullptr;
        const engine::Size design = director->getOpenGLView() ? director->getOpenGLView()->getDesignResolutionSize()
                                                              : engine::Size(2048.0f, 1536.0f);
        // Without a running scene camera, a default camera for the design size lends its position.
        // It is used for nothing else here.
        engine::Camera* standIn = sceneCamera ? nullptr : engine::Camera::createDefault(design);
        engine::Camera* from = sceneCamera ? sceneCamera : standIn;
        if (from) camera_->setPosition3D(from->getPosition3D());
        camera_->lookAt(engine::Vec3(visible.width * 0.5f + origin.x, visible.height * 0.5f + origin.y, -10.0f),
                        engine::Vec3(0.0f, 1.0f, 0.0f));
        // Drawn after the cameras of lower depth, so the nodes with the interface mask lie over
        // what those draw.
        camera_->setDepth(4);
        camera_->setCameraFlag(static_cast<engine::CameraFlag>(kInterfaceMask));
        addChild(camera_);
    }

    viewer_ = new (std::nothrow) CourseBuildAction();
    // A viewer that fails to start is dropped, and the manual goes on without it: the methods
    // below check for null, and readTotal then gives 0.
    if (viewer_ && !viewer_->init()) {
        delete viewer_;
        viewer_ = nullptr;
    }
    if (viewer_) {
        viewer_->autorelease();
        viewer_->setManual(this);
        if (engine::Node* holder = getNodeByName("bg")) {
            holder->addChild(viewer_);
        } else {
            addChild(viewer_);
        }
        auto* moves = engine::EventListenerTouchAllAtOnce::create();
        if (moves) {
            moves->onTouchesBegan = [](const std::vector<engine::Touch*>&, engine::Event*) {};
            moves->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
                forwardMoves(touches, event);
            };
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(moves, viewer_);
            getEventDispatcher()->setPriority(moves, kListenerPriority);
        }
    }

    // The catch-all: nothing below the manual gets a touch, and the touches it claims are the ones
    // whose moves turn the model (not those a control, dialog or page above took).
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (touchListener) {
        touchListener->setSwallowTouches(true);
        touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            claimed_.insert(touch->getID());
            return true;
        };
        // A cancelled touch has to be released like an ended one. Touch ids are used again, and
        // one left in the set would let a later touch on a control turn the model.
        auto release = [this](engine::Touch* touch, engine::Event*) { claimed_.erase(touch->getID()); };
        touchListener->onTouchEnded = release;
        touchListener->onTouchCancelled = release;
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    }

    for (engine::Node* node : {static_cast<engine::Node*>(slider_), static_cast<engine::Node*>(knob_),
                               static_cast<engine::Node*>(tip_)}) {
        if (node) node->setCameraMask(kInterfaceMask, true);
    }
    if (tip_) tip_->setString("");
    if (slider_) {
        slider_->addEventListener(
            [this](engine::Ref*, engine::ui::Slider::EventType type) { onSlider(static_cast<int>(type)); });
    }

    if (auto* back = dynamic_cast<engine::ui::Button*>(getNodeByName("return"))) {
        back->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
            removeFromParent();
        });
        back->setPositionX(back->getPositionX() - shift);
    }

    for (engine::ui::Button* step : {previousStep_, nextStep_}) {
        if (step) step->setCameraMask(kInterfaceMask, true);
    }
    if (previousStep_) previousStep_->addClickEventListener([this](engine::Ref*) { stepBack(); });
    if (nextStep_) nextStep_->addClickEventListener([this](engine::Ref*) { stepOn(); });

    auto* last = dynamic_cast<engine::ui::Button*>(getNodeByName("last"));
    auto* next = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    if (last) {
        // The manual gives "last" no handler, so the button is both hidden and disabled.
        last->setVisible(false);
        last->setEnabled(false);
        last->setPositionX(last->getPositionX() - shift);
    }
    if (next) {
        next->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            CourseProgram* program = CourseProgram::create(courseId_, courseInfo_);
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            // The manual goes only when the programming page has come in its place.
            if (!program || !scene) return;
            scene->addChild(program);
            // Comes last, since the manual, and this handler with it, may be gone afterwards.
            removeFromParent();
        });
        next->setPositionX(next->getPositionX() + shift);
    }

    readTotal();
    writeCounter();

    if (knob_) {
        knob_->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::BEGAN) engine::log("begin");
            if (type == engine::ui::Widget::TouchEventType::MOVED) onKnobMoved();
        });
    }
}

// The total is read again because the viewer may know its steps only by now. It has to be read
// before disableControlsWithoutSteps, which decides by it.
void CourseManual::onEnter() {
    DataTolstatService::getInstance()->recordCalculateEvent("course_manual", courseId_);
    BaseCsbLayer::onEnter();
    readTotal();
    writeCounter();
    disableControlsWithoutSteps();
}

void CourseManual::onExit() {
    // Ends of touches may not arrive once the manual has left the scene, so no claim is carried
    // over to the next time it enters.
    claimed_.clear();
    BaseCsbLayer::onExit();
}

// The total is the index of the last step, not the number of steps. A negative value from the
// viewer counts as 0.
int CourseManual::readTotal() {
    total_ = viewer_ ? std::max(0, viewer_->getTOTALINDEX()) : 0;
    return total_;
}

void CourseManual::writeCounter() {
    if (!counter_) return;
    char text[32];
    // Both numbers are shown from 1: index 0 with a total of 9 reads "1/10", and without steps it
    // reads "1/1". Two ints and the slash fit the buffer at their longest.
    std::snprintf(text, sizeof text, "%d/%d", index_ + 1, total_ + 1);
    counter_->setString(text);
}

void CourseManual::showIndex() {
    // The viewer counts its steps from 1, index_ from 0.
    if (viewer_) viewer_->showCurStep(index_ + 1);
}

void CourseManual::setEnabled(engine::ui::Widget* widget, bool enabled) {
    if (widget) widget->setEnabled(enabled);
}

void CourseManual::disableControlsWithoutSteps() {
    // Only ever disables: with steps present the controls stay as they are.
    if (total_ > 0) return;
    index_ = 0;
    for (engine::ui::Widget* control : {knob_, static_cast<engine::ui::Widget*>(slider_),
                                        static_cast<engine::ui::Widget*>(nextStep_),
                                        static_cast<engine::ui::Widget*>(previousStep_)}) {
        setEnabled(control, false);
    }
}

void CourseManual::onSlider(int type) {
    using Type = engine::ui::Slider::EventType;
    if (!slider_) return;
    const auto event = static_cast<Type>(type);
    if (event == Type::ON_PERCENTAGE_CHANGED) {
        // While the ball is dragged it is just kept between the two ends. The step changes when it
        // is let go, so the model is not rebuilt for each position on the way.
        if (slider_->getPercent() <= kSliderLow - 1) slider_->setPercent(kSliderLow);
        if (slider_->getPercent() >= kSliderHigh + 1) slider_->setPercent(kSliderHigh);
        return;
    }
    if (event != Type::ON_SLIDEBALL_UP && event != Type::ON_SLIDEBALL_CANCEL) return;
    // Both buttons are enabled first, and heldToSteps then disables the one that has no step left
    // on its side. The other way round, its result would be undone.
    setEnabled(nextStep_, true);
    setEnabled(previousStep_, true);
    readTotal();
    // With a total of 9, a ball 27 above the low end gives 27 * 9 / 81 = 3, shown as "4/10". One
    // unit less gives 2.89, which the cast below cuts down to 2.
    const double v = heldToSteps(static_cast<double>((slider_->getPercent() - kSliderLow) * total_) / 81.0);
    index_ = static_cast<int>(v);
    showIndex();
    writeCounter();
}

// Holds a step value between 0 and the total and disables the button at whichever end it reaches.
// With a total of 0 both conditions hold, so both buttons go off. total_ has to be read just
// before.
double CourseManual::heldToSteps(double v) {
    if (v >= total_) {
        setEnabled(nextStep_, false);
        v = total_;
    }
    if (v <= 0) {
        setEnabled(previousStep_, false);
        v = 0;
    }
    return v;
}

void CourseManual::onKnobMoved() {
    if (!knob_) return;
    setEnabled(previousStep_, true);
    setEnabled(nextStep_, true);
    // From screen to design coordinates, in which the ends of the knob's track are given.
    float x = knob_->getTouchMovePosition().x - edgeShift();
    engine::log("x == %f", static_cast<double>(x));
    if (x <= kKnobLeft) {
        setEnabled(previousStep_, false);
        x = kKnobLeft;
    } else if (x >= kKnobRight) {
        setEnabled(nextStep_, false);
        x = kKnobRight;
    }
    knob_->setPositionX(x);
    // Cut down to whole units, so the slider and the step are worked out from the same number.
    const int c = static_cast<int>((x - kKnobLeft) / 1080.0f * kSliderUnits);
    readTotal();
    // With a total of 9, unit 27 gives exactly 3 and unit 28 gives 3.11. While step 3 is shown,
    // the first is skipped below and the second shows step 3 again.
    const double v = heldToSteps(static_cast<double>(total_ * c) / 81.0);
    // Only an exact hit on the shown index is skipped: within a step's span the step shows again.
    if (static_cast<float>(v) == static_cast<float>(index_)) return;
    index_ = static_cast<int>(v);
    showIndex();
    writeCounter();
    if (slider_) slider_->setPercent(c + kSliderLow);
}

void CourseManual::stepBack() {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    readTotal();
    // Held at 0, so a press at the first step shows that step again. stepOn holds the index at the
    // total in the same way.
    index_ = std::max(0, index_ - 1);
    initStage(index_);
    if (index_ == 0) setEnabled(previousStep_, false);
    setEnabled(nextStep_, true);
}

void CourseManual::stepOn() {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    readTotal();
    index_ = std::min(total_, index_ + 1);
    initStage(index_);
    // With a total of 9, the press that goes from index 8 to 9 turns this button off. The way back
    // is enabled in any case, as one step on has been asked for.
    if (index_ >= total_) setEnabled(nextStep_, false);
    setEnabled(previousStep_, true);
}

// The way from a step back to the controls, used by the step buttons. It moves knob and slider to
// the same unit, then shows the step. Here unit 36 puts the knob about 480 right of its start.
void CourseManual::initStage(int index) {
    // Without steps there is no span to divide: the knob stays at the start.
    const int c = total_ > 0 ? static_cast<int>(static_cast<float>(index) / static_cast<float>(total_) * kSliderUnits) : 0;
    if (knob_) knob_->setPositionX(static_cast<float>(c) * kKnobStep + kKnobLeft);
    if (slider_) slider_->setPercent(c + kSliderLow);
    showIndex();
    writeCounter();
}

void CourseManual::initAllStage(int total) {
    // Holds until the next readTotal, which takes the viewer's number again.
    total_ = total;
    writeCounter();
}

void CourseManual::showTips(const std::string&) {
    if (tipBackground_) tipBackground_->setVisible(false);
}

// Shows the picture, name background and count of one part. An empty key hides just the name
// background and leaves the icon and its handler alone; a key that is no plain file name also
// hides the count and drops the handler.
void CourseManual::initIconInfo(const std::string& key) {
    engine::Node* nameBg = getNodeByName("nameBg");
    if (key.empty()) {
        if (nameBg) nameBg->setVisible(false);
        return;
    }
    // The key becomes part of a file path below, so it has to be a single file name. "beam" gives
    // "res/book/beam.png".
    if (!CourseFolder::isPlainName(key)) {
        engine::log("CourseManual: part key \"%s\" is not a plain name", key.c_str());
        if (nameBg) nameBg->setVisible(false);
        if (engine::Node* badge = getNodeByName("numbg")) badge->setVisible(false);
        // Otherwise a tap would still open the page of the part shown before.
        if (icon_) icon_->addClickEventListener(nullptr);
        return;
    }
    if (nameBg) nameBg->setVisible(true);
    if (icon_) {
        icon_->setContentSize(engine::Size(0.0f, 0.0f));
        iconPicture_ = "res/book/" + key + ".png";
        icon_->loadTextureNormal(iconPicture_, engine::ui::Widget::TextureResType::LOCAL);
        icon_->setScale(0.3f);
        // Makes the button take its size from the picture again, in place of the zero size set
        // above.
        icon_->ignoreContentAdaptWithSize(true);
    }
    const CourseBookItemInfo item = CourseManager::getInstance()->getCourseBookItem(key);
    if (item.name.empty() && nameBg) nameBg->setVisible(false);
    if (icon_) {
        // Copied for the handler, which runs long after item has gone.
        const std::string id = item.id;
        const std::string name = item.name;
        icon_->addClickEventListener([id, name](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            CourseBookShow* page = CourseBookShow::create();
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            if (!page || !scene) return;
            page->initOtherData(id, name);
            page->setCameraMask(kInterfaceMask, true);
            scene->addChild(page);
        });
    }
    engine::Node* badge = getNodeByName("numbg");
    // A part without a count has its badge hidden, not a 0 shown. The next part with a count turns
    // the badge on again.
    if (item.size < 1) {
        if (badge) badge->setVisible(false);
        return;
    }
    if (badge) badge->setVisible(true);
    if (count_) count_->setString(std::to_string(item.size));
}

// Sets up one guide page per call and moves the page number on, so each "next" brings the
// following page. Page 0 cuts its hole in the middle of the 2048 by 1536 design, pages 1 and 2 cut
// a rectangle, and page 3 hands over no hole and ends the guide on "next".
void CourseManual::initGuide() {
    const int page = guidePage_++;
    if (!guide_) return;
    engine::Node* hole = nullptr;
    if (page == 0) {
        if (auto* sprite = engine::Sprite::create("res/ui/guide/guidezz.png")) {
            sprite->setPosition(1024.0f, 768.0f);
            sprite->setScale(2.0f);
            hole = sprite;
        }
    } else if (page == 1 || page == 2) {
        if (auto* rect = engine::ui::Scale9Sprite::create("res/ui/guide/guide_clip_rect.png")) {
            rect->setPosition(page == 1 ? engine::Vec2(522.0f, 1356.0f) : engine::Vec2(1060.0f, 160.0f));
            rect->setContentSize(page == 1 ? engine::Size(300.0f, 300.0f) : engine::Size(1900.0f, 245.0f));
            hole = rect;
        }
    } else if (page > 3) {
        return;
    }
    if (hole) {
        hole->setCameraMask(kInterfaceMask, true);
        guide_->initClip(hole);
    }
    if (page == 2) {
        guide_->nextCallback = [this] {
            // Asked when "next" is pressed, not when the page is set up. A view-only manual ends
            // here after three pages, which matches the 3 that hideStage gives the guide.
            if (stageHidden_) {
                endGuide();
            } else {
                initGuide();
            }
        };
    } else if (page == 3) {
        guide_->nextCallback = [this] { endGuide(); };
    } else {
        guide_->nextCallback = [this] { initGuide(); };
    }
}

void CourseManual::endGuide() {
    engine::UserDefault::getInstance()->setBoolForKey(kGuideFlag, true);
    if (guide_) {
        ManualGuide* guide = guide_;
        // Cleared before the removal, so that nothing reaches the guide through this pointer while
        // it goes.
        guide_ = nullptr;
        guide->removeFromParent();
    }
    guideShowing_ = false;
}

void CourseManual::hideStage() {
    for (const char* name : {"last", "next"}) {
        if (engine::Node* button = getNodeByName(name)) button->setVisible(false);
    }
    stageHidden_ = true;
    if (guide_) guide_->setGuideAllNum(3);
}

// Passes on just the touches the manual claimed. With one finger on the background and one on the
// slider, the viewer gets the first alone, so dragging the slider does not turn the model.
void CourseManual::forwardMoves(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (guideShowing_ || !viewer_) return;
    std::vector<engine::Touch*> own;
    for (engine::Touch* touch : touches) {
        if (touch && claimed_.count(touch->getID())) own.push_back(touch);
    }
    // The viewer is not called with an empty list.
    if (!own.empty()) viewer_->onTouchsMoved(own, event);
}
