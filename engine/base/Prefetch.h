#pragma once

#include <cstddef>

namespace engine {

// Asks the memory for the first `lines` cache lines from `at`, to be written: a hint for a pass
// over objects scattered beyond the caches, issued a few objects before they are needed.
inline void prefetchLines(const void* at, size_t lines) {
    const char* p = static_cast<const char*>(at);
    for (size_t line = 0; line < lines; ++line) __builtin_prefetch(p + line * 64, 1);
}

}  // namespace engine
