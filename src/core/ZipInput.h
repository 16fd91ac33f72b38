#pragma once

#include <ioapi.h>

// The file functions minizip reads an archive through: positioned reads (pread) served from two
// windows of the file kept in memory, one for the central directory and one for the entries, so
// that walking the directory and reading small entries costs a system call per window, not several
// per entry. Reads larger than a window go straight to the file.
class ZipInput {
public:
    static zlib_filefunc64_def functions();
};
