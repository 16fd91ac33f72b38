#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv) {
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scenario") == 0 && i + 1 < argc) scenario = argv[++i];
    }
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    for (int frame = 0; frame < 60; ++frame) director->mainLoop(1.0f / 60.0f);
    std::printf("host: %llu frames stepped\n", static_cast<unsigned long long>(director->frameCount()));
    director->reset();
    return 0;
}
