#pragma once

#include <string>
#include <vector>

#include "programming/model/eElementIndex.h"

namespace engine::ui {
class Button;
}

class ElementUnit;

// The parameters a block of each kind carries, and where they live: the program text stores
// them under these member names, and a copy of a block takes exactly these, so a duplicate and a
// saved block keep the same settings.
class BlockParameters {
public:
    enum class Carrier {
        Title,      // the title of the node's "Button_1"
        Tag,        // the tag of the node's "Button_1", as decimal text
        ColorIndex, // the actor's colour index (a motor colour), shown as the button's tint
        SoundId,    // the actor's colour index (a sound id), shown as the sound's name
        Direction,  // the tilt direction: tag and localised title of the node's "Button_1"
    };
    struct Entry {
        const char* member;  // member name in the program text
        const char* node;    // parameter node, a child of the layout root
        Carrier carrier;
    };

    // The kind's parameters in the order the program text lists them; none outside 1..21.
    static const std::vector<Entry>& ofKind(eElementIndex kind);
    // "Button_1" of the block's layout child `node`, or null.
    static engine::ui::Button* button(const ElementUnit* block, const char* node);
    // The text a parameter is stored as.
    static std::string read(const ElementUnit* block, const Entry& entry);
    // Applies a stored text to the block (numbers by the leading-digit rule).
    static void apply(ElementUnit* block, const Entry& entry, const std::string& text);
    // Gives `to` every parameter of `from` (blocks of one kind).
    static void copy(const ElementUnit* from, ElementUnit* to);
    // A variable button showing a built-in variable (tag 0..4) shows its name in the current
    // language again; a custom variable keeps its title.
    static void retitleVariable(engine::ui::Button* button);
    // True for the kinds that go into value slots.
    static bool isValueKind(eElementIndex kind);
};
