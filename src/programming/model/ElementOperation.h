#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "programming/model/RunTick.h"
#include "programming/model/eMoveType.h"

class ElementImage;
class ElementSign;
class ElementUnit;
class ProgrammingMainLayer;

// The controller behind the block canvas: the list of every canvas block (each entry holds one
// reference), the block being dragged, the snap target and marker, the host screen and its canvas
// node, the one open parameter list and copy mode. Created on first use; lives until the process
// ends. Main thread only.
//
// Its pointers to blocks, the marker, the open list, the screen and the canvas are weak: what has
// been destroyed reads as null.
class ElementOperation : public engine::Ref {
public:
    // How the editor shows a confirmation dialog (title and text localised; the callback gets 1
    // for OK, 0 for Cancel). Set by tests; without one the app's dialog factory shows it.
    using DialogHandler = std::function<void(const std::string& title, const std::string& text,
                                             std::function<void(int)> callback, bool onlyOk, const std::string& name)>;

    static ElementOperation* getInstance();
    ~ElementOperation() override;

    virtual ElementUnit* getSelectElementUnit() const;
    virtual void setSelectElementUnit(ElementUnit* block);
    virtual ElementUnit* getDetectElementUnit() const;
    virtual void setDetectElementUnit(ElementUnit* block);
    virtual bool getIsChangeDetect() const { return isChangeDetect_; }
    virtual void setIsChangeDetect(bool on) { isChangeDetect_ = on; }
    virtual ElementImage* getDetectElementImage() const;
    virtual void setDetectElementImage(ElementImage* piece);
    virtual eMoveType getMoveType() const { return moveType_; }
    virtual void setMoveType(eMoveType type) { moveType_ = type; }
    virtual ProgrammingMainLayer* getCruProgrammingMainLayer() const;
    virtual void setCruProgrammingMainLayer(ProgrammingMainLayer* screen);
    virtual engine::Node* getCruEditingLayer() const { return cruEditingLayer_.get(); }
    virtual void setCruEditingLayer(engine::Node* canvas) { cruEditingLayer_ = canvas; }
    virtual bool getIsTeaching() const { return isTeaching_; }
    virtual void setIsTeaching(bool on) { isTeaching_ = on; }
    virtual bool getIsHelp() const { return isHelp_; }
    virtual void setIsHelp(bool on) { isHelp_ = on; }
    virtual ElementSign* getElementSign() const;
    virtual void setElementSign(ElementSign* sign);
    virtual bool getIsShowSign() const { return isShowSign_; }
    virtual void setIsShowSign(bool on) { isShowSign_ = on; }
    virtual bool getIsGroupDetect() const { return isGroupDetect_; }
    virtual void setIsGroupDetect(bool on) { isGroupDetect_ = on; }
    virtual ElementUnit* getStartElement() const;
    virtual void setStartElement(ElementUnit* block);
    virtual engine::Node* getCruShowListView() const { return cruShowListView_.get(); }
    virtual void setCruShowListView(engine::Node* list) { cruShowListView_ = list; }
    virtual bool getIsCopy() const { return isCopy_; }
    virtual void setIsCopy(bool on) { isCopy_ = on; }

    // --- the canvas list
    // Appends the block and keeps a reference.
    void addElementUnitSingle(ElementUnit* block);
    // Registers the block and, recursively, everything linked from it (below, both value slots,
    // the chain in each mouth).
    void addElementUnit(ElementUnit* block);
    // Drops every entry of the block (one reference each), then cleanElement.
    void removeElementUnit(ElementUnit* block);
    // Clears every other listed block's links to the block (the pointers only).
    void cleanElement(ElementUnit* block);
    // Empties the list: motor blocks only lose their bottom link, every other block leaves its
    // parent node. The drag, snap and open-list state goes with them.
    void cleanAllElement();
    // Releases the list and forgets the drag, the marker, the open list, the screen and the canvas.
    void resetData();
    const std::vector<engine::RefPtr<ElementUnit>>& getElementArr() const { return elementArr_; }

