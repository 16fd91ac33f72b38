/*
 * Checks the handbook screens by writing a small plist to disk, opening the list or the chooser in
 * the scene, tapping named widgets and reading back what the page then holds. Each test writes its
 * handbook before it creates a screen, so that the screen finds exactly those entries. What a page
 * shows is told from the picture file names and frame positions, which makes both the choice of
 * entries and their layout comparable in one step. Paging, tab state, a missing file, text sizes
 * per language and the single-entry page are covered in turn.
 */
#include "course/CourseBook.h"

#include "course/CourseBookList.h"
#include "course/CourseBookShow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sim/server/PngFiles.h"
#include "tests/src/course/CourseScreenFixture.h"

namespace {

class CourseBookTest : public CourseScreenFixture {
protected:
    // The current language's handbook with `build`, `electron` and `program` entries ids "b1".. etc.
    void handbook(int build, int electron, int program, const std::string& suffix = "_en") const {
        std::string text = "<plist><dict>";
        const std::pair<const char*, int> lists[] = {{"build", build}, {"electron", electron}, {"program", program}};
        for (const auto& list : lists) {
            // A negative count leaves the key out, so the list is missing; 0 still writes an empty
            // array under its key.
            if (list.second < 0) continue;
            text += std::string("<key>") + list.first + "</key><array>";
            for (int i = 1; i <= list.second; ++i) {
                // An id is the key's first letter and a number from 1, so the second "electron"
                // entry is "e2".
                const std::string id = std::string(1, list.first[0]) + std::to_string(i);
                text += "<dict><key>id</key><string>" + id + "</string><key>name</key><string>Name " + id +
                        "</string><key>size</key><integer>1</integer></dict>";
            }
            text += "</array>";
        }
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the cached entries are purged and any screen reads it.
        std::ofstream(root_ + "res/data/handbook" + suffix + ".plist", std::ios::trunc) << text + "</dict></plist>";
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    CourseBookList* list() {
        CourseBookList* book = keep(CourseBookList::create());
        // EXPECT and not ASSERT, because gtest's ASSERT macros only compile in functions that
        // return void.
        EXPECT_NE(book, nullptr);
        scene->addChild(book);
        return book;
    }
    // The ids the page shows, with where each frame stands.
    static std::vector<std::pair<std::string, engine::Vec2>> page(CourseBookList* book) {
        std::vector<std::pair<std::string, engine::Vec2>> shown;
        for (engine::Node* frame : find(book, "list")->getChildren()) {
            auto* picture = dynamic_cast<engine::ui::Button*>(frame->getChildren().front());
            const std::string file = picture->getNormalFile();
            const size_t slash = file.rfind('/');
            // The 5 is the slash plus the four characters of ".png": in "res/book/b1.png" the
            // slash is at 8 and the size is 15, so 15 - 8 - 5 = 2 characters remain, "b1".
            shown.emplace_back(file.substr(slash + 1, file.size() - slash - 5), frame->getPosition());
        }
        return shown;
    }
    static bool enabled(CourseBookList* book, const char* name) { return find<engine::ui::Button>(book, name)->isEnabled(); }
};

}  // namespace

// Five entries at four a page leave one for the second page. Frames fill downwards first: e1 above
// e2 at x 412, then e3 above e4 at x 1172.
TEST_F(CourseBookTest, ElectronicsPagesHoldFourAndTheLastPageItsRest) {
    handbook(3, 5, 0);
    CourseBookList* book = list();
    book->showElectron();
    using Page = std::vector<std::pair<std::string, engine::Vec2>>;
    EXPECT_EQ(page(book), (Page{{"e1", {412, 780}}, {"e2", {412, 350}}, {"e3", {1172, 780}}, {"e4", {1172, 350}}}));
    EXPECT_TRUE(enabled(book, "next"));
    // "last" leads to the page before, so it is off on the first page and on again after "next".
    EXPECT_FALSE(enabled(book, "last"));
    tap(book, "next");
    EXPECT_EQ(page(book), (Page{{"e5", {412, 780}}}));
    EXPECT_FALSE(enabled(book, "next"));
    EXPECT_TRUE(enabled(book, "last"));
    EXPECT_EQ(book->getTab(), 1);
    // The entries' pictures at half size in the middle of their frames.
    auto* picture = find(book, "list")->getChildren()[0]->getChildren()[0];
    EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(127, 127));
}

// Twelve entries fill the left half row by row, two across and three down, before the right half
// starts: b6 is at (583, 270) and b7 at (1004, 870).
TEST_F(CourseBookTest, BuildPagesFillTheTwoHalvesOfTheBookAndAFullOneOffersAnEmptyPage) {
    handbook(12, 0, 13);
    CourseBookList* book = list();
    book->showBuild();
    const auto shown = page(book);
    // Must stop the test on a mismatch, since the loop below indexes x and y, which have twelve
    // values each, by the number of frames shown.
    ASSERT_EQ(shown.size(), 12u);
    const float x[] = {242, 583, 242, 583, 242, 583, 1004, 1345, 1004, 1345, 1004, 1345};
    const float y[] = {870, 870, 570, 570, 270, 270, 870, 870, 570, 570, 270, 270};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], std::make_pair("b" + std::to_string(i + 1), engine::Vec2(x[i], y[i]))) << i;
    }
    EXPECT_TRUE(enabled(book, "next"));  // 12 >= 12
    tap(book, "next");
    // A full page is enough to enable "next", even with no thirteenth entry, so this page is
    // empty; holding fewer than twelve, it ends the paging.
    EXPECT_TRUE(page(book).empty());
    EXPECT_FALSE(enabled(book, "next"));
    EXPECT_TRUE(enabled(book, "last"));

    // Switching tabs starts on the first page; last and next keep the tab.
    tap(book, "program");
    EXPECT_EQ(book->getTab(), 2);
    // The build tab was left on its second page, so 0 here shows that the page number was reset.
    EXPECT_EQ(book->getPage(), 0);
    EXPECT_EQ(page(book).size(), 12u);
    tap(book, "next");
    EXPECT_EQ(page(book).front().first, "p13");
    EXPECT_EQ(book->getTab(), 2);
}

