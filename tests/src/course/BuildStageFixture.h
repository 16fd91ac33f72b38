#pragma once

#include <string>
#include <vector>

#include "course/BuildStageListener.h"
#include "course/CourseBuildAction.h"
#include "engine/scene/Node.h"
#include "tests/src/ui/UiFixture.h"

// The UI fixture with the part models ("res/model"), their textures and "res/white.jpg", a course
// folder "course/" at the front of the search paths for build files, and a manual stand-in that
// records what the viewer tells it.
class BuildStageFixture : public UiFixture {
protected:
    // Records the part keys and tips it is given.
    class Manual : public engine::Node, public BuildStageListener {
    public:
        void initIconInfo(const std::string& key) override { icons.push_back(key); }
        void showTips(const std::string& tips) override { this->tips.push_back(tips); }
        std::vector<std::string> icons;
        std::vector<std::string> tips;
    };

    // One part movement of a step, in the file's frame.
    struct Part {
        const char* name;
        const char* pos1;
        const char* pos2;
        const char* rotation2 = "(0,0,0,1)";
        const char* scale1 = "(1,1,1)";
        const char* scale2 = "(1,1,1)";
    };

    void SetUp() override {
        UiFixture::SetUp();
        const std::filesystem::path models = std::filesystem::path(root_) / "res" / "model";
        std::filesystem::create_directories(models);
        std::filesystem::copy(std::filesystem::path(ORRIN_RES_DIR) / "model", models,
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(std::filesystem::path(ORRIN_RES_DIR) / "white.jpg",
                                   std::filesystem::path(root_) / "res" / "white.jpg");
        std::filesystem::create_directories(root_ + "course");
        engine::FileUtils::getInstance()->addSearchPath(root_ + "course/", true);
    }

    // An item of a build file.
    static std::string item(const std::string& name, const std::string& file, const std::string& color = "(1,1,1,1)",
                            const std::string& colorId = "01") {
        return "<item><modelTypeName>" + name + "</modelTypeName><modelFileName>" + file +
               "</modelFileName><color>" + color + "</color><colorID>" + colorId + "</colorID></item>";
    }
    // A step: its parts, display and show lists and whatever else it holds (cPos, tips).
    static std::string step(const std::vector<Part>& parts, const std::string& display, const std::string& show = "",
                            const std::string& extra = "") {
        std::string out = "<step>";
        for (const Part& p : parts) {
            out += std::string("<modelTypeName>") + p.name + "</modelTypeName><pos1>" + p.pos1 + "</pos1><scale1>" +
                   p.scale1 + "</scale1><rotation1>(0,0,0,1)</rotation1><pos2>" + p.pos2 + "</pos2><scale2>" +
                   p.scale2 + "</scale2><rotation2>" + p.rotation2 + "</rotation2>";
        }
        return out + "<display>" + display + "</display><show>" + show + "</show>" + extra + "</step>";
    }
    static std::string file(const std::vector<std::string>& items, const std::vector<std::string>& steps) {
        std::string out = "<model>";
        for (const std::string& i : items) out += i;
        out += "<stepAll>";
        for (const std::string& s : steps) out += s;
        return out + "</stepAll></model>";
    }

    // The build file's name in the current language.
    static std::string modelName() { return CommonManager::getInstance()->getResByName("modelInfo", "xml"); }
    // Writes the course's build file and enters a viewer on the running scene.
    CourseBuildAction* enter(const std::string& text) {
        put("course/" + modelName(), text);
        return enterViewer();
    }
    CourseBuildAction* enterViewer() {
        manual = engine::createObject<Manual>();
        scene->addChild(manual);
        auto* viewer = new CourseBuildAction();
        viewer->init();
        viewer->setManual(manual);
        manual->addChild(viewer);
        viewer->release();
        return viewer;
    }

    Manual* manual = nullptr;
};
