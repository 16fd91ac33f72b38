#pragma once

#include <string>

#include "engine/base/Value.h"
#include "ui/BaseCsbLayer.h"

// One handbook as pages of pictures ("res/csb/course/courseBook1.csb"), with tabs for the three
// handbooks of the current language's "res/data/handbook" plist: 0 "build" and 2 "program" twelve
// entries a page, in the two columns of each half of an open book; 1 "electron" four a page. A
// tap on an entry opens its handbook page above the list. A full last page still offers one more,
// empty page.
class CourseBookList : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/courseBook1.csb";
    static constexpr int kElectronPage = 4;
    static constexpr int kBookPage = 12;

    // Loaded, at page 0 of tab 0, showing nothing yet: the opener adds it, then shows a tab.
    static CourseBookList* create();

    void initUI() override;
    void initData() override;
    void initClick() override;

    // The tab (0, 1 or 2) and its page; the page number stays as it is.
    void showBuild();
    void showElectron();
    void showProgram();
    // Rebuilds the page of the current tab and page from the handbook's array `key`, which also
    // names the selected tab's button, and sets last, next and the tabs.
    void refreshUI(const std::string& key);

    int getPage() const { return page_; }
    int getTab() const { return tab_; }

private:
    friend class BaseCsbLayer;
    CourseBookList() = default;
    void addEntry(engine::Node* list, const engine::Value& entry, const engine::Vec2& framePosition, bool electron);
    void showTab();

    engine::ValueMap handbook_;
    int page_ = 0;
    int tab_ = 0;
};
