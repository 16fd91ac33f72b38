#pragma once

#include <string>

namespace engine {

// How a transfer ended, as the app saw it: what it asked and what came of it.
struct TransferOutcome {
    std::string method;  // "GET", "POST"
    std::string url;
    std::string body;    // what was posted
    long status = -1;    // the final status; -1 without a status line
    int curlCode = 0;    // libcurl's code, 0 for a completed exchange
    std::string error;   // libcurl's or the worker's text
    double seconds = 0.0;  // wall time from the start of the transfer to its end

    // "answered 200", "refused", "timed out after 10 s", "failed (TEXT)".
    std::string describe() const;
    // Why an exchange did not complete: "refused", "timed out after 10 s", or the error text.
    std::string failureReason() const;
};

}  // namespace engine
