#pragma once

#include <string>

#include "ui/BaseCsbLayer.h"

namespace engine {
class WebView;
}

// One web page (a help-centre page) in a dimmed, modal pop-up with a title and a return button,
// named "WebPropLayer" while it is up. Consent mode (1) has no return button: once the page has
// loaded it offers agree, which records the consent and opens the region chooser above every
// dialog, and disagree, which ends the app. A failed load shows the network-error dialog a frame
// later (the platform may report it from another thread) and leaves the page as it is.
class WebProp : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/common/webPop.csb";
    static constexpr const char* kName = "WebPropLayer";
    static constexpr int kModeConsent = 1;

    static WebProp* create();

    void initUI() override;
    void initClick() override;

    // Mode, title text and the page to load; consent mode hides return and lifts the page.
    void initOther(const std::string& title, const std::string& url, int mode);

    int getMode() const { return mode; }
    engine::WebView* getWebView() const { return webView; }

private:
    void onPageLoaded();
    static void onLoadFailed();
    engine::Node* bg() const;

    int mode = 0;
    engine::WebView* webView = nullptr;
};
