#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A handle that does not keep its object alive and reads null once the object is destroyed.
// This is the sound way to ask "is the linked object still alive": never read the count of an
// object that may have been freed. Main thread only.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* object) : object_(object), liveness_(object ? object->liveness() : nullptr) {  // NOLINT
        if (liveness_) ++liveness_->holders;
    }
    WeakPtr(const WeakPtr& other) : object_(other.object_), liveness_(other.liveness_) {
        if (liveness_) ++liveness_->holders;
    }
    WeakPtr(WeakPtr&& other) noexcept : object_(other.object_), liveness_(other.liveness_) {
        other.object_ = nullptr;
        other.liveness_ = nullptr;
    }
    WeakPtr& operator=(WeakPtr other) noexcept {
        std::swap(object_, other.object_);
        std::swap(liveness_, other.liveness_);
        return *this;
    }
    ~WeakPtr() { drop(); }

    // The object, or null when it has been destroyed (or none was given).
    T* get() const { return liveness_ && liveness_->object ? object_ : nullptr; }
    bool expired() const { return get() == nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    void reset() {
        drop();
        object_ = nullptr;
        liveness_ = nullptr;
    }
    // True when both handles were made from the same object, alive or not.
    bool refersTo(const T* object) const { return object_ == object && object_ != nullptr; }

private:
    void drop() {
        if (liveness_ && --liveness_->holders == 0) Ref::freeLiveness(liveness_);
    }

    T* object_ = nullptr;
    Ref::Liveness* liveness_ = nullptr;
};

}  // namespace engine
