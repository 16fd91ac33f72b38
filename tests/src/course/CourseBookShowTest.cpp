/*
 * Checks the page that shows one entry of the handbook by its id and name: which of the two texts
 * appears, where it stands, and how the page closes. page() sets the language and creates the page
 * on the editor's screen, and initOtherData() then fills in the texts and the icon. hideId() comes
 * after that and switches the page over to the name alone.
 */
#include <gtest/gtest.h>

#include "../programming/workspace/EditorFixture.h"
#include "course/CourseBookShow.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

class BookPageTest : public EditorFixture {
protected:
    CourseBookShow* page(int language) {
        // The language is a shared setting, so it has to be in place before the page is created
        // and filled.
        CommonManager::getInstance()->language = language;
        CourseBookShow* p = CourseBookShow::create();
        if (p) screen_->addChild(p, 1);  // where the parameter widget puts it
        return p;
    }
    static engine::ui::Text* textOf(CourseBookShow* p, const char* name) {
        return dynamic_cast<engine::ui::Text*>(p->getNodeByName(name));
    }
};

TEST_F(BookPageTest, WhatShowsByLanguageAndForTheProgrammingHandbook) {
    struct Case {
        int language;
        bool hideId;
        bool idShown, nameShown;
        float lowered;  // where the name goes with hideId
    };
    // Without hideId() the id shows in both languages, but the name only in Chinese. With it the
    // id goes and the name shows at y 450.
    for (const Case& c : {Case{LANGUAGE_CH, false, true, true, 0}, Case{LANGUAGE_EN, false, true, false, 450},
                          Case{LANGUAGE_EN, true, false, true, 450}, Case{LANGUAGE_HK, true, false, true, 450}}) {
        SCOPED_TRACE(c.language);
        CourseBookShow* p = page(c.language);
        ASSERT_NE(p, nullptr);
        engine::ui::Text* name = textOf(p, "name");
        const float nameY = name->getPositionY();
        const float idY = textOf(p, "id")->getPositionY();
        p->initOtherData("009", "Motor speed");
        // Read after the name is filled in and before hideId(), which doubles it.
        const float height = name->getContentSize().height;
        if (c.hideId) p->hideId();
        EXPECT_EQ(textOf(p, "id")->getString(), "009");
        EXPECT_EQ(name->getString(), "Motor speed");
        EXPECT_EQ(textOf(p, "id")->isVisible(), c.idShown);
        EXPECT_EQ(name->isVisible(), c.nameShown);
        // Languages above LANGUAGE_HK move the id to 450 even when it is hidden; the others keep
        // the layout's y.
        EXPECT_EQ(textOf(p, "id")->getPositionY(), c.language > LANGUAGE_HK ? 450.0f : idY);
        EXPECT_EQ(name->getPositionY(), c.hideId ? c.lowered : nameY);
        if (c.hideId) {
            EXPECT_FLOAT_EQ(name->getContentSize().height, 2 * height);
        }
        auto* icon = dynamic_cast<engine::ui::ImageView*>(p->getNodeByName("icon"));
        EXPECT_EQ(icon->getRenderFile(), "res/book/009.png");
        EXPECT_EQ(icon->getContentSize(), engine::Size(400, 400));
        p->removeFromParent();
    }
}

TEST_F(BookPageTest, TheLightTurnsAndAnyTapClosesThePage) {
    CourseBookShow* p = page(LANGUAGE_EN);
    engine::Node* light = p->getNodeByName("light");
    frames_.stepSeconds(1.0f);
    EXPECT_NEAR(light->getRotation(), 10.0f, 0.5f);
    ElementDropList* w = widget(onCanvas(ELEMENT_WAIT, engine::Vec2(300, 300)), "vacancy_input");
    // The page lies above the block: the tap closes the page and opens nothing.
    engine::WeakPtr<CourseBookShow> watched(p);
    // If the tap closes the page, p may no longer be used, so the check goes through the weak
    // pointer taken before.
    touch(w->getButton());
    EXPECT_EQ(watched.get(), nullptr);
    // No keyboard layer means the tap did not also reach the block's button under the page.
    EXPECT_EQ(editor("ui_proKeyboardLayer"), nullptr);
}

}  // namespace
