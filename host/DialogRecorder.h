#pragma once

#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"
#include "ui/PopMenu.h"

namespace host {

class EventLog;

// Hears the app's dialog factory: every dialog it shows (new or re-filled) is logged ("dialog
// NAME: TITLE / TEXT [OK, Cancel]") and kept, every layer it adds is logged, and the layers'
// removal is noticed by the log's poll. What is open is read from the scene: a dialog is open
// while its PopMenu is on the running scene and has not been filled anew since.
class DialogRecorder {
public:
    struct Dialog {
        double time = 0.0;
        std::string title;
        std::string text;
        std::string name;
        bool onlyOk = false;
        // The PopMenu that showed it; a re-fill is a new record of the same PopMenu.
        engine::WeakPtr<PopMenu> menu;
        bool open = false;
    };

    explicit DialogRecorder(EventLog& log) : log_(log) {}
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // Installs the factory's observers and the log's poll hook; detach() takes them away.
    void attach();
    void detach();

    // What the factory's observers report.
    void dialogShown(const std::string& title, const std::string& text, const std::string& name, PopMenu* menu);
    void layerShown(const std::string& name, int type);
    // Logs "layer NAME removed" for each layer shown that has left the scene graph.
    void pollLayers();

    // Every dialog shown, with `open` as the scene has it now, oldest first; then PopMenus on the
    // running scene that the factory did not report (read from their nodes, time now).
    std::vector<Dialog> dialogs(double now) const;
    // The newest open dialog whose PopMenu is visible; false when there is none.
    bool newestVisible(Dialog& found, double now) const;
    // True when a dialog shown (or open now) has `text` in its title, text or name.
    bool has(const std::string& text, double now) const;
    static std::string describe(const Dialog& dialog);

private:
    struct Layer {
        std::string name;
        engine::WeakPtr<engine::Node> node;
    };

    EventLog& log_;
    bool attached_ = false;
    std::vector<Dialog> dialogs_;
    std::vector<Layer> layers_;
};

}  // namespace host
