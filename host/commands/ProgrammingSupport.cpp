/*
 * Finds the programming screen under the running scene, tells whether it rests in sight or above
 * it, and locates palette blocks for commands that work by touch. A caller gets the screen from
 * shownScreen, passes it to paletteBlock and hands the block to grip for the point to press. A
 * lookup that fails returns null, and those with a `failure` parameter put the reason there.
 */
#include "host/commands/ProgrammingSupport.h"

#include <cmath>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "host/NodeQuery.h"
#include "host/commands/CommandSupport.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementMenu.h"
#include "programming/workspace/ProgrammingMainLayer.h"

namespace host {

ProgrammingMainLayer* ProgrammingSupport::screen() {
    engine::Scene* scene = CommandSupport::runningScene();
    return scene ? dynamic_cast<ProgrammingMainLayer*>(scene->getChildByName("ProgrammingMainLayer")) : nullptr;
}

bool ProgrammingSupport::isShown(const ProgrammingMainLayer* screen) {
    return screen && !screen->isSliding() && std::fabs(screen->getPositionY()) < 0.5f;
}

// The resting places are y 0 when shown and one visible height up when hidden, each within half a
// point. With a height of 1080, y 1079.7 counts as hidden.
bool ProgrammingSupport::isHidden(const ProgrammingMainLayer* screen) {
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    return screen && !screen->isSliding() && std::fabs(screen->getPositionY() - height) < 0.5f;
}

ProgrammingMainLayer* ProgrammingSupport::shownScreen(const std::string& what, std::string& failure) {
    ProgrammingMainLayer* found = screen();
    if (isShown(found)) return found;
    // The null test comes first, since the slide can be asked about only on a screen that exists.
    failure = what + ": the programming screen is " + (!found ? "not open" : found->isSliding() ? "sliding" : "hidden");
    return nullptr;
}

ElementMenu* ProgrammingSupport::paletteBlock(ProgrammingMainLayer* screen, int kind, const std::string& what,
                                              std::string& failure) {
    engine::ui::ListView* palette = screen->getMenuListView();
    if (!screen->getShowMune() || !palette || !NodeQuery::isShown(palette)) {
        failure = what + ": the palette is hidden";
        return nullptr;
    }
    // A category switched in this frame is laid out at the next one; its blocks' places are read now.
    palette->doLayout();
    for (ElementMenu* block : screen->getMenuList()) {
        if (block->getIndex() == kind) return block;
    }
    failure = what + ": the palette shows category " + std::to_string(screen->getCruMenuIndex()) +
              ", which has no block of kind " + std::to_string(kind);
    return nullptr;
}

engine::Vec2 ProgrammingSupport::grip(ElementUnit* block) {
    engine::ui::ImageView* piece = block->getImages().empty() ? nullptr : block->getImages()[0]->getImage();
    // Without an image the block's own position serves, or the origin when it has no parent.
    if (!piece) return block->getParent() ? block->getParent()->convertToWorldSpace(block->getPosition()) : engine::Vec2();
    const engine::Size size = piece->getContentSize();
    // A piece 200 wide and 80 high is gripped at (20, 40) in its own space.
    return piece->convertToWorldSpace(engine::Vec2(size.width * 0.1f, size.height * 0.5f));
}

}  // namespace host
