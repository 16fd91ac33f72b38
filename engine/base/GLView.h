#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch;

// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    // Stretch both axes to the frame.
    EXACT_FIT,
    // Uniform scale that fills the frame; part of the design falls outside.
    NO_BORDER,
    // Uniform scale that shows the whole design, with borders.
    SHOW_ALL,
    // The design height fills the frame; the width follows the frame's aspect ratio.
    FIXED_HEIGHT,
    // The design width fills the frame; the height follows the frame's aspect ratio.
    FIXED_WIDTH,
};

// Headless stand-in for the render view: a named frame of a given pixel size, the design resolution
// and the touch entry points a platform would call.
//
// With FIXED_HEIGHT the scale is frameHeight / designHeight and the design width becomes
// ceil(frameWidth / scale): a 2730 x 1536 frame over a 2048 x 1536 design gives a visible size of
// 2730 x 1536 at origin (0, 0).
class GLView : public Ref {
public:
    // Frame 2048 x 1536 unless given.
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& frame);
    bool init(const std::string& viewName, const Rect& frame);

    const std::string& getViewName() const { return viewName_; }
    void setViewName(const std::string& name) { viewName_ = name; }
    bool isOpenGLReady() const { return true; }
    // Recorded; the headless view never closes.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (the window size in design units).
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    const Rect& getViewPortRect() const { return viewPort_; }

    // Frame pixels (origin top left, y down) to design space, and back.
    Vec2 screenToDesign(const Vec2& screen) const;
    Vec2 designToScreen(const Vec2& design) const;

    // Platform entry points, in frame pixels. A begin for an id already down, or a move or end for
    // an id that is not down, is ignored.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    // The same in design space (what tests use).
    void touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& points);
    // Cancels every touch that is down (the app going to the background).
    void cancelAllTouches();
    size_t activeTouchCount() const { return touches_.size(); }
    // The touch of that id while it is down, else null.
    Touch* getTouch(int id) const;

    ~GLView() override;

private:
    enum class Phase { BEGIN, MOVE, END, CANCEL };
    void updateDesignResolution();
    void handle(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points);

    std::string viewName_;
    Size frameSize_;
    Size requestedDesign_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
    bool designSet_ = false;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewPort_;
    bool ended_ = false;
    std::map<int, Touch*> touches_;
};

}  // namespace engine
