#include "host/commands/CommandSupport.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/scene/Scene.h"

namespace host {

engine::Scene* CommandSupport::runningScene() { return engine::Director::getInstance()->getRunningScene(); }

engine::GLView* CommandSupport::touchView(const std::string& what, std::string& failure) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) failure = what + ": no render view (the app has not launched)";
    return view;
}

float CommandSupport::number(const std::string& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

int CommandSupport::whole(const std::string& text) { return std::atoi(text.c_str()); }

std::string CommandSupport::pointText(const engine::Vec2& point) {
    std::ostringstream out;
    out << "(" << point.x << ", " << point.y << ")";
    return out.str();
}

bool CommandSupport::pathInside(const std::string& folder, const std::string& what, const std::string& path,
                                std::string& full, std::string& failure) {
    const std::filesystem::path relative(path);
    if (relative.is_absolute()) {
        failure = "\"" + path + "\" must be relative to " + what;
        return false;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            failure = "\"" + path + "\" leaves " + what;
            return false;
        }
    }
    full = folder + path;
    return true;
}

}  // namespace host
