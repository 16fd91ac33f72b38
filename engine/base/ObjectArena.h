#pragma once

#include <cstddef>

namespace engine {

// Memory for engine objects (every Ref: nodes, actions, the rest). A scene holds tens of thousands
// of them and a frame visits them scattered; from the general heap nearly every visit is a page
// table miss, and freeing a scene coalesces chunks all over it. Here objects lie in 2 MiB blocks
// that the kernel is asked to back with huge pages, each in whole 64-byte lines of one size class.
// A freed slot goes on its class's free list for the next object of that size; blocks are never
// given back, so a scene's memory is kept for the next one.
//
// The free lists and the block being carved belong to the thread that allocates, so no lock is
// taken: a slot freed on another thread than the one that made it joins the freeing thread's list
// (what a thread holds when it ends stays unused). Objects larger than the largest class come from
// operator new.
class ObjectArena {
public:
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kLargest = 2048;
    static constexpr std::size_t kBlock = std::size_t(2) << 20;

    // At least `size` bytes aligned to a line (to 16 bytes when from operator new); null when out
    // of memory.
    static void* allocate(std::size_t size) noexcept;
    // Takes back what allocate(size) gave, with the same size.
    static void deallocate(void* p, std::size_t size) noexcept;

    // What engine objects are made with: the arena, or operator new when AddressSanitizer is on,
    // so that it still sees a use after free.
    static void* allocateObject(std::size_t size) noexcept;
    static void deallocateObject(void* p, std::size_t size) noexcept;
};

}  // namespace engine
