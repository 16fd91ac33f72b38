/*
 * Describes which parameters a block kind has and where they live, so that reading, writing and
 * copying work from one table instead of one routine per kind. An entry names a layout node and a
 * carrier: a button's title, its tag, a direction list, or the actor's colour index used as colour
 * or sound. read() turns a parameter into text and apply() puts such text back, so the two must
 * agree for each carrier. copy() chains them over the entries of the target's kind.
 */
#include "programming/model/BlockParameters.h"

#include "core/CommonManager.h"
#include "engine/ui/Button.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/ElementDropList.h"

namespace {

using Carrier = BlockParameters::Carrier;
using Entry = BlockParameters::Entry;

// The lists are built on the first call and live until the process ends, so the returned reference
// can be kept. Kinds with the same layout share a list. Where a tag and a title are both listed
// for one node, they are two parameters of the same button.
const std::vector<Entry>& table(eElementIndex kind) {
    static const std::vector<Entry> none;
    static const std::vector<Entry> motor = {{"FileNode_1", "FileNode_Color", Carrier::ColorIndex},
                                             {"TextField_1", "vacancy_input", Carrier::Title}};
    static const std::vector<Entry> slotText = {{"TextField_1", "vacancy_input", Carrier::Title}};
    static const std::vector<Entry> number = {{"TextField_1", "FileNode_1", Carrier::Title}};
    static const std::vector<Entry> tilt = {{"FileNode_2", "FileNode_2", Carrier::Direction}};
    static const std::vector<Entry> list = {{"FileNode_list", "FileNode_list", Carrier::Tag},
                                            {"Text", "FileNode_list", Carrier::Title}};
    static const std::vector<Entry> first = {{"FileNode_1", "FileNode_1", Carrier::Tag},
                                             {"Text", "FileNode_1", Carrier::Title}};
    static const std::vector<Entry> second = {{"FileNode_2", "FileNode_2", Carrier::Tag},
                                              {"Text", "FileNode_2", Carrier::Title}};
    static const std::vector<Entry> change = {{"FileNode_2", "FileNode_2", Carrier::Tag},
                                              {"Text", "FileNode_2", Carrier::Title},
                                              {"FileNode_3", "FileNode_3", Carrier::Tag},
                                              {"Text2", "FileNode_3", Carrier::Title}};
    static const std::vector<Entry> sound = {{"FileNode_2", "FileNode_2", Carrier::SoundId}};
    // The loudness threshold; older readers ignore the member, so files stay readable both ways.
    static const std::vector<Entry> loudness = {{"TextField_1", "FileNode_1", Carrier::Title}};
    switch (kind) {
        case ELEMENT_MOTOR_SPEED: return motor;
        case ELEMENT_WAIT:
        case ELEMENT_REPEAT: return slotText;
        case ELEMENT_NUMBER: return number;
        case ELEMENT_WHEN_TILTED: return tilt;
        case ELEMENT_COMPARE:
        case ELEMENT_ARITHMETIC: return list;
        case ELEMENT_VARIABLE:
        case ELEMENT_TILT_VALUE:
        case ELEMENT_WHEN_VOICE: return first;
        case ELEMENT_SET_VARIABLE: return second;
        case ELEMENT_CHANGE_VARIABLE: return change;
        case ELEMENT_PLAY_SOUND: return sound;
        case ELEMENT_WHEN_LOUDER: return loudness;
        // A kind without an entry gets the empty list, so copy() does nothing for it.
        default: return none;
    }
}

}  // namespace

const std::vector<Entry>& BlockParameters::ofKind(eElementIndex kind) { return table(kind); }

// The steps are block, layout root, named child, then its "Button_1"; a gap at any step gives
// null, also for a null block.
engine::ui::Button* BlockParameters::button(const ElementUnit* block, const char* node) {
    engine::Node* root = block ? block->getSceneRoot() : nullptr;
    engine::Node* holder = root ? root->getChildByName(node) : nullptr;
    return holder ? dynamic_cast<engine::ui::Button*>(holder->getChildByName("Button_1")) : nullptr;
}

