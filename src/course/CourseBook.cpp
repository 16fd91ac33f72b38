/*
 * Fills the handbook chooser with texts in the current language and wires its three buttons from
 * one table. A tap creates a CourseBookList, adds it to the running scene and calls the show
 * method paired with that button, while the chooser stays underneath. Nodes the layout lacks are
 * skipped.
 */
#include "course/CourseBook.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseBookList.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

CourseBook* CourseBook::create() { return createWithCsb<CourseBook>(kLayout); }

void CourseBook::initUI() {
    CommonManager* common = CommonManager::getInstance();
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) {
        title->setString(common->getStringByName("book_title"));
        // Relies on the order of the language constants: values up to LANGUAGE_HK get 80, later
        // ones 70. The button texts below split the same way.
        title->setFontSize(common->language <= LANGUAGE_HK ? 80.0f : 70.0f);
    }
}

void CourseBook::initClick() {
    CommonManager* common = CommonManager::getInstance();
    const float size = common->language <= LANGUAGE_HK ? 100.0f : 50.0f;
    // Each button's text and the tab its list opens on.
    const struct {
        const char* button;
        const char* key;
        void (CourseBookList::*show)();
    } books[] = {
        {"blocksBtn", "book_build", &CourseBookList::showBuild},
        {"elementBtn", "book_programming", &CourseBookList::showProgram},
        {"dianziBtn", "book_electron", &CourseBookList::showElectron},
    };
    for (const auto& book : books) {
        auto* button = dynamic_cast<engine::ui::Button*>(getNodeByName(book.button));
        if (!button) continue;
        // Searched from the button, because the same name "tx" is looked up for all three.
        if (auto* text = dynamic_cast<engine::ui::Text*>(getNodeByName("tx", button))) {
            text->setString(common->getStringByName(book.key));
            text->setFontSize(size);
        }
        // Copied for the callback, which outlives the local table.
        const auto show = book.show;
        button->addClickEventListener([show](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            CourseBookList* list = CourseBookList::create();
            if (!scene || !list) return;
            // A new list shows no entries; the call after this one fills page 0 of the chosen tab.
            scene->addChild(list);
            (list->*show)();
        });
    }
    if (auto* back = dynamic_cast<engine::ui::Button*>(getNodeByName("return"))) {
        back->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
            removeFromParent();
        });
        // Keeps the button at the visible left edge: at a width of 2400 it moves 1200 - 1024 = 176
        // to the left, at 2048 it stays, and below that it moves right.
        const float shift = engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024.0f;
        back->setPositionX(back->getPositionX() - shift);
    }
    BaseCsbLayer::initClick();
}
