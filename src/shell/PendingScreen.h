#pragma once

#include <new>
#include <string>

#include "ui/BaseCsbLayer.h"

// A screen whose real body another piece of work brings: modal and full screen, it shows its
// class name and closes with "return". Each pending screen derives from it under its real class
// name, folder and node name, and is made the way its openers make the real one.
class PendingScreen : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/common/pendingScreen.csb";

    // False without the layout.
    bool init() override;
    void initUI() override;
    void initClick() override;

    // The class name the screen stands for.
    const std::string& getClassName() const { return className_; }

protected:
    // `nodeName` empty: the node is named after the class.
    explicit PendingScreen(std::string className, std::string nodeName = std::string())
        : className_(std::move(className)), nodeName_(std::move(nodeName)) {}

    // The create() of a pending screen: allocated, initialised, autoreleased; null on failure.
    template <class T>
    static T* createPending() {
        T* screen = new (std::nothrow) T();
        if (screen && screen->init()) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }

private:
    std::string className_;
    std::string nodeName_;
};
