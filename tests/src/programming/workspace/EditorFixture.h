#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../CanvasFixture.h"
#include "core/VoiceManager.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/ui/Button.h"
#include "core/KelTool.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

// English texts, the programming screen open on the running scene, and helpers to put
// blocks there, reach their parameter widgets and tap them.
class EditorFixture : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        // Opened as the home wheel opens it, past the first-use guide, and slid in.
        engine::UserDefault::getInstance()->setBoolForKey("isShowProGuide", true);
        screen_ = ProgrammingMainLayer::create();
        screen_->setName("ProgrammingMainLayer");
        scene_->addChild(screen_);
        screen_->cutScenes(0);
        for (int i = 0; i < 200 && screen_->isSliding(); ++i) frames_.step();
        frames_.step();
        engine::SimpleAudioEngine::getInstance()->clearCalls();
    }

    // A block of that kind on the screen's canvas with its origin at the world point `position`,
    // registered as a drop leaves it.
    ElementNormal* onCanvas(eElementIndex kind, engine::Vec2 position = engine::Vec2(900, 700)) {
        ElementNormal* b = ElementNormal::create();
        b->setPosition(screen_->getEditingLayer()->convertToNodeSpace(position));
        screen_->getEditingLayer()->addChild(b);
        b->initElementByIndex(kind);
        ElementOperation::getInstance()->addElementUnitSingle(b);
        return b;
    }
    static ElementDropList* widget(ElementUnit* b, const char* name) {
        return dynamic_cast<ElementDropList*>(b->getSceneRoot()->getChildByName(name));
    }
    // A press on the widget's button released at once, as its touch operation hears it.
    static void tap(ElementDropList* w) {
        ASSERT_NE(w, nullptr);
        auto callback = w->touchCallbackFor(w->getButton()->getCallbackName());
        ASSERT_TRUE(callback) << w->getButton()->getCallbackName();
        callback(w->getButton(), engine::ui::Widget::TouchEventType::BEGAN);
        callback(w->getButton(), engine::ui::Widget::TouchEventType::ENDED);
    }
    template <class T = engine::Node>
    T* editor(const char* name) const {
        return dynamic_cast<T*>(screen_->getChildByName(name));
    }
    // The interface sounds played since the last call (VoiceManager's numbers).
    static std::vector<int> sounds() {
        std::vector<int> played;
        auto* audio = engine::SimpleAudioEngine::getInstance();
        for (const auto& call : audio->getCalls(engine::SimpleAudioEngine::Op::PlayEffect)) {
            for (int type = VOICE_KEY_PRESS; type <= VOICE_POWER_ON; ++type) {
                if (call.file == VoiceManager::getVoiceFile(type)) played.push_back(type);
            }
        }
        audio->clearCalls();
        return played;
    }
    // The effect files played since the last clear, sound and preview alike.
    static std::vector<std::string> effectFiles() {
        std::vector<std::string> files;
        for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect)) {
            files.push_back(call.file);
        }
        return files;
    }
    static std::string text(const std::string& key) { return CommonManager::getInstance()->getStringByName(key); }
    // A real tap at the world centre of a node.
    void touch(engine::Node* node) { touches().tap(testing_support::TouchInjector::worldCenter(node)); }
    // Made after the director's reset, which drops the render view.
    testing_support::TouchInjector& touches() {
        if (!touches_) touches_.emplace();
        return *touches_;
    }

    ProgrammingMainLayer* screen_ = nullptr;
    testing_support::FrameDriver frames_;
    std::optional<testing_support::TouchInjector> touches_;
};
