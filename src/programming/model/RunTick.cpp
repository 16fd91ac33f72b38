/*
 * Steps the running blocks of a list once per tick by scanning a bitmap instead of the blocks
 * themselves. A slot names a block's record and a place is a position in the list; slotOfPlace_
 * leads from place to slot, and running_ holds one bit per place. The flag in a record and the
 * bits of its places must agree, so setRunning and listed both write the bits through mark.
 */
#include "programming/model/RunTick.h"

#include <string>

#include "platform/AudioService.h"
#include "platform/ToolService.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementUnit.h"

namespace {

constexpr size_t kBits = 64;

float readLevel(RunTick::Sensor sensor) {
    const std::string text = sensor == RunTick::Sensor::Loudness ? AudioService::getInstance()->soundSend("")
                                                                  : ToolService::getInstance()->lightSend("");
    return static_cast<float>(BaseProgrammingActor::readNumber(text));
}

}  // namespace

RunTick::Slot RunTick::addBlock(ElementUnit* block) {
    BlockState fresh;
    fresh.block = block;
    if (!freeSlots_.empty()) {
        const Slot slot = freeSlots_.back();
        freeSlots_.pop_back();
        states_[slot] = fresh;
        return slot;
    }
    states_.push_back(fresh);
    return static_cast<Slot>(states_.size() - 1);
}

// Resetting the record drops the block pointer; the slot goes on top of the free stack, so the
// next addBlock reuses it first.
void RunTick::removeBlock(Slot slot) {
    // A listed block is held by the list, so only unlisted ones go.
    states_[slot] = BlockState();
    freeSlots_.push_back(slot);
}

// Place 70 is bit 6 of word 1. Words added here start at zero, so places not yet marked count as
// stopped.
void RunTick::mark(size_t place, bool running) {
    const size_t word = place / kBits;
    if (word >= running_.size()) running_.resize(word + 1, 0);
    const uint64_t bit = uint64_t{1} << (place % kBits);
    if (running) {
        running_[word] |= bit;
    } else {
        running_[word] &= ~bit;
    }
}

void RunTick::setRunning(Slot slot, bool running) {
    BlockState& s = states_[slot];
    s.running = running;
    if (s.listed == 0) return;
    // A block listed once needs no search; for one listed more often, the places from its first
    // onward are scanned.
    if (s.listed == 1) {
        mark(s.firstPlace, running);
        return;
    }
    for (size_t place = s.firstPlace; place < slotOfPlace_.size(); ++place) {
        if (slotOfPlace_[place] == slot) mark(place, running);
    }
}

void RunTick::listed(Slot slot) {
    const size_t place = slotOfPlace_.size();
    BlockState& s = states_[slot];
    if (s.listed++ == 0) s.firstPlace = static_cast<uint32_t>(place);
    slotOfPlace_.push_back(slot);
    mark(place, s.running);
}

void RunTick::relist(const List& list) {
    clear();
    for (const engine::RefPtr<ElementUnit>& block : list) listed(block->getTickSlot());
}

void RunTick::clear() {
    // The counts must return to 0 here, because listed sets firstPlace only when it finds a count
    // of 0.
    for (Slot slot : slotOfPlace_) states_[slot].listed = 0;
    slotOfPlace_.clear();
    running_.clear();
}

void RunTick::step(float dt) {
    stepping_ = true;
    levelRead_[0] = levelRead_[1] = false;
    for (size_t word = 0; word < running_.size(); ++word) {
        uint64_t due = running_[word];
        while (due != 0) {
            const size_t bit = static_cast<size_t>(__builtin_ctzll(due));
            const size_t place = word * kBits + bit;
            if (place >= slotOfPlace_.size()) break;
            BlockState& s = states_[slotOfPlace_[place]];
            // With a duration of 1.0 and ticks of 0.5, two ticks only count and the third calls
            // myupdate.
            if (s.timer && s.elapsed < s.duration) {
                s.elapsed += dt;
            } else {
                // The whole step; it may make blocks, which moves the records.
                s.block->myupdate(dt);
                // The step may have emptied or shortened the list, and running_[word] is read
                // again below.
                if (word >= running_.size()) break;
            }
            // What that step started or stopped further on counts in this pass.
            due = bit + 1 == kBits ? 0 : running_[word] & (~uint64_t{0} << (bit + 1));
        }
    }
    stepping_ = false;
}

float RunTick::level(Sensor sensor) {
    if (!stepping_) return readLevel(sensor);
    const size_t i = sensor == Sensor::Loudness ? 0 : 1;
    if (!levelRead_[i]) {
        levels_[i] = readLevel(sensor);
        levelRead_[i] = true;
    }
    return levels_[i];
}
