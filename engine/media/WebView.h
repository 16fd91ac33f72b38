#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// An embedded web page. Nothing is shown or fetched: what it is asked to load is recorded, and the
// platform's reports (should start, finished, failed, a script call) come from the simulate...()
// helpers that tests and the host call. Those helpers only call the callback that is set; the
// platform may report a failure from another thread, so a failure callback that touches the
// scene graph must post its work to the main thread.
class WebView : public Node {
public:
    using ShouldStartLoadingCallback = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadingCallback = std::function<void(WebView* sender, const std::string& url)>;

    // What the view was last asked to show.
    enum class Source { None, Url, HtmlString, File };

    static WebView* create();
    WebView() = default;

    void loadURL(const std::string& url);
    void loadURL(const std::string& url, bool cleanCachedData);
    void loadHTMLString(const std::string& html, const std::string& baseURL = std::string());
    void loadFile(const std::string& fileName);
    void reload() { ++reloads_; }
    void stopLoading() { ++stops_; }
    bool canGoBack() const { return false; }
    bool canGoForward() const { return false; }
    void goBack() {}
    void goForward() {}
    void evaluateJS(const std::string& js) { scripts_.push_back(js); }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    bool isScalesPageToFit() const { return scalesPageToFit_; }
    void setJavascriptInterfaceScheme(const std::string& scheme) { scheme_ = scheme; }
    const std::string& getJavascriptInterfaceScheme() const { return scheme_; }

    void setOnShouldStartLoading(ShouldStartLoadingCallback callback) { onShouldStart_ = std::move(callback); }
    void setOnDidFinishLoading(LoadingCallback callback) { onDidFinish_ = std::move(callback); }
    void setOnDidFailLoading(LoadingCallback callback) { onDidFail_ = std::move(callback); }
    void setOnJSCallback(LoadingCallback callback) { onJSCallback_ = std::move(callback); }
    const ShouldStartLoadingCallback& getOnShouldStartLoading() const { return onShouldStart_; }
    const LoadingCallback& getOnDidFinishLoading() const { return onDidFinish_; }
    const LoadingCallback& getOnDidFailLoading() const { return onDidFail_; }
    const LoadingCallback& getOnJSCallback() const { return onJSCallback_; }

    // --- the record
    Source getSource() const { return source_; }
    // The last address, HTML text or file asked for.
    const std::string& getURL() const { return url_; }
    const std::string& getBaseURL() const { return baseURL_; }
    // Every address loadURL was given, in order.
    const std::vector<std::string>& getLoadedURLs() const { return urls_; }
    bool wasCacheCleaned() const { return cacheCleaned_; }
    int getReloadCount() const { return reloads_; }
    int getStopCount() const { return stops_; }
    const std::vector<std::string>& getEvaluatedScripts() const { return scripts_; }

    // --- the platform's reports. simulateShouldStartLoading answers true without a callback.
    bool simulateShouldStartLoading(const std::string& url);
    void simulateDidFinishLoading(const std::string& url);
    // Safe from any thread as long as the view lives and its callback is not being replaced.
    void simulateDidFailLoading(const std::string& url);
    void simulateJSCallback(const std::string& url);

private:
    ShouldStartLoadingCallback onShouldStart_;
    LoadingCallback onDidFinish_;
    LoadingCallback onDidFail_;
    LoadingCallback onJSCallback_;
    Source source_ = Source::None;
    std::string url_;
    std::string baseURL_;
    std::vector<std::string> urls_;
    std::vector<std::string> scripts_;
    std::string scheme_;
    bool cacheCleaned_ = false;
    bool scalesPageToFit_ = false;
    int reloads_ = 0;
    int stops_ = 0;
};

}  // namespace engine
