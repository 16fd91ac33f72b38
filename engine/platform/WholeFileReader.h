#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/ReadBufferAllocator.h"

namespace engine {

// Reads an open file from its current offset to its end.
//
// `expected` is the size fstat gave: the buffer is reserved at exactly that size and filled, then
// a small probe looks for more (a file that grew since, or one whose size says nothing, as in
// /proc), and only when there is more does the buffer grow. A file that shrank gives what it
// still holds. On a read error the buffer is left empty and the result is false.
class WholeFileReader {
public:
    static bool read(int fd, size_t expected, std::string& out);
    static bool read(int fd, size_t expected, std::vector<unsigned char, ReadBufferAllocator<unsigned char>>& out);
};

}  // namespace engine
