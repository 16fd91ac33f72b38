#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

// The confirmation dialog: a dim layer, the layout "res/csb/common/popMenu.csb" with a title, a
// message, OK and Cancel (or OK alone). A button calls the callback (1 OK, 0 Cancel) and then the
// dialog removes itself, unless the callback re-filled this very dialog (showDialog with the same
// name): the re-filled dialog stays for its own answer. Modal while shown.
class PopMenu : public engine::Layer {
public:
    using Callback = std::function<void(int)>;

    // Null when the layer or its layout cannot be made.
    static PopMenu* create(const std::string& title, const std::string& text, Callback callback);

    ~PopMenu() override;
    // Layer init, initUI, initClick; false when the layer init fails or the layout does not load.
    bool init() override;

    // False when the layout does not load.
    bool initUI();
    void initClick();
    // New title and message; the callback replaces the old one.
    void initData(const std::string& title, const std::string& text, Callback callback);

    void setTitle(const std::string& text);
    void setContext(const std::string& text);
    void setOkTx(const std::string& text);
    void setCancelTx(const std::string& text);
    // True: OK alone, centred at x 1024; false: Cancel shown and OK at x 1270 beside it.
    void showOnly(bool flag);

    engine::Node* getLayoutRoot() const { return layoutRoot; }

private:
    void answer(int value);
    void setButtonLabel(const std::string& buttonName, const std::string& text);

    engine::Node* layoutRoot = nullptr;
    Callback callback;
    // Counts initData calls, so a button can tell that its callback re-filled the dialog.
    unsigned int fillCount = 0;
};
