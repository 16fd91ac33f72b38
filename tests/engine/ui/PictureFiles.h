/*
 * Writes stub pictures into a folder named after the process and removes that folder when the
 * object goes away. Every instance in one process uses the same folder, so only one should live at
 * a time.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

// A temporary resource folder of pictures (only their PNG headers), made the resource root so
// widgets find them by the names the app uses.
class PictureFiles {
public:
    PictureFiles() : root_(std::filesystem::temp_directory_path() / ("orrin-ui-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
        engine::FileUtils::getInstance()->setResourceRoot(root_.string());
    }
    ~PictureFiles() {
        std::error_code ignored;
        // The overload with an error code does not throw, since an exception leaving a destructor
        // would end the program.
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    PictureFiles(const PictureFiles&) = delete;
    PictureFiles& operator=(const PictureFiles&) = delete;

    void add(const std::string& name, uint32_t width, uint32_t height) {
        std::filesystem::path path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        // PNG stores numbers with the high byte first: 400 is written as 00 00 01 90.
        for (uint32_t v : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
        }
        // Fills the last 5 of the 13 header data bytes and the 4 checksum bytes with zeros.
        bytes.resize(bytes.size() + 9, 0);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
};
