#include "engine/platform/WholeFileReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {

namespace {

constexpr size_t kDirectReadLimit = 64 * 1024;  // smaller files are read straight into their buffer
constexpr size_t kPieceSize = 128 * 1024;        // unaligned larger ones piece by piece through an aligned buffer
constexpr size_t kProbeSize = 512;               // what is read past the expected size
constexpr size_t kFaultAheadFrom = 8u << 20;
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

uintptr_t pageSize() {
    static const uintptr_t size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

bool pageAligned(const void* p) { return (reinterpret_cast<uintptr_t>(p) & (pageSize() - 1)) == 0; }

ssize_t readSome(int fd, void* to, size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, to, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

// Huge pages for the whole 2 MiB pages inside a heap buffer: a few large faults instead of one per
// 4 KiB page. A hint only.
void adviseHugePages(const void* data, size_t size) {
#ifdef MADV_HUGEPAGE
    const uintptr_t start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// Faults in a buffer's pages front to back on a thread of its own while the reading thread fills
// it, so that the kernel zeroes fresh pages beside the copy rather than in its way. The two never
// wait for each other: a page both touch is faulted once. Joined when it goes out of scope, which
// must be before the buffer can move; without a thread the read just faults the pages itself.
class FaultAhead {
public:
    FaultAhead(const void* data, size_t size) {
#ifdef MADV_POPULATE_WRITE
        const uintptr_t start = reinterpret_cast<uintptr_t>(data);
        const uintptr_t first = (start + pageSize() - 1) & ~(pageSize() - 1);
        const uintptr_t last = (start + size) & ~(pageSize() - 1);
        if (last <= first) return;
        try {
            thread_ = std::thread([this, first, last] {
                for (uintptr_t at = first; at < last && !stop_.load(std::memory_order_relaxed); at += kHugePage) {
                    const size_t step = static_cast<size_t>(std::min(kHugePage, last - at));
                    if (::madvise(reinterpret_cast<void*>(at), step, MADV_POPULATE_WRITE) != 0) break;
                }
            });
        } catch (const std::system_error&) {
        }
#else
        (void)data;
        (void)size;
#endif
    }
    FaultAhead(const FaultAhead&) = delete;
    FaultAhead& operator=(const FaultAhead&) = delete;
    ~FaultAhead() {
        stop_.store(true, std::memory_order_relaxed);
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

enum class Piece { kError, kEnd, kLimit };

void appendBytes(std::string& out, const unsigned char* bytes, size_t size) {
    out.append(reinterpret_cast<const char*>(bytes), size);
}
// Resizing leaves the new bytes unset (see ReadBufferAllocator); insert() would copy byte by byte.
template <typename Alloc>
void appendBytes(std::vector<unsigned char, Alloc>& out, const unsigned char* bytes, size_t size) {
    const size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, bytes, size);
}

unsigned char* bytesOf(std::string& out) { return reinterpret_cast<unsigned char*>(&out[0]); }
template <typename Alloc>
unsigned char* bytesOf(std::vector<unsigned char, Alloc>& out) {
    return out.data();
}

// Appends what fd holds until `out` reaches `limit` bytes or the file ends. The kernel copies into
// a buffer of its own alignment at full speed, whatever the alignment of `out`.
template <typename Buffer>
Piece appendPieces(int fd, Buffer& out, size_t limit) {
    struct alignas(64) Bytes {
        unsigned char bytes[kPieceSize];
    };
    auto piece = std::make_unique<Bytes>();
    while (out.size() < limit) {
        ssize_t n = readSome(fd, piece->bytes, std::min(kPieceSize, limit - out.size()));
        if (n < 0) return Piece::kError;
        if (n == 0) return Piece::kEnd;
        appendBytes(out, piece->bytes, static_cast<size_t>(n));
    }
    return Piece::kLimit;
}

// Fills `out` up to `size` bytes straight from the file; its storage must not copy slowly (small,
// or page-aligned).
template <typename Buffer>
Piece readInPlace(int fd, Buffer& out, size_t size) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        ssize_t n = readSome(fd, bytesOf(out) + done, size - done);
        if (n < 0) return Piece::kError;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done == size) return Piece::kLimit;
    out.resize(done);  // it shrank
    return Piece::kEnd;
}

template <typename Buffer>
bool readAll(int fd, size_t size, Buffer& out) {
    out.clear();
    out.reserve(size);
    const bool inPlace = size <= kDirectReadLimit || pageAligned(out.data());
    Piece got;
    {
        std::optional<FaultAhead> ahead;
        if (size >= kFaultAheadFrom) {
            if (!inPlace) adviseHugePages(out.data(), size);
            ahead.emplace(out.data(), size);
        }
        got = inPlace ? readInPlace(fd, out, size) : appendPieces(fd, out, size);
    }  // the thread is done before the probe can move the buffer
    if (got == Piece::kError) {
        out.clear();
        return false;
    }
    if (got == Piece::kEnd) return true;

    unsigned char probe[kProbeSize];
    ssize_t n = readSome(fd, probe, sizeof probe);
    if (n == 0) return true;
    if (n > 0) {
        appendBytes(out, probe, static_cast<size_t>(n));
        if (appendPieces(fd, out, SIZE_MAX) == Piece::kEnd) return true;
    }
    out.clear();
    return false;
}

}  // namespace

bool WholeFileReader::read(int fd, size_t expected, std::string& out) { return readAll(fd, expected, out); }

bool WholeFileReader::read(int fd, size_t expected, std::vector<unsigned char, ReadBufferAllocator<unsigned char>>& out) {
    return readAll(fd, expected, out);
}

}  // namespace engine
