/*
 * Loads JSON layouts through LayoutLoader and checks the node trees that come out: widget
 * properties, callback binding and picture key frames. The fixture writes small pictures and
 * starts a scene; a test then writes its own layout with files.put, loads it by path and reads the
 * widgets back by name. DropList is a widget that supplies callbacks and logs both the names it is
 * asked for and the calls it receives, and DropListReader lets the loader create it from a layout.
 * The tests that tap or step frames first add the loaded tree to the running scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/NodeReader.h"
#include "engine/loader/Timeline.h"
#include "engine/loader/WidgetCallbackHandler.h"
#include "engine/scene/Scene.h"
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
#include "support/FrameDriver.h"
#include "support/LayoutTestFiles.h"
#include "support/TouchInjector.h"

using engine::LayoutLoader;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

// GoogleTest builds a new fixture object for each test, so the files helper and the scene pointer
// are never carried from one test to the next.
class WidgetPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The button pictures are 100 by 50 and the background is 64 by 32, so a content size read
        // back tells which picture a widget took its size from.
        files.putPng("res/ui/btn.png", 100, 50);
        files.putPng("res/ui/btn_p.png", 100, 50);
        files.putPng("res/ui/bg.png", 64, 32);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // The path goes to the loader unchanged. Tests use it both with and without the leading res/
    // folder, and both forms must find the file.
    Node* load(const std::string& path) { return LayoutLoader::getInstance()->createNode(path); }

    testing_support::LayoutTestFiles files;
    engine::Scene* scene = nullptr;
};

// Reaches nodes at any depth below root, unlike getChildByName, which the property test uses one
// level at a time. The dynamic_cast gives null for a node of another type, so callers check the
// result before they use it.
template <class T>
T* find(Node* root, const std::string& name) {
    return dynamic_cast<T*>(testing_support::TouchInjector::findNode(root, name));
}

// A block's parameter widget as the app makes it: a layout that supplies the functions for the
// callback names of the widgets inside it.
class DropList : public ui::Layout, public engine::WidgetCallbackHandler {
public:
    static DropList* create() { return engine::createObject<DropList>(); }
    // The name is logged before the decision, so asked also shows names that were refused. A null
    // return means this handler has no function for that name. The lambda holds a plain this
    // pointer, so the function may run only while the DropList lives; the buttons that receive it
    // are its own descendants.
    ui::Widget::ClickCallback clickCallbackFor(const std::string& name) override {
        asked.push_back("click " + name);
        if (name != "onClickItem") return nullptr;
        // Logs the widget that was tapped, as in "onClickItem item_1", which shows that the sender
        // is the button and not the handler.
        return [this](engine::Ref* sender) { calls.push_back("onClickItem " + static_cast<Node*>(sender)->getName()); };
    }
    ui::Widget::TouchCallback touchCallbackFor(const std::string& name) override {
        asked.push_back("touch " + name);
        if (name != "onClickColor") return nullptr;
        // Logs the handler's own name instead of the sender's, so with two nested DropLists the
        // entry tells which of them supplied the function: "onClickColor inner" or "onClickColor
        // FileNode_1".
        return [this](engine::Ref*, ui::Widget::TouchEventType type) {
            // A touch callback also hears of the other phases of a touch; keeping just ENDED makes
            // one tap leave one entry.
            if (type == ui::Widget::TouchEventType::ENDED) calls.push_back("onClickColor " + getName());
        };
    }
    // Filled while the layout loads, in the order of the requests; calls below is filled later,
    // when widgets are tapped.
    std::vector<std::string> asked;
    std::vector<std::string> calls;
};

// Connects the reader name in a layout's Custom nodes to DropList. It ignores the node data, so
// the name, position and children that the tests rely on are applied by the loader after the node
// is created.
class DropListReader : public engine::NodeReader {
public:
    Node* createNode(const engine::LayoutNodeData&) override { return DropList::create(); }
};

}  // namespace

// One layout holds many widget types, and each value is read back through the widget's own getter.
// The ASSERT_NE after a typed lookup ends the test before a null pointer is used, and it also
// proves the type string produced the right class.
TEST_F(WidgetPropertiesTest, EveryWidgetMemberIsApplied) {
    // Pictures are named without res/ although they are stored under it, and the getters return
    // the name as written here. Keys left out on purpose matter too: bg has no size and ok has no
    // touch settings, so the checks on them cover defaults.
    files.put("res/csb/common/popMenu.csb", R"({"root": {"type": "Layer", "name": "popMenu", "children": [
        {"type": "ImageView", "name": "bg", "picture": "ui/bg.png", "position": [1024, 768], "children": [
            {"type": "Text", "name": "title", "text": "Notice", "font": "res/fonts/zt1.TTF", "fontSize": 40,
             "textColor": [255, 132, 0], "hAlign": "center", "vAlign": "center"},
            {"type": "ListView", "name": "list", "size": [760, 300], "direction": "vertical", "itemsMargin": 10,
             "gravity": "centerHorizontal", "scrollBar": false, "bounce": true, "inertia": false, "clipping": true,
             "backgroundColor": [10, 20, 30], "backgroundOpacity": 100, "children": [
                {"type": "Layout", "name": "txLayout", "size": [740, 100], "children": [
                    {"type": "Text", "name": "context", "text": "abc", "fontSize": 20, "textArea": [740, 0]}]}]},
            {"type": "Button", "name": "ok", "picture": "ui/btn.png", "pressed": "ui/btn_p.png", "title": "OK",
             "font": "Arial", "fontSize": 30, "textColor": [1, 2, 3], "position": [1270, 100], "tag": 1, "children": [
                {"type": "Text", "name": "tx", "text": "Confirm"}]},
            {"type": "Button", "name": "cancel", "picture": "ui/btn.png", "scale9": true,
             "capInsets": [10, 10, 80, 30], "size": [148, 68], "enabled": false, "bright": false, "swallow": false}
        ]},
        {"type": "ImageView", "name": "bar", "picture": "ui/bg.png", "scale9": true, "capInsets": [4, 4, 56, 24],
         "size": [300, 40], "flipX": true, "flipY": true, "touchEnabled": true},
        {"type": "ImageView", "name": "plain", "picture": "ui/bg.png", "size": [500, 500]},
        {"type": "Slider", "name": "Slider_1", "picture": "ui/bg.png", "ball": "ui/btn.png", "progress": "ui/bg.png",
         "maxPercent": 200, "percent": 150},
        {"type": "CheckBox", "name": "CheckBox_1", "picture": "ui/bg.png", "cross": "ui/btn.png", "selected": true},
        {"type": "LoadingBar", "name": "jindu", "picture": "ui/bg.png", "percent": 40},
        {"type": "TextField", "name": "TextField_1", "placeholder": "name", "text": "Ann", "maxLength": 8, "fontSize": 30},
        {"type": "ScrollView", "name": "scroll", "size": [400, 300], "innerSize": [400, 900], "direction": "horizontal"},
        {"type": "PageView", "name": "PageView_1", "size": [400, 300], "direction": "horizontal"},
        {"type": "EditBox", "name": "nameEdit", "size": [500, 80], "picture": "ui/bg.png", "placeholder": "type",
         "text": "hi", "maxLength": 12, "fontSize": 24},
        {"type": "Scale9Sprite", "name": "hole", "picture": "ui/bg.png", "capInsets": [1, 1, 62, 30], "size": [300, 300]},
        {"type": "Widget", "name": "tempwidget", "size": [10, 10], "touchEnabled": true, "ignoreSize": false}
    ]}})");
    Node* root = load("res/csb/common/popMenu.csb");
    ASSERT_NE(root, nullptr);

    auto* bg = root->getChildByName<ui::ImageView>("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getRenderFile(), "ui/bg.png");
    // The layout gives bg no size, so this is the size of bg.png.
    EXPECT_EQ(bg->getContentSize(), Size(64, 32));
    EXPECT_EQ(bg->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Image views ignore touches unless the layout turns them on, as it does for bar below.
    EXPECT_FALSE(bg->isTouchEnabled());

    auto* title = bg->getChildByName<ui::Text>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Notice");
    EXPECT_EQ(title->getFontName(), "res/fonts/zt1.TTF");
    EXPECT_EQ(title->getFontSize(), 40);
    // The layout lists three colour numbers; the fourth, the alpha, becomes 255.
    EXPECT_EQ(title->getTextColor(), engine::Color4B(255, 132, 0, 255));
    EXPECT_EQ(title->getTextHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(title->getTextVerticalAlignment(), engine::TextVAlignment::CENTER);

    auto* list = bg->getChildByName<ui::ListView>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContentSize(), Size(760, 300));
    EXPECT_EQ(list->getItemsMargin(), 10);
    EXPECT_EQ(list->getGravity(), ui::ListView::Gravity::CENTER_HORIZONTAL);
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(list->isScrollBarEnabled());
    EXPECT_TRUE(list->isBounceEnabled());
    EXPECT_FALSE(list->isInertiaScrollEnabled());
    EXPECT_TRUE(list->isClippingEnabled());
    // The layout has no key for the fill type: giving a background colour is enough to switch it
    // to SOLID.
    EXPECT_EQ(list->getBackGroundColorType(), ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(list->getBackGroundColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(list->getBackGroundColorOpacity(), 100);
    // An ASSERT, because getItem(0) below needs an item to be there.
    ASSERT_EQ(list->getItemCount(), 1u);  // the layout child became an item
    auto* txLayout = dynamic_cast<ui::Layout*>(list->getItem(0));
    ASSERT_NE(txLayout, nullptr);
    EXPECT_EQ(txLayout->getName(), "txLayout");
    auto* context = txLayout->getChildByName<ui::Text>("context");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->getTextAreaSize(), Size(740, 0));
    // A text area height of 0 leaves the height to the text. The width stays 740 as given, and one
    // line at font size 20 makes the height 24.
    EXPECT_EQ(context->getContentSize(), Size(740, 24));

    auto* ok = bg->getChildByName<ui::Button>("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getNormalFile(), "ui/btn.png");
    EXPECT_EQ(ok->getPressedFile(), "ui/btn_p.png");
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getTitleFontName(), "Arial");
    EXPECT_EQ(ok->getTitleFontSize(), 30);
    EXPECT_EQ(ok->getTitleColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(ok->getTag(), 1);
    // The position is far outside the 64 by 32 parent and still comes back as given; it is not
    // limited to the parent's area.
    EXPECT_EQ(ok->getPosition(), Vec2(1270, 100));
    EXPECT_EQ(ok->getContentSize(), Size(100, 50));
    // Neither touch setting is in the layout for ok: buttons take touches and swallow them by
    // default. The cancel button turns swallowing off explicitly.
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_TRUE(ok->isSwallowTouches());
    // A child node of a button is kept beside the button's own title, so "OK" and "Confirm" exist
    // at the same time.
    auto* tx = ok->getChildByName<ui::Text>("tx");
    ASSERT_NE(tx, nullptr);
    EXPECT_EQ(tx->getString(), "Confirm");

    auto* cancel = bg->getChildByName<ui::Button>("cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isScale9Enabled());
    // The rectangle is x, y, width and height of the stretching middle. In the 100 by 50 picture
    // it leaves a border of 10 on every side: 10 + 80 + 10 = 100 and 10 + 30 + 10 = 50.
    EXPECT_EQ(cancel->getCapInsetsNormalRenderer(), Rect(10, 10, 80, 30));
    // With nine-slice on, the layout's size wins over the 100 by 50 of the picture.
    EXPECT_EQ(cancel->getContentSize(), Size(148, 68));
    // Enabled and bright are separate switches, each with its own key, so both are checked.
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_FALSE(cancel->isBright());
    EXPECT_FALSE(cancel->isSwallowTouches());

    auto* bar = root->getChildByName<ui::ImageView>("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isScale9Enabled());
    // A border of 4 all round: 4 + 56 + 4 = 64 and 4 + 24 + 4 = 32, the size of bg.png.
    EXPECT_EQ(bar->getCapInsets(), Rect(4, 4, 56, 24));
    EXPECT_EQ(bar->getContentSize(), Size(300, 40));
    EXPECT_TRUE(bar->isFlippedX());
    EXPECT_TRUE(bar->isFlippedY());
    EXPECT_TRUE(bar->isTouchEnabled());
    // Without nine-slice an image view keeps its picture's size.
    EXPECT_EQ(root->getChildByName("plain")->getContentSize(), Size(64, 32));

    auto* slider = root->getChildByName<ui::Slider>("Slider_1");
    ASSERT_NE(slider, nullptr);
    // The percent is counted against the slider's own maximum, so 150 is stored as it is and not
    // scaled or cut to 100.
    EXPECT_EQ(slider->getMaxPercent(), 200);
    EXPECT_EQ(slider->getPercent(), 150);
    auto* box = root->getChildByName<ui::CheckBox>("CheckBox_1");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    auto* jindu = root->getChildByName<ui::LoadingBar>("jindu");
    ASSERT_NE(jindu, nullptr);
    EXPECT_EQ(jindu->getPercent(), 40);
    EXPECT_EQ(jindu->getRenderFile(), "ui/bg.png");
    auto* field = root->getChildByName<ui::TextField>("TextField_1");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "Ann");
    EXPECT_EQ(field->getPlaceHolder(), "name");
    // Giving maxLength also switches the limit on; the layout has no separate key for that.
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 8);
    auto* scroll = root->getChildByName<ui::ScrollView>("scroll");
    ASSERT_NE(scroll, nullptr);
    // The inner container is larger than the 400 by 300 view and is set by its own key.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(400, 900));
    // The direction comes from its key alone. Here it is horizontal although the inner size
    // exceeds the view in height.
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    auto* pages = root->getChildByName<ui::PageView>("PageView_1");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    auto* edit = root->getChildByName<ui::EditBox>("nameEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getContentSize(), Size(500, 80));
    EXPECT_EQ(edit->getText(), "hi");
    EXPECT_EQ(edit->getPlaceHolder(), "type");
    EXPECT_EQ(edit->getMaxLength(), 12);
    auto* hole = root->getChildByName<ui::Scale9Sprite>("hole");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->getContentSize(), Size(300, 300));
    // The left inset is the x of capInsets: 1 + 62 + 1 covers the picture's width of 64.
    EXPECT_EQ(hole->getInsetLeft(), 1);
    auto* temp = root->getChildByName<ui::Widget>("tempwidget");
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(temp->isTouchEnabled());
    // A plain Widget has no picture to take a size from, so the layout's 10 by 10 has to be kept.
    EXPECT_EQ(temp->getContentSize(), Size(10, 10));
}

// Two DropLists are nested, and one button lies outside both. Each callback name must go to the
// closest DropList above its widget and to no other, even when that one refuses it or a farther
// one knows the name.
TEST_F(WidgetPropertiesTest, CallbackNamesBindToTheNearestEnclosingHandler) {
    DropListReader reader;
    // The name must be registered before the layout is loaded. The lambda returns the address of a
    // local object, so layouts that use this reader may be loaded only while this test runs.
    LayoutLoader::getInstance()->registerReader("ElementDropListReader", [&reader] { return &reader; });
    files.put("res/csb/programming/element_node_005.csb", R"({"root": {"name": "block", "children": [
        {"type": "Custom", "reader": "ElementDropListReader", "name": "FileNode_1", "children": [
            {"type": "Button", "name": "Button_1", "picture": "ui/btn.png", "position": [100, 100],
             "touchCallback": "onClickColor"},
            {"type": "Button", "name": "Button_2", "picture": "ui/btn.png", "position": [300, 100],
             "touchCallback": "onNothing"},
            {"type": "ListView", "name": "ListView_1", "position": [500, 0], "size": [200, 400], "children": [
                {"type": "Button", "name": "item_1", "picture": "ui/btn.png", "clickCallback": "onClickItem"}]},
            {"type": "Custom", "reader": "ElementDropListReader", "name": "inner", "position": [0, 600], "children": [
                {"type": "Button", "name": "Button_3", "picture": "ui/btn.png", "position": [100, 100],
                 "touchCallback": "onClickColor"}]}
        ]},
        {"type": "Button", "name": "outside", "picture": "ui/btn.png", "position": [1500, 100],
         "clickCallback": "onClickItem"}
    ]}})");
    Node* block = load("csb/programming/element_node_005.csb");
    ASSERT_NE(block, nullptr);
    // The taps below name a node without giving a root, so the tree has to be in the running scene
    // first.
    scene->addChild(block);
    auto* outer = find<DropList>(block, "FileNode_1");
    auto* inner = find<DropList>(block, "inner");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    // Checked before any tap, which shows that names are resolved during loading. The order
    // follows the layout from top to bottom, a list's item included. Button_3's request is absent
    // because the inner DropList answered it.
    EXPECT_EQ(outer->asked, (std::vector<std::string>{"touch onClickColor", "touch onNothing", "click onClickItem"}));
    EXPECT_EQ(inner->asked, (std::vector<std::string>{"touch onClickColor"}));

    auto* button = find<ui::Button>(block, "Button_1");
    ASSERT_NE(button, nullptr);
    // The widget remembers the name and whether it came from touchCallback or clickCallback, apart
    // from the function that was bound.
    EXPECT_EQ(button->getCallbackName(), "onClickColor");
    EXPECT_EQ(button->getCallbackType(), "Touch");
    auto* outside = find<ui::Button>(block, "outside");
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->getCallbackName(), "onClickItem");  // recorded, bound to nothing
    EXPECT_EQ(outside->getCallbackType(), "Click");

    // No frame has run since loading, so the list is arranged by hand; the tap on item_1 then aims
    // at its final place.
    find<ui::ListView>(block, "ListView_1")->forceDoLayout();
    testing_support::TouchInjector touch;
    for (const char* name : {"Button_1", "Button_2", "item_1", "Button_3", "outside"}) {
        // True means that the tap reached the node, not that a callback ran: it also holds for
        // Button_2 and outside, which have no function bound.
        EXPECT_TRUE(touch.tapNode(name)) << name;
        testing_support::FrameDriver().step();
    }
    // Of the five taps just two arrive here. Button_2 was refused its name, Button_3 belongs to
    // inner, and outside has no handler above it.
    EXPECT_EQ(outer->calls, (std::vector<std::string>{"onClickColor FileNode_1", "onClickItem item_1"}));
    EXPECT_EQ(inner->calls, (std::vector<std::string>{"onClickColor inner"}));
}

// Runs one looping animation over two widgets and looks at the frames around the key at frame 10.
// Sprite_1 sits one level deeper than btn, so timelines must find their nodes by name at any
// depth.
TEST_F(WidgetPropertiesTest, PictureKeyFramesReachImageViewsAndButtons) {
    files.put("res/csb/programming/element_node_021.csb", R"({"root": {"name": "root", "children": [
        {"name": "Node_2", "children": [{"type": "ImageView", "name": "Sprite_1", "picture": "ui/bg.png"}]},
        {"type": "Button", "name": "btn", "picture": "ui/bg.png"}]},
        "animations": [{"name": "voice_animation0", "start": 0, "end": 20}],
        "timelines": [
            {"node": "Sprite_1", "property": "picture", "frames": [{"frame": 0, "value": "ui/bg.png"}, {"frame": 10, "value": "ui/btn.png"}]},
            {"node": "btn", "property": "picture", "frames": [{"frame": 0, "value": "ui/bg.png"}, {"frame": 10, "value": "ui/btn_p.png"}]}
        ]})");
    Node* root = load("res/csb/programming/element_node_021.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // The timeline is a separate object made from the same file. It needs play to choose the
    // animation and runAction to attach it to the loaded tree; only then do steps move it.
    engine::Timeline* timeline = LayoutLoader::getInstance()->createTimeline("res/csb/programming/element_node_021.csb");
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(timeline->play("voice_animation0", true));
    root->runAction(timeline);
    auto* image = find<ui::ImageView>(root, "Sprite_1");
    auto* button = find<ui::Button>(root, "btn");
    // The timeline advances one frame per 1/60 second, so one step of this driver is one timeline
    // frame and the counts below can be read as frame numbers.
    testing_support::FrameDriver sixtieth(1.0f / 60.0f);
    sixtieth.step(9);
    // At frame 9 the first key still holds: a picture switches when its key is reached and is not
    // blended.
    EXPECT_EQ(image->getRenderFile(), "ui/bg.png");
    sixtieth.step(1);
    EXPECT_EQ(image->getRenderFile(), "ui/btn.png");
    // The image view takes the size of the new picture, from 64 by 32 to 100 by 50.
    EXPECT_EQ(image->getContentSize(), Size(100, 50));
    EXPECT_EQ(button->getNormalFile(), "ui/btn_p.png");
    // Ten more steps reach frame 20, the end of the range, where the loop returns to frame 0 and
    // its pictures.
    sixtieth.step(10);  // round again
    EXPECT_EQ(image->getRenderFile(), "ui/bg.png");
    EXPECT_EQ(button->getNormalFile(), "ui/bg.png");
}
