/*
 * Checks the question page against a simulated server: entering the page requests the list, the
 * reply becomes one list item per entry, and a tap on an item folds or unfolds its answer. Replies
 * are built as JSON text and must be set before the page is entered, because entering is what
 * sends the request. Results arrive some frames later, so the tests wait on a condition before
 * they read the list. The last test replaces the server with a silent one to see what happens to
 * requests that outlive their page.
 */
#include "settings/ProblemLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "sim/server/AppServer.h"
#include "engine/base/WeakPtr.h"
#include "support/FirmwareRig.h"
#include "support/RawHttpServer.h"
#include "support/TouchInjector.h"

using testsupport::FirmwareRig;

namespace {

// Wraps entries, already joined by commas, in a successful reply; an empty string gives an empty
// "info" array, not a missing one.
std::string faq(const std::string& entries) { return R"({"error":0,"info":[)" + entries + "]}"; }

// The id is sent as a JSON string, not a number. Both texts are inserted unescaped, so a quote or
// backslash in them would alter the JSON itself.
std::string entry(int id, const std::string& question, const std::string& answer) {
    return R"({"faq_id":")" + std::to_string(id) + R"(","question":")" + question + R"(","content":")" + answer + "\"}";
}

class ProblemLayerTest : public ::testing::Test {
protected:
    // As the settings screen builds it, entered at once.
    ProblemLayer* open() {
        auto* page = new ProblemLayer();
        EXPECT_TRUE(page->init());
        page->autorelease();
        rig.scene()->addChild(page);
        return page;
    }
    // Leaves out requests whose status is still 0, so this counts answered list requests rather
    // than those merely received.
    size_t answered() const {
        size_t n = 0;
        for (const auto& r : rig.server().requests()) n += r.route == "FaqZan_get_faq_list" && r.status != 0 ? 1 : 0;
        return n;
    }
    static engine::Node* part(engine::Node* item, const char* name) { return KelTool::getNodeByName(name, item); }

    FirmwareRig rig;
};

}  // namespace

TEST_F(ProblemLayerTest, EveryEntryAsksAgainAndAnEmptyReplyEmptiesTheList) {
    rig.server().setReply("FaqZan", "get_faq_list",
                          faq(entry(1, "How do I connect?", "Tap the button.") + "," + entry(2, "Why?", "Because.")));
    CommonManager::getInstance()->language = 2;
    ProblemLayer* page = open();
    ASSERT_NE(page->getList(), nullptr);
    EXPECT_EQ(page->getList()->getItemCount(), 0u) << "empty until the reply";
    ASSERT_TRUE(rig.waitUntil([&] { return page->getList()->getItemCount() == 2; }));
    const auto request = rig.server().requests().back();
    EXPECT_EQ(request.field("page"), "1");
    EXPECT_EQ(request.field("version"), "3");
    engine::ui::Widget* item = page->getList()->getItem(1);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(part(item, "Text_1"))->getString(), "Why?");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(part(item, "Text_1_0"))->getString(), "Because.");
    // A new item starts folded: the answer node is hidden and Button_1 is turned by 180 degrees.
    // Button_1 is disabled and only shows the state, while Button_2, as wide as the item, takes
    // the tap.
    EXPECT_FALSE(part(item, "Node_1")->isVisible());
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(part(item, "Button_1"))->isEnabled());
    EXPECT_EQ(part(item, "Button_1")->getRotation(), 180);
    EXPECT_EQ(item->getContentSize().width, part(item, "Button_2")->getContentSize().width);
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(part(item, "Button_2"))->isSwallowTouches());

    rig.server().setReply("FaqZan", "get_faq_list", faq(""));
    // The extra reference keeps the page alive while it has no parent. Adding it again enters it a
    // second time, which must send a second request; the empty reply is already set by then.
    page->retain();
    page->removeFromParent();
    rig.scene()->addChild(page);
    page->release();
    EXPECT_TRUE(rig.waitUntil([&] { return page->getList()->getItemCount() == 0; }));
    EXPECT_EQ(answered(), 2u);
    EXPECT_TRUE(rig.dialogs.empty()) << "no message of its own";
}