    // The block that holds the open parameter list draws above its neighbours.
    void changeCruShowListView();
    // The running blocks' trail; nothing draws one.
    void moveMotionStreak(ElementUnit* block);

    // --- dragging and dropping
    // Moves the dragged block and everything hanging from it by the delta in canvas units.
    void moveElement(const engine::Vec2& delta);
    // One detection pass: the first listed block that offers the dragged block a place shows the
    // snap marker there; with none, a marker on show is taken out again and its chain closed.
    void detectUpdate(float unused);
    // Shows the snap marker at the world point for the move type, or keeps the one on show while
    // the target block stays the same.
    void showElementSign(const engine::Vec2& point, eMoveType type);
    // Links the marker into the target's tree by the move type and lays that tree out.
    void resetSignLink();
    // A block is the bottom block or a mouth's first block of one listed block only: the first
    // such link in list order stays, later ones are cleared.
    void resetElementCollapse();
    // Drops the dragged block where the marker shows; false (changing nothing) without a marker.
    bool moveToTarget();
    // Takes a marker on show out of the program and closes its chain (a drop that does not land).
    void removeElementSign();
    // The delete area in world coordinates (those of touch locations); empty without a screen.
    engine::Rect getRectDelete() const;
    // Lays out every listed C-shaped block again.
    void resetElementZoom();
    // The dragged block with everything below it: widest width, summed height.
    engine::Size getSelectElementSize() const;
    // Grows the canvas to the extent of the listed blocks.
    void changeScrollViewSize();
    void zoomElement() {}
    void resetItemToggle() {}
    void addMotionStreak(ElementUnit*) {}

    // --- running
    // Dims every listed block and starts each one without a parent block.
    void runElementArr();
    // Steps every listed block in list order (those not running do nothing, so only the running
    // ones are visited).
    void myupdate(float dt);
    // The blocks' run fields and the list's running places.
    RunTick& getRunTick() { return tick_; }
    // Stops every listed block; when connected, speed code 0 on channel 0; every variable to 0.
    void stopElementArr();

    void setDialogHandler(DialogHandler handler) { dialogHandler_ = std::move(handler); }
    void showDialog(const std::string& title, const std::string& text, std::function<void(int)> callback, bool onlyOk,
                    const std::string& name);

    // --- relays
    // Every motor block takes the colour a module reported.
    void changeMotorColor(int color);
    // Every block re-reads its localised parameter titles.
    void changeText();

protected:
    ElementOperation();

private:
    // Appends the block to the list.
    void list(ElementUnit* block);
    void clearDragState();
    // Takes the marker out of the tree it sits in and lays that tree out again.
    void unlinkSign(ElementSign* sign);
    // Deletes the marker with a value in its slot and forgets it (and, with `target`, the target).
    void discardSign(ElementSign* sign, bool forgetTarget);

    engine::WeakPtr<ElementUnit> selectElementUnit_;
    engine::WeakPtr<ElementUnit> detectElementUnit_;
    bool isChangeDetect_ = false;
    engine::WeakPtr<ElementImage> detectElementImage_;
    eMoveType moveType_ = MOVE_BELOW;
    engine::WeakPtr<ProgrammingMainLayer> cruProgrammingMainLayer_;
    engine::WeakPtr<engine::Node> cruEditingLayer_;
    bool isTeaching_ = false;
    bool isHelp_ = false;
    engine::WeakPtr<ElementSign> elementSign_;
    bool isShowSign_ = false;
    bool isGroupDetect_ = false;
    engine::WeakPtr<ElementUnit> startElement_;
    engine::WeakPtr<engine::Node> cruShowListView_;
    bool isCopy_ = false;
    std::vector<engine::RefPtr<ElementUnit>> elementArr_;
    RunTick tick_;
    DialogHandler dialogHandler_;
};
