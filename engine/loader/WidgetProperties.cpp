/*
 * Applies the optional members of a parsed layout entry to a live widget, making no setter call
 * for an absent member, so the widget keeps what it had. applyByKind finds the node's kind by
 * casting and hands it to the matching function, which sets that kind's own members and passes the
 * same entry on to a more general one. A page view goes through applyListView, applyScrollView and
 * applyLayout to applyWidget, which calls LayoutProperties::applyNode. No state is held between
 * calls; the order of calls inside a function is what matters.
 */
#include "engine/loader/WidgetProperties.h"

#include <cmath>

#include "engine/loader/LayoutNodeData.h"
#include "engine/loader/LayoutProperties.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// The match is exact and case-sensitive, and any other string, "Horizontal" included, gives
// VERTICAL.
ui::ScrollView::Direction direction(const std::string& s) {
    if (s == "horizontal") return ui::ScrollView::Direction::HORIZONTAL;
    if (s == "both") return ui::ScrollView::Direction::BOTH;
    return ui::ScrollView::Direction::VERTICAL;
}

// "centerHorizontal" is not compared for: it reaches the last return together with every unknown
// string.
ui::ListView::Gravity gravity(const std::string& s) {
    using G = ui::ListView::Gravity;
    if (s == "left") return G::LEFT;
    if (s == "right") return G::RIGHT;
    if (s == "top") return G::TOP;
    if (s == "bottom") return G::BOTTOM;
    if (s == "centerVertical") return G::CENTER_VERTICAL;
    return G::CENTER_HORIZONTAL;
}

// lround takes halves away from zero, so 49.5 becomes 50 and 49.4 becomes 49; a plain cast would
// cut both to 49.
int wholePercent(float percent) { return static_cast<int>(std::lround(percent)); }

}  // namespace

// The shared tail of the widget kinds. Their functions call it after the members that can decide
// the content's size, because applyNode brings the node members, the size among them.
void WidgetProperties::applyWidget(ui::Widget* w, const LayoutNodeData& d) {
    // Goes before applyNode so that the entry's size is applied with the content-following mode
    // already chosen.
    if (d.ignoreSize) w->ignoreContentAdaptWithSize(*d.ignoreSize);
    LayoutProperties::applyNode(w, d);
    if (d.touchEnabled) w->setTouchEnabled(*d.touchEnabled);
    if (d.swallow) w->setSwallowTouches(*d.swallow);
    if (d.enabled) w->setEnabled(*d.enabled);
    if (d.bright) w->setBright(*d.bright);
    // The names are kept on the widget; the loader binds them to their handler's functions.
    if (d.clickCallback) {
        w->setCallbackName(*d.clickCallback);
        w->setCallbackType("Click");
    }
    if (d.touchCallback) {
        w->setCallbackName(*d.touchCallback);
        w->setCallbackType("Touch");
    }
}

void WidgetProperties::applyButton(ui::Button* b, const LayoutNodeData& d) {
    // The factory loaded the pictures.
    if (d.scale9) b->setScale9Enabled(*d.scale9);
    if (d.capInsets) b->setCapInsets(*d.capInsets);
    if (d.font) b->setTitleFontName(*d.font);
    if (d.fontSize) b->setTitleFontSize(*d.fontSize);
    if (d.textColor) b->setTitleColor(*d.textColor);
    // One setter takes both axes, so naming either one also writes the other: an entry with just
    // hAlign is centred vertically.
    if (d.hAlign || d.vAlign) {
        b->setTitleAlignment(d.hAlign.value_or(TextHAlignment::CENTER), d.vAlign.value_or(TextVAlignment::CENTER));
    }
    if (d.title) b->setTitleText(*d.title);
    applyWidget(b, d);
}

// Font, size and string are compared with the widget's current values first, so applying an entry
// that changes none of them makes no setter call for these three.
void WidgetProperties::applyText(ui::Text* t, const LayoutNodeData& d) {
    if (d.font && *d.font != t->getFontName()) t->setFontName(*d.font);
    if (d.fontSize && *d.fontSize != t->getFontSize()) t->setFontSize(*d.fontSize);
    // The entry's colour has three channels; 255 makes the text opaque.
    if (d.textColor) t->setTextColor(Color4B(*d.textColor, 255));
    if (d.hAlign) t->setTextHorizontalAlignment(*d.hAlign);
    if (d.vAlign) t->setTextVerticalAlignment(*d.vAlign);
    if (d.textArea) t->setTextAreaSize(*d.textArea);
    if (d.text && *d.text != t->getString()) t->setString(*d.text);
    applyWidget(t, d);
}

