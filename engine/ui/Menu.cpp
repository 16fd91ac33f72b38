/*
 * Turns one touch at a time into selecting and activating menu items. A touch that begins on an
 * item is tracked until it ends or is cancelled; moving it shifts the selection to whatever item
 * is under it, or to none, and lifting it activates the item selected then. tracking_ and
 * selectedItem_ carry this state between the handlers, which ignore other touches. Leaving the
 * scene clears both. The align methods place the items around the menu's own origin, which
 * initWithArray() puts at half the window size.
 */
#include "engine/ui/Menu.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine::ui {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

Menu::Menu() = default;

Menu::~Menu() = default;

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
    int z = 0;
    for (MenuItem* item : items) {
        // z rises only for real items, so {a, null, b} gives a 0 and b 1, and later items lie on
        // top.
        if (item) addChild(item, z++);
    }
    registerListener();
    return true;
}

void Menu::registerListener() {
    // Bound to the menu, so the dispatcher drops it before the menu goes.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Menu::onEnter() {
    Layer::onEnter();
    // A clean-up on the way out removed the listener; a menu that comes back still takes touches.
    if (!listener_ || !listener_->isRegistered()) registerListener();
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> result;
    for (Node* child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) result.push_back(item);
    }
    return result;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    std::vector<MenuItem*> all = items();
    // Children are kept in draw order: the last one is on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        MenuItem* item = *it;
        // A hidden or disabled item is passed over, so an item beneath it can still be hit.
        if (item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (!touch || tracking_ || !enabled_ || !isVisible()) return false;
    // The menu's own flag says nothing about its parents, and a menu under a hidden one must not
    // take touches.
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracking_ = touch;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (touch != tracking_) return;
    // Code run by an item may let go of the menu; this holds it until the handler is done.
    RefPtr<Menu> keep(this);
    MenuItem* item = itemAt(touch->getLocation());
    // Moving within one item, or over empty space with nothing selected, changes nothing.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (touch != tracking_) return;
    RefPtr<Menu> keep(this);
    // The state is cleared before activate(), so an action that removes the item or starts
    // something new finds no touch in progress. The local reference keeps the item alive
    // meanwhile.
    tracking_ = nullptr;
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_.reset();
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (touch != tracking_) return;
    tracking_ = nullptr;
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_.reset();
    if (item) item->unselected();
}

void Menu::onExit() {
    // Later events of this touch no longer match and are ignored.
    tracking_ = nullptr;
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_.reset();
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Only the selection is dropped; the touch stays tracked and can still slide on to another
    // item.
    if (child && child == selectedItem_.get()) {
        selectedItem_->unselected();
        selectedItem_.reset();
    }
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<MenuItem*> all = items();
    // Starting at -padding cancels the one padding too many that the loop adds. Heights 40 and 20
    // with padding 10 make 70, so the column starts at y = 35 and the items go to 15 and -25.
    float height = -padding;
    for (MenuItem* item : all) height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2.0f;
    for (MenuItem* item : all) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<MenuItem*> all = items();
    float width = -padding;
    for (MenuItem* item : all) width += item->getContentSize().width * item->getScaleX() + padding;
    // Runs left to right: widths 40 and 20 with padding 10 start at x = -35 and the items go to
    // -15 and 25.
    float x = -width / 2.0f;
    for (MenuItem* item : all) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

}  // namespace engine::ui
