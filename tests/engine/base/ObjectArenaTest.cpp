/*
 * Checks the arena's slot reuse, alignment, block growth and fallback for sizes above its largest
 * class. Sizes are rounded up to whole lines, and a freed slot goes back to the class of the size
 * given. Hence each deallocate passes a size from the same class as the allocation.
 */
#include "engine/base/ObjectArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace engine {
namespace {

bool onLine(const void* p) { return reinterpret_cast<uintptr_t>(p) % ObjectArena::kLine == 0; }

TEST(ObjectArenaTest, AFreedSlotServesTheNextObjectOfItsClassOnly) {
    // 65 and 128 bytes share the two-line class; 129 needs three lines.
    void* first = ObjectArena::allocate(65);
    ObjectArena::deallocate(first, 65);
    void* other = ObjectArena::allocate(129);
    EXPECT_NE(other, first);
    void* same = ObjectArena::allocate(128);
    EXPECT_EQ(same, first);
    ObjectArena::deallocate(same, 128);
    ObjectArena::deallocate(other, 129);
}

TEST(ObjectArenaTest, SlotsAreWholeLinesApartAndDoNotOverlap) {
    struct Case {
        size_t size;
    };
    // Size 0 must still give a distinct, usable slot, so it is treated as one byte when writing.
    for (Case c : {Case{0}, Case{1}, Case{64}, Case{368}, Case{ObjectArena::kLargest}}) {
        SCOPED_TRACE(c.size);
        const size_t bytes = c.size == 0 ? 1 : c.size;
        std::vector<unsigned char*> slots;
        for (int i = 0; i < 50; ++i) {
            auto* p = static_cast<unsigned char*>(ObjectArena::allocate(c.size));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(onLine(p));
            // Every slot gets its own index as a pattern while all 50 stay live, so an overlap
            // would show as a wrong byte in the check below.
            std::memset(p, i, bytes);
            slots.push_back(p);
        }
        for (size_t i = 0; i < slots.size(); ++i) {
            for (size_t k = 0; k < bytes; ++k) ASSERT_EQ(slots[i][k], static_cast<unsigned char>(i));
        }
        for (unsigned char* p : slots) ObjectArena::deallocate(p, c.size);
    }
}

TEST(ObjectArenaTest, CarvesNewBlocksWhenOneIsUsedUp) {
    // More than two blocks' worth of the largest class: every slot distinct and usable.
    const size_t count = 2 * ObjectArena::kBlock / ObjectArena::kLargest + 10;
    std::set<void*> seen;
    std::vector<void*> slots;
    for (size_t i = 0; i < count; ++i) {
        void* p = ObjectArena::allocate(ObjectArena::kLargest);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xab, ObjectArena::kLargest);
        // insert reports false for an address already handed out.
        EXPECT_TRUE(seen.insert(p).second);
        slots.push_back(p);
    }
    for (void* p : slots) ObjectArena::deallocate(p, ObjectArena::kLargest);
}

TEST(ObjectArenaTest, LargerObjectsAndNullPassThrough) {
    // One byte past the largest class must still give writable memory, and freeing null must do
    // nothing.
    void* big = ObjectArena::allocate(ObjectArena::kLargest + 1);
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, ObjectArena::kLargest + 1);
    ObjectArena::deallocate(big, ObjectArena::kLargest + 1);
    ObjectArena::deallocate(nullptr, 100);
}

TEST(ObjectArenaTest, ASlotFreedOnAnotherThreadIsReusedThere) {
    void* made = nullptr;
    // The allocating thread has ended by the time the slot is freed, so the slot must serve the
    // thread that freed it.
    std::thread([&] { made = ObjectArena::allocate(200); }).join();
    ASSERT_NE(made, nullptr);
    ObjectArena::deallocate(made, 200);
    void* again = ObjectArena::allocate(200);
    EXPECT_EQ(again, made);
    ObjectArena::deallocate(again, 200);
}

}  // namespace
}  // namespace engine