void WidgetProperties::applyImageView(ui::ImageView* i, const LayoutNodeData& d) {
    if (d.scale9) i->setScale9Enabled(*d.scale9);
    if (d.capInsets) i->setCapInsets(*d.capInsets);
    if (d.flipX) i->setFlippedX(*d.flipX);
    if (d.flipY) i->setFlippedY(*d.flipY);
    applyWidget(i, d);
}

// The picture is loaded here as the background, unlike for buttons and sliders, whose pictures
// come from the factory. Scroll, list and page views get their background through this function
// too.
void WidgetProperties::applyLayout(ui::Layout* l, const LayoutNodeData& d) {
    if (d.picture) l->setBackGroundImage(*d.picture);
    if (d.scale9) l->setBackGroundImageScale9Enabled(*d.scale9);
    if (d.capInsets) l->setBackGroundImageCapInsets(*d.capInsets);
    // A colour in the entry also selects the solid fill, so no separate member is needed for the
    // type.
    if (d.backgroundColor) {
        l->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        l->setBackGroundColor(*d.backgroundColor);
    }
    // The value must lie within 0..255 to survive the narrowing to one byte.
    if (d.backgroundOpacity) l->setBackGroundColorOpacity(static_cast<uint8_t>(*d.backgroundOpacity));
    if (d.clipping) l->setClippingEnabled(*d.clipping);
    applyWidget(l, d);
}

void WidgetProperties::applyScrollView(ui::ScrollView* v, const LayoutNodeData& d) {
    if (d.direction) v->setDirection(direction(*d.direction));
    applyLayout(v, d);
    // Follows applyLayout because the view's own size is set there, and the inner container is
    // sized in relation to it.
    if (d.innerSize) v->setInnerContainerSize(*d.innerSize);
    if (d.bounce) v->setBounceEnabled(*d.bounce);
    if (d.inertia) v->setInertiaScrollEnabled(*d.inertia);
    if (d.scrollBar) v->setScrollBarEnabled(*d.scrollBar);
}

void WidgetProperties::applyListView(ui::ListView* l, const LayoutNodeData& d) {
    applyScrollView(l, d);
    // Gravity and margin arrange the items, so they wait until applyScrollView has settled the
    // sizes and the direction.
    if (d.gravity) l->setGravity(gravity(*d.gravity));
    if (d.itemsMargin) l->setItemsMargin(*d.itemsMargin);
}

void WidgetProperties::applyPageView(ui::PageView* p, const LayoutNodeData& d) { applyListView(p, d); }

void WidgetProperties::applySlider(ui::Slider* s, const LayoutNodeData& d) {
    // The factory loaded the bar and the ball.
    if (d.progressPicture) s->loadProgressBarTexture(*d.progressPicture);
    if (d.scale9) s->setScale9Enabled(*d.scale9);
    if (d.capInsets) s->setCapInsets(*d.capInsets);
    // The maximum precedes the position: for 150 out of 200, the range already reaches 200 when
    // 150 is set.
    if (d.maxPercent) s->setMaxPercent(wholePercent(*d.maxPercent));
    if (d.percent) s->setPercent(wholePercent(*d.percent));
    applyWidget(s, d);
}

void WidgetProperties::applyCheckBox(ui::CheckBox* c, const LayoutNodeData& d) {
    if (d.selected) c->setSelected(*d.selected);
    applyWidget(c, d);
}

void WidgetProperties::applyLoadingBar(ui::LoadingBar* b, const LayoutNodeData& d) {
    if (d.scale9) b->setScale9Enabled(*d.scale9);
    if (d.capInsets) b->setCapInsets(*d.capInsets);
    // Passed on with its fraction, whereas the slider's percentage is rounded to a whole number.
    if (d.percent) b->setPercent(*d.percent);
    applyWidget(b, d);
}

