/*
 * Writes a file of saved programs, opens the archive list through the screen's own button and
 * follows the user through browsing, opening, ticking and deleting. The file has to be in place
 * before the list opens, as the cards are built from it. Deleting goes through a confirmation
 * dialog, which the tests answer with 0 to refuse and 1 to agree. What was really deleted is then
 * judged by querying the archive again, not by the cards alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/workspace/ProgrammingArchiveLayer.h"
#include "src/programming/ScreenFixture.h"
#include "ui/VisibleRect.h"

namespace {

class ArchiveListTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen_ = openSeen();
    }
    // Saved programs 1001, 1002, ... named P1, P2, ..., each one wait block.
    void saved(int count) {
        // Builds the file by hand. ArchiveJSON is a JSON text inside a JSON string, so its inner
        // quotes carry a backslash in the file, and that backslash is itself escaped here.
        std::string text = "{\"RootArray\":[";
        for (int i = 1; i <= count; ++i) {
            if (i > 1) text += ",";
            text += "{\"ArchiveID\":" + std::to_string(1000 + i) + ",\"ArchiveName\":\"P" + std::to_string(i) +
                    "\",\"ArchiveJSON\":\"[{\\\"array\\\":[{\\\"Index\\\":2}],\\\"pointX\\\":0.0,\\\"pointY\\\":0.0}]\"," +
                    "\"sourceStatement\":\"\"}";
        }
        writeFile(ArchiveDataManage::archivePath(), text + "]}");
    }
    // Opened as the screen's saved-programs button does, with the screen's open program.
    ProgrammingArchiveLayer* openList() {
        // Returns the first list found among the screen's children, or null. An earlier list must
        // therefore be gone before another one is opened.
        tap(layout(screen_, "title/Button_1_1"));
        for (engine::Node* node : screen_->getChildren()) {
            if (auto* list = dynamic_cast<ProgrammingArchiveLayer*>(node)) return list;
        }
        return nullptr;
    }
    // Flattens the rows into one sequence, so index i is the program at row i / 2, column i % 2;
    // index 4 is the first card of the third row.
    static std::vector<engine::Node*> cards(ProgrammingArchiveLayer* list) {
        std::vector<engine::Node*> out;
        for (engine::ui::Widget* row : list->getListView()->getItems()) {
            for (engine::Node* card : row->getChildren()) out.push_back(card);
        }
        return out;
    }
    static std::string text(engine::Node* card, const char* name) {
        return card->getChildByName<engine::ui::Text>(name)->getString();
    }
    static engine::ui::CheckBox* box(engine::Node* card) { return card->getChildByName<engine::ui::CheckBox>("CheckBox_1"); }
    static engine::Node* area(engine::Node* card) { return card->getChildByName("Button_1"); }
    engine::Node* titleButton(ProgrammingArchiveLayer* list, const char* name) {
        return child(list->getRootNode(), std::string("title/") + name);
    }
    // Queries the archive anew before reading the ids, so a deletion is seen as it was stored.
    static std::vector<int> savedIds() {
        ArchiveDataManage::getInstance()->queryArchive();
        std::vector<int> ids;
        for (const ArchiveDataBase& r : ArchiveDataManage::getInstance()->getArchiveData()) ids.push_back(r.ArchiveID);
        return ids;
    }
    // Number of sounds played so far; tests compare two readings, since the record also holds
    // earlier sounds.
    size_t effects() {
        return engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect).size();
    }

    ProgrammingMainLayer* screen_ = nullptr;
};

// Rows hold two cards, so seven programs give rows of 2, 2, 2 and 1.
TEST_F(ArchiveListTest, SevenProgramsFillFourRowsNumberedInOrder) {
    saved(7);
    ProgrammingArchiveLayer* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRootNode()->getName(), "programmingArchiveLayer");
    EXPECT_EQ(list->getListView()->getItemCount(), 4u);
    EXPECT_EQ(list->getListView()->getItem(3)->getChildrenCount(), 1u);
    const std::vector<engine::Node*> all = cards(list);
    ASSERT_EQ(all.size(), 7u);
    const engine::Size tapSize = area(all[0])->getContentSize();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        char number[4];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(i + 1));
        EXPECT_EQ(all[i]->getName(), "proArchiveNode");
        EXPECT_EQ(text(all[i], "Text_1"), number);
        EXPECT_EQ(text(all[i], "Text_1_0"), "P" + std::to_string(i + 1));
        // The left card is centred at 0.7 * 1.2 = 0.84 tap widths and the right one at 1.7 * 1.2 =
        // 2.04; the height is the same for both.
        EXPECT_EQ(all[i]->getPosition(),
                  engine::Vec2((static_cast<float>(i % 2) + 0.7f) * tapSize.width * 1.2f, tapSize.height * 0.5f));
        EXPECT_FALSE(box(all[i])->isVisible());
        EXPECT_FALSE(box(all[i])->isEnabled());
        // The tag carries the program's archive id, which ties a ticked box to its record.
        EXPECT_EQ(box(all[i])->getTag(), static_cast<int>(1001 + i));
        EXPECT_FALSE(all[i]->getChildByName("Image_1")->isVisible());
        // The preview: display-only blocks, a tenth of their size, not on the canvas list.
        engine::Node* preview = all[i]->getChildByName("Node_1");
        EXPECT_EQ(preview->getScale(), 0.1f);
        EXPECT_EQ(preview->getChildrenCount(), 1u);
    }
    EXPECT_TRUE(op()->getElementArr().empty());
    EXPECT_EQ(list->getListView()->getItem(0)->getContentSize(),
              engine::Size(list->getListView()->getContentSize().width, tapSize.height + 40));
    EXPECT_EQ(analytics("recordCountEvent", "Archive_btn"), 1u);
}

TEST_F(ArchiveListTest, TheOpenProgramIsMarkedAndATapOnItOnlyShowsTheTip) {
    saved(3);
    // The records have to be loaded before the screen can open one of them by id.
    ArchiveDataManage::getInstance()->queryArchive();
    screen_->initByArchive(1002);
    ProgrammingArchiveLayer* list = openList();
    EXPECT_EQ(list->getCruArchiveId(), 1002);
    engine::Node* open = cards(list)[1];
    EXPECT_TRUE(open->getChildByName("Image_1")->isVisible());
    // Both modes are tried on the same list; the second pass first switches it to select mode.
    for (bool select : {false, true}) {
        SCOPED_TRACE(select ? "select mode" : "browse mode");
        if (select) tap(titleButton(list, "Button_2"));
        EXPECT_FALSE(box(open)->isVisible());
        EXPECT_FALSE(box(open)->isEnabled());
        tap(area(open));
        // The second tap comes while the tip still shows and must not add another one, hence the
        // count of exactly one below.
        tap(area(open));
        EXPECT_FALSE(box(open)->isSelected());
        size_t tips = 0;
        for (engine::Node* node : list->getChildren()) tips += node->getName() == "deelteTip" ? 1 : 0;
        EXPECT_EQ(tips, 1u);
        engine::Node* tip = list->getChildByName("deelteTip");
        EXPECT_EQ(tip->getPositionY(), VisibleRect::center().y - 45);
        // Just past the tip's lifetime, so it has removed itself before the next pass counts
        // again.
        seconds(ProgrammingArchiveLayer::kTipSeconds + 0.05f);
        EXPECT_EQ(list->getChildByName("deelteTip"), nullptr);
    }
    EXPECT_EQ(screen_->getCruArchiveId(), 1002);
}

TEST_F(ArchiveListTest, ATapInBrowseModeOpensTheProgramAndClosesTheList) {
    saved(3);
    // Weak, because the tap is expected to close and free the list.
    const engine::WeakPtr<ProgrammingArchiveLayer> list(openList());
    tap(area(cards(list.get())[2]));
    frame();
    EXPECT_TRUE(list.expired());
    EXPECT_TRUE(screen_->getIsExistsArchive());
    EXPECT_EQ(screen_->getCruArchiveId(), 1003);
    EXPECT_EQ(op()->getElementArr().size(), 1u);
    EXPECT_EQ(dynamic_cast<engine::ui::TextField*>(layout(screen_, "TextField_1"))->getString(), "P3");

    // Without a screen to open it on, a tap only sounds.
    const engine::WeakPtr<ProgrammingArchiveLayer> again(openList());
    // Takes away the screen that a tapped program would be opened on.
    op()->setCruProgrammingMainLayer(nullptr);
    const size_t before = effects();
    tap(area(cards(again.get())[0]));
    frame();
    EXPECT_FALSE(again.expired());
    // A single tap on a card accounts for two sounds, although nothing is opened.
    EXPECT_EQ(effects(), before + 2);
}

TEST_F(ArchiveListTest, SelectModeDeletesTheTickedProgramsAfterOK) {
    saved(6);
    ProgrammingArchiveLayer* list = openList();
    tap(titleButton(list, "Button_2"));
    EXPECT_EQ(list->getRootNode()->getChildByName<engine::ui::Text>("Text_1")->getString(),
              CommonManager::getInstance()->getStringByName("Please select"));
    EXPECT_FALSE(titleButton(list, "Button_1")->isVisible());
    EXPECT_TRUE(titleButton(list, "Button_3")->isVisible());
    for (engine::Node* card : cards(list)) EXPECT_TRUE(box(card)->isVisible());

    // Nothing ticked: the key sound, no question.
    engine::Node* remove = nullptr;
    for (engine::Node* node : list->getRootNode()->getChildren()) {
        // The delete button sits in a colour layer used as a bar, and is found there by its tag.
        if (auto* bar = dynamic_cast<engine::LayerColor*>(node)) remove = bar->getChildByTag(ProgrammingArchiveLayer::kDeleteButtonTag);
    }
    ASSERT_NE(remove, nullptr);
    const size_t before = effects();
    tap(remove);
    EXPECT_EQ(effects(), before + 1);
    EXPECT_TRUE(dialogs_.empty());
    // Turns true only once a delete tap has found something ticked, as the check after the next
    // tap shows.
    EXPECT_FALSE(list->getIsselectedListview());

    // A tick can be set through the card's area or through the box itself. These two taps mark
    // programs 1002 and 1005.
    tap(area(cards(list)[1]));
    tap(box(cards(list)[4]));
    EXPECT_TRUE(box(cards(list)[1])->isSelected());
    EXPECT_TRUE(box(cards(list)[4])->isSelected());
    tap(remove);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].text, CommonManager::getInstance()->getStringByName("Sure to delete"));
    EXPECT_TRUE(list->getIsselectedListview());
    // Refusing deletes nothing and keeps the ticks, so the next tap on delete asks about the same
    // two programs.
    answer(0);
    EXPECT_EQ(savedIds().size(), 6u);
    EXPECT_TRUE(box(cards(list)[1])->isSelected());

    tap(remove);
    answer(1);
    EXPECT_EQ(savedIds(), (std::vector<int>{1001, 1003, 1004, 1006}));
    // Collected again after the deletion, because the numbering closes up: P6 moves from 06 to 04.
    const std::vector<engine::Node*> left = cards(list);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(text(left[3], "Text_1"), "04");
    EXPECT_EQ(text(left[3], "Text_1_0"), "P6");
    // The list stays in select mode after deleting, with no ticks left over.
    for (engine::Node* card : left) {
        EXPECT_TRUE(box(card)->isVisible());
        EXPECT_FALSE(box(card)->isSelected());
    }
    // One event for the whole deletion: neither the refused question nor the second program adds
    // another.
    EXPECT_EQ(analytics("recordCountEvent", "ProArchive_delete"), 1u);

    // Leaving select mode clears the ticks.
    tap(box(left[0]));
    tap(titleButton(list, "Button_3"));
    EXPECT_FALSE(box(left[0])->isVisible());
    EXPECT_FALSE(box(left[0])->isSelected());
    EXPECT_TRUE(titleButton(list, "Button_1")->isVisible());
    // Going back into select mode shows that the tick was really dropped and not just hidden with
    // its box.
    tap(titleButton(list, "Button_2"));
    EXPECT_FALSE(box(left[0])->isSelected());
}

TEST_F(ArchiveListTest, WithoutProgramsOnlyTheEmptyTextShows) {
    ProgrammingArchiveLayer* list = openList();
    EXPECT_EQ(list->getListView()->getItemCount(), 0u);
    auto* none = list->getChildByName<engine::Label>("noSavedFiles");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getString(), CommonManager::getInstance()->getStringByName("No saved files"));
    EXPECT_EQ(none->getPosition(), VisibleRect::center() + engine::Vec2(0, 100));
    EXPECT_EQ(none->getOpacity(), 122);
    // Select mode can be entered even when there is nothing to select.
    tap(titleButton(list, "Button_2"));
    EXPECT_TRUE(titleButton(list, "Button_3")->isVisible());

    // Deleting the last ones leaves the same text.
    tap(titleButton(list, "Button_3"));
    // Removed first, since openList would otherwise return this list instead of the new one.
    list->removeFromParent();
    saved(1);
    ProgrammingArchiveLayer* other = openList();
    EXPECT_EQ(other->getChildByName("noSavedFiles"), nullptr);
    other->enterSelectMode();
    tap(area(cards(other)[0]));
    other->deleteArchive();
    answer(1);
    EXPECT_NE(other->getChildByName("noSavedFiles"), nullptr);
    EXPECT_TRUE(savedIds().empty());
}

// The dialog is answered after its list has been freed, so the deletion must rely on what was
// ticked when the question was asked and not on the list.
TEST_F(ArchiveListTest, AConfirmationOutlivingItsListStillDeletes) {
    saved(2);
    engine::WeakPtr<ProgrammingArchiveLayer> list(openList());
    list->enterSelectMode();
    tap(area(cards(list.get())[0]));
    list->deleteArchive();
    list->removeFromParent();
    frame();
    // Makes sure the list is really gone, as otherwise the answer would prove nothing.
    ASSERT_TRUE(list.expired());
    answer(1);
    EXPECT_EQ(savedIds(), (std::vector<int>{1002}));
}

}  // namespace
