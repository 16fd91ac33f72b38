/*
 * Keeps the mapping between frame pixels and design space, and turns raw touch input into touch
 * events. A change of frame size or design resolution recomputes the scales, design size and
 * viewport together, and the coordinate conversions and visible area read those results. Both
 * families of touch entry points meet in handle() with design-space points; the pixel ones convert
 * first. It keeps one Touch per id from begin to end or cancel, and dispatches each batch
 * synchronously through the director's event dispatcher.
 */
#include "engine/base/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"

namespace engine {

GLView* GLView::create(const std::string& viewName) {
    return createObject<GLView>(viewName, Rect(0.0f, 0.0f, 2048.0f, 1536.0f));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& frame) {
    return createObject<GLView>(viewName, frame);
}

bool GLView::init(const std::string& viewName, const Rect& frame) {
    viewName_ = viewName;
    frameSize_ = frame.size;
    updateDesignResolution();
    return true;
}

GLView::~GLView() {
    // The map holds one reference to each touch that is down; they are dropped here without a
    // cancel event.
    for (auto& entry : touches_) entry.second->release();
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A rejected size leaves the previous design and policy in force.
    if (width <= 0.0f || height <= 0.0f) {
        log("GLView: design resolution %.0f x %.0f ignored", width, height);
        return;
    }
    requestedDesign_ = Size(width, height);
    policy_ = policy;
    designSet_ = true;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Without a design, or with an empty frame, design units equal pixels. This also keeps zero
    // scales out of the divisions elsewhere. The requested design is kept, so a later setFrameSize
    // with a real size applies it.
    if (!designSet_ || frameSize_.width <= 0.0f || frameSize_.height <= 0.0f) {
        designSize_ = frameSize_;
        scaleX_ = scaleY_ = 1.0f;
        viewPort_ = Rect(0.0f, 0.0f, frameSize_.width, frameSize_.height);
        return;
    }
    designSize_ = requestedDesign_;
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT: break;
        case ResolutionPolicy::NO_BORDER: scaleX_ = scaleY_ = std::max(scaleX_, scaleY_); break;
        case ResolutionPolicy::SHOW_ALL: scaleX_ = scaleY_ = std::min(scaleX_, scaleY_); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_;
            designSize_.width = std::ceil(frameSize_.width / scaleX_);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            designSize_.height = std::ceil(frameSize_.height / scaleY_);
            break;
    }
    // The centring below would turn the rounding into an offset: a 1001 x 750 frame with design
    // height 500 has scale 1.5 and width 667.33, rounded up to 668, which is 1002 pixels wide and
    // would start at -0.5.
    if (policy_ == ResolutionPolicy::FIXED_HEIGHT || policy_ == ResolutionPolicy::FIXED_WIDTH) {
        // The design grows to the frame; rounding it up must not shift the picture.
        viewPort_ = Rect(0.0f, 0.0f, frameSize_.width, frameSize_.height);
        return;
    }
    // Centres the scaled design. For a 500 x 500 design in a 1000 x 500 frame, SHOW_ALL has scale
    // 1 and a viewport starting at x 250, while NO_BORDER has scale 2 and one starting at y -250,
    // with the overflow cut equally at top and bottom.
    float w = designSize_.width * scaleX_;
    float h = designSize_.height * scaleY_;
    viewPort_ = Rect((frameSize_.width - w) / 2.0f, (frameSize_.height - h) / 2.0f, w, h);
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER && designSet_) {
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER && designSet_) {
        Size visible = getVisibleSize();
        // Half of what is cut off lies before the origin: a 500 x 500 design at scale 2 in a 1000
        // x 500 frame shows 500 x 250 from (0, 125).
        return Vec2((designSize_.width - visible.width) / 2.0f, (designSize_.height - visible.height) / 2.0f);
    }
    return Vec2();
}

