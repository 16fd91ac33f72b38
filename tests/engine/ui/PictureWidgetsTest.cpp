/*
 * Checks the widgets that draw pictures: which file they show, which size they report, and how
 * nine-slice, insets and late loading change that. Before each test the fixture writes pictures
 * with known sizes, so an expected size often tells which picture was loaded. Widgets pass their
 * state on to renderers, and many checks compare the two sides. No scene is started, because the
 * tests call the widgets directly and send no touches.
 */
#include <gtest/gtest.h>

#include "PictureFiles.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/math/Color3B.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"

using engine::Rect;
using engine::Size;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Scale9Sprite;
using engine::ui::Widget;

namespace {

class PictureWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures.add("ui/block_1.png", 120, 80);
        pictures.add("ui/branch.png", 64, 32);
        pictures.add("ui/btn_n.png", 148, 68);
        pictures.add("ui/btn_p.png", 150, 70);
        pictures.add("ui/btn_d.png", 148, 68);
        pictures.add("res/ui/course/common_edit_box.png", 400, 180);
    }
    PictureFiles pictures;
};

}  // namespace

TEST_F(PictureWidgetsTest, ImageViewTakesThePictureSizeAndKeepsItsName) {
    ImageView* image = ImageView::create("ui/block_1.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(120, 80));
    EXPECT_EQ(image->getRenderFile(), "ui/block_1.png");

    // The custom size is stored although the reported size still follows the picture; it comes
    // back below once following is turned off.
    image->setContentSize(Size(300, 30));  // kept, not shown while following the picture
    EXPECT_EQ(image->getContentSize(), Size(120, 80));
    image->loadTexture("ui/branch.png");
    EXPECT_EQ(image->getContentSize(), Size(64, 32));
    EXPECT_EQ(image->getRenderFile(), "ui/branch.png");

    image->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(image->getContentSize(), Size(300, 30));
    // The renderer must take on the restored size as well, not just the widget.
    EXPECT_EQ(image->getVirtualRenderer()->getContentSize(), Size(300, 30));
}

TEST_F(PictureWidgetsTest, ImageViewNineSliceStretchesToItsCustomSize) {
    ImageView* image = ImageView::create("ui/block_1.png");
    image->setScale9Enabled(true);
    // Turning nine-slice on must not shrink the image to an empty custom size, so it starts from
    // the 120 x 80 on show.
    EXPECT_EQ(image->getContentSize(), Size(120, 80));  // no size of its own yet: keeps the one shown
    image->setContentSize(Size(400, 90));
    image->setCapInsets(Rect(10, 20, 100, 40));
    EXPECT_EQ(image->getContentSize(), Size(400, 90));
    EXPECT_EQ(image->getCapInsets(), Rect(10, 20, 100, 40));
    // Following the picture would undo the stretching, so the request has no effect and 400 x 90
    // stays.
    image->ignoreContentAdaptWithSize(true);  // refused while nine-slice is on
    EXPECT_EQ(image->getContentSize(), Size(400, 90));
    // Turning nine-slice off goes back to the size of the picture.
    image->setScale9Enabled(false);
    EXPECT_EQ(image->getContentSize(), Size(120, 80));

    image->setFlippedY(true);
    EXPECT_TRUE(image->getVirtualRenderer()->isFlippedY());
    EXPECT_FALSE(image->isFlippedX());
}

TEST_F(PictureWidgetsTest, AMissingPictureGivesAnEmptyPicture) {
    ImageView* image = ImageView::create("ui/missing.png");
    // A missing file still gives a widget, so a null check does not reveal it; hasPicture on the
    // renderer does.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(0, 0));
    // The name asked for is kept even though nothing was loaded under it.
    EXPECT_EQ(image->getRenderFile(), "ui/missing.png");
    EXPECT_FALSE(image->getVirtualRenderer()->hasPicture());
    Button* button = Button::create("ui/missing.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(0, 0));
}

TEST_F(PictureWidgetsTest, ButtonShowsThePictureOfItsLook) {
    Button* button = Button::create("ui/btn_n.png", "ui/btn_p.png", "ui/btn_d.png");
    EXPECT_EQ(button->getContentSize(), Size(148, 68));
    EXPECT_EQ(button->getVirtualRenderer()->getFileName(), "ui/btn_n.png");
    button->setHighlighted(true);
    EXPECT_EQ(button->getVirtualRenderer()->getFileName(), "ui/btn_p.png");
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->getVirtualRenderer()->getFileName(), "ui/btn_d.png");

    // Looks without a picture of their own show the normal one.
    Button* plain = Button::create("ui/btn_n.png");
    plain->setEnabled(false);
    EXPECT_EQ(plain->getVirtualRenderer()->getFileName(), "ui/btn_n.png");
    // The button is already disabled, so the new picture has to replace the normal one at once,
    // without another state change.
    plain->loadTextureDisabled("ui/btn_d.png");
    EXPECT_EQ(plain->getDisabledFile(), "ui/btn_d.png");
    EXPECT_EQ(plain->getVirtualRenderer()->getFileName(), "ui/btn_d.png");
}

// The pressed and disabled renderers are made late; they must still be in the state of renderers
// that went through every step the button took.
TEST_F(PictureWidgetsTest, ButtonRenderersMadeLateMatchOnesMadeAtOnce) {
    Button* button = Button::create("ui/btn_n.png");
    button->setScale9Enabled(true);
    button->setCapInsets(Rect(10, 12, 20, 30));
    button->setContentSize(Size(300, 100));
    // The pressed picture comes last, after nine-slice, insets and size were set, so its renderer
    // has to pick up all of these from the button.
    button->loadTexturePressed("ui/btn_p.png");

    // This sprite goes through the same steps in the same order and serves as the model for the
    // button's own renderer.
    Scale9Sprite* expected = Scale9Sprite::create();
    expected->setScale9Enabled(true);
    expected->setCapInsets(Rect(10, 12, 20, 30));  // on a renderer without a picture yet
    expected->setContentSize(Size(300, 100));
    expected->setTexture("ui/btn_p.png");

    Scale9Sprite* pressed = button->getRendererClicked();
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getFileName(), "ui/btn_p.png");
    EXPECT_EQ(pressed->isScale9Enabled(), expected->isScale9Enabled());
    EXPECT_EQ(pressed->getContentSize(), expected->getContentSize());
    EXPECT_EQ(pressed->getCapInsets(), expected->getCapInsets());
    // The content size is the button's 300 x 100, so the original size is what shows that the
    // pressed picture itself was read.
    EXPECT_EQ(pressed->getOriginalSize(), Size(150, 70));
    EXPECT_EQ(pressed->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);

    // One never given a picture: empty, at the button's size, and the normal picture shows.
    EXPECT_EQ(button->getDisabledFile(), "");
    // Asking for the renderer is enough to get one, even though the button has no disabled
    // picture.
    Scale9Sprite* disabled = button->getRendererDisabled();
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->hasPicture());
    EXPECT_TRUE(disabled->isScale9Enabled());
    EXPECT_EQ(disabled->getContentSize(), Size(300, 100));
    button->setEnabled(false);
    // The disabled renderer exists by now but has no picture, so the choice must depend on the
    // picture and not on whether a renderer was made.
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererNormal());
    // Handed out once made: later changes reach it.
    button->setContentSize(Size(200, 80));
    EXPECT_EQ(disabled->getContentSize(), Size(200, 80));
    // A second request returns the same object, so a pointer taken earlier still refers to the
    // renderer the button updates.
    EXPECT_EQ(button->getRendererDisabled(), disabled);
}

