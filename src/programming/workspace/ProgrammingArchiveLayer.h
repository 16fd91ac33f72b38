#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/CheckBox.h"

namespace engine {
class LayerColor;
}
namespace engine::ui {
class Button;
class ListView;
}  // namespace engine::ui

class ArchiveDataBase;

// The saved-program list over the programming screen: every saved program as a numbered card
// with its name and a small preview of its blocks, two to a row, in store order. A tap on a card
// opens that program on the screen and closes the list. In select mode cards are ticked and the
// ticked programs deleted after a confirmation. The program open on the screen is marked and can
// be neither ticked nor deleted; a tap on it shows a short tip. Modal.
class ProgrammingArchiveLayer : public engine::Layer {
public:
    static constexpr int kDeleteButtonTag = 1001;
    static constexpr float kTipSeconds = 2.1f;

    static ProgrammingArchiveLayer* create();
    ProgrammingArchiveLayer();

    // False when the layer or its layout cannot be made.
    bool init() override;

    virtual bool getIsselectedListview() const { return isselectedListview_; }
    virtual void setIsselectedListview(bool on) { isselectedListview_ = on; }
    virtual int32_t getCruArchiveId() const { return cruArchiveId_; }
    virtual void setCruArchiveId(int32_t id) { cruArchiveId_ = id; }

    // Fills the list from the store, read again from its file.
    void refrushListview();
    // The delete button: asks, then deletes the ticked programs.
    void deleteArchive();
    void selectedEvent(engine::Ref* box, engine::ui::CheckBox::EventType type);
    void showNoDeleteTip();
    // Opens the program of that id on the screen and closes the list.
    void menuButtonCallbackIndex(int32_t id);
    // The select and cancel buttons.
    void enterSelectMode();
    void leaveSelectMode();
    bool isSelectMode() const;

    engine::ui::ListView* getListView() const { return listView_.get(); }
    engine::Node* getRootNode() const { return rootNode_.get(); }

private:
    void switchMode(bool select);
    void cardTapped(int32_t id, const engine::WeakPtr<engine::ui::CheckBox>& box);
    void addCard(size_t index, const ArchiveDataBase& record);
    engine::ui::Button* titleButton(const char* name) const;
    engine::ui::Button* deleteButton() const;
    void setTitleText(const char* key);

    engine::WeakPtr<engine::ui::ListView> listView_;
    engine::WeakPtr<engine::LayerColor> deleteBar_;
    bool isselectedListview_ = false;
    int32_t cruArchiveId_ = 0;
    engine::WeakPtr<engine::Node> rootNode_;
    std::vector<engine::WeakPtr<engine::ui::CheckBox>> deletable_;
};
