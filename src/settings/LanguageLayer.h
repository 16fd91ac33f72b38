#pragma once

#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Button;
class ListView;
}  // namespace engine::ui

// The language chooser: the first four languages as buttons, two or three to a row as the screen's
// width allows, the current one marked (disabled, darker label). A pick takes effect at once:
// stored, the string table reloaded, "changeLanguage" sent, and the list rebuilt in the new
// language; the chooser stays until its return button. Modal.
class LanguageLayer : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/set/languageChoice.csb";
    static constexpr const char* kItem = "res/ui/setting/language/set_language_choice.png";
    static constexpr const char* kItemChosen = "res/ui/setting/language/set_language_choice_p.png";
    static constexpr const char* kFont = "res/fonts/zt1.TTF";
    static constexpr int kOffered = 4;

    // Null when the layout does not load; not added anywhere.
    static LanguageLayer* create();

    ~LanguageLayer() override;
    void initUI() override;
    void initData() override { initList(); }
    void initClick() override;

    void initList();
    engine::ui::Button* createItem(int index);

    engine::ui::ListView* getList() const { return list; }

private:
    void pick(int index);

    engine::ui::Button* returnButton = nullptr;
    engine::ui::ListView* list = nullptr;
};
