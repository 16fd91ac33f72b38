#pragma once

#include <string>

namespace engine {

// What a download was asked for; handed back with every callback of its task.
struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
    // Non-empty: sent as a form POST body; empty: a plain GET.
    std::string postData;
};

}  // namespace engine
