/*
 * Turns download requests into transfers on one worker shared by all downloaders. Each transfer
 * holds the Shared record of the downloader that made it, so cancelling marks that record instead
 * of visiting transfers. Refused requests are posted to the main thread as errors, not reported
 * inside the call.
 */
#include "engine/network/Downloader.h"

#include <filesystem>

#include "engine/base/Director.h"
#include "engine/base/WorkProgress.h"
#include "engine/network/DownloadTransfer.h"
#include "engine/network/TransferWorker.h"

namespace engine {

namespace {

constexpr size_t kDefaultMaxTransfers = 4;

// The static is made once, on first use; each downloader's own shared_ptr also keeps the worker
// alive.
std::shared_ptr<TransferWorker>& sharedWorker() {
    // Made after the director, so destroyed (and joined) before it at exit.
    Director::getInstance();
    static std::shared_ptr<TransferWorker> worker = std::make_shared<TransferWorker>(kDefaultMaxTransfers);
    return worker;
}

}  // namespace

Downloader::Downloader() : Downloader(Hints{}) {}

Downloader::Downloader(const Hints& hints)
    : hints_(hints), worker_(sharedWorker()), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

Downloader::~Downloader() {
    shared_->owner = nullptr;
    shared_->cancelled = true;
    worker_->wake();
}

void Downloader::cancelAll() {
    shared_->owner = nullptr;
    shared_->cancelled = true;
    worker_->wake();
    // Old tasks keep the cancelled record, while tasks created from now on get a fresh one.
    // Clearing the flag on the old record would revive them.
    shared_ = std::make_shared<Shared>();
    shared_->owner = this;
}

void Downloader::setMaxConcurrentTransfers(size_t count) { sharedWorker()->setMaxConcurrent(count); }

size_t Downloader::getMaxConcurrentTransfers() { return sharedWorker()->maxConcurrent(); }

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier,
                                                                       const std::string& postData) {
    auto task = std::make_shared<const DownloadTask>(DownloadTask{identifier, url, storagePath, postData});
    if (url.empty() || storagePath.empty()) {
        postError(task, kErrorInvalidTask, 0, "empty address or storage path");
        return task;
    }
    // Two writers of one ".tmp" would interleave their bytes into the final file.
    std::string key = std::filesystem::path(storagePath).lexically_normal().string();
    // The key is normalized, so "a/./b.png" and "a/b.png" both become "a/b.png" and compete for
    // one claim.
    if (!worker_->claim(key)) {
        postError(task, kErrorDuplicateTask, 0, "already downloading " + storagePath);
        return task;
    }
    // The transfer takes over the claim and releases it in finish().
    worker_->add(std::make_shared<DownloadTransfer>(task, shared_, worker_.get(), key, hints_));
    return task;
}

void Downloader::postError(std::shared_ptr<const DownloadTask> task, int code, int internal, const std::string& text) {
    // Captures the record rather than this, since the downloader may be destroyed before the post
    // runs.
    Director::getInstance()->postToMainThread([shared = shared_, task, code, internal, text] {
        // Refused before it began: a host still sees the app's side of it.
        WorkProgress* progress = WorkProgress::getInstance();
        if (progress->wanted()) {
            progress->begin(task->storagePath, DownloadTransfer::progressLabel(task->storagePath), "bytes", -1);
            progress->end(task->storagePath, false, text);
        }
        if (!shared->owner || shared->cancelled) return;
        ErrorCallback callback = shared->owner->onTaskError;
        if (callback) callback(*task, code, internal, text);
    });
}

}  // namespace engine
