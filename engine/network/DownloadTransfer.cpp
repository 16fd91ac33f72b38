/*
 * Streams one response body into a temporary file on the network thread and turns the result into
 * callbacks on the main thread. setUp opens the file and configures the handle, onBody takes each
 * chunk from libcurl, and finish closes and renames the file, releases the claim and posts the
 * end. Byte counts cross threads as atomics. Posted progress and end reports hold a shared_ptr to
 * the transfer, so it lives until they have run, and they look up the downloader's callbacks only
 * at that moment.
 */
#include "engine/network/DownloadTransfer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Director.h"
#include "engine/base/WorkProgress.h"
#include "engine/network/TransferOutcome.h"
#include "engine/network/TransferWorker.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Large reads and writes: a loopback or LAN transfer is bound by per-chunk work otherwise.
constexpr long kCurlBuffer = 512 * 1024;
constexpr size_t kFileBuffer = 1024 * 1024;

}  // namespace

// tmpPath_ reads task_ because the parameter has been moved from by then, which relies on task_
// being declared before it. Hints are in seconds and the limits in milliseconds: a readTimeout of
// 30 becomes 30000.
DownloadTransfer::DownloadTransfer(std::shared_ptr<const DownloadTask> task, std::shared_ptr<Downloader::Shared> shared,
                                   TransferWorker* worker, std::string claimKey, const Downloader::Hints& hints)
    : task_(std::move(task)),
      shared_(std::move(shared)),
      worker_(worker),
      claimKey_(std::move(claimKey)),
      tmpPath_(task_->storagePath + ".tmp"),
      connectTimeoutMs_(hints.connectTimeout * 1000L),
      readTimeoutMs_(hints.readTimeout * 1000L),
      started_(std::chrono::steady_clock::now()) {
    WorkProgress* progress = WorkProgress::getInstance();
    if (progress->wanted()) progress->begin(task_->storagePath, progressLabel(task_->storagePath), "bytes", -1);
}

// For "a/b.png" the slash is at index 1, so the name starts at 2 and the label is "download
// b.png". Without a slash the whole path is used.
std::string DownloadTransfer::progressLabel(const std::string& storagePath) {
    const size_t slash = storagePath.find_last_of('/');
    return "download " + storagePath.substr(slash == std::string::npos ? 0 : slash + 1);
}

DownloadTransfer::~DownloadTransfer() {
    if (file_) std::fclose(file_);
}

bool DownloadTransfer::setUp(CURL* easy, std::string& error) {
    easy_ = easy;
    file_ = std::fopen(tmpPath_.c_str(), "wb");
    if (!file_) {
        // Kept in the transfer as well as in error, because judge() puts a recorded file error
        // ahead of any result code.
        fileErrno_ = errno;
        fileError_ = "cannot write " + tmpPath_ + ": " + std::strerror(fileErrno_);
        error = fileError_;
        return false;
    }
    // Set only once the open has succeeded, so finish() never removes a file this transfer could
    // not open.
    createdTmp_ = true;
    // Must come before the first write to the stream; with a null buffer the C library allocates
    // its own.
    std::setvbuf(file_, nullptr, _IOFBF, kFileBuffer);
    curl_easy_setopt(easy, CURLOPT_URL, task_->requestURL.c_str());
    if (!task_->postData.empty()) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(task_->postData.size()));
        // libcurl does not copy this data. It stays valid because task_ is const and held for the
        // life of the transfer.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, task_->postData.data());
    }
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kCurlBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadTransfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    return true;
}

// Returning anything but n makes libcurl stop with a write error. The real cause is therefore
// stored in badStatus_ or fileErrno_ first, for judge() to find.
size_t DownloadTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<DownloadTransfer*>(self);
    const size_t n = size * count;
    if (!transfer->statusChecked_) {
        // Status and length are read once, on the first chunk. An empty body never gets here, so
        // judge() checks the status again.
        transfer->statusChecked_ = true;
        long status = 0;
        curl_easy_getinfo(transfer->easy_, CURLINFO_RESPONSE_CODE, &status);
        // An error page must never end up as the file; stop before reading it.
        if (status < 200 || status > 299) {
            transfer->badStatus_ = true;
            return 0;
        }
        curl_off_t expected = -1;
        curl_easy_getinfo(transfer->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        transfer->expected_ = expected >= 0 ? static_cast<int64_t>(expected) : -1;
    }
    if (std::fwrite(data, 1, n, transfer->file_) != n) {
        transfer->fileErrno_ = errno;
        transfer->fileError_ = "cannot write " + transfer->tmpPath_ + ": " + std::strerror(transfer->fileErrno_);
        return 0;
    }
    transfer->received_ += static_cast<int64_t>(n);
    // exchange() returns the old value, so only the chunk that turns the flag from false to true
    // posts a report. Later chunks just add to received_, and the waiting report picks them up.
    if (!transfer->progressPending_.exchange(true)) {
        Director::getInstance()->postToMainThread([self = transfer->shared_from_this()] { self->deliverProgress(); });
    }
    return n;
}

