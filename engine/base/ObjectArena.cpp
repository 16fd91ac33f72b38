#include "engine/base/ObjectArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kClasses = ObjectArena::kLargest / ObjectArena::kLine;

struct FreeSlot {
    FreeSlot* next;
};

// Plain zero-initialised data, so the thread-local needs no guard on each use.
struct ThreadArena {
    FreeSlot* free[kClasses];
    char* next;
    char* end;
};

thread_local ThreadArena tArena;

std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / ObjectArena::kLine; }

// A block on a 2 MiB boundary, so that it can be one huge page: twice the size is mapped and what
// lies outside the aligned middle is given back.
char* mapBlock() {
    constexpr std::size_t kBlock = ObjectArena::kBlock;
    void* raw = ::mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kBlock - 1) & ~(kBlock - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const uintptr_t tail = aligned + kBlock;
    if (start + 2 * kBlock > tail) ::munmap(reinterpret_cast<void*>(tail), start + 2 * kBlock - tail);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), kBlock, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<char*>(aligned);
}

}  // namespace

void* ObjectArena::allocate(std::size_t size) noexcept {
    if (size > kLargest) return ::operator new(size, std::nothrow);
    const std::size_t c = classOf(size);
    ThreadArena& arena = tArena;
    if (FreeSlot* slot = arena.free[c]) {
        arena.free[c] = slot->next;
        return slot;
    }
    const std::size_t bytes = (c + 1) * kLine;
    if (static_cast<std::size_t>(arena.end - arena.next) < bytes) {
        char* block = mapBlock();
        // Without a block, a slot of the whole class from the heap: it can serve any object of
        // the class once freed.
        if (!block) return ::operator new(bytes, std::align_val_t(kLine), std::nothrow);
        arena.next = block;
        arena.end = block + kBlock;
    }
    void* slot = arena.next;
    arena.next += bytes;
    return slot;
}

void ObjectArena::deallocate(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kLargest) {
        ::operator delete(p);
        return;
    }
    ThreadArena& arena = tArena;
    const std::size_t c = classOf(size);
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = arena.free[c];
    arena.free[c] = slot;
}

void* ObjectArena::allocateObject(std::size_t size) noexcept {
    return kSanitized ? ::operator new(size, std::nothrow) : allocate(size);
}

void ObjectArena::deallocateObject(void* p, std::size_t size) noexcept {
    if (kSanitized) {
        ::operator delete(p);
    } else {
        deallocate(p, size);
    }
}

}  // namespace engine