TEST_F(ProblemLayerTest, AnswersFoldAndUnfoldEachByItself) {
    // Enough questions for a list taller than its view.
    std::string entries;
    for (int i = 1; i <= 8; ++i) entries += (i > 1 ? "," : "") + entry(i, "Q" + std::to_string(i), "A");
    rig.server().setReply("FaqZan", "get_faq_list", faq(entries));
    ProblemLayer* page = open();
    ASSERT_TRUE(rig.waitUntil([&] { return page->getList()->getItemCount() == 8; }));
    engine::ui::ListView* list = page->getList();
    engine::ui::Widget* first = list->getItem(0);
    engine::ui::Widget* second = list->getItem(1);
    const engine::Size folded = first->getContentSize();
    const engine::Size grow = part(first, "Image_2")->getContentSize();
    const float foldedHeight = list->getInnerContainerSize().height;
    // An inner container is never smaller than its view, so a short list would swallow part of the
    // growth. With a view of 1000, items of 800 and a growth of 300, it would go from 1000 to
    // 1100, and the sums below would not hold.
    ASSERT_GT(foldedHeight, list->getContentSize().height);
    testing_support::TouchInjector touches;
    // The centre is worked out at each tap, because unfolding one item moves the others.
    auto tap = [&](engine::ui::Widget* item) { touches.tap(testing_support::TouchInjector::worldCenter(part(item, "Button_2"))); };

    tap(first);
    rig.frames(16);
    EXPECT_TRUE(part(first, "Node_1")->isVisible());
    EXPECT_EQ(first->getContentSize().width, folded.width + grow.width);
    EXPECT_EQ(first->getContentSize().height, folded.height + grow.height);
    EXPECT_EQ(part(first, "Button_1")->getRotation(), 0);
    // The question bar stays at the top of the taller item.
    EXPECT_EQ(part(first, "problemNode")->getPosition(),
              engine::Vec2(folded.width / 2 + grow.width / 2, folded.height / 2 + grow.height));

    tap(second);
    rig.frames(16);
    // With both items open the list has grown twice; once the first is folded again, one growth
    // remains, which shows that opening the second did not close the first.
    EXPECT_EQ(list->getInnerContainerSize().height, foldedHeight + 2 * grow.height);
    tap(first);
    rig.frames(16);
    EXPECT_FALSE(part(first, "Node_1")->isVisible());
    EXPECT_EQ(first->getContentSize().width, folded.width);
    EXPECT_EQ(first->getContentSize().height, folded.height);
    EXPECT_EQ(part(first, "Button_1")->getRotation(), 180);
    EXPECT_EQ(list->getInnerContainerSize().height, foldedHeight + grow.height);
}

TEST_F(ProblemLayerTest, TextsOfAnyLengthOrBytesBuildAndALongAnswerScrolls) {
    // Not valid UTF-8: 0xff and 0xfe never occur in it, and 0xc3 must be followed by a
    // continuation byte, which "(" is not.
    std::string odd = "\xff\xfe\xc3(";
    std::string longAnswer;
    // Builds 3090 characters: 10 words of 6, 90 of 7 and 300 of 8, each counted with its space.
    for (int i = 0; i < 400; ++i) longAnswer += "word" + std::to_string(i) + " ";
    rig.server().setReply("FaqZan", "get_faq_list",
                          faq(entry(1, odd + std::string(3000, 'q'), longAnswer) + "," + entry(2, "", odd)));
    ProblemLayer* page = open();
    ASSERT_TRUE(rig.waitUntil([&] { return page->getList()->getItemCount() == 2; }));
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(part(page->getList()->getItem(0), "ScrollView_1"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->getInnerContainerSize().height, scroll->getContentSize().height);
    auto* answer = dynamic_cast<engine::ui::Text*>(part(page->getList()->getItem(0), "Text_1_0"));
    // The answer is placed at the top edge of the inner container, whose height depends on the
    // text, so a fixed y would not do.
    EXPECT_EQ(answer->getPositionY(), scroll->getInnerContainerSize().height);
    EXPECT_EQ(answer->getTextAreaSize().width, scroll->getContentSize().width - 10);
}

TEST_F(ProblemLayerTest, RepliesAfterThePageHasGoneChangeNothing) {
    // A server that takes both requests of two entries and says nothing until it goes: then both
    // fail as transfers, which the client would answer with its network dialog if a callback were
    // still set.
    auto silent = std::make_unique<testsupport::RawHttpServer>("", true);
    // Must come before open(), since entering the page sends the first request.
    CommonManager::getInstance()->setBaseHttp(silent->url("/"));
    ProblemLayer* page = open();
    page->retain();
    page->removeFromParent();
    rig.scene()->addChild(page);
    // The weak pointer shows when the page is really destroyed. After the last removal the page
    // may go at any frame, so the raw pointer is not used again.
    engine::WeakPtr<ProblemLayer> watch(page);
    page->release();
    page->removeFromParent();
    // Both conditions matter: two accepted connections mean that two requests are pending, and an
    // empty watch means their page is gone before they fail.
    ASSERT_TRUE(rig.waitUntil([&] { return silent->accepted() == 2 && !watch; }));
    silent.reset();
    // Gives the failed transfers frames in which to reach the client, so that an unwanted dialog
    // would have time to appear.
    rig.frames(30);
    EXPECT_TRUE(rig.dialogs.empty());
}
