#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/math/Acceleration.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/EditBoxDelegate.h"
#include "programming/model/ElementImage.h"
#include "programming/model/RunTick.h"
#include "programming/model/eElementIndex.h"
#include "programming/model/eElementType.h"

namespace engine {
class Event;
class EventListenerAcceleration;
class MotionStreak;
}  // namespace engine

class BaseProgrammingActor;

// The program-cache key of the running blocks' outline shader.
inline constexpr const char* shaderNameStroke = "element_outline_stroke";

// A block: the node tree of its kind's layout file, its body pieces, the links to the blocks
// around it, its actor and its run state. The same class serves the canvas (ElementNormal), the
// palette (ElementMenu) and the snap marker (ElementSign); the subclass's init sets the role.
//
// All blocks of a program are sibling nodes of one parent; the tree exists only through the
// links below, which own nothing. Every link is a weak handle, so a block that has been
// destroyed reads as absent wherever the tree is walked.
//
// Coordinates: the layout root lies at the block's origin, which is the top of the block (blocks
// below have smaller y); attachment points read from the layout are offsets from it.
class ElementUnit : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    static ElementUnit* create();
    ElementUnit();
    ~ElementUnit() override;

    bool init() override;

    // Builds the block of a kind: its layout (parameter widgets through the block-widget reader),
    // its actor, its pieces, the kind's flags and piece chain, then its layout.
    virtual void initElementByIndex(eElementIndex index);
    // The actor of the kind, a child of the layout root; none outside 1..21 or without a layout.
    void initActor(eElementIndex index);
    // The layout root's text "Text_1"; writes are ignored and reads give "" without it.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;

    virtual engine::Size getImageSize() const { return imageSize_; }
    virtual void setImageSize(const engine::Size& size) { imageSize_ = size; }
    virtual eElementIndex getIndex() const { return index_; }
    virtual void setIndex(eElementIndex index) { setKind(index); }
    virtual eElementType getType() const { return type_; }
    virtual void setType(eElementType type) { type_ = type; }
    virtual bool getIsOpenCentr() const { return isOpenCentr_; }
    virtual void setIsOpenCentr(bool on) { isOpenCentr_ = on; }
    virtual bool getIsOpenTop() const { return isOpenTop_; }
    virtual void setIsOpenTop(bool on) { isOpenTop_ = on; }
    virtual bool getIsOpenBottom() const { return isOpenBottom_; }
    virtual void setIsOpenBottom(bool on) { isOpenBottom_ = on; }
    virtual bool getIsLoadCentr() const { return isLoadCentr_; }
    virtual void setIsLoadCentr(bool on) { isLoadCentr_ = on; }
    virtual bool getIsGroup() const { return isGroup_; }
    virtual void setIsGroup(bool on) { isGroup_ = on; }
    virtual bool getIsTouch() const { return isTouch_; }
    virtual void setIsTouch(bool on) { isTouch_ = on; }
    virtual ElementUnit* getElementParent() const { return elementParent_.get(); }
    virtual void setElementParent(ElementUnit* block) { elementParent_ = block; }
    virtual ElementUnit* getElementActor() const { return elementActor_.get(); }
    virtual void setElementActor(ElementUnit* block) { elementActor_ = block; }
    virtual ElementImage* getAnnexImage() const { return annexImage_.get(); }
    virtual void setAnnexImage(ElementImage* piece) { annexImage_ = piece; }
    virtual engine::Vec2 getInitialPointText() const { return initialPointText_; }
    virtual void setInitialPointText(const engine::Vec2& p) { initialPointText_ = p; }
    virtual BaseProgrammingActor* getActor() const;
    virtual void setActor(BaseProgrammingActor* actor);
    virtual bool getIsStartMove() const { return isStartMove_; }
    virtual void setIsStartMove(bool on) { isStartMove_ = on; }
    virtual engine::MotionStreak* getMotionStreak() const;
    virtual void setMotionStreak(engine::MotionStreak* streak);
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;
    virtual bool getIsMyUpdate() const;
    virtual void setIsMyUpdate(bool on) { setRunning(on); }

    // --- links: setting a block makes this block its parent; the former occupant is untouched.
    ElementUnit* getChildrenBottom() const { return childrenBottom_.get(); }
    void setChildrenBottom(ElementUnit* block);
    ElementUnit* getChildrenCentr() const { return childrenCentr_.get(); }
    void setChildrenCentr(ElementUnit* block);
    ElementUnit* getChildrenCentr2() const { return childrenCentr2_.get(); }
    void setChildrenCentr2(ElementUnit* block);
    // The top block of this block's tree (this block without a parent).
    ElementUnit* getMostElementParent();
    // The last block of this block's bottom chain (this block at a chain's end).
    ElementUnit* getMostChildElement();

    // --- attaching and detaching
    // A value block goes into the first value slot (pushing a value already there aside, loose);
    // any other block becomes the block below. Nothing for null or this block.
    void addChildrenElement(ElementUnit* block);
    // The same with the second value slot.
    void addChildrenCentr2(ElementUnit* block);
    void removeElement(ElementUnit* block);
    void removeCentr2(ElementUnit* block);
    // Clears the parent's links to this block and, when this block heads a mouth, empties it.
    // This block keeps its own parent and mouth records.
    void removeFromParentElement();
    // Lifts this block alone out of its chain; the block below takes its place.
    void disconnectLink();

    // --- moving, copying, deleting
    // Moves this block and everything hanging from it.
    void setElementMove(const engine::Vec2& delta);
    // Deletes the tree hanging from this block, children first, then this block: out of the
    // controller's list and off the scene.
    void deleteSelf();
    // A canvas copy of this block and everything hanging from it, each block of it placed
    // (+100, -100) from its original on the editing layer and registered; null without an
    // editing layer to put it on.
    ElementUnit* copyElement();

    // --- looks
    // Picked up (a small jump, opacity 180, z-order 2) or dropped (opacity 255, z-order 0, the
    // snap sound), for this block and everything hanging from it.
    void changeStateImplement(bool picked);
    // changeStateImplement, then the controller raises the block with the open parameter list.
    void changeSelectState(bool picked);
    void setGreyScaleSingle(bool grey);
    void setGreyScale(bool grey);

    // --- layout
    // Lays out this block and everything hanging from it.
    void orderChildren();
    // Places the blocks hanging from this block and the parameter nodes of its row.
    void orderChildrenMove();
    // Widest piece size and summed height of this block and its bottom chain.
    engine::Size getElementSizeAndChildren() const;
    engine::Vec2 getPointTargetCentr() const;
    engine::Vec2 getPointTargetCentr2() const;

    // --- run
    // Starts the block: outline on, its wait and number taken from the actor, stepping on; the
    // voice hat also starts listening and shows its bubble.
    void runElement();
    // The running highlight: green outline at full opacity, or none at opacity 180.
    void showEffectOutline(bool on);
    // One step of the run tick: nothing unless the block is active. The hats of loudness and
    // light fire on a level strictly above their threshold, the voice hat on hearing its phrase;
    // any other block waits its duration, then acts (the tilt hat arms its accelerometer listener,
    // back-to-start restarts the top block).
    void myupdate(float dt);
    // The armed tilt hat: a reading that starts the tilt runs the chain below, one that ends it
    // stops that chain and shows the hat armed again.
    void accfun(engine::Acceleration* reading, engine::Event* event);
    // Stops this block, the chain below it and the chains in its mouths (not its value slots).
    void stopElementRecursion();
    // Stops and disarms this block alone and forgets its return-to block.
    void stopElement();

    engine::Node* getSceneRoot() const { return sceneRoot_.get(); }
    const std::vector<engine::RefPtr<ElementImage>>& getImages() const { return images_; }
    float getDuration() const;
    int getNumber() const { return number_; }
    float getElapsed() const;
    void setElapsed(float seconds);
    int getLoopCount() const { return loopCount_; }
    void setLoopCount(int count) { loopCount_ = count; }
    bool getTiltReleased() const { return tiltReleased_; }
    void setTiltReleased(bool released) { tiltReleased_ = released; }
    engine::EventListenerAcceleration* getAccelListener() const { return accelListener_.get(); }
    void setAccelListener(engine::EventListenerAcceleration* listener);
    // Where the controller's tick keeps this block's run fields.
    RunTick::Slot getTickSlot() const { return tickSlot_; }

