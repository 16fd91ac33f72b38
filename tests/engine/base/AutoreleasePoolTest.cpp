/*
 * Checks when autoreleased objects are destroyed: at the end of a main loop frame, by an explicit
 * clear, or at once if their init fails. An object starts with one reference, autorelease()
 * promises one release for later, and a retain() in between outlives it. Counters raised in
 * destructors show what was destroyed without touching the dead object.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* destroyed = nullptr, Probe* autoreleaseOnDeath = nullptr)
        : destroyed_(destroyed), next_(autoreleaseOnDeath) {}
    ~Probe() override {
        if (destroyed_) ++*destroyed_;
        // Puts another object into the pool while the pool may be draining, which is the case one
        // test below needs.
        if (next_) next_->autorelease();
    }
    int* destroyed_;
    Probe* next_;
};

// Has an init() that fails on request, with static counters because the caller gets no pointer to
// a failed object.
struct Failing : engine::Ref {
    Failing() { ++made; }
    ~Failing() override { ++destroyed; }
    bool init(bool ok) { return ok; }
    static inline int made = 0;
    static inline int destroyed = 0;
};

}  // namespace

TEST(AutoreleasePool, FrameEndReleasesOnceUnlessRetained) {
    auto* director = engine::Director::getInstance();
    int destroyed = 0;
    auto* kept = new Probe(&destroyed);
    auto* dropped = new Probe(&destroyed);
    kept->autorelease();
    dropped->autorelease();
    kept->retain();
    EXPECT_EQ(director->getAutoreleasePool()->size(), 2u);

    director->mainLoop(1.0f / 64);
    EXPECT_EQ(destroyed, 1);
    // One from new plus one from retain(), less the pool's single release.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(director->getAutoreleasePool()->size(), 0u);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(AutoreleasePool, EachAutoreleaseIsOneRelease) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    // Two references against two entries in the pool: the second release destroys the object, and
    // a pool that merged duplicates would leak it.
    probe->retain();
    probe->autorelease();
    probe->autorelease();
    engine::Director::getInstance()->mainLoop(1.0f / 64);
    EXPECT_EQ(destroyed, 1);
}

TEST(AutoreleasePool, ObjectsAutoreleasedDuringTheDrainAreDrainedToo) {
    int destroyed = 0;
    auto* second = new Probe(&destroyed);
    auto* first = new Probe(&destroyed, second);
    first->autorelease();
    engine::AutoreleasePool* pool = engine::Director::getInstance()->getAutoreleasePool();
    // Destroying first adds second during the drain, so the pool has to go on until it is empty,
    // not just through the entries it began with.
    pool->clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(pool->size(), 0u);
}

TEST(CreateObject, FailedInitGivesNullAndDeletesTheObject) {
    EXPECT_EQ(engine::createObject<Failing>(false), nullptr);
    EXPECT_EQ(Failing::made, 1);
    // Destroyed straight away, with no frame in between.
    EXPECT_EQ(Failing::destroyed, 1);

    Failing* ok = engine::createObject<Failing>(true);
    ASSERT_NE(ok, nullptr);
    engine::WeakPtr<Failing> weak(ok);
    // The successful object belongs to the pool alone, so the end of this frame destroys it.
    engine::Director::getInstance()->mainLoop(1.0f / 64);
    EXPECT_TRUE(weak.expired());
}
