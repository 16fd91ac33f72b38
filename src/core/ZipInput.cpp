/*
 * Gives minizip read-only access to an archive through callbacks that share one Input per opened
 * file. openInput makes the Input, seekInput only moves its position, readInput fetches the bytes
 * at that position, and closeInput frees it, so the stream must not be used afterwards. A read
 * looks in the two memory windows first and goes to the file on a miss.
 */
#include "core/ZipInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr size_t kWindowSize = 64 * 1024;

struct Window {
    uint64_t offset = 0;
    size_t length = 0;  // 0: holds nothing
    unsigned char bytes[kWindowSize];
};

// The position may lie past size, where reads give nothing. lastUsed is the window that served
// last; a miss replaces the other one.
struct Input {
    int fd = -1;
    uint64_t size = 0;
    uint64_t position = 0;
    bool failed = false;
    Window windows[2];
    int lastUsed = 0;
};

ssize_t readAt(int fd, void* to, size_t size, uint64_t offset) {
    // A signal can interrupt the read before any byte arrives, which is no failure, so it is tried
    // again. The result can be shorter than asked; readInput loops for the rest.
    for (;;) {
        ssize_t n = ::pread(fd, to, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

voidpf ZCALLBACK openInput(voidpf, const void* filename, int mode) {
    if (!filename || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    int fd = ::open(static_cast<const char*>(filename), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    // Directories, pipes and the like are refused, since the reads rely on st_size as the end of
    // the data.
    auto* input = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? new (std::nothrow) Input() : nullptr;
    if (!input) {
        ::close(fd);
        return nullptr;
    }
    input->fd = fd;
    input->size = static_cast<uint64_t>(st.st_size);
    return input;
}

uLong ZCALLBACK readInput(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* input = static_cast<Input*>(stream);
    auto* to = static_cast<unsigned char*>(buffer);
    size_t left = size;
    while (left > 0 && input->position < input->size) {
        Window* hit = nullptr;
        for (int i = 0; i < 2; ++i) {
            Window& w = input->windows[i];
            if (w.length && input->position >= w.offset && input->position < w.offset + w.length) {
                hit = &w;
                input->lastUsed = i;
            }
        }
        // Reads the rest straight into the caller's buffer and leaves both windows as they are.
        // With 10000 bytes left in a window, a read of 100000 copies those first, then asks for
        // the other 90000 here.
        if (!hit && left >= kWindowSize) {
            ssize_t n = readAt(input->fd, to, left, input->position);
            if (n <= 0) {
                input->failed = n < 0;
                break;
            }
            to += n;
            left -= static_cast<size_t>(n);
            input->position += static_cast<uint64_t>(n);
            continue;
        }
        if (!hit) {
            // Replaces the window that did not serve last, so going back and forth between two
            // places in the archive keeps both loaded.
            input->lastUsed = 1 - input->lastUsed;
            hit = &input->windows[input->lastUsed];
            ssize_t n = readAt(input->fd, hit->bytes, kWindowSize, input->position);
            if (n <= 0) {
                // The old bytes may be partly overwritten, so the window is marked as holding
                // nothing.
                hit->length = 0;
                input->failed = n < 0;
                break;
            }
            hit->offset = input->position;
            hit->length = static_cast<size_t>(n);
        }
        const size_t from = static_cast<size_t>(input->position - hit->offset);
        const size_t n = std::min(left, hit->length - from);
        std::memcpy(to, hit->bytes + from, n);
        to += n;
        left -= n;
        input->position += n;
    }
    return static_cast<uLong>(size - left);
}

uLong ZCALLBACK writeInput(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tellInput(voidpf, voidpf stream) { return static_cast<Input*>(stream)->position; }

long ZCALLBACK seekInput(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* input = static_cast<Input*>(stream);
    uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = input->position;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = input->size;
            break;
        default:
            return -1;
    }
    // The offset is unsigned, so it counts forward from each origin; a sum past 64 bits is refused
    // instead of wrapping round to a low position.
    if (offset > UINT64_MAX - base) return -1;
    input->position = base + offset;
    return 0;
}

int ZCALLBACK closeInput(voidpf, voidpf stream) {
    auto* input = static_cast<Input*>(stream);
    int result = ::close(input->fd);
    delete input;
    return result;
}

int ZCALLBACK errorInput(voidpf, voidpf stream) { return static_cast<Input*>(stream)->failed ? 1 : 0; }

}  // namespace

zlib_filefunc64_def ZipInput::functions() {
    zlib_filefunc64_def f{};
    f.zopen64_file = openInput;
    f.zread_file = readInput;
    f.zwrite_file = writeInput;
    f.ztell64_file = tellInput;
    f.zseek64_file = seekInput;
    f.zclose_file = closeInput;
    f.zerror_file = errorInput;
    f.opaque = nullptr;
    return f;
}
