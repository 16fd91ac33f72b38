#pragma once

#include <memory>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "engine/base/WeakPtr.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "src/programming/RunFixture.h"
#include "support/TouchInjector.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

// The programming screen as the app runs it: opened by the openers' rule (the running scene's
// "ProgrammingMainLayer", made when missing, then its slide in), touches through the render view,
// the dialogs the factory shows kept in order, the analytics the Java layer heard.
class ScreenFixture : public RunFixture {
protected:
    struct Dialog {
        std::string title, text, name;
        engine::WeakPtr<PopMenu> menu;
    };

    void SetUp() override {
        RunFixture::SetUp();
        // After the engine reset, which drops any render view.
        injector_ = std::make_unique<testing_support::TouchInjector>();
        DialogFactory::getInstance()->setDialogObserver(
            [this](const std::string& title, const std::string& text, const std::string& name, PopMenu* menu) {
                dialogs_.push_back({title, text, name, engine::WeakPtr<PopMenu>(menu)});
            });
    }
    void TearDown() override {
        DialogFactory::getInstance()->setDialogObserver(nullptr);
        RunFixture::TearDown();
    }

    // As the home wheel (0) or a course page (a course id) opens it; the slide is waited out.
    ProgrammingMainLayer* open(int n, bool waitSlide = true) {
        auto* screen = dynamic_cast<ProgrammingMainLayer*>(scene_->getChildByName("ProgrammingMainLayer"));
        if (!screen) {
            screen = ProgrammingMainLayer::create();
            screen->setName("ProgrammingMainLayer");
            scene_->addChild(screen);
        }
        screen->cutScenes(n);
        while (waitSlide && screen->isSliding()) frame();
        return screen;
    }
    // Opened past the first-use guide, as it is after the first free opening.
    ProgrammingMainLayer* openSeen(int n = 0) {
        engine::UserDefault::getInstance()->setBoolForKey("isShowProGuide", true);
        return open(n);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(float s) { frames(static_cast<int>(s * 64.0f + 0.5f)); }

    void tap(engine::Node* node) { injector_->tap(testing_support::TouchInjector::worldCenter(node)); }
    static engine::Node* child(engine::Node* root, const std::string& path) {
        engine::Node* node = root;
        size_t start = 0;
        while (node && start <= path.size()) {
            const size_t slash = path.find('/', start);
            node = node->getChildByName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return node;
    }
    engine::Node* layout(ProgrammingMainLayer* screen, const std::string& path) {
        return child(screen->getRootNode(), path);
    }

    // The newest dialog shown, answered with a tap on its OK (1) or Cancel (0).
    void answer(int button) {
        ASSERT_FALSE(dialogs_.empty());
        PopMenu* menu = dialogs_.back().menu.get();
        ASSERT_NE(menu, nullptr);
        engine::Node* pressed = testing_support::TouchInjector::findNode(menu, button == 1 ? "ok" : "cancel");
        ASSERT_NE(pressed, nullptr);
        tap(pressed);
    }

    size_t analytics(const std::string& kind, const std::string& name) {
        return java().dataTolstatHelper().count(kind, name);
    }

    std::unique_ptr<testing_support::TouchInjector> injector_;
    std::vector<Dialog> dialogs_;
};
