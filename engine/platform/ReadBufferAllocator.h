#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace engine {

constexpr size_t kReadBufferMappedFrom = size_t(32) << 20;

// The byte storage behind ReadBufferAllocator. Throws std::bad_alloc when there is no room.
void* allocateReadBuffer(size_t bytes);
// `bytes` as given to allocateReadBuffer.
void freeReadBuffer(void* p, size_t bytes) noexcept;

// Storage for buffers that whole files are read into. From kMappedFrom bytes a buffer is its own
// anonymous mapping aligned to 2 MiB and marked for huge pages: the kernel then copies a file into
// it at the speed of a page-aligned copy and faults it in a few large pages. Smaller buffers come
// from the general heap (glibc maps such sizes itself anyway, and below that reuses freed blocks,
// which a fresh mapping never could).
//
// construct() without arguments leaves the element default-initialised: resize() before a read
// does not write every byte once for nothing. Elements that must be zero are asked for by value.
template <typename T>
class ReadBufferAllocator {
public:
    using value_type = T;

    static constexpr size_t kMappedFrom = kReadBufferMappedFrom;

    ReadBufferAllocator() noexcept = default;
    template <typename U>
    ReadBufferAllocator(const ReadBufferAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocateReadBuffer(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { freeReadBuffer(p, n * sizeof(T)); }

    template <typename U>
    void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U)) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const ReadBufferAllocator<U>&) const noexcept {
        return true;
    }
    template <typename U>
    bool operator!=(const ReadBufferAllocator<U>&) const noexcept {
        return false;
    }
};

}  // namespace engine
