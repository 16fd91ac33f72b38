/*
 * Exercises the web view node without a real page: loads are read back from what the node
 * recorded, and page events are fed in through its simulate calls. A test builds a view, sets
 * callbacks, fires a report by hand and checks what the callbacks saw. A report runs its callback
 * inside the simulate call, on the calling thread, so work meant for the main thread is posted and
 * runs at the next mainLoop step. The fixture resets the shared Director after a test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/media/WebView.h"

using engine::Director;
using engine::RefPtr;
using engine::WebView;

namespace {

class WebViewTest : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(WebViewTest, LoadsAreRecordedAsANode) {
    RefPtr<WebView> web(WebView::create());
    ASSERT_TRUE(web);
    web->setContentSize(engine::Size(1300, 800));
    web->setPosition(800, 600);
    web->setName("web");
    EXPECT_EQ(web->getSource(), WebView::Source::None);
    web->loadURL("file:///help/privacy.html");
    // The second load replaces the current URL but is appended to the list of loaded ones. Its
    // extra true is what wasCacheCleaned reports below.
    web->loadURL("file:///help/agreement.html", true);
    EXPECT_EQ(web->getSource(), WebView::Source::Url);
    EXPECT_EQ(web->getURL(), "file:///help/agreement.html");
    EXPECT_EQ(web->getLoadedURLs(),
              (std::vector<std::string>{"file:///help/privacy.html", "file:///help/agreement.html"}));
    EXPECT_TRUE(web->wasCacheCleaned());
    web->loadHTMLString("<p>hi</p>", "file:///base/");
    EXPECT_EQ(web->getSource(), WebView::Source::HtmlString);
    EXPECT_EQ(web->getBaseURL(), "file:///base/");
    EXPECT_EQ(web->getContentSize(), engine::Size(1300, 800));
}

TEST_F(WebViewTest, ReportsReachTheCallbacksAndAViewMayRemoveItself) {
    RefPtr<engine::Node> parent(engine::Node::create());
    WebView* web = WebView::create();
    parent->addChild(web);
    std::vector<std::string> finished;
    web->setOnDidFinishLoading([&](WebView* sender, const std::string& url) {
        EXPECT_EQ(sender, web);
        finished.push_back(url);
        sender->removeFromParent();  // the last reference goes inside the callback
    });
    web->setOnShouldStartLoading([](WebView*, const std::string& url) { return url.rfind("file:", 0) == 0; });
    EXPECT_TRUE(web->simulateShouldStartLoading("file:///a.html"));
    EXPECT_FALSE(web->simulateShouldStartLoading("intent:b"));
    Director::getInstance()->mainLoop(1.0f / 64);
    web->simulateDidFinishLoading("file:///a.html");
    EXPECT_EQ(finished, std::vector<std::string>{"file:///a.html"});
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(WebViewTest, AFailureFromAnotherThreadIsPostedByTheCallback) {
    RefPtr<WebView> web(WebView::create());
    std::atomic<bool> calledOffMain{false};
    std::string failedUrl;
    const std::thread::id mainThread = std::this_thread::get_id();
    web->setOnDidFailLoading([&](WebView*, const std::string& url) {
        calledOffMain = std::this_thread::get_id() != mainThread;
        // The url is copied into the posted task because that runs after this callback has
        // returned; failedUrl is held by reference and must live until that frame.
        Director::getInstance()->postToMainThread([&failedUrl, url] { failedUrl = url; });
    });
    std::thread platform([&] { web->simulateDidFailLoading("file:///down.html"); });
    platform.join();
    EXPECT_TRUE(calledOffMain);
    EXPECT_EQ(failedUrl, "") << "nothing runs before the next frame";
    Director::getInstance()->mainLoop(1.0f / 64);
    EXPECT_EQ(failedUrl, "file:///down.html");

    // Without callbacks the reports do nothing.
    RefPtr<WebView> bare(WebView::create());
    bare->simulateDidFinishLoading("x");
    bare->simulateDidFailLoading("x");
    EXPECT_TRUE(bare->simulateShouldStartLoading("x"));
}

}  // namespace
