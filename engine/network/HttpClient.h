#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace engine {

class TransferWorker;

// The engine's shared HTTP client. send() returns at once; the transfer runs on the network thread
// and the request's callback runs later on the main thread, inside Director::mainLoop, at most once.
// Callbacks are dropped for a cancelled request and after destroyInstance().
class HttpClient {
public:
    // Main-thread state the posted deliveries look at; outlives the client.
    struct Shared {
        HttpClient* client = nullptr;
    };

    static HttpClient* getInstance();
    // Aborts every transfer and drops pending callbacks; the next getInstance() makes a fresh client.
    static void destroyInstance();

    ~HttpClient();

    void send(std::shared_ptr<HttpRequest> request);

    // Seconds; both 10 by default. A request's own non-zero values win.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    // No byte in either direction for this long ends the request with a time-out.
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }

    // A response body above this size fails the request instead of filling memory (default 64 MiB).
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }

    // Requests beyond this many wait for a free slot (default 16).
    void setMaxConcurrentRequests(size_t count);

private:
    HttpClient();

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<TransferWorker> worker_;
    std::atomic<int> connectTimeout_{10};
    std::atomic<int> readTimeout_{10};
    std::atomic<size_t> maxResponseSize_{64u * 1024u * 1024u};
};

}  // namespace engine
