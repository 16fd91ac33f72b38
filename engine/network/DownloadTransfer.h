#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/network/Downloader.h"
#include "engine/network/Transfer.h"

namespace engine {

class TransferWorker;

// One file download in flight: writes the body into "<storage>.tmp", renames it at the end, and
// hands progress and the outcome to the main thread.
class DownloadTransfer : public Transfer, public std::enable_shared_from_this<DownloadTransfer> {
public:
    // `claimKey` is released on `worker` when the transfer ends.
    DownloadTransfer(std::shared_ptr<const DownloadTask> task, std::shared_ptr<Downloader::Shared> shared,
                     TransferWorker* worker, std::string claimKey, const Downloader::Hints& hints);
    ~DownloadTransfer() override;

    // How a host shows the work of a download to `storagePath`: "download notice_1.png".
    static std::string progressLabel(const std::string& storagePath);

    long connectTimeoutMs() const override { return connectTimeoutMs_; }
    long readTimeoutMs() const override { return readTimeoutMs_; }
    bool isCancelled() const override { return shared_->cancelled; }
    bool setUp(CURL* easy, std::string& error) override;
    void finish(CURL* easy, const Result& result) override;

private:
    struct Outcome {
        int code = Downloader::kErrorNone;
        int internal = 0;
        std::string text;
    };

    static size_t onBody(char* data, size_t size, size_t count, void* self);
    Outcome judge(CURL* easy, const Result& result);
    void deliverProgress();
    void deliverEnd(const Outcome& outcome);
    // What the outcome was, in the words of a host's trace ("status 404", "refused", ...).
    std::string describe(const Outcome& outcome) const;

    std::shared_ptr<const DownloadTask> task_;
    std::shared_ptr<Downloader::Shared> shared_;
    TransferWorker* worker_;
    std::string claimKey_;
    std::string tmpPath_;
    long connectTimeoutMs_;
    long readTimeoutMs_;
    std::chrono::steady_clock::time_point started_;

    // Network thread.
    CURL* easy_ = nullptr;
    std::FILE* file_ = nullptr;
    bool createdTmp_ = false;
    bool statusChecked_ = false;
    bool badStatus_ = false;
    int fileErrno_ = 0;
    std::string fileError_;

    // Written by the network thread, read by the main thread.
    std::atomic<int64_t> received_{0};
    std::atomic<int64_t> expected_{-1};
    std::atomic<bool> progressPending_{false};

    // Main thread.
    int64_t reported_ = 0;
};

}  // namespace engine