protected:
    // A touch listener on every body picture, so a touch on any of them reaches the block's
    // handlers; a palette block lets the touch through, a canvas block takes it.
    template <class Block>
    void listenOnImages(Block* block, bool swallow);

private:
    void addImageListeners(engine::EventListenerTouchOneByOne* prototype);
    // The running flag and the timer live with the controller's tick.
    static RunTick& tick();
    RunTick::BlockState& runState() const;
    void setRunning(bool on);
    void setKind(eElementIndex index);
    void setFlagsAndChain(eElementIndex index);
    // The voice hat's bubble shows what was recognised; true when it holds the block's phrase.
    bool showRecognised();
    void orderOwnBody();
    void orderRowAndSlots();
    void placeRowNodesHome();
    void deleteSelfOnly();
    ElementImage* firstOpenCentrPiece() const;
    engine::Node* rootChild(const std::string& name) const;

    engine::Size imageSize_;
    eElementIndex index_ = 0;
    eElementType type_ = ELEMENT_TYPE_CANVAS;
    bool isOpenCentr_ = false;
    bool isOpenTop_ = false;
    bool isOpenBottom_ = false;
    bool isLoadCentr_ = false;
    bool isGroup_ = false;
    bool isTouch_ = true;
    engine::WeakPtr<ElementUnit> elementParent_;
    engine::WeakPtr<ElementUnit> childrenBottom_;
    engine::WeakPtr<ElementUnit> childrenCentr_;
    engine::WeakPtr<ElementUnit> elementActor_;
    engine::WeakPtr<ElementUnit> childrenCentr2_;
    engine::WeakPtr<ElementImage> annexImage_;
    engine::Vec2 initialPointText_;
    engine::WeakPtr<BaseProgrammingActor> actor_;
    bool isStartMove_ = false;
    engine::WeakPtr<engine::MotionStreak> motionStreak_;
    std::vector<engine::RefPtr<ElementImage>> images_;
    engine::WeakPtr<engine::Node> sceneRoot_;
    int number_ = 0;
    bool tiltReleased_ = false;
    engine::RefPtr<engine::EventListenerAcceleration> accelListener_;
    int loopCount_ = 0;
    RunTick::Slot tickSlot_;
};

template <class Block>
void ElementUnit::listenOnImages(Block* block, bool swallow) {
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener(engine::EventListenerTouchOneByOne::create());
    if (!listener) return;
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [block](engine::Touch* t, engine::Event* e) { return block->onTouchBegan(t, e); };
    listener->onTouchMoved = [block](engine::Touch* t, engine::Event* e) { block->onTouchMoved(t, e); };
    listener->onTouchEnded = [block](engine::Touch* t, engine::Event* e) { block->onTouchEnded(t, e); };
    listener->onTouchCancelled = [block](engine::Touch* t, engine::Event* e) { block->onTouchCancelled(t, e); };
    addImageListeners(listener.get());
}