void WidgetProperties::applyTextField(ui::TextField* f, const LayoutNodeData& d) {
    if (d.font) f->setFontName(*d.font);
    if (d.fontSize) f->setFontSize(*d.fontSize);
    if (d.textColor) f->setTextColor(Color4B(*d.textColor, 255));
    if (d.hAlign) f->setTextHorizontalAlignment(*d.hAlign);
    if (d.vAlign) f->setTextVerticalAlignment(*d.vAlign);
    if (d.textArea) f->setTextAreaSize(*d.textArea);
    if (d.placeholder) f->setPlaceHolder(*d.placeholder);
    // A given length also switches the limit on; without one, the field's limit setting is left as
    // it was.
    if (d.maxLength) {
        f->setMaxLengthEnabled(true);
        f->setMaxLength(*d.maxLength);
    }
    // The string comes after the limit, so it is set with the entry's maximum length in force.
    if (d.text) f->setString(*d.text);
    applyWidget(f, d);
}

// Takes the colour without an alpha, and does not read vAlign or textArea from the entry.
void WidgetProperties::applyEditBox(ui::EditBox* e, const LayoutNodeData& d) {
    if (d.font) e->setFontName(*d.font);
    if (d.fontSize) e->setFontSize(*d.fontSize);
    if (d.textColor) e->setFontColor(*d.textColor);
    if (d.hAlign) e->setTextHorizontalAlignment(*d.hAlign);
    if (d.placeholder) e->setPlaceHolder(*d.placeholder);
    if (d.maxLength) e->setMaxLength(*d.maxLength);
    if (d.text) e->setText(*d.text);
    applyWidget(e, d);
}

// Goes straight to applyNode, bypassing applyWidget, so touch, enabled state and callback names in
// the entry have no effect on such a sprite.
void WidgetProperties::applyScale9Sprite(ui::Scale9Sprite* s, const LayoutNodeData& d) {
    if (d.capInsets) s->setCapInsets(*d.capInsets);
    if (d.flipX) s->setFlippedX(*d.flipX);
    if (d.flipY) s->setFlippedY(*d.flipY);
    LayoutProperties::applyNode(s, d);
}

// Most derived kinds first.
bool WidgetProperties::applyByKind(Node* node, const LayoutNodeData& d) {
    if (auto* s = dynamic_cast<ui::Scale9Sprite*>(node)) {
        applyScale9Sprite(s, d);
        return true;
    }
    auto* w = dynamic_cast<ui::Widget*>(node);
    // A null node also ends here, since casting null gives null.
    if (!w) return false;
    // A page view is also a list view, a scroll view and a layout. Were Layout tested first, it
    // would catch all of them, and their inner size, gravity and item margin would be skipped.
    if (auto* p = dynamic_cast<ui::PageView*>(w)) {
        applyPageView(p, d);
    } else if (auto* l = dynamic_cast<ui::ListView*>(w)) {
        applyListView(l, d);
    } else if (auto* v = dynamic_cast<ui::ScrollView*>(w)) {
        applyScrollView(v, d);
    } else if (auto* l = dynamic_cast<ui::Layout*>(w)) {
        applyLayout(l, d);
    } else if (auto* b = dynamic_cast<ui::Button*>(w)) {
        applyButton(b, d);
    } else if (auto* t = dynamic_cast<ui::Text*>(w)) {
        applyText(t, d);
    } else if (auto* i = dynamic_cast<ui::ImageView*>(w)) {
        applyImageView(i, d);
    } else if (auto* s = dynamic_cast<ui::Slider*>(w)) {
        applySlider(s, d);
    } else if (auto* c = dynamic_cast<ui::CheckBox*>(w)) {
        applyCheckBox(c, d);
    } else if (auto* b = dynamic_cast<ui::LoadingBar*>(w)) {
        applyLoadingBar(b, d);
    } else if (auto* f = dynamic_cast<ui::TextField*>(w)) {
        applyTextField(f, d);
    } else if (auto* e = dynamic_cast<ui::EditBox*>(w)) {
        applyEditBox(e, d);
    } else {
        // A widget of no kind listed above still gets the common members.
        applyWidget(w, d);
    }
    return true;
}

// False means nothing was changed: the node is null or of another kind, such as a slider. On a
// button, the pictures of its other states stay as they are.
bool WidgetProperties::setPicture(Node* node, const std::string& file) {
    if (auto* i = dynamic_cast<ui::ImageView*>(node)) {
        i->loadTexture(file);
        return true;
    }
    if (auto* b = dynamic_cast<ui::Button*>(node)) {
        b->loadTextureNormal(file);
        return true;
    }
    if (auto* s = dynamic_cast<ui::Scale9Sprite*>(node)) {
        s->setTexture(file);
        return true;
    }
    return false;
}

}  // namespace engine
