/*
 * Lays a dim layer over the screen and moves the layout's widgets to each page's row of a fixed
 * table. initUI builds the dim layer inside an inverted clipping node, looks up the widgets and
 * shows page 1. A tap on the button advances the page, lays it out and then runs the owner's
 * callback. The owner supplies each hole through initClip, which works only while the clipping
 * node exists, so up to the last page.
 */
#include "course/ManualGuide.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "engine/base/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

constexpr unsigned short kInterfaceMask = 4;
constexpr uint8_t kDimOpacity = 200;

// One page's layout. Positions are relative to the layout root, which initUI shifts, so the rows
// need no screen correction. The key names both the text and the voice line.
struct Page {
    const char* key;
    float pemraX, pemraY;
    float nextX, nextY;
    bool arrowFlipX, arrowFlipY;
    float arrowRotation;
    float arrowX, arrowY;
    float textX, textY, textW, textH;
};

// Pages 1 to 4 in the 2048 x 1536 design; the fourth speaks the fifth text.
const Page kPageTable[ManualGuide::kPages] = {
    {"guide_build_1", 1800, 730, 1490, 885, true, true, 90, 1475, 700, 1560, 1245, 850, 500},
    {"guide_build_2", 1695, 768, 990, 960, true, true, 210, 360, 1130, 1000, 1115, 1000, 200},
    {"guide_build_3", 1750, 580, 940, 390, false, true, -30, 300, 350, 970, 675, 1200, 400},
    {"guide_build_5", 1785, 630, 1420, 750, false, false, 70, 1335, 1295, 1565, 1025, 670, 300},
};

// Centres the 2048-wide design horizontally: a visible width of 1536 gives 768 - 1024 = -256, and
// 2048 gives 0.
float designShift() { return engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024.0f; }

}  // namespace

ManualGuide* ManualGuide::create() { return createWithCsb<ManualGuide>(kLayout); }

void ManualGuide::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    clipper_ = engine::ClippingNode::create();
    if (clipper_) {
        if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), visible.width, visible.height)) {
            dim->setOpacity(kDimOpacity);
            clipper_->addChild(dim);
        }
        clipper_->setAlphaThreshold(0.05f);
        // Inverted, the node draws the dim layer everywhere except where the stencil is. The alpha
        // threshold above keeps the nearly transparent parts of the stencil picture from cutting
        // the hole.
        clipper_->setInverted(true);
        addChild(clipper_, 0);
    }
    layoutRoot->setPosition(designShift(), 0.0f);
    next_ = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    toast_ = dynamic_cast<engine::ui::Text*>(getNodeByName("toast"));
    pemra_ = dynamic_cast<engine::ui::ImageView*>(getNodeByName("pemra"));
    jiantou_ = dynamic_cast<engine::ui::ImageView*>(getNodeByName("jiantou"));
    page_ = 1;
    guideAllNum_ = kPages;
    showGuide(1);
    if (next_) next_->setTitleText(CommonManager::getInstance()->getStringByName("next"));
}

void ManualGuide::initClick() {
    if (next_) {
        next_->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            // The page changes before the callback runs, so the callback reads the new number. On
            // the last page the number stays, so getPage() gives 4 after the tap on page 3 and
            // again after the tap on page 4.
            if (page_ < guideAllNum_) showGuide(++page_);
            if (nextCallback) {
                // The callback may remove the guide and assign a new callback: run a copy.
                std::function<void()> callback = nextCallback;
                callback();
            }
        });
    }
    BaseCsbLayer::initClick();
}

void ManualGuide::dimWholeScreen() {
    if (clipper_) {
        clipper_->removeFromParent();
        // Cleared because the node may be gone once its parent lets go. From here initClip does
        // nothing.
        clipper_ = nullptr;
    }
    if (fullDim_) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    fullDim_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), visible.width, visible.height);
    if (!fullDim_) return;
    fullDim_->setOpacity(kDimOpacity);
    fullDim_->setCameraMask(kInterfaceMask);
    addChild(fullDim_, 0);
}

// Leaves page_ alone: the caller keeps the count. Repeating a page is harmless to the layout but
// plays its voice again.
void ManualGuide::showGuide(int page) {
    if (page < 1 || page > kPages) return;
    const Page& at = kPageTable[page - 1];
    if (page == kPages) dimWholeScreen();
    if (pemra_) {
        pemra_->setFlippedX(false);
        pemra_->setFlippedY(false);
        pemra_->setPosition(at.pemraX, at.pemraY);
    }
    if (next_) next_->setPosition(at.nextX, at.nextY);
    if (jiantou_) {
        jiantou_->setFlippedX(at.arrowFlipX);
        jiantou_->setFlippedY(at.arrowFlipY);
        jiantou_->setRotation(at.arrowRotation);
        jiantou_->setPosition(at.arrowX, at.arrowY);
        // The last page shows no arrow, so the arrow values in its row have no visible effect.
        jiantou_->setVisible(page != kPages);
    }
    if (toast_) {
        toast_->setPosition(at.textX, at.textY);
        // Must be off for the fixed box below to hold and wrap the text; otherwise the widget
        // takes its size from the string.
        toast_->ignoreContentAdaptWithSize(false);
        toast_->setContentSize(engine::Size(at.textW, at.textH));
        toast_->setString(CommonManager::getInstance()->getStringByName(at.key));
    }
    VoiceManager::getInstance()->playGuide(at.key, false);
    if (page != kPages) return;
    // The screen's edges, in screen coordinates.
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    struct Edge {
        const char* name;
        const char* picture;
        float x;
    };
    const Edge edges[] = {{"edgeLeft", "res/ui/course/course/course_quanping_01.png", 40.5f},
                          {"edgeRight", "res/ui/course/course/course_quanping_02.png", width - 40.5f}};
    for (const Edge& at : edges) {
        // The name marks an edge that is already there, so showing the last page again adds no
        // second one. The edges are children of the guide, not of the shifted layout root.
        if (getChildByName(at.name)) continue;
        if (auto* edge = engine::Sprite::create(at.picture)) {
            edge->setName(at.name);
            edge->setPosition(at.x, 768.0f);
            edge->setCameraMask(kInterfaceMask);
            addChild(edge, 1);
        }
    }
}

void ManualGuide::initClip(engine::Node* stencil) {
    if (!stencil || !clipper_) return;
    // The shift is added to the stencil's present position: at a visible width of 1536, x 1000
    // becomes 744. Passing the same node twice would shift it twice.
    stencil->setPositionX(stencil->getPositionX() + designShift());
    clipper_->setStencil(stencil);
}
