/*
 * Ties reference counts to pointer copies: taking a raw pointer or copying a handle retains, while
 * moving and swapping leave the count alone.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owning handle: retains what it holds and releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}  // NOLINT
    // Adds its own reference: a new object goes from 1 to 2, and its creator's 1 remains.
    RefPtr(T* object) : object_(object) {  // NOLINT
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    // The by-value parameter retains the new object before the old one is released, so
    // self-assignment keeps the object alive.
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefPtr() {
        if (object_) object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator!=(const RefPtr& other) const { return object_ != other.object_; }

private:
    T* object_ = nullptr;
};

}  // namespace engine