TEST_F(CourseBookTest, SelectedTabIsDisabledAndInFrontOfTheBook) {
    handbook(2, 2, 2);
    CourseBookList* book = list();
    // The book's z of 1 lies between the two values for tabs: 0 puts a tab behind it, 2 in front.
    EXPECT_EQ(find(book, "bookNode")->getLocalZOrder(), 1);
    for (const char* selected : {"build", "electron", "program"}) {
        // All taps go to the same book, so each pass also checks that the tab selected before is
        // enabled and behind the book again.
        tap(book, selected);
        for (const char* tab : {"build", "electron", "program"}) {
            const bool on = std::string(tab) == selected;
            EXPECT_EQ(enabled(book, tab), !on) << selected << " " << tab;
            EXPECT_EQ(find(book, tab)->getLocalZOrder(), on ? 2 : 0) << selected << " " << tab;
        }
    }
}

TEST_F(CourseBookTest, MissingHandbookOrListShowsEmptyPages) {
    handbook(-1, 3, -1);
    CourseBookList* book = list();
    book->showBuild();
    EXPECT_TRUE(page(book).empty());
    EXPECT_FALSE(enabled(book, "next"));
    EXPECT_FALSE(enabled(book, "last"));
    std::filesystem::remove(root_ + "res/data/handbook_en.plist");
    // Purged after the removal, so that a path remembered from the first half of the test cannot
    // stand in for the file.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    CourseBookList* none = list();
    none->showElectron();
    EXPECT_TRUE(page(none).empty());
}

TEST_F(CourseBookTest, ChooserOpensEachHandbookOnItsTabAndSizesItsTextsByLanguage) {
    handbook(1, 1, 1);
    handbook(1, 1, 1, "");
    const struct {
        int language;
        float title, books, tabs;
    } sizes[] = {{LANGUAGE_CH, 80, 100, 60}, {LANGUAGE_HK, 80, 100, 60}, {LANGUAGE_EN, 70, 50, 35}, {LANGUAGE_SP, 70, 50, 35}};
    for (const auto& s : sizes) {
        language(s.language);
        CourseBook* chooser = keep(CourseBook::create());
        scene->addChild(chooser);
        EXPECT_FLOAT_EQ(find<engine::ui::Text>(chooser, "title")->getFontSize(), s.title) << s.language;
        EXPECT_FLOAT_EQ(find<engine::ui::Text>(find(chooser, "blocksBtn"), "tx")->getFontSize(), s.books);
        // The buttons do not follow the tab order: elementBtn opens tab 2 and dianziBtn tab 1.
        const std::pair<const char*, int> buttons[] = {{"blocksBtn", 0}, {"elementBtn", 2}, {"dianziBtn", 1}};
        for (const auto& button : buttons) {
            tap(chooser, button.first);
            // The opened list is expected as the scene's last child, which puts it above the
            // chooser.
            auto* book = dynamic_cast<CourseBookList*>(scene->getChildren().back());
            ASSERT_NE(book, nullptr) << button.first;
            EXPECT_EQ(book->getTab(), button.second) << button.first;
            EXPECT_FLOAT_EQ(find<engine::ui::Button>(book, "build")->getTitleFontSize(), s.tabs);
            tap(book, "return");
            EXPECT_EQ(book->getParent(), nullptr);
        }
        tap(chooser, "return");
        EXPECT_EQ(chooser->getParent(), nullptr);
    }
}

TEST_F(CourseBookTest, AnEntryOpensItsHandbookPageAboveTheListWithTheIdBesideTheProgramTab) {
    struct Case {
        void (CourseBookList::*show)();
        const char* id;
        bool idShown;
    };
    handbook(2, 2, 2);
    // The pictures must exist under the entries' ids before a page is opened.
    for (const char* id : {"b1", "e1", "p1"}) {
        ASSERT_TRUE(sim::PngFiles::write(root_ + "res/book/" + id + ".png", 300, 300));
    }
    for (const Case& c : {Case{&CourseBookList::showBuild, "b1", true}, Case{&CourseBookList::showElectron, "e1", true},
                          Case{&CourseBookList::showProgram, "p1", false}}) {
        SCOPED_TRACE(c.id);
        CourseBookList* book = list();
        (book->*c.show)();
        touches.tap(testing_support::TouchInjector::worldCenter(find(book, "list")->getChildren()[0]->getChildren()[0]));
        auto* shown = dynamic_cast<CourseBookShow*>(scene->getChildren().back());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(find<engine::ui::Text>(shown, "id")->getString(), c.id);
        // The id text is set for a program entry as well; it is only hidden there.
        EXPECT_EQ(find(shown, "id")->isVisible(), c.idShown);
        // A tap closes the page and reaches nothing below it.
        touches.tap(engine::Vec2(1024, 768));
        EXPECT_EQ(shown->getParent(), nullptr);
        EXPECT_EQ(scene->getChildren().back(), book);
        // Taken out before the next case, which adds a list of its own to the same scene.
        book->removeFromParent();
    }
}
