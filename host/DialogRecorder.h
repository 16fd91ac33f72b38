#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

class EventLog;

// Stands in for the dialog factory while the app has none: every confirmation dialog the app
// asks for is logged ("dialog NAME: TITLE / TEXT") and kept with its callback, so a scenario can
// answer it. Once the app's own dialogs exist, their showing is reported here instead.
class DialogRecorder {
public:
    struct Dialog {
        double time = 0.0;
        std::string title;
        std::string text;
        std::string name;
        bool onlyOk = false;
        std::function<void(int)> callback;
        bool answered = false;
    };

    explicit DialogRecorder(EventLog& log) : log_(log) {}

    void show(const std::string& title, const std::string& text, std::function<void(int)> callback, bool onlyOk,
              const std::string& name);
    // Answers the newest open dialog: 1 for OK, 0 for Cancel (refused for an OK-only dialog).
    // False with `error` set when there is nothing to answer.
    bool answer(bool ok, std::string& error);

    const std::vector<Dialog>& dialogs() const { return dialogs_; }
    // True when a dialog's title, text or name contains `text`.
    bool has(const std::string& text) const;
    static std::string describe(const Dialog& dialog);

private:
    EventLog& log_;
    std::vector<Dialog> dialogs_;
};

}  // namespace host
