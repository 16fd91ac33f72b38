#pragma once

#include <string>

#include "engine/scene/Scene.h"

// A scene with the layer's layout loader. Its init() is only the scene's: the hooks do not run.
class BaseCsbScene : public engine::Scene {
public:
    // No layout file: always null.
    static BaseCsbScene* create();

    ~BaseCsbScene() override;
    bool init() override;

    virtual void initUI() {}
    virtual void initData() {}
    virtual void initClick() {}

    // As BaseCsbLayer::initCsb.
    bool initCsb(const std::string& path);

    engine::Node* getNodeByName(const std::string& name);
    engine::Node* getNodeByName(const std::string& name, engine::Node* start);

protected:
    engine::Node* layoutRoot = nullptr;
};
