#include "host/DialogRecorder.h"

#include "host/EventLog.h"

namespace host {

void DialogRecorder::show(const std::string& title, const std::string& text, std::function<void(int)> callback,
                          bool onlyOk, const std::string& name) {
    Dialog dialog;
    dialog.title = title;
    dialog.text = text;
    dialog.name = name;
    dialog.onlyOk = onlyOk;
    dialog.callback = std::move(callback);
    // What led to the dialog (Java calls of this frame) is logged before it.
    log_.poll();
    // A dialog of the same node name still open is filled anew rather than stacked.
    for (Dialog& open : dialogs_) {
        if (!open.answered && open.name == name) open.answered = true;
    }
    log_.add("dialog", describe(dialog));
    dialog.time = log_.entries().back().time;
    dialogs_.push_back(std::move(dialog));
}

bool DialogRecorder::answer(bool ok, std::string& error) {
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
        if (it->answered) continue;
        if (!ok && it->onlyOk) {
            error = "the open dialog \"" + it->name + "\" has no Cancel";
            return false;
        }
        it->answered = true;
        log_.add("note", std::string("answered ") + (ok ? "OK" : "Cancel") + " to " + it->name);
        // A copy: the callback may show the next dialog, which grows the list.
        auto callback = it->callback;
        if (callback) callback(ok ? 1 : 0);
        return true;
    }
    error = "no open dialog to answer";
    return false;
}

bool DialogRecorder::has(const std::string& text) const {
    for (const Dialog& d : dialogs_) {
        if (d.title.find(text) != std::string::npos || d.text.find(text) != std::string::npos ||
            d.name.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string DialogRecorder::describe(const Dialog& dialog) {
    return dialog.name + ": " + dialog.title + " / " + dialog.text + (dialog.onlyOk ? " [OK]" : " [OK, Cancel]");
}

}  // namespace host
