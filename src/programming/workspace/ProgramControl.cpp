/*
 * Drives the programming screen from code: puts a program read from JSON on the canvas, and starts
 * or stops it by setting the screen's run flag and toggle before calling its runElement. Loading,
 * running, stopping and asking about the run state all go through screen(), so each of them can
 * add a screen to the scene. The program text and block count come straight from the model
 * instead.
 */
#include "programming/workspace/ProgramControl.h"

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemToggle.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace {

const char* const kScreenName = "ProgrammingMainLayer";

// For a relative path a file in the writable folder wins over one of the same name on the search
// paths; an absolute path is read as given.
std::string readProgramFile(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string inWritable = files->getWritablePath() + path;
    if (!files->isAbsolutePath(path) && files->isFileExist(inWritable)) return files->getStringFromFile(inWritable);
    return files->getStringFromFile(path);
}

}  // namespace

ProgrammingMainLayer* ProgramControl::screen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    if (auto* open = dynamic_cast<ProgrammingMainLayer*>(scene->getChildByName(kScreenName))) return open;
    ProgrammingMainLayer* made = ProgrammingMainLayer::create();
    if (!made) return nullptr;
    // The name is what the lookup above finds next time; without it each call would add another
    // screen.
    made->setName(kScreenName);
    scene->addChild(made);
    return made;
}

bool ProgramControl::loadFile(const std::string& path) {
    const std::string text = readProgramFile(path);
    return !text.empty() && loadText(text);
}

bool ProgramControl::loadText(const std::string& text) {
    ProgrammingMainLayer* layer = screen();
    engine::Node* canvas = layer ? layer->getEditingLayer() : nullptr;
    if (!canvas) return false;
    // Read into a spare node first, so a text without a program leaves the canvas as it was.
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* spare = engine::Node::create();
    ProgrammingData::getInstance()->jsonLoadingByData(text, spare, false);
    // Leaving here comes before stop(), so a rejected text also leaves a running program running.
    if (spare->getChildrenCount() == 0) return false;

    stop();
    layer->clearCanvas();
    ProgrammingData::getInstance()->jsonLoadingByData(text, canvas, true);
    return !operation->getElementArr().empty();
}

std::string ProgramControl::programText() { return ProgrammingData::getInstance()->getCruProgrammingJson(); }

void ProgramControl::run() {
    ProgrammingMainLayer* layer = screen();
    if (!layer || layer->getRunElement()) return;
    // runElement takes no argument and serves both start and stop, so the flag has to be set
    // before it is called.
    layer->setRunElement(true);
    // As a press on the toggle leaves it.
    if (engine::ui::MenuItemToggle* toggle = layer->getPlayToggle()) toggle->setSelectedIndex(1);
    layer->runElement();
}

void ProgramControl::stop() {
    ProgrammingMainLayer* layer = screen();
    // With nothing running this returns early, which lets loadText call it unconditionally.
    if (!layer || !layer->getRunElement()) return;
    layer->setRunElement(false);
    if (engine::ui::MenuItemToggle* toggle = layer->getPlayToggle()) toggle->setSelectedIndex(0);
    layer->runElement();
}

bool ProgramControl::isRunning() {
    ProgrammingMainLayer* layer = screen();
    return layer && layer->getRunElement();
}

size_t ProgramControl::blockCount() { return ElementOperation::getInstance()->getElementArr().size(); }
