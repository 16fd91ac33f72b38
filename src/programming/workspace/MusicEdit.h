#pragma once

#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"

namespace engine::ui {
class Button;
class ListView;
}  // namespace engine::ui
class ElementDropList;

// The sound chooser of the play-sound block: 27 sounds (ids 7 to 33) in three tabs. A tap on a
// sound marks its row, previews it and writes its id into the block at once; the chooser stays
// open until its close button. Opens on tab 0 with nothing marked. Modal behind a dim mask.
class MusicEdit : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/programming/proMusicLayer.csb";
    static constexpr const char* kRowLayout = "csb/programming/proMusicNode.csb";
    static constexpr int kTabs = 3;
    static constexpr float kRestoreSeconds = 3.0f;

    static MusicEdit* create();
    MusicEdit();
    ~MusicEdit() override;
    // False when the layout does not load.
    bool init() override;

    virtual ElementDropList* getDropListDelegate() const;
    virtual void setDropListDelegate(ElementDropList* widget);
    virtual int getCruIndex() const { return cruIndex_; }
    // Does not rebuild the list.
    virtual void setCruIndex(int index) { cruIndex_ = index; }

    // The sounds of the current tab, after a narrow spacer.
    void initList();
    // A tab face (its tag: tab x 100, plus 1 for the selected face).
    void onClickColorItem(engine::Ref* face);
    // A sound row's button (its tag: the sound id).
    void onClickItem(engine::Ref* button);

    // The sound ids of a tab, in row order; none outside 0..2.
    static std::vector<int> soundsOf(int tab);
    engine::ui::ListView* getListView() const { return listView_; }

private:
    engine::WeakPtr<ElementDropList> dropListDelegate_;
    // Both faces of every tab, unselected first; nodes of the layout.
    std::vector<engine::ui::Button*> tabFaces_;
    int cruIndex_ = 0;
    engine::ui::ListView* listView_ = nullptr;
};
