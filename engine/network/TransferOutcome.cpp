/*
 * Turns libcurl's result code, the status and the error text into short wording for people to
 * read.
 */
#include "engine/network/TransferOutcome.h"

#include <curl/curl.h>

#include <cmath>

namespace engine {

std::string TransferOutcome::failureReason() const {
    switch (curlCode) {
        // Nobody listening, or a peer that closed the connection without a word.
        case CURLE_COULDNT_CONNECT:
        case CURLE_GOT_NOTHING:
            return "refused";
        case CURLE_OPERATION_TIMEDOUT:
            // Rounded to whole seconds: 9.6 gives "timed out after 10 s".
            return "timed out after " + std::to_string(std::lround(seconds)) + " s";
        default:
            // The recorded text is more specific than libcurl's general one for the code, so it
            // wins when present.
            return error.empty() ? std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode))) : error;
    }
}

std::string TransferOutcome::describe() const {
    switch (curlCode) {
        case CURLE_OK:
            return status > 0 ? "answered " + std::to_string(status) : "failed (no status line)";
        case CURLE_COULDNT_CONNECT:
        case CURLE_GOT_NOTHING:
        case CURLE_OPERATION_TIMEDOUT:
            // These reasons read well alone; others get "failed (...)" around them.
            return failureReason();
        default:
            return "failed (" + failureReason() + ")";
    }
}

}  // namespace engine