TEST_F(PictureWidgetsTest, ButtonTitleNineSliceAndTextChild) {
    Button* button = Button::create("ui/btn_n.png");
    button->setTitleText("7");
    button->setTitleColor(engine::Color3B(255, 132, 0));
    button->setTitleFontName("res/fonts/zt1.TTF");
    button->setTitleFontSize(60);
    EXPECT_EQ(button->getTitleText(), "7");
    EXPECT_EQ(button->getTitleColor(), engine::Color3B(255, 132, 0));
    EXPECT_EQ(button->getTitleFontName(), "res/fonts/zt1.TTF");
    EXPECT_EQ(button->getTitleFontSize(), 60.0f);
    // The title sits in the middle of the button: half of 148 x 68 is 74, 34.
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), engine::Vec2(74, 34));

    button->setScale9Enabled(true);
    button->setContentSize(Size(300, 100));
    EXPECT_EQ(button->getContentSize(), Size(300, 100));
    EXPECT_EQ(button->getRendererNormal()->getContentSize(), Size(300, 100));
    // Resizing must move the title too, to half of 300 x 100.
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), engine::Vec2(150, 50));

    button->setColor(engine::Color3B(10, 20, 30));  // tint
    EXPECT_EQ(button->getColor(), engine::Color3B(10, 20, 30));

    auto* tx = engine::ui::Text::create("label", "font", 20);
    tx->setName("tx");
    button->addChild(tx);
    EXPECT_EQ(button->getChildByName("tx"), tx);
    // The count covers added widgets only, so the label is the single child.
    EXPECT_EQ(button->getChildrenCount(), 1u);  // the title is not a child
}

