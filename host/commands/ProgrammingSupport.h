#pragma once

#include <string>

#include "engine/math/Vec2.h"

class ElementMenu;
class ElementUnit;
class ProgrammingMainLayer;

namespace host {

// What the programming commands of several families share: the screen as its openers find it,
// whether it is in sight, the palette's blocks and where a finger takes them.
class ProgrammingSupport {
public:
    // The running scene's child "ProgrammingMainLayer", or null.
    static ProgrammingMainLayer* screen();
    // Slid in and still.
    static bool isShown(const ProgrammingMainLayer* screen);
    // Out of sight above the visible area and still.
    static bool isHidden(const ProgrammingMainLayer* screen);
    // The shown screen, or null with `failure` ("WHAT: ...").
    static ProgrammingMainLayer* shownScreen(const std::string& what, std::string& failure);
    // The palette block of that kind in the shown category; null with `failure` when the palette is
    // hidden or lacks it.
    static ElementMenu* paletteBlock(ProgrammingMainLayer* screen, int kind, const std::string& what,
                                     std::string& failure);
    // Where a finger takes a block: a tenth into its first body piece, half way up, in world space
    // (left of the parameter buttons).
    static engine::Vec2 grip(ElementUnit* block);
};

}  // namespace host
