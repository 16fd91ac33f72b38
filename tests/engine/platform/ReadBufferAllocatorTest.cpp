/*
 * Checks an allocator for read buffers on both sides of kMapped bytes, called directly and
 * underneath a std::vector. The tests ask the kernel: mincore fails on a range that is not mapped
 * and otherwise tells which pages are in memory, so a freed mapping, a returned tail and untouched
 * pages can be seen from outside. Sizes from kMapped on must start on a 2 MiB boundary; smaller
 * ones are just written, read and freed.
 */
#include "engine/platform/ReadBufferAllocator.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

using engine::ReadBufferAllocator;

namespace {

using Bytes = std::vector<unsigned char, ReadBufferAllocator<unsigned char>>;
constexpr size_t kMapped = ReadBufferAllocator<unsigned char>::kMappedFrom;
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

size_t pageSize() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

// Whether [p, p + size) is mapped, and how many of its pages are resident.
bool mapped(const void* p, size_t size, size_t* resident = nullptr) {
    // mincore fills one byte per page, so the count rounds up: with 4096-byte pages, 4097 bytes
    // need (4097 + 4095) / 4096 = 2 entries.
    const size_t pages = (size + pageSize() - 1) / pageSize();
    std::vector<unsigned char> in(pages);
    // The start has to be page aligned, or mincore fails and the answer is false even for mapped
    // memory, so ordinary heap pointers don't belong here.
    if (::mincore(const_cast<void*>(p), size, in.data()) != 0) return false;
    if (resident) {
        *resident = 0;
        for (unsigned char page : in) *resident += page & 1;
    }
    return true;
}

TEST(ReadBufferAllocatorTest, LargeBuffersAreHugePageAlignedMappingsReturnedWholeOnFree) {
    struct Case {
        size_t size;
        bool ownMapping;
    };
    for (Case c : {Case{1, false}, Case{1 << 20, false}, Case{kMapped - 1, false}, Case{kMapped, true},
                   Case{kMapped + 4097, true}}) {
        SCOPED_TRACE(c.size);
        ReadBufferAllocator<unsigned char> alloc;
        unsigned char* p = alloc.allocate(c.size);
        ASSERT_NE(p, nullptr);
        p[c.size - 1] = 2;  // the whole size is writable
        p[0] = 1;
        // For size 1 both writes hit the same byte and the later one, 1, wins.
        EXPECT_EQ(p[c.size - 1], c.size == 1 ? 1 : 2);
        if (c.ownMapping) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kHugePage, 0u);
            const size_t length = (c.size + pageSize() - 1) / pageSize() * pageSize();
            EXPECT_FALSE(mapped(p + length, pageSize())) << "the spare tail went back";
            alloc.deallocate(p, c.size);
            EXPECT_FALSE(mapped(p, length)) << "freed by the size it was given";
        } else {
            alloc.deallocate(p, c.size);
        }
    }
}

TEST(ReadBufferAllocatorTest, ResizeLeavesLargeBuffersUntouchedUntilWritten) {
    Bytes bytes;
    bytes.resize(kMapped);
    size_t resident = 0;
    ASSERT_TRUE(mapped(bytes.data(), bytes.size(), &resident));
    // Zeroing the new bytes would touch every page and make the whole buffer resident.
    EXPECT_LT(resident * pageSize(), kMapped / 2) << "resize wrote the bytes it made";

    Bytes zeros(kMapped / 4, 0);  // asked for by value: set
    zeros.resize(kMapped / 2, 0);
    EXPECT_EQ(std::count(zeros.begin(), zeros.end(), 0), static_cast<long>(kMapped / 2));
}

TEST(ReadBufferAllocatorTest, GrowingAcrossTheThresholdKeepsTheBytes) {
    Bytes bytes;
    std::vector<unsigned char> piece(3 << 20);
    // i * 31 alone repeats every 256 bytes; adding i / 977 shifts the pattern, so bytes copied to
    // a wrong offset show up.
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<unsigned char>(i * 31 + i / 977);
    while (bytes.size() < kMapped + piece.size()) bytes.insert(bytes.end(), piece.begin(), piece.end());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.data()) % kHugePage, 0u);
    for (size_t at = 0; at < bytes.size(); at += piece.size()) {
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), bytes.begin() + static_cast<long>(at))) << at;
    }
    Bytes copy = bytes;
    EXPECT_EQ(copy, bytes);
    bytes.resize(10);
    bytes.shrink_to_fit();  // back to the heap
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), piece.begin()));
}

TEST(ReadBufferAllocatorTest, SizesThatCannotBeHadThrowBadAlloc) {
    ReadBufferAllocator<unsigned char> bytes;
    EXPECT_THROW(bytes.allocate(size_t(1) << 62), std::bad_alloc);
    EXPECT_THROW(bytes.allocate(size_t(-1) - 4096), std::bad_alloc);
    ReadBufferAllocator<uint64_t> words;
    // The count is in 8-byte elements: (2^62 - 1) * 8 does not fit in a 64-bit size_t.
    EXPECT_THROW(words.allocate(size_t(-1) / 4), std::bad_alloc);
}

}  // namespace
