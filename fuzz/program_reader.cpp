// Program JSON comes from the user's saved programs and from downloaded course packages
// ("pro_sample.json"): any bytes must build blocks that lay out, run, stop and are written back,
// or build nothing. What is read and written once reads and writes back to the same text.
#include <cstddef>
#include <cstdint>

#include <string>

#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingData.h"
#include "support/ProgramCanvas.h"

namespace {

std::string readAndWrite(const std::string& text, engine::Node* canvas) {
    ElementOperation* operation = ElementOperation::getInstance();
    operation->cleanAllElement();
    canvas->removeAllChildren();
    ProgrammingData::getInstance()->jsonLoadingByData(text, canvas, true);
    return ProgrammingData::getInstance()->getCruProgrammingJson();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Node* canvas = programCanvas("orrin-fuzz-program");
    const std::string text(reinterpret_cast<const char*>(data), size);
    ElementOperation* operation = ElementOperation::getInstance();

    const std::string first = readAndWrite(text, canvas);
    operation->runElementArr();
    for (int i = 0; i < 5; ++i) operation->myupdate(0.1f);
    operation->stopElementArr();
    operation->resetElementZoom();
    if (readAndWrite(first, canvas) != first) __builtin_trap();

    // Shown only, as the saved-programs list and the course gallery do.
    engine::Node* preview = engine::Node::create();
    canvas->addChild(preview);
    ProgrammingData::getInstance()->jsonLoadingByData(text, preview, false);

    operation->cleanAllElement();
    canvas->removeAllChildren();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}
