#pragma once

#include <cstddef>

namespace engine {

constexpr size_t kCacheLine = 64;
// From about this many objects, what a pass over them reads no longer stays in the caches, and
// asking for it ahead pays; below, it only costs time.
constexpr size_t kScatteredFrom = 2048;

// Asks the memory for the first `lines` cache lines from `at`, to be written: a hint for a pass
// over objects scattered beyond the caches, issued a few objects before they are needed.
inline void prefetchLines(const void* at, size_t lines) {
    const char* p = static_cast<const char*>(at);
    for (size_t line = 0; line < lines; ++line) __builtin_prefetch(p + line * kCacheLine, 1);
}

// The same for `bytes` from `at`.
inline void prefetchBytes(const void* at, size_t bytes) { prefetchLines(at, (bytes + kCacheLine - 1) / kCacheLine); }

}  // namespace engine
