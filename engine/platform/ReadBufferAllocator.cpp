/*
 * Serves requests below kReadBufferMappedFrom from the general heap and larger ones from anonymous
 * mappings that start on a 2 MiB boundary, both functions picking the route from the byte count
 * alone, so a buffer must be freed with the count it was allocated with.
 */
#include "engine/platform/ReadBufferAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace engine {

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

uintptr_t pageSize() {
    static const uintptr_t size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// `to` must be a power of two, since the mask clears the low bits: 5000 rounded to 4096 gives
// 8192.
uintptr_t roundUp(uintptr_t value, uintptr_t to) { return (value + to - 1) & ~(to - 1); }

}  // namespace

void* allocateReadBuffer(size_t bytes) {
    if (bytes < kReadBufferMappedFrom) return ::operator new(bytes);
    const uintptr_t length = roundUp(bytes, pageSize());
    if (length < bytes || length + kHugePage < length) throw std::bad_alloc();
    // One huge page more than asked, so that an aligned start lies inside; the rest goes back.
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned > start) ::munmap(raw, aligned - start);
    // With start at 3 MiB and length 32 MiB the mapping ends at 37 MiB; aligned is 4 MiB, so 1 MiB
    // goes back in front and 37 - 36 = 1 MiB behind.
    const uintptr_t tail = start + length + kHugePage - (aligned + length);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);  // a hint: fine if refused
#endif
    return reinterpret_cast<void*>(aligned);
}

void freeReadBuffer(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (bytes < kReadBufferMappedFrom) {
        ::operator delete(p);
        return;
    }
    ::munmap(p, roundUp(bytes, pageSize()));
}

}  // namespace engine
