#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/network/DownloadTask.h"

namespace engine {

class TransferWorker;

// Downloads files over HTTP in the background. Each task writes into storagePath + ".tmp", syncs it
// to disk and renames it to storagePath once the whole body has arrived, so a file at storagePath is
// always complete, also after a power cut.
// Every task ends in exactly one of onFileTaskSuccess or onTaskError, on the main thread (inside
// Director::mainLoop). Progress reports are coalesced: at most one is waiting per task at any time.
// Transfers of all downloaders share one network thread and one cap on concurrent transfers.
//
// Destroying a downloader (or cancelAll) cancels its unfinished tasks: their transfers stop, their
// ".tmp" files are removed and none of their callbacks runs any more. Callbacks are copied before they
// are called, so a callback may clear the callbacks or destroy its own downloader.
class Downloader {
public:
    // Passed as errorCode; errorCodeInternal then holds the libcurl code, the HTTP status or errno.
    enum Error : int {
        kErrorNone = 0,
        kErrorNetwork = -1,        // libcurl code: refused, time-out, cut-off body ...
        kErrorHttpStatus = -2,     // HTTP status outside 200..299
        kErrorFile = -3,           // errno: ".tmp" not writable, rename failed ...
        kErrorDuplicateTask = -4,  // another task is already writing this storage path
        kErrorInvalidTask = -5,    // empty address or storage path
    };

    struct Hints {
        int connectTimeout = 10;  // seconds
        int readTimeout = 30;     // seconds without a byte; 0 for none
    };

    // Main-thread state shared with the tasks in flight; outlives the downloader.
    struct Shared {
        Downloader* owner = nullptr;
        std::atomic<bool> cancelled{false};
    };

    using ProgressCallback = std::function<void(const DownloadTask& task, int64_t bytesReceived,
                                                int64_t totalBytesReceived, int64_t totalBytesExpected)>;
    using ErrorCallback =
        std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>;
    using FileSuccessCallback = std::function<void(const DownloadTask& task)>;

    Downloader();
    explicit Downloader(const Hints& hints);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Returns at once; the outcome arrives through the callbacks. The folder of storagePath must exist.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                                               const std::string& identifier = "",
                                                               const std::string& postData = "");
    void cancelAll();

    // bytesReceived is what arrived since the previous report; totalBytesExpected is -1 when the
    // server gave no length.
    ProgressCallback onTaskProgress;
    ErrorCallback onTaskError;
    FileSuccessCallback onFileTaskSuccess;

    // Shared by every downloader; the rest of the tasks wait in order (default 4).
    static void setMaxConcurrentTransfers(size_t count);
    static size_t getMaxConcurrentTransfers();

private:
    void postError(std::shared_ptr<const DownloadTask> task, int code, int internal, const std::string& text);

    Hints hints_;
    std::shared_ptr<TransferWorker> worker_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
