/*
 * Shows a single handbook entry on a dimmed screen until a touch ends. After create, initOtherData
 * must supply the picture and texts, and hideId may follow it but not precede it, since both set
 * the visibility of the name. The touch listener covers the whole page and removes it.
 */
#include "course/CourseBookShow.h"

#include "core/CommonManager.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

// The place for whichever text is left alone: the id when initOtherData hides the name, or the
// name when hideId hides the id.
constexpr float kLowerY = 450.0f;

}  // namespace

CourseBookShow* CourseBookShow::create() { return createWithCsb<CourseBookShow>(kLayout); }

void CourseBookShow::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), visible.width, visible.height)) {
        // Replaces the alpha of 255 given above; 200 of 255 lets roughly a fifth of the screen
        // below through.
        dim->setOpacity(200);
        addChild(dim, 0);
    }
    if (engine::Node* light = getNodeByName("light")) {
        // 5 degrees per half second, so a full turn takes 36 s.
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 5.0f)));
    }
}

void CourseBookShow::initClick() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (!touchListener) return;
    touchListener->setSwallowTouches(true);
    // Must return true: an unclaimed touch would neither be swallowed nor reach onTouchEnded, and
    // the page would not close.
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { removeFromParent(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void CourseBookShow::initOtherData(const std::string& id, const std::string& name) {
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(getNodeByName("icon"))) {
        icon->loadTexture("res/book/" + id + ".png");
        icon->ignoreContentAdaptWithSize(true);
    }
    auto* idText = dynamic_cast<engine::ui::Text*>(getNodeByName("id"));
    auto* nameText = dynamic_cast<engine::ui::Text*>(getNodeByName("name"));
    if (idText) idText->setString(id);
    if (nameText) nameText->setString(name);
    const int language = CommonManager::getInstance()->language;
    if (language != LANGUAGE_CH && language != LANGUAGE_HK) {
        // The id moves into the lower place because the name is no longer shown beneath the
        // picture.
        if (nameText) nameText->setVisible(false);
        if (idText) idText->setPositionY(kLowerY);
    }
}

void CourseBookShow::hideId() {
    if (engine::Node* idText = getNodeByName("id")) idText->setVisible(false);
    auto* nameText = dynamic_cast<engine::ui::Text*>(getNodeByName("name"));
    if (!nameText) return;
    nameText->setPositionY(kLowerY);
    // Undoes the hiding that initOtherData does for languages other than the two Chinese ones.
    nameText->setVisible(true);
    // Measured before the automatic sizing is switched off, as the fixed size is built from it:
    // 400 x 60 becomes 400 x 120. A second call would double the height again.
    const engine::Size size = nameText->getContentSize();
    nameText->ignoreContentAdaptWithSize(false);
    nameText->setContentSize(engine::Size(size.width, 2.0f * size.height));
}
