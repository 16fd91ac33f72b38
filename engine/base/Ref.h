#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "engine/base/ObjectArena.h"

namespace engine {

// Intrusive reference count for engine objects. A new object starts at 1, owned by whoever made it;
// release() at 1 deletes it. autorelease() hands that first reference to the frame's pool, which
// releases it when the frame ends. Main thread only.
class Ref {
public:
    // Shared record that outlives the object so weak handles can tell that it has gone.
    struct Liveness {
        Ref* object;
        unsigned int holders;  // the object itself plus every weak handle
    };

    // Engine objects live in the object arena.
    static void* operator new(std::size_t size) {
        void* p = ObjectArena::allocateObject(size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return ObjectArena::allocateObject(size);
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    // The virtual destructor hands over the size of the object's own class.
    static void operator delete(void* p, std::size_t size) noexcept { ObjectArena::deallocateObject(p, size); }

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    void release() {
        if (refCount_ > 1) {
            --refCount_;
        } else {
            releaseLast();
        }
    }
    // Adds the object to the current frame's pool; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return refCount_; }

    // Used by WeakPtr; created on first use so objects nobody watches pay nothing.
    Liveness* liveness() const;
    // Out of line: inlined into copies of one handle, the delete misleads GCC's use-after-free
    // warning.
    static void freeLiveness(Liveness* liveness);

protected:
    Ref() = default;

private:
    void releaseLast();

    // The count last, so a subclass's first small field can use the padding after it.
    mutable Liveness* liveness_ = nullptr;
    unsigned int refCount_ = 1;
};

// A base class that wants to know the concrete type of the objects createObject makes declares
// `template <class T> static void madeAs(T* object)`; it is called before init.
template <class T>
auto callMadeAs(T* object, int) -> decltype(T::template madeAs<T>(object), void()) {
    T::template madeAs<T>(object);
}
template <class T>
void callMadeAs(T*, long) {}

// Two-phase creation: allocation that does not throw, then init(args...), then autorelease.
// Returns null when the allocation or init() fails; a failed object is deleted.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object) callMadeAs(object, 0);
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