// The name is kept as given, whether it is a name to look up or the picture's full path; giving
// a sprite its own name again (after the cache let the texture go) still works.
TEST_F(PictureWidgetsTest, NineSliceSpriteKeepsTheNameAsGiven) {
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename("ui/branch.png");
    ASSERT_FALSE(full.empty());
    auto* cache = engine::Director::getInstance()->getTextureCache();
    // Both forms must load the same picture, and neither may be turned into the other when the
    // name is read back.
    for (const std::string& name : {std::string("ui/branch.png"), full}) {
        SCOPED_TRACE(name);
        Scale9Sprite* sprite = Scale9Sprite::create(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getFileName(), name);
        EXPECT_EQ(sprite->getOriginalSize(), Size(64, 32));
        cache->removeAllTextures();  // the sprite now holds the only reference
        // The sprite's own name is passed back while it holds the last reference to the texture,
        // so the picture has to come through the swap even if it must be read again.
        sprite->setTexture(sprite->getFileName());
        EXPECT_EQ(sprite->getFileName(), name);
        EXPECT_EQ(sprite->getOriginalSize(), Size(64, 32));
        sprite->setTexture("");
        EXPECT_EQ(sprite->getFileName(), "");
        EXPECT_FALSE(sprite->hasPicture());
    }
}

TEST_F(PictureWidgetsTest, NineSliceSpriteInsets) {
    Scale9Sprite* sprite = Scale9Sprite::create("res/ui/course/common_edit_box.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(400, 180));
    sprite->setInsetTop(65);
    sprite->setInsetRight(150);
    sprite->setInsetLeft(150);
    sprite->setInsetBottom(65);
    // The setters work independently and in any order. The middle part is what they leave over:
    // 400 - 150 - 150 = 100 wide and 180 - 65 - 65 = 50 high.
    EXPECT_EQ(sprite->getCapInsets(), Rect(150, 65, 100, 50));
    sprite->setCapInsets(Rect(10, 20, 300, 100));
    // The far insets follow from the rectangle: 400 - 10 - 300 = 90 on the right and 180 - 20 -
    // 100 = 60 at the bottom.
    EXPECT_EQ(sprite->getInsetRight(), 90.0f);
    EXPECT_EQ(sprite->getInsetBottom(), 60.0f);

    sprite->setPreferredSize(Size(1958, 180));
    sprite->setTexture("ui/branch.png");  // a size set by hand survives a new picture
    EXPECT_EQ(sprite->getContentSize(), Size(1958, 180));
    EXPECT_EQ(sprite->getOriginalSize(), Size(64, 32));
    // Drops the size set by hand and takes the size of the current picture, not of the one the
    // sprite was created with.
    sprite->resetToOriginalSize();
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
}

TEST_F(PictureWidgetsTest, LoadingBarKeepsItsPercentInRange) {
    auto* bar = engine::ui::LoadingBar::create("ui/btn_n.png", 30);
    EXPECT_EQ(bar->getContentSize(), Size(148, 68));
    EXPECT_EQ(bar->getPercent(), 30.0f);
    // Only the last value is checked after the loop: 250 is cut to 100, and the -5 before it
    // leaves no trace. The lower end is checked separately below.
    for (float p : {-5.0f, 250.0f}) bar->setPercent(p);
    EXPECT_EQ(bar->getPercent(), 100.0f);
    bar->setPercent(-5.0f);
    EXPECT_EQ(bar->getPercent(), 0.0f);
    bar->setDirection(engine::ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getDirection(), engine::ui::LoadingBar::Direction::RIGHT);
}
