#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "src/programming/ProgrammingFixture.h"

// The programming fixture with English texts and blocks registered on the canvas the way a
// palette drop leaves them.
class CanvasFixture : public ProgrammingFixture {
protected:
    void SetUp() override {
        ProgrammingFixture::SetUp();
        CommonManager::getInstance()->language = LANGUAGE_EN;
        CommonManager::getInstance()->loadingLangue();
        frame();
    }

    // A canvas block of that kind at `position`, registered with the controller.
    ElementNormal* canvasBlock(eElementIndex kind, engine::Vec2 position = engine::Vec2()) {
        ElementNormal* b = block(kind, position);
        ElementOperation::getInstance()->addElementUnitSingle(b);
        return b;
    }

    void frame(float dt = 1.0f / 64) { engine::Director::getInstance()->mainLoop(dt); }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};
