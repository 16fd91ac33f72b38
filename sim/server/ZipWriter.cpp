/*
 * Builds a zip archive from entries in memory through minizip. write() puts it at a path, and
 * bytes() runs write() on a temporary file and reads that back.
 */
#include "sim/server/ZipWriter.h"

#include <minizip/zip.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace sim {

bool ZipWriter::write(const std::string& path, const std::vector<Entry>& entries, bool compress) {
    std::error_code ec;
    // The error is not looked at: if the folder is still missing, zipOpen fails and reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info{};
        // Empty entries are stored, as there is nothing to deflate.
        const int method = compress && !entry.data.empty() ? Z_DEFLATED : 0;
        if (zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK) {
            // No entry is open at this point, so the loop ends without closing one. A failed data
            // write below still closes its entry and goes on.
            ok = false;
            break;
        }
        if (!entry.data.empty() &&
            zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) != ZIP_OK) {
            ok = false;
        }
        zipCloseFileInZip(zip);
    }
    // zipClose stands first so that it runs after a failure too; it writes the central directory
    // and frees the handle.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string ZipWriter::bytes(const std::vector<Entry>& entries, bool compress) {
    char name[] = "/tmp/orrin_zip_XXXXXX";
    // mkstemp creates the file and fills in its name; write() then opens it again by that name.
    const int fd = mkstemp(name);
    if (fd < 0) return std::string();
    close(fd);
    std::string out;
    if (write(name, entries, compress)) {
        std::ifstream in(name, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file goes whether or not writing worked. An empty result means failure, since even an
    // archive without entries has an end record.
    unlink(name);
    return out;
}

}  // namespace sim
