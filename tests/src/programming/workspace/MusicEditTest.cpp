/*
 * Checks the sound picker of a play-sound block: three tabs, each a list of rows behind a spacer
 * item. open() taps the block's drop-down and returns the editor; row() and ids() then reach into
 * the list, skipping the spacer at index 0. Tapping a row writes the sound number to the block's
 * actor and its name to the block's button, marks the row and plays the sound. The mark and the
 * playing picture are separate states: the picture goes back after 3 s, while the mark stays until
 * another row or a tab is chosen.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/workspace/MusicEdit.h"

namespace {

class MusicTest : public EditorFixture {
protected:
    MusicEdit* open() {
        block_ = onCanvas(ELEMENT_PLAY_SOUND);
        tap(widget(block_, "FileNode_2"));
        frames_.step();
        sounds();
        return editor<MusicEdit>("ui_proMusicLayer");
    }
    // The row of the nth sound of the list (after the spacer).
    static engine::Node* row(MusicEdit* m, int n) {
        return m->getListView()->getItem(n + 1)->getChildByName("proMusicNode");
    }
    static std::vector<int> ids(MusicEdit* m) {
        std::vector<int> out;
        for (size_t i = 1; i < m->getListView()->getItemCount(); ++i) {
            out.push_back(m->getListView()->getItem(static_cast<int>(i))->getChildByName("proMusicNode")->getChildByName("Button_1")->getTag());
        }
        return out;
    }
    static bool marked(engine::Node* r) { return r->getChildByName("Button_2")->isVisible(); }
    // A row counts as playing when Image_3 has taken the place of Image_2; one picture alone would
    // not settle it.
    static bool playing(engine::Node* r) {
        return r->getChildByName("Image_3")->isVisible() && !r->getChildByName("Image_2")->isVisible();
    }
    ElementNormal* block_ = nullptr;
};

TEST_F(MusicTest, EachTabListsItsSoundsAfterANarrowSpacer) {
    MusicEdit* m = open();
    ASSERT_NE(m, nullptr);
    engine::Node* root = m->getChildByName("ui_proMusicLayer");
    const std::vector<std::vector<int>> tabs = {{7, 8, 9, 10, 11, 12, 13, 14, 15},
                                                {16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
                                                {26, 27, 28, 29, 30, 31, 32, 33}};
    EXPECT_EQ(ids(m), tabs[0]);
    // The second 0 makes the last round tap the tab that is already current.
    for (int tab : {2, 1, 0, 0}) {
        SCOPED_TRACE(tab);
        // The selected face of the current tab rebuilds it too.
        const std::string face = (tab == m->getCruIndex() ? "Button_2_" : "Button_1_") + std::to_string(tab);
        touch(root->getChildByName(face));
        EXPECT_EQ(sounds(), std::vector<int>{VOICE_SELECT});
        EXPECT_EQ(m->getCruIndex(), tab);
        EXPECT_EQ(ids(m), tabs[tab]);
        const float listWidth = m->getListView()->getContentSize().width;
        // The spacer takes a fourteenth of the list's width and a row 1/3.5 of it: for a width of
        // 1400, 100 and 400.
        EXPECT_FLOAT_EQ(m->getListView()->getItem(0)->getContentSize().width, listWidth / 14);
        EXPECT_FLOAT_EQ(m->getListView()->getItem(1)->getContentSize().width, listWidth / 3.5f);
        EXPECT_TRUE(root->getChildByName("Button_2_" + std::to_string(tab))->isVisible());
        for (int other = 0; other < 3; ++other) {
            if (other != tab) {
                EXPECT_FALSE(root->getChildByName("Button_2_" + std::to_string(other))->isVisible());
            }
        }
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(row(m, 0)->getChildByName("Text_1"))->getString(),
                  text("MusicName" + std::to_string(tabs[tab][0])));
    }
}

TEST_F(MusicTest, ASoundIsMarkedPreviewedAndWrittenOnEveryTap) {
    MusicEdit* m = open();
    engine::Node* first = row(m, 0);
    engine::Node* second = row(m, 1);
    m->onClickItem(first->getChildByName("Button_1"));
    EXPECT_EQ(block_->getActor()->getColorIndex(), 7);
    EXPECT_EQ(widget(block_, "FileNode_2")->getButton()->getTitleText(), text("MusicName7"));
    EXPECT_TRUE(marked(first));
    EXPECT_TRUE(playing(first));
    EXPECT_EQ(effectFiles().back(), "music/sound_7.wav");
    // Counted from the first tap, the second tap comes at 1 s, so the restores are due at 3 s and
    // 4 s. The checks at 3.1 s and 4.1 s fall just after them.
    frames_.stepSeconds(1.0f);
    m->onClickItem(second->getChildByName("Button_1"));
    EXPECT_FALSE(marked(first));
    EXPECT_FALSE(playing(first));
    EXPECT_TRUE(marked(second));
    EXPECT_EQ(block_->getActor()->getColorIndex(), 8);
    // The first row's pending restore leaves it unmarked; the second's comes 3 s after its tap.
    frames_.stepSeconds(2.1f);
    EXPECT_FALSE(playing(first));
    EXPECT_TRUE(playing(second));
    frames_.stepSeconds(1.0f);
    EXPECT_FALSE(playing(second));
    EXPECT_TRUE(marked(second));
    // Tapping it again writes again; a tab switch leaves no row marked.
    block_->getActor()->setColorIndex(0);
    // The 0 set just before is what lets the 8 below prove a fresh write.
    touch(second->getChildByName("Button_1"));
    EXPECT_EQ(block_->getActor()->getColorIndex(), 8);
    m->onClickColorItem(m->getChildByName("ui_proMusicLayer")->getChildByName("Button_1_1"));
    // Tab 1 holds ten sounds, 16 to 25, so this loop covers all of its rows.
    for (int n = 0; n < 10; ++n) EXPECT_FALSE(marked(row(m, n)));
    touch(m->getChildByName("ui_proMusicLayer")->getChildByName("Button_2"));
    EXPECT_EQ(editor("ui_proMusicLayer"), nullptr);
}

}  // namespace
