#pragma once

#include <string>

// One server notice with its picture.
struct NoticeInfo {
    std::string name;
    std::string en_name;
    std::string img_address;  // full address of the picture
    std::string url;          // the link the notice opens
    std::string description;
    std::string imgFile;      // relative to the writable folder: "notice/notice_%d.png"
    bool isReady = false;     // the picture has been downloaded
};
