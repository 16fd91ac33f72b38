#pragma once

#include <string>

#include "engine/math/Vec2.h"

namespace engine {
class GLView;
class Node;
class Scene;
}  // namespace engine

namespace host {

class HostApp;
struct ScenarioCommand;

// What the handlers of several families share.
class CommandSupport {
public:
    static engine::Scene* runningScene();
    // The render view touches go through; null with `failure` before the app has launched.
    static engine::GLView* touchView(const std::string& what, std::string& failure);
    // One finger down and up at the point (design coordinates), within one frame.
    static void press(engine::GLView* view, const engine::Vec2& at);
    // A number the parser has checked.
    static float number(const std::string& text);
    static int whole(const std::string& text);
    // A note of the command as it was written: "robot fault on colour silent".
    static void noteAsWritten(HostApp& app, const ScenarioCommand& command);
    // "(250, 170)".
    static std::string pointText(const engine::Vec2& point);
    // Types into a text field or an edit box as its keyboard does: a tap opens the keyboard (when
    // it is not open), the old text goes, `text` comes, then Done. False, with `what` named in the
    // failure, for another kind of node or when the tap opens no keyboard.
    static bool typeInto(engine::GLView* view, engine::Node* node, const std::string& text, const std::string& what,
                         std::string& failure);
    // `path` under `folder` (ending in "/"); false, `what` named in the failure, for an absolute
    // path or one that climbs out with "..".
    static bool pathInside(const std::string& folder, const std::string& what, const std::string& path,
                           std::string& full, std::string& failure);
};

}  // namespace host
