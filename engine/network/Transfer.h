#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// One libcurl transfer run by a TransferWorker. setUp and finish run on the worker thread.
class Transfer {
public:
    struct Result {
        CURLcode code = CURLE_OK;
        std::string error;     // libcurl's text, or the worker's own (read time-out)
        bool aborted = false;  // cancelled or shut down: nobody is told
    };

    virtual ~Transfer() = default;

    virtual long connectTimeoutMs() const = 0;
    // Longest stretch without a byte in either direction once connected; 0 for none.
    virtual long readTimeoutMs() const = 0;
    // Thread-safe: true once nobody wants the result.
    virtual bool isCancelled() const = 0;

    // Sets the request options; false fails the transfer with `error` before anything is sent.
    virtual bool setUp(CURL* easy, std::string& error) = 0;
    // Called exactly once for every transfer handed to the worker, also when setUp failed.
    virtual void finish(CURL* easy, const Result& result) = 0;
};

}  // namespace engine