// A missing button reads as "" for a title and "0" for a tag or direction, so the caller cannot
// tell it from a real empty or zero parameter.
std::string BlockParameters::read(const ElementUnit* block, const Entry& entry) {
    switch (entry.carrier) {
        case Carrier::Title: {
            engine::ui::Button* b = button(block, entry.node);
            return b ? b->getTitleText() : std::string();
        }
        case Carrier::Tag:
        case Carrier::Direction: {
            engine::ui::Button* b = button(block, entry.node);
            return std::to_string(b ? b->getTag() : 0);
        }
        case Carrier::ColorIndex:
        case Carrier::SoundId: {
            // Colour and sound are kept in the actor, not in the button, which only shows them.
            BaseProgrammingActor* actor = block ? block->getActor() : nullptr;
            return std::to_string(actor ? actor->getColorIndex() : 0);
        }
    }
    return std::string();
}

void BlockParameters::apply(ElementUnit* block, const Entry& entry, const std::string& text) {
    engine::Node* root = block ? block->getSceneRoot() : nullptr;
    // A block without a layout has nowhere to put a parameter, and the cases below use root and
    // block without checking again.
    if (!root) return;
    switch (entry.carrier) {
        case Carrier::Title:
            if (engine::ui::Button* b = button(block, entry.node)) b->setTitleText(text);
            return;
        case Carrier::Tag:
            // The text goes through readNumber(), so "7" sets tag 7 and a text that is no number
            // sets 0.
            if (engine::ui::Button* b = button(block, entry.node)) b->setTag(BaseProgrammingActor::readNumber(text));
            return;
        case Carrier::Direction:
            // A direction goes to the drop list itself, not straight to its button; a node of
            // another type is left unchanged.
            if (auto* widget = dynamic_cast<ElementDropList*>(root->getChildByName(entry.node))) {
                widget->onClickEquipmentStateItem(BaseProgrammingActor::readNumber(text));
            }
            return;
        case Carrier::ColorIndex:
        case Carrier::SoundId: {
            BaseProgrammingActor* actor = block->getActor();
            if (!actor) return;
            // The index has to be set first, because initColor() and initMusic() take it from the
            // actor. Both accept a null node, so the index is stored even if there is no button to
            // show it. An index of 20 is stored too, but has no module colour, so the tint stays.
            actor->setColorIndex(BaseProgrammingActor::readNumber(text));
            engine::Node* node = root->getChildByName(entry.node);
            if (entry.carrier == Carrier::ColorIndex) {
                actor->initColor(node);
            } else {
                actor->initMusic(node);
            }
            return;
        }
    }
}

// The entries come from the target's kind, so both blocks should be of the same kind. A node that
// the source lacks reads as "" or "0", and that is then written over the target's parameter.
void BlockParameters::copy(const ElementUnit* from, ElementUnit* to) {
    if (!from || !to) return;
    for (const Entry& entry : ofKind(to->getIndex())) {
        if (entry.carrier == Carrier::Direction) {
            // The tag and its title as shown, without looking the text up again.
            engine::ui::Button* source = button(from, entry.node);
            engine::ui::Button* target = button(to, entry.node);
            // Unlike the other carriers, a direction with no button on either side leaves the
            // target as it is.
            if (source && target) {
                target->setTag(source->getTag());
                target->setTitleText(source->getTitleText());
            }
            continue;
        }
        apply(to, entry, read(from, entry));
    }
}

void BlockParameters::retitleVariable(engine::ui::Button* button) {
    // Only tags 0 to 4 get a new title, which also keeps the index inside kLetters; a button with
    // another tag keeps its title.
    if (!button || button->getTag() < 0 || button->getTag() > 4) return;
    static const char kLetters[] = "ABCDEXYZ";
    // Tag 2 gives the localised "variables" text followed by C. The title is rebuilt from the tag
    // alone, so it can be called again after a language change.
    button->setTitleText(CommonManager::getInstance()->getStringByName("variables") + kLetters[button->getTag()]);
}

// The kinds are listed one by one, so a new kind counts as no value until it gets a case here.
bool BlockParameters::isValueKind(eElementIndex kind) {
    switch (kind) {
        case ELEMENT_NUMBER:
        case ELEMENT_COMPARE:
        case ELEMENT_ARITHMETIC:
        case ELEMENT_VARIABLE:
        case ELEMENT_RANDOM:
        case ELEMENT_TILT_VALUE:
        case ELEMENT_SOUND_LEVEL:
        case ELEMENT_LIGHT_LEVEL: return true;
        default: return false;
    }
}
