#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// One request as the app server received it, and what it answered.
struct RecordedRequest {
    enum class Signature { Absent, Good, Bad };

    int sequence = 0;  // 1 for the first request a server got
    std::chrono::system_clock::time_point time;
    std::string method;
    std::string path;  // as sent, so a doubled slash shows
    std::string target;  // path with the query, as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::vector<std::pair<std::string, std::string>> form;  // the body's fields, in order
    // "<con>_<act>" for a form posted to the API address, else the file path with slashes folded.
    std::string route;
    Signature signature = Signature::Absent;
    int status = 0;  // status answered; 0 while pending, -1 when the connection was dropped
    std::string outcome;  // "reply", "file", "not found", "bad signature", "fault: stall 500ms" ...

    std::string field(const std::string& key) const {
        for (const auto& f : form) {
            if (f.first == key) return f.second;
        }
        return std::string();
    }
};

}  // namespace sim
