#pragma once

#include <cstddef>
#include <vector>

// A file held in memory with a read position: what the GIF decoder reads from.
class FileData {
public:
    FileData() = default;
    FileData(const unsigned char* data, size_t size) : bytes(data, data + size) {}

    // Copies min(n, what is left) bytes to dst and moves on; 0 at the end.
    size_t ReadData(unsigned char* dst, size_t n);
    size_t size() const { return bytes.size(); }

    std::vector<unsigned char> bytes;
    size_t position = 0;
};
