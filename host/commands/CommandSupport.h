#pragma once

#include <string>

#include "engine/math/Vec2.h"

namespace engine {
class GLView;
class Scene;
}  // namespace engine

namespace host {

// What the handlers of several families share.
class CommandSupport {
public:
    static engine::Scene* runningScene();
    // The render view touches go through; null with `failure` before the app has launched.
    static engine::GLView* touchView(const std::string& what, std::string& failure);
    // A number the parser has checked.
    static float number(const std::string& text);
    static int whole(const std::string& text);
    // "(250, 170)".
    static std::string pointText(const engine::Vec2& point);
    // `path` under `folder` (ending in "/"); false, `what` named in the failure, for an absolute
    // path or one that climbs out with "..".
    static bool pathInside(const std::string& folder, const std::string& what, const std::string& path,
                           std::string& full, std::string& failure);
};

}  // namespace host
