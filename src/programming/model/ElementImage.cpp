/*
 * Gives one body piece of a block its role, docking points and sizes, and keeps them in step when
 * the blocks it holds change size. Binding to a widget comes first: it reads the role from the
 * picture name and records the initial sizes that later stretching starts from. A layout pass then
 * fits the mouth and after it the value row, laying out the held blocks before measuring them.
 * Each change in height is passed down the chain of pieces as a shift of widgets and docking
 * points.
 */
#include "programming/model/ElementImage.h"

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/ui/ImageView.h"
#include "programming/model/ElementUnit.h"

namespace {

constexpr const char* kMarkerBottom1 = "Node_Bottom_point_1";
constexpr const char* kMarkerBottom2 = "Node_Bottom_point_2";
constexpr const char* kMarkerBottom3 = "Node_Bottom_point_3";
constexpr const char* kMarkerCentr = "Node_Centr_point";

// The empty mouth's height.
constexpr float kEmptyMouthHeight = 126.0f;
constexpr float kMouthMargin = 4.0f;

// The value rows whose placeholder keeps the slot points in the middle of a growing row.
constexpr const char* kValueRowPicture = "ui_pro_element_bg_009_blue.png";

// A substring test, so a picture name with a folder in front still matches.
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

ElementImage* ElementImage::create() { return engine::createObject<ElementImage>(); }

ElementImage::ElementImage() = default;
ElementImage::~ElementImage() = default;

// Only the links are cleared here; the role flags, points and sizes keep their values.
bool ElementImage::init() {
    childrenBottom_.reset();
    childrenElement_.reset();
    cruElement_.reset();
    return true;
}

engine::ui::ImageView* ElementImage::getImage() const { return image_.get(); }

void ElementImage::setImage(engine::ui::ImageView* image) { image_ = image; }

ElementUnit* ElementImage::getChildrenElement() const { return childrenElement_.get(); }

// Only the piece's side of the link is set: the new head's annex image is not written here.
// Storing the same head again leaves its annex image alone, because the former head is released
// only when it differs from the new one.
void ElementImage::setChildrenElement(ElementUnit* block) {
    ElementUnit* former = childrenElement_.get();
    if (former && former != block && former->getAnnexImage() == this) former->setAnnexImage(nullptr);
    childrenElement_ = block;
}

ElementUnit* ElementImage::getCruElement() const { return cruElement_.get(); }

void ElementImage::setCruElement(ElementUnit* block) { cruElement_ = block; }

std::string ElementImage::getPictureName() const {
    engine::ui::ImageView* image = image_.get();
    return image ? image->getRenderFile() : std::string();
}

// The widget is stored before the role is applied, since applyRole reads it back from image_ and
// needs it non-null. A null widget ends the binding early and leaves the former role and sizes as
// they were.
void ElementImage::initElementImage(engine::ui::ImageView* image) {
    image_ = image;
    if (!image) return;
    applyRole(image->getRenderFile());
    initialContentSize_ = image->getContentSize();
}

// The roles by picture name, each test on its own and in this order. M, N and O are marker nodes
// beside the widget under the layout root; a piece whose height comes from a marker takes the
// marker's distance below the top.
void ElementImage::applyRole(const std::string& picture) {
    engine::ui::ImageView* image = image_.get();
    engine::Node* root = image->getParent();
    // Without a layout root each marker reads as null, and a null marker gives the point (0, 0)
    // through the next helper.
    auto marker = [root](const char* name) -> engine::Node* { return root ? root->getChildByName(name) : nullptr; };
    auto at = [](engine::Node* node) { return node ? node->getPosition() : engine::Vec2(); };
    engine::Node* m = marker(kMarkerBottom1);
    engine::Node* n = marker(kMarkerBottom2);
    engine::Node* o = marker(kMarkerCentr);
    float height = image->getContentSize().height;
    // A missing marker leaves the widget's own height in place. With a marker at y = -70 and a
    // widget 90 high, the piece counts as 70 high, while initialContentSize_ keeps the 90.
    auto heightFrom = [&height](engine::Node* node) {
        if (node) height = std::fabs(node->getPosition().y);
    };

    if (contains(picture, "ui_pro_element_bg_001_bllue.png") || contains(picture, "ui_pro_element_bg_001_green.png") ||
        contains(picture, "ui_pro_element_bg_001_yellow.png")) {
        isOpenCentr_ = isOpenBottom_ = isOpenTop_ = true;
        pointTargetBottom_ = at(m);
        pointTargetCentr_ = at(o);
        heightFrom(m);
    }
    // The top stays closed, so detectElement offers no place above this piece. The centre point is
    // stored, but the slot stays closed as well.
    if (contains(picture, "ui_pro_element_bg_001_red.png")) {
        isOpenBottom_ = true;
        pointTargetBottom_ = at(m);
        pointTargetCentr_ = at(o);
        heightFrom(m);
    }
    // This piece can be loaded into a slot but opens none of its own.
    if (contains(picture, "ui_pro_element_bg_003.png")) {
        isLoadCentr_ = true;
        pointTargetCentr_ = at(o);
    }
    if (contains(picture, "ui_pro_element_bg_006.png")) {
        isOpenCentr_ = isOpenBottom_ = isOpenTop_ = isGroupImage_ = true;
        pointTargetBottom_ = at(n);
        pointTargetCentr_ = at(o);
        heightFrom(n);
    }
    // The next test does not match this picture too, because "_02" stands before ".png". The
    // height stays the widget's own, as no marker is read for it.
    if (contains(picture, "ui_pro_element_bg_008_02.png")) {
        isOpenBottom_ = isGroupImage_ = true;
        pointTargetBottom_ = at(marker(kMarkerBottom3));
    }
    if (contains(picture, "ui_pro_element_bg_008.png")) {
        isOpenBottom_ = true;
        pointTargetBottom_ = at(m);
    }
    // A row of this kind is both a value and a holder of values, so rows can nest. The second slot
    // takes its point from the marker that gives a mouth piece its bottom point.
    if (contains(picture, "ui_pro_element_bg_004_blue.png") || contains(picture, "ui_pro_element_bg_004_green.png") ||
        contains(picture, "ui_pro_element_bg_004_red.png") || contains(picture, kValueRowPicture)) {
        isLoadCentr_ = isOpenCentr_ = isOpenCentr2_ = true;
        pointTargetCentr_ = at(o);
        if (n) pointTargetCentr2_ = n->getPosition();
    }
    // The initial size is kept apart from the current one because orderValueRow adds its growth to
    // the initial size on each pass; adding to the current size would grow the row again every
    // time.
    imageSize_ = initialImageSize_ = engine::Size(image->getContentSize().width, height);
}

// The docking points are not touched here, so a caller that shifts pieces for good has to pair
// this with setPointTargetMove.
void ElementImage::setElementMove(const engine::Vec2& delta) {
    for (ElementImage* piece = this; piece; piece = piece->getChildrenBottom()) {
        if (engine::ui::ImageView* image = piece->image_.get()) image->setPosition(image->getPosition() + delta);
        if (ElementUnit* head = piece->getChildrenElement()) head->setElementMove(delta);
    }
}

void ElementImage::setPointTargetMove(const engine::Vec2& delta) {
    for (ElementImage* piece = this; piece; piece = piece->getChildrenBottom()) {
        piece->pointTargetBottom_ += delta;
    }
}

void ElementImage::setPointTargetCentrMove(const engine::Vec2& delta) {
    pointTargetCentr_ += delta;
    pointTargetCentr2_ += delta;
}

void ElementImage::orderChildren() {
    orderMouth();
    orderValueRow();
}

// A mouth is 126 high when empty, else as high as its chain plus 4; what hangs below the bar
// moves by the change.
void ElementImage::orderMouth() {
    ElementImage* bar = getChildrenBottom();
    if (!isGroupImage_ || !bar) return;
    engine::ui::ImageView* barImage = bar->getImage();
    const engine::Size s = barImage ? barImage->getContentSize() : bar->getImageSize();
    float h = kEmptyMouthHeight;
    ElementUnit* head = getChildrenElement();
    if (head) {
        if (head->getType() == ELEMENT_TYPE_SIGN) {
            // The head is laid out before it is measured, otherwise the mouth would be fitted to
            // an outdated height.
            head->orderChildrenMove();
        } else {
            head->orderChildren();
        }
        h = head->getElementSizeAndChildren().height + kMouthMargin;
    }
    if (ElementImage* below = bar->getChildrenBottom()) {
        // Positive y points up. If the bar grows from 126 to 204, d is -78 and the pieces below go
        // down by 78; when the mouth empties again, d is 78 and they come back.
        const float d = s.height - h;
        below->setElementMove(engine::Vec2(0, d));
        below->setPointTargetMove(engine::Vec2(0, d));
    }
    if (head) {
        ElementUnit* owner = getCruElement();
        engine::ui::ImageView* image = image_.get();
        engine::Node* root = image ? image->getParent() : nullptr;
        // The docking point is in layout-root coordinates, while the head is moved in the
        // coordinates of the owner's parent, so it is converted first. Without a parent the same
        // result comes from applying the root's and then the owner's transform.
        if (owner && root) {
            engine::Vec2 target;
            if (engine::Node* space = owner->getParent()) {
                target = space->convertToNodeSpace(root->convertToWorldSpace(pointTargetBottom_));
            } else {
                target = owner->getNodeToParentTransform().apply(root->getNodeToParentTransform().apply(pointTargetBottom_));
            }
            // Moving by the difference makes a repeated pass harmless: a head already in place
            // moves by zero.
            head->setElementMove(target - head->getPosition());
        }
    }
    if (barImage) barImage->setContentSize(engine::Size(s.width, h));
    bar->setImageSize(engine::Size(s.width, h));
}

// A value row widens and heightens by what its values exceed the empty-slot placeholder; it never
// shrinks below its loaded size. Only the stretching row pictures take part.
void ElementImage::orderValueRow() {
    ElementUnit* owner = getCruElement();
    engine::ui::ImageView* image = image_.get();
    if (!owner || !image || !owner->getIsOpenCentr()) return;
    const std::string picture = image->getRenderFile();
    const bool valueRow = contains(picture, kValueRowPicture);
    if (!valueRow && !contains(picture, "ui_pro_element_bg_006.png") &&
        !contains(picture, "ui_pro_element_bg_001_bllue.png") && !contains(picture, "ui_pro_element_bg_001_yellow.png") &&
        !contains(picture, "ui_pro_element_bg_001_green.png")) {
        return;
    }
    // Stays zero when the layout has no "vacancy" node, and then a value's full size counts as
    // growth.
    engine::Size v;
    if (engine::Node* root = owner->getSceneRoot()) {
        if (engine::Node* vacancy = root->getChildByName("vacancy")) v = vacancy->getContentSize();
    }
    float dw = 0.0f;
    float dh = 0.0f;
    if (ElementUnit* first = owner->getChildrenCentr()) {
        first->orderChildren();
        const engine::Size s1 = first->getImageSize();
        if (s1.width > v.width) dw = s1.width - v.width;
        if (s1.height > v.height) dh = s1.height - v.height;
    }
    // The slots lie side by side, so extra widths add up while only the larger extra height
    // counts. With a 60 by 40 placeholder and values of 100 by 50 and 90 by 60, dw is 40 + 30 = 70
    // and dh is 20.
    if (ElementUnit* second = owner->getChildrenCentr2()) {
        second->orderChildren();
        const engine::Size s2 = second->getImageSize();
        if (s2.width > v.width) dw += s2.width - v.width;
        if (s2.height > v.height) dh = std::max(dh, s2.height - v.height);
    }
    // The change against the present height, not against the initial one, so it must be taken
    // before the widget is resized. For an initial height of 80 and dh 20, the first pass gives
    // 20, a second gives 0, and a pass after the value has left gives -20.
    const float delta = initialContentSize_.height + dh - image->getContentSize().height;
    image->setContentSize(engine::Size(initialContentSize_.width + dw, initialContentSize_.height + dh));
    imageSize_ = engine::Size(initialImageSize_.width + dw, initialImageSize_.height + dh);
    setPointTargetMove(engine::Vec2(0, -delta));
    // On the other pictures the slot points follow the middle of the grown row, half the change
    // down.
    if (!valueRow) {
        pointTargetCentr_.y -= delta / 2;
        pointTargetCentr2_.y -= delta / 2;
        image->setPositionY(image->getPositionY() - 0.15f * delta);
    }
    if (ElementImage* below = getChildrenBottom()) below->setElementMove(engine::Vec2(0, -delta));
}
