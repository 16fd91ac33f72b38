#pragma once

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/Transfer.h"

namespace engine {

// A thread driving libcurl's multi interface. At most `maxConcurrent` transfers run at once; the rest
// wait in order. The destructor aborts what is left (finish with `aborted`) and joins the thread.
class TransferWorker {
public:
    explicit TransferWorker(size_t maxConcurrent);
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    void add(std::shared_ptr<Transfer> transfer);
    void setMaxConcurrent(size_t count);
    size_t maxConcurrent() const;
    // Wakes the thread so a cancellation is noticed at once instead of on the next tick.
    void wake();

    // Transfers added to any worker that it has not yet handed on (to the main thread, for the HTTP
    // client and the downloader) and let go of. Lets a host on a virtual clock wait for the network.
    static size_t inFlight();

    // Keys held by running work (download target paths): claim fails while another holds the key.
    bool claim(const std::string& key);
    void release(const std::string& key);

private:
    struct Active {
        std::shared_ptr<Transfer> transfer;
        CURL* easy = nullptr;
        char error[CURL_ERROR_SIZE] = {};
        bool connected = false;
        curl_off_t activity = 0;
        std::chrono::steady_clock::time_point lastActivity;
    };

    void run();
    void startPending();
    void collectDone();
    void checkActive();
    void end(std::unique_ptr<Active> active, Transfer::Result result);
    void abortAll();

    CURLM* multi_ = nullptr;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Transfer>> incoming_;
    size_t maxConcurrent_;
    bool stopping_ = false;
    std::set<std::string> claims_;

    // Worker thread only.
    std::deque<std::shared_ptr<Transfer>> pending_;
    std::vector<std::unique_ptr<Active>> active_;
};

}  // namespace engine
