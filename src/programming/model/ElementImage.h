#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine::ui {
class ImageView;
}

class ElementUnit;

// One body piece of a block: an image widget of the block's layout, with the role its picture's
// file name gives it, its attachment points (layout-root coordinates) and its sizes. Pieces of a
// C-shaped block hang below each other through childrenBottom; a mouth piece holds the first
// block of the chain inside it. The owning block holds the only reference.
//
// Links to blocks are weak: a block that has gone reads as absent.
class ElementImage : public engine::Ref {
public:
    static ElementImage* create();
    ~ElementImage() override;

    virtual bool init();

    virtual engine::ui::ImageView* getImage() const;
    virtual void setImage(engine::ui::ImageView* image);
    virtual bool getIsOpenCentr() const { return isOpenCentr_; }
    virtual void setIsOpenCentr(bool on) { isOpenCentr_ = on; }
    virtual bool getIsOpenCentr2() const { return isOpenCentr2_; }
    virtual void setIsOpenCentr2(bool on) { isOpenCentr2_ = on; }
    virtual bool getIsOpenTop() const { return isOpenTop_; }
    virtual void setIsOpenTop(bool on) { isOpenTop_ = on; }
    virtual bool getIsOpenBottom() const { return isOpenBottom_; }
    virtual void setIsOpenBottom(bool on) { isOpenBottom_ = on; }
    virtual bool getIsLoadCentr() const { return isLoadCentr_; }
    virtual void setIsLoadCentr(bool on) { isLoadCentr_ = on; }
    virtual bool getIsGroupImage() const { return isGroupImage_; }
    virtual void setIsGroupImage(bool on) { isGroupImage_ = on; }
    virtual engine::Vec2 getPointTargetBottom() const { return pointTargetBottom_; }
    virtual void setPointTargetBottom(const engine::Vec2& p) { pointTargetBottom_ = p; }
    virtual engine::Vec2 getPointTargetCentr() const { return pointTargetCentr_; }
    virtual void setPointTargetCentr(const engine::Vec2& p) { pointTargetCentr_ = p; }
    virtual engine::Vec2 getPointTargetCentr2() const { return pointTargetCentr2_; }
    virtual void setPointTargetCentr2(const engine::Vec2& p) { pointTargetCentr2_ = p; }
    virtual engine::Size getInitialContentSize() const { return initialContentSize_; }
    virtual void setInitialContentSize(const engine::Size& s) { initialContentSize_ = s; }
    virtual engine::Size getInitialImageSize() const { return initialImageSize_; }
    virtual void setInitialImageSize(const engine::Size& s) { initialImageSize_ = s; }
    virtual engine::Size getImageSize() const { return imageSize_; }
    virtual void setImageSize(const engine::Size& s) { imageSize_ = s; }
    virtual ElementImage* getChildrenBottom() const { return childrenBottom_.get(); }
    virtual void setChildrenBottom(ElementImage* piece) { childrenBottom_ = piece; }
    virtual ElementUnit* getChildrenElement() const;
    // Stores the first block of the mouth. A former head that still names this piece as its mouth
    // no longer heads it and forgets the piece, so it cannot later empty the mouth of another chain.
    virtual void setChildrenElement(ElementUnit* block);
    virtual ElementUnit* getCruElement() const;
    virtual void setCruElement(ElementUnit* block);

    // Binds the piece to its widget: the role by picture name, then the sizes.
    void initElementImage(engine::ui::ImageView* image);
    // Moves the widget, the tree in the mouth and every piece below by delta.
    void setElementMove(const engine::Vec2& delta);
    // Shifts pointTargetBottom of this piece and of every piece below it.
    void setPointTargetMove(const engine::Vec2& delta);
    // Shifts this piece's two value-slot points only.
    void setPointTargetCentrMove(const engine::Vec2& delta);
    // Stretches the mouth bar to the chain inside, then the value row to the values in the slots.
    void orderChildren();

    // The picture file name of the widget ("" without one).
    std::string getPictureName() const;
    // Empties the mouth without touching the former head (a block taking itself out of a mouth
    // keeps its own record of it until it has handed the mouth on).
    void clearChildrenElement() { childrenElement_.reset(); }

    ElementImage();

private:
    void applyRole(const std::string& picture);
    void orderMouth();
    void orderValueRow();

    engine::WeakPtr<engine::ui::ImageView> image_;
    bool isOpenCentr_ = false;
    bool isOpenCentr2_ = false;
    bool isOpenTop_ = false;
    bool isOpenBottom_ = false;
    bool isLoadCentr_ = false;
    bool isGroupImage_ = false;
    engine::Vec2 pointTargetBottom_;
    engine::Vec2 pointTargetCentr_;
    engine::Vec2 pointTargetCentr2_;
    engine::Size initialContentSize_;
    engine::Size initialImageSize_;
    engine::Size imageSize_;
    engine::WeakPtr<ElementImage> childrenBottom_;
    engine::WeakPtr<ElementUnit> childrenElement_;
    engine::WeakPtr<ElementUnit> cruElement_;
};
