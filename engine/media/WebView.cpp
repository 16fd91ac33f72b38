/*
 * Keeps the latest load request in source_, url_ and baseURL_, so each load overwrites the one
 * before, while urls_ grows only through loadURL. The report helpers run the callback on the
 * calling thread and return after it does.
 */
#include "engine/media/WebView.h"

#include "engine/base/RefPtr.h"

namespace engine {

WebView* WebView::create() { return createObject<WebView>(); }

void WebView::loadURL(const std::string& url) { loadURL(url, false); }

void WebView::loadURL(const std::string& url, bool cleanCachedData) {
    source_ = Source::Url;
    url_ = url;
    baseURL_.clear();
    urls_.push_back(url);
    // Only ever set, so a later load without cleaning leaves it true.
    if (cleanCachedData) cacheCleaned_ = true;
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    source_ = Source::HtmlString;
    // The page text itself goes into url_, so getURL() returns HTML while the source is
    // HtmlString.
    url_ = html;
    baseURL_ = baseURL;
}

void WebView::loadFile(const std::string& fileName) {
    source_ = Source::File;
    url_ = fileName;
    baseURL_.clear();
}

bool WebView::simulateShouldStartLoading(const std::string& url) {
    if (!onShouldStart_) return true;
    RefPtr<WebView> keep(this);  // the callback may remove the view or replace itself
    ShouldStartLoadingCallback callback = onShouldStart_;
    return callback(this, url);
}

void WebView::simulateDidFinishLoading(const std::string& url) {
    if (!onDidFinish_) return;
    RefPtr<WebView> keep(this);
    LoadingCallback callback = onDidFinish_;
    callback(this, url);
}

void WebView::simulateDidFailLoading(const std::string& url) {
    // No retain here: reference counts belong to the main thread.
    LoadingCallback callback = onDidFail_;
    // Tests and calls the same copy, which survives the callback replacing the member.
    if (callback) callback(this, url);
}

void WebView::simulateJSCallback(const std::string& url) {
    if (!onJSCallback_) return;
    RefPtr<WebView> keep(this);
    LoadingCallback callback = onJSCallback_;
    callback(this, url);
}

}  // namespace engine
