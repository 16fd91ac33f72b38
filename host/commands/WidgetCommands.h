#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The pop-ups and widgets, opened as their callers in the app open them (the web page, the notice,
// the share chooser, the text entry, the keypad field, the drum picker, a GIF sprite, the dialog
// factory's layers), the web view's reports, and the checks on what they did (the browser, a
// sprite's picture, the app's end). What they tell is printed as "web" and "widget" lines.
class WidgetCommands {
public:
    static std::vector<CommandDef> table();
    static std::vector<CommandDef> checks();
};

}  // namespace host
