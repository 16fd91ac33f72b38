#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// Time and input shared by every screen: waits, taps, typing, drags, sliders, raw touches, the
// back key, tilts, dialog answers, and waiting for a check to hold; and the programming screen's
// own: opening it as its openers do, its run toggle, a drag out of its palette.
class ScreenCommands {
public:
    static std::vector<CommandDef> table();
};

}  // namespace host
