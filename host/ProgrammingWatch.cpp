/*
 * Follows the programming screen from two sides: a hook reads the scene at each poll, and an
 * observer hears tutorial steps as they happen. Both run poll(), which compares the scene with
 * place_, screen_ and the four parts and logs only the differences. The nodes are held weakly, so
 * one destroyed between polls leaves no dangling pointer. Observer and hook both capture this, so
 * detach() has to run before the object goes, which the destructor sees to.
 */
#include "host/ProgrammingWatch.h"

#include <cmath>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "host/EventLog.h"
#include "programming/workspace/GuideDataManage.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "programming/workspace/ProgrammingAnimationLayer.h"
#include "programming/workspace/ProgrammingArchiveLayer.h"
#include "programming/workspace/ProgrammingGuideLayer.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace host {

namespace {

// Classes derived from T match too. A null parent gives null, so poll() can ask under a screen
// that is gone.
template <class T>
engine::Node* childOfClass(engine::Node* parent) {
    if (!parent) return nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (dynamic_cast<T*>(child)) return child;
    }
    return nullptr;
}

}  // namespace

ProgrammingWatch::ProgrammingWatch(EventLog& log) : log_(log) {}

ProgrammingWatch::~ProgrammingWatch() { detach(); }

void ProgrammingWatch::attach() {
    GuideDataManage::getInstance()->setStepObserver([this](const GuideDataBase& step) {
        // What led to the step is logged before it.
        poll();
        log_.add("guide", describe(step));
    });
    log_.setPollHook(this, [this] { poll(); });
    attached_ = true;
}

// A watch that is not attached leaves the shared tutorial data's observer alone.
void ProgrammingWatch::detach() {
    if (!attached_) return;
    GuideDataManage::getInstance()->setStepObserver(nullptr);
    log_.setPollHook(this, nullptr);
    attached_ = false;
}

// Step 7 of type 6 with values 3 and 5 reads "step 7 type 6: operands 3 and 5".
std::string ProgrammingWatch::describe(const GuideDataBase& step) {
    std::string text = "step " + std::to_string(step.id) + " type " + std::to_string(step.type) + ": ";
    switch (step.type) {
        case 0:
            return text + "tab " + std::to_string(step.menu_index);
        case 1:
            return text + "drag";
        case 2:
            return text + "run";
        case 3:
            return text + "stop";
        case 4:
            return text + "value " + std::to_string(step.value);
        case 5:
            return text + "sound " + std::to_string(step.value);
        case 6:
            return text + "operands " + std::to_string(step.value) + " and " + std::to_string(step.value2);
        case 7:
            return text + "direction " + std::to_string(step.value);
        case GuideDataBase::kTypeEnd:
            return text + "the end";
        default:
            return text + "the hand stops";
    }
}

void ProgrammingWatch::follow(Part& part, engine::Node* now) {
    // A part that has been destroyed reads as null.
    engine::Node* before = part.node.get();
    // Clearing open here lets the next check run as well, so a part replaced by another node logs
    // closed and then opened.
    if (part.open && (!before || before != now)) {
        log_.add("screen", std::string(part.what) + " closed");
        part.open = false;
    }
    if (now && !part.open) {
        log_.add("screen", std::string(part.what) + " opened");
        part.open = true;
    }
    part.node = now;
}

void ProgrammingWatch::poll() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* screen = scene ? dynamic_cast<ProgrammingMainLayer*>(scene->getChildByName("ProgrammingMainLayer")) : nullptr;
    // The last place stands while the same screen slides or is at neither end, so a slide gives
    // one line, once it is over.
    Place place = place_;
    // Another screen object starts from Absent: first seen while sliding, it makes the old one log
    // "gone" and gets its own line when it rests.
    if (screen != screen_.get()) place = Place::Absent;
    if (screen && !screen->isSliding()) {
        const float height = engine::Director::getInstance()->getVisibleSize().height;
        // Half a unit of tolerance absorbs float rounding: with a height of 640, a y of 639.7
        // counts as hidden.
        if (std::fabs(screen->getPositionY()) < 0.5f) place = Place::Shown;
        if (std::fabs(screen->getPositionY() - height) < 0.5f) place = Place::Hidden;
    }
    if (!screen) place = Place::Absent;
    if (place != place_) {
        log_.add("screen", std::string("programming ") +
                               (place == Place::Shown ? "shown" : place == Place::Hidden ? "hidden" : "gone"));
        place_ = place;
    }
    screen_ = screen;
    follow(guide_, childOfClass<ProgrammingGuideLayer>(screen));
    follow(tutorial_, childOfClass<ProMethodGuideLayer>(screen));
    follow(list_, childOfClass<ProgrammingArchiveLayer>(screen));
    // The card is looked for on the scene itself, so it is followed even without a programming
    // screen.
    follow(card_, childOfClass<ProgrammingAnimationLayer>(scene));
}

}  // namespace host
