#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"

class ElementUnit;

// The run tick's data. Every block's run fields (running flag, timer) lie here side by side, one
// record per block from its construction to its destruction, and for the controller's list a
// record slot and a running bit per place. A tick visits only the places whose bit is set, still
// in list order, and counts a waiting timer down in its record without touching the block. The
// sensor levels of the tick under way are read once and shared by every hat that asks.
//
// The controller tells it every change of the list; a block sets its fields through it. Records
// move when blocks are made: hold a reference only while nothing else runs. Main thread only.
class RunTick {
public:
    enum class Sensor { Loudness, Light };
    using List = std::vector<engine::RefPtr<ElementUnit>>;
    using Slot = uint32_t;

    struct BlockState {
        ElementUnit* block = nullptr;
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool running = false;
        // Its step is the timer alone while it waits: no sensor or recogniser to poll.
        bool timer = true;
        uint32_t listed = 0;     // how often the block is in the list
        uint32_t firstPlace = 0;  // its first place there, while listed
    };

    Slot addBlock(ElementUnit* block);
    void removeBlock(Slot slot);
    BlockState& state(Slot slot) { return states_[slot]; }
    const BlockState& state(Slot slot) const { return states_[slot]; }
    // The running flag, and the bits of the block's places.
    void setRunning(Slot slot, bool running);

    // The block was appended to the list.
    void listed(Slot slot);
    // The list changed otherwise: every place anew.
    void relist(const List& list);
    // The list was emptied.
    void clear();

    // Steps every running block of the list in list order. A block started by a step is stepped in
    // the same pass when its place comes later, else on the next tick; one stopped before its
    // place comes is not stepped.
    void step(float dt);

    // The sensor's level as a number; within a step, the first reading of the tick.
    float level(Sensor sensor);

private:
    void mark(size_t place, bool running);

    std::vector<BlockState> states_;
    std::vector<Slot> freeSlots_;
    std::vector<Slot> slotOfPlace_;
    std::vector<uint64_t> running_;
    bool stepping_ = false;
    bool levelRead_[2] = {false, false};
    float levels_[2] = {0.0f, 0.0f};
};
