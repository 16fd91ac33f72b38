/*
 * Hands out a byte buffer in successive chunks, the last possibly shorter than asked.
 */
#include "ui/FileData.h"

#include <algorithm>
#include <cstring>

size_t FileData::ReadData(unsigned char* dst, size_t n) {
    // position must not pass the size, or the unsigned subtraction wraps.
    const size_t count = std::min(n, bytes.size() - position);
    if (count == 0) return 0;
    std::memcpy(dst, bytes.data() + position, count);
    position += count;
    return count;
}