// The order of the tests matters. A 404 with a body is stopped by onBody, so libcurl reports a
// write error, yet badStatus_ turns it into an HTTP error with 404. A 404 without a body ends as
// CURLE_OK and is caught by the range test.
DownloadTransfer::Outcome DownloadTransfer::judge(CURL* easy, const Result& result) {
    if (fileErrno_ != 0) return {Downloader::kErrorFile, fileErrno_, fileError_};
    long status = 0;
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (badStatus_ || (result.code == CURLE_OK && (status < 200 || status > 299))) {
        return {Downloader::kErrorHttpStatus, static_cast<int>(status), "HTTP status " + std::to_string(status)};
    }
    if (result.code != CURLE_OK) return {Downloader::kErrorNetwork, static_cast<int>(result.code), result.error};
    return {};
}

void DownloadTransfer::finish(CURL* easy, const Result& result) {
    if (file_) {
        // On disk before the rename, so a power cut never leaves a named file with missing bytes.
        const bool keeping = !result.aborted && result.code == CURLE_OK && !badStatus_ && fileErrno_ == 0;
        // fflush hands the stdio buffer to the kernel and fsync then forces it to disk; the other
        // way round, buffered bytes would miss the sync. A file about to be dropped skips both.
        if (keeping && (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0)) {
            fileErrno_ = errno;
            fileError_ = "cannot write " + tmpPath_ + ": " + std::strerror(fileErrno_);
        }
        // Closing can still fail on a last write. An earlier error is kept, so the first cause is
        // the one reported.
        if (std::fclose(file_) != 0 && fileErrno_ == 0) {
            fileErrno_ = errno;
            fileError_ = "cannot write " + tmpPath_ + ": " + std::strerror(fileErrno_);
        }
        // Stops the destructor from closing the stream a second time.
        file_ = nullptr;
    }
    Outcome outcome;
    if (!result.aborted) {
        outcome = judge(easy, result);
        if (outcome.code == Downloader::kErrorNone && std::rename(tmpPath_.c_str(), task_->storagePath.c_str()) != 0) {
            int e = errno;
            outcome = {Downloader::kErrorFile, e, "cannot rename " + tmpPath_ + ": " + std::strerror(e)};
        }
        if (outcome.code == Downloader::kErrorNone) FileUtils::syncFolderOf(task_->storagePath);
    }
    // A ".tmp" this task made and did not rename is of no use to anybody.
    if (createdTmp_ && (result.aborted || outcome.code != Downloader::kErrorNone)) std::remove(tmpPath_.c_str());
    // Released only after the rename or removal, so a new task for the same path cannot open the
    // temporary file while this one still handles it.
    worker_->release(claimKey_);
    if (result.aborted) {
        if (WorkProgress::getInstance()->wanted()) {
            Director::getInstance()->postToMainThread(
                [path = task_->storagePath] { WorkProgress::getInstance()->end(path, false, "cancelled"); });
        }
        return;
    }
    Director::getInstance()->postToMainThread([self = shared_from_this(), outcome] { self->deliverEnd(outcome); });
}

void DownloadTransfer::deliverProgress() {
    // Cleared before reading, so bytes counted after this read post a fresh report.
    progressPending_ = false;
    const int64_t total = received_;
    // A chunk can arrive after the flag is cleared but before the total is read. This report then
    // includes it, and the extra one it posted finds nothing new and ends here.
    if (total == reported_) return;
    const int64_t step = total - reported_;
    reported_ = total;
    WorkProgress::getInstance()->advance(task_->storagePath, total, expected_);
    Downloader* owner = shared_->owner;
    if (!owner || shared_->cancelled) return;
    Downloader::ProgressCallback callback = owner->onTaskProgress;
    if (callback) callback(*task_, step, total, expected_);
}

std::string DownloadTransfer::describe(const Outcome& outcome) const {
    switch (outcome.code) {
        case Downloader::kErrorNone:
            return "";
        case Downloader::kErrorHttpStatus:
            return "status " + std::to_string(outcome.internal);
        case Downloader::kErrorNetwork: {
            TransferOutcome seen;
            seen.curlCode = outcome.internal;
            seen.error = outcome.text;
            // Counted from construction, so any wait for a free slot is included.
            seen.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
            return seen.failureReason();
        }
        default:
            return outcome.text;
    }
}

void DownloadTransfer::deliverEnd(const Outcome& outcome) {
    // The file was renamed in behind the file utilities' back: names they cached may have moved.
    if (outcome.code == Downloader::kErrorNone) FileUtils::getInstance()->purgeCachedEntries();
    Downloader* owner = shared_->owner;
    // Decided at delivery: a download that finished but whose owner has since cancelled counts as
    // cancelled and calls nothing.
    const bool cancelled = !owner || shared_->cancelled;
    WorkProgress* progress = WorkProgress::getInstance();
    if (progress->wanted()) {
        progress->end(task_->storagePath, !cancelled && outcome.code == Downloader::kErrorNone,
                      cancelled ? "cancelled" : describe(outcome));
    }
    if (cancelled) return;
    if (outcome.code == Downloader::kErrorNone) {
        Downloader::FileSuccessCallback callback = owner->onFileTaskSuccess;
        if (callback) callback(*task_);
    } else {
        Downloader::ErrorCallback callback = owner->onTaskError;
        if (callback) callback(*task_, outcome.code, outcome.internal, outcome.text);
    }
}

}  // namespace engine
