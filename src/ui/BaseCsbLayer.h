#pragma once

#include <new>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// Base of the screens built from one layout file. init() runs initUI, initData and initClick in
// that order; the default initClick makes the screen modal (a swallowing listener that claims
// every touch reaching the layer, while the layer's own widgets, drawn above it, still get theirs).
// On exit the listeners registered for the layer itself go (not its children's).
class BaseCsbLayer : public engine::Layer {
public:
    // No layout file: always null.
    static BaseCsbLayer* create();

    ~BaseCsbLayer() override;
    bool init() override;
    void onExit() override;

    virtual void initUI() {}
    virtual void initData() {}
    virtual void initClick();

    // Loads the layout as layoutRoot (z-order 1), centred on half the visible size. False for an
    // empty path or a layout that does not load.
    bool initCsb(const std::string& path);
    // Loads `path` into `host` at z-order 1, centred on the visible size; null when it does not load.
    static engine::Node* addCentredLayout(engine::Node* host, const std::string& path);

    // Pre-order search of the layer's subtree (the layer first); null when absent.
    engine::Node* getNodeByName(const std::string& name);
    engine::Node* getNodeByName(const std::string& name, engine::Node* start);

    engine::Node* getLayoutRoot() const { return layoutRoot; }

protected:
    // The screen-create pattern: construct, load `path`, init; autoreleased, or null.
    template <class T>
    static T* createWithCsb(const std::string& path) {
        T* screen = new (std::nothrow) T();
        if (screen && screen->initCsb(path) && screen->init()) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }

    engine::Node* layoutRoot = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
