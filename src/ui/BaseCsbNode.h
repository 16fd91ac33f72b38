#pragma once

#include <new>
#include <string>

#include "engine/scene/Node.h"

// A layout piece that is not a full screen (list rows): built like BaseCsbLayer, but exactly as
// large as its layout, positioned by its centre, and never claiming touches itself.
class BaseCsbNode : public engine::Node {
public:
    // No layout file: always null.
    static BaseCsbNode* create();

    ~BaseCsbNode() override;
    bool init() override;

    virtual void initUI() {}
    virtual void initData() {}
    virtual void initClick() {}

    // False for an empty path or a layout that does not load.
    bool initCsb(const std::string& path);

    engine::Node* getNodeByName(const std::string& name);
    engine::Node* getNodeByName(const std::string& name, engine::Node* start);

    engine::Node* getLayoutRoot() const { return layoutRoot; }

protected:
    template <class T>
    static T* createWithCsb(const std::string& path) {
        T* piece = new (std::nothrow) T();
        if (piece && piece->initCsb(path) && piece->init()) {
            piece->autorelease();
            return piece;
        }
        delete piece;
        return nullptr;
    }

    engine::Node* layoutRoot = nullptr;
};