Vec2 GLView::screenToDesign(const Vec2& screen) const {
    float x = (screen.x - viewPort_.origin.x) / scaleX_;
    // Removes the viewport offset before scaling, then flips y, since design space grows upwards.
    // With that same NO_BORDER frame, screen y 0 gives 500 - 250 / 2 = 375, the top of the visible
    // area.
    float y = designSize_.height - (screen.y - viewPort_.origin.y) / scaleY_;
    return Vec2(x, y);
}

Vec2 GLView::designToScreen(const Vec2& design) const {
    return Vec2(design.x * scaleX_ + viewPort_.origin.x, (designSize_.height - design.y) * scaleY_ + viewPort_.origin.y);
}

namespace {

// A negative count gives an empty list, matching the callers' loops, which then add no points.
std::vector<int> idList(int count, const int ids[]) { return std::vector<int>(ids, ids + std::max(0, count)); }

}  // namespace

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) points.push_back(screenToDesign(Vec2(xs[i], ys[i])));
    handle(Phase::BEGIN, idList(count, ids), points);
}

void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) points.push_back(screenToDesign(Vec2(xs[i], ys[i])));
    handle(Phase::MOVE, idList(count, ids), points);
}

void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) points.push_back(screenToDesign(Vec2(xs[i], ys[i])));
    handle(Phase::END, idList(count, ids), points);
}

void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) points.push_back(screenToDesign(Vec2(xs[i], ys[i])));
    handle(Phase::CANCEL, idList(count, ids), points);
}

void GLView::touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    handle(Phase::BEGIN, ids, points);
}

void GLView::touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    handle(Phase::MOVE, ids, points);
}

void GLView::touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    handle(Phase::END, ids, points);
}

void GLView::touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    handle(Phase::CANCEL, ids, points);
}

void GLView::cancelAllTouches() {
    // Copied out first, because handle() erases from touches_ as it cancels.
    std::vector<int> ids;
    std::vector<Vec2> points;
    for (auto& entry : touches_) {
        ids.push_back(entry.first);
        points.push_back(entry.second->getLocation());
    }
    if (!ids.empty()) handle(Phase::CANCEL, ids, points);
}

Touch* GLView::getTouch(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : it->second;
}

void GLView::handle(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points) {
    std::vector<Touch*> touches;
    // Ids without a point, or points without an id, are dropped.
    size_t count = std::min(ids.size(), points.size());
    for (size_t i = 0; i < count; ++i) {
        int id = ids[i];
        auto it = touches_.find(id);
        if (phase == Phase::BEGIN) {
            if (it != touches_.end()) continue;
            Touch* touch = new (std::nothrow) Touch();
            if (!touch) continue;
            // The pixel position is derived back from the design point, so touches from either
            // family of entry points carry both.
            touch->setTouchInfo(id, points[i], designToScreen(points[i]));
            touches_.emplace(id, touch);
            touches.push_back(touch);
        } else {
            if (it == touches_.end()) continue;
            it->second->setTouchInfo(id, points[i], designToScreen(points[i]));
            touches.push_back(it->second);
        }
    }
    // No event goes out when every id was ignored.
    if (touches.empty()) return;
    // Hold the touches through the dispatch: a handler may end them (for example by resetting).
    for (Touch* touch : touches) touch->retain();
    // Ended touches leave the map before the dispatch, so a handler no longer finds them with
    // getTouch and may begin the same id again. The references taken above keep them alive until
    // the event is done.
    if (phase == Phase::END || phase == Phase::CANCEL) {
        for (Touch* touch : touches) {
            auto it = touches_.find(touch->getID());
            // An id given twice in one batch puts its touch in the list twice; the second pass
            // finds no entry, so the map's reference is released only once.
            if (it != touches_.end() && it->second == touch) {
                touches_.erase(it);
                touch->release();
            }
        }
    }
    EventTouch::EventCode code = phase == Phase::BEGIN  ? EventTouch::EventCode::BEGAN
                                 : phase == Phase::MOVE ? EventTouch::EventCode::MOVED
                                 : phase == Phase::END  ? EventTouch::EventCode::ENDED
                                                        : EventTouch::EventCode::CANCELLED;
    EventTouch event(code, touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    for (Touch* touch : touches) touch->release();
}

}  // namespace engine
