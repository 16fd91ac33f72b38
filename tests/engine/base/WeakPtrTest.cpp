/*
 * Checks that weak handles follow an object's life without extending it, and that strong ones do
 * extend it. Objects start with one reference, owned by whoever called new, and die when the last
 * is released.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"

namespace {

struct Block : engine::Ref {};

}  // namespace

TEST(WeakPtr, ReadsNullOnceTheObjectIsGoneWhateverHandlesRemain) {
    auto* block = new Block();
    engine::WeakPtr<Block> a(block);
    engine::WeakPtr<Block> b = a;
    engine::WeakPtr<Block> c;
    c = b;
    EXPECT_EQ(a.get(), block);
    EXPECT_TRUE(c.refersTo(block));

    // The count is 1 despite three handles, so this destroys the object and every handle must see
    // it.
    block->release();
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_TRUE(c.expired());
    EXPECT_FALSE(static_cast<bool>(c));
    // The handles outlive the object and are destroyed afterwards without touching it.
}

TEST(WeakPtr, HandlesDroppedBeforeTheObjectLeaveItIntact) {
    auto* block = new Block();
    {
        engine::WeakPtr<Block> a(block);
        engine::WeakPtr<Block> moved(std::move(a));
        // Moving empties the source handle.
        EXPECT_EQ(a.get(), nullptr);
        EXPECT_EQ(moved.get(), block);
    }
    engine::WeakPtr<Block> late(block);
    late.reset();
    EXPECT_EQ(block->getReferenceCount(), 1u);
    engine::WeakPtr<Block> last(block);
    block->release();
    EXPECT_TRUE(last.expired());
}

TEST(RefPtr, RetainsWhileHeld) {
    auto* block = new Block();
    engine::WeakPtr<Block> weak(block);
    {
        engine::RefPtr<Block> strong(block);
        // The strong handle now holds the only reference; the copy below raises the count to 2,
        // and leaving the scope drops both.
        block->release();
        EXPECT_FALSE(weak.expired());
        engine::RefPtr<Block> copy = strong;
        EXPECT_EQ(block->getReferenceCount(), 2u);
    }
    EXPECT_TRUE(weak.expired());
}
