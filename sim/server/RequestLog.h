#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "sim/server/RecordedRequest.h"

namespace sim {

// Thread-safe record of the requests a server got, in arrival order.
class RequestLog {
public:
    // Stores the request (its outcome still pending) and returns its sequence number.
    int add(RecordedRequest request);
    // Sets what the request with that sequence number was answered.
    void finish(int sequence, int status, const std::string& outcome);

    std::vector<RecordedRequest> snapshot() const;
    // The requests from the `first`th on.
    std::vector<RecordedRequest> snapshotFrom(size_t first) const;
    size_t size() const;
    void clear();
    // True once `count` requests have arrived since the last clear, false on time-out.
    bool waitForCount(size_t count, std::chrono::milliseconds timeout) const;

    // One line a request; auth codes and encoded fields are masked. With details, the time and headers follow.
    static std::string format(const RecordedRequest& request, bool details);
    std::string format(bool details) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<RecordedRequest> requests_;
    int nextSequence_ = 1;
};

}  // namespace sim
