#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz_support {

// Reads a fuzz input byte by byte; past its end every byte reads 0.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    bool done() const { return pos >= size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    // Up to n bytes, fewer at the end.
    std::vector<uint8_t> bytes(size_t n) {
        std::vector<uint8_t> out;
        while (n-- > 0 && !done()) out.push_back(byte());
        return out;
    }
};

// Splits a fuzz input into chunks, each a length byte and that many bytes (the last cut short at
// the end); a length byte of 0xFF calls `pause` instead. At most 255 chunks and pauses.
template <class Chunk, class Pause>
void forEachChunk(const uint8_t* data, size_t size, Chunk&& chunk, Pause&& pause) {
    size_t pos = 0;
    int chunks = 0;
    while (pos < size && ++chunks < 256) {
        const size_t n = data[pos++];
        if (n == 0xFF) {
            pause();
            continue;
        }
        const size_t take = n < size - pos ? n : size - pos;
        chunk(data + pos, take);
        pos += take;
    }
}

}  // namespace fuzz_support
