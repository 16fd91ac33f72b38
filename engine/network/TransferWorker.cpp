/*
 * Runs libcurl transfers on one thread per worker. Other threads only append to incoming_ under
 * the mutex and wake the thread; it moves them to pending_, starts as many as the limit allows,
 * drives those in active_, and ends each through the file's finish function. pending_ and active_
 * need no lock because no other thread touches them. The mutex guards incoming_, the limit, the
 * stop flag and the claimed keys, and is not held while a transfer's own code runs.
 */
#include "engine/network/TransferWorker.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Longest sleep while transfers run; bounds how late a cancellation or a read time-out is seen.
constexpr long kTickMs = 50;

std::atomic<size_t> transfersInFlight{0};

// Every transfer added ends here exactly once: its result is handed on, its handle goes, and the
// worker lets go of it. Only then does it stop counting, so whoever waits for the count finds the
// worker done with it (the last reference to a request is then never dropped on this thread).
void finish(std::shared_ptr<Transfer> transfer, CURL* easy, const Transfer::Result& result) {
    // The order matters: the transfer may still query the handle, and the handle points into
    // memory the transfer owns, so it is cleaned up before the transfer is let go.
    transfer->finish(easy, result);
    if (easy) curl_easy_cleanup(easy);
    transfer.reset();
    --transfersInFlight;
}

// libcurl's global setup is needed once per process, however many workers are created and on
// whichever threads.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// A limit of 0 becomes 1, because with no slot at all a waiting transfer could never start.
TransferWorker::TransferWorker(size_t maxConcurrent) : maxConcurrent_(maxConcurrent > 0 ? maxConcurrent : 1) {
    globalInit();
    multi_ = curl_multi_init();
    // Started last, as the thread uses multi_ and the other members at once.
    thread_ = std::thread([this] { run(); });
}

TransferWorker::~TransferWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    idle_.notify_all();
    if (multi_) curl_multi_wakeup(multi_);
    // The thread ends what is left before it returns, and multi_ is freed only after that because
    // abortAll still removes handles from it.
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(multi_);
}

void TransferWorker::add(std::shared_ptr<Transfer> transfer) {
    if (!transfer) return;
    // Counted before the worker can see it; otherwise a quick finish could lower the count before
    // it was raised.
    ++transfersInFlight;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    wake();
}

void TransferWorker::setMaxConcurrent(size_t count) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        maxConcurrent_ = count > 0 ? count : 1;
    }
    wake();
}

size_t TransferWorker::inFlight() { return transfersInFlight; }

size_t TransferWorker::maxConcurrent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return maxConcurrent_;
}

// The thread sleeps in one of two places: on idle_ when it has nothing to do, or in
// curl_multi_poll while transfers run. Both are woken, since the caller can't tell which it is. A
// wake-up that comes before the poll makes the next poll return at once.
void TransferWorker::wake() {
    idle_.notify_all();
    if (multi_) curl_multi_wakeup(multi_);
}

bool TransferWorker::claim(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return claims_.insert(key).second;
}

void TransferWorker::release(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    claims_.erase(key);
}

void TransferWorker::run() {
    if (!multi_) {
        engine::log("TransferWorker: no curl multi handle, transfers fail");
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (active_.empty() && pending_.empty()) {
                idle_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
            }
            if (stopping_) break;
            for (auto& transfer : incoming_) pending_.push_back(std::move(transfer));
            incoming_.clear();
        }
        startPending();
        // Nothing started means nothing is pending either, as the limit is at least 1: the loop
        // goes back to sleep on idle_.
        if (active_.empty()) continue;
        int running = 0;
        curl_multi_perform(multi_, &running);
        // Finished transfers are taken out before the time-out check, so one that has just
        // completed is not reported as timed out.
        collectDone();
        checkActive();
        // Slots have come free, so waiting transfers are started without a poll first.
        if (active_.empty()) continue;
        long timeout = -1;
        curl_multi_timeout(multi_, &timeout);
        // libcurl gives -1 when it has no timer. Both -1 and 200 become 50 here, while 10 stays
        // 10.
        if (timeout < 0 || timeout > kTickMs) timeout = kTickMs;
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(timeout), nullptr);
    }
    abortAll();
}

void TransferWorker::startPending() {
    const size_t cap = maxConcurrent();
    while (!pending_.empty() && active_.size() < cap) {
        std::shared_ptr<Transfer> transfer = std::move(pending_.front());
        pending_.pop_front();
        if (transfer->isCancelled()) {
            finish(std::move(transfer), nullptr, {CURLE_ABORTED_BY_CALLBACK, "cancelled", true});
            continue;
        }
        CURL* easy = multi_ ? curl_easy_init() : nullptr;
        if (!easy) {
            finish(std::move(transfer), nullptr, {CURLE_FAILED_INIT, "cannot create a transfer", false});
            continue;
        }
        // On the heap because libcurl keeps the address of the error buffer; moving the pointer
        // about in active_ leaves that address as it is.
        auto active = std::make_unique<Active>();
        active->transfer = transfer;
        active->easy = easy;
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A phone app talks to its servers directly: ignore proxy settings of the environment.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        // Addresses come from servers; never let one reach local files or other protocols.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->error);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer->connectTimeoutMs());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, active.get());
        std::string error;
        if (!transfer->setUp(easy, error)) {
            // Drops the second reference, so that finish lets go of the worker's last one before
            // it lowers the count.
            active->transfer.reset();
            finish(std::move(transfer), easy, {CURLE_FAILED_INIT, error, false});
            continue;
        }
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            active->transfer.reset();
            finish(std::move(transfer), easy, {CURLE_FAILED_INIT, "cannot start the transfer", false});
            continue;
        }
        active->lastActivity = std::chrono::steady_clock::now();
        active_.push_back(std::move(active));
    }
}

void TransferWorker::collectDone() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Both values are copied out now, because the message is no longer valid once end removes
        // the handle.
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        for (size_t i = 0; i < active_.size(); ++i) {
            if (active_[i]->easy != easy) continue;
            std::unique_ptr<Active> active = std::move(active_[i]);
            active_.erase(active_.begin() + static_cast<long>(i));
            std::string text = active->error[0] ? active->error : curl_easy_strerror(code);
            end(std::move(active), {code, text, false});
            break;
        }
    }
}

// Ends transfers that were cancelled or went silent. Silence is measured by comparing byte
// counters between passes, so libcurl needs no time-out for it.
void TransferWorker::checkActive() {
    const auto now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < active_.size();) {
        Active& a = *active_[i];
        bool cancelled = a.transfer->isCancelled();
        bool timedOut = false;
        const long limit = a.transfer->readTimeoutMs();
        if (!cancelled && limit > 0) {
            curl_off_t down = 0, up = 0, pretransfer = 0;
            long headers = 0, request = 0;
            curl_easy_getinfo(a.easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
            curl_easy_getinfo(a.easy, CURLINFO_SIZE_UPLOAD_T, &up);
            curl_easy_getinfo(a.easy, CURLINFO_HEADER_SIZE, &headers);
            curl_easy_getinfo(a.easy, CURLINFO_REQUEST_SIZE, &request);
            curl_easy_getinfo(a.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
            // The sum serves only to show change. With a limit of 10000 ms, a single byte either
            // way restarts the clock, and more than 10 s with the same sum ends the transfer.
            const curl_off_t activity = down + up + headers + request;
            if (!a.connected) {
                // The connect time-out covers the time before this; the read clock starts now.
                if (pretransfer > 0 || activity > 0) {
                    a.connected = true;
                    a.activity = activity;
                    a.lastActivity = now;
                }
            } else if (activity != a.activity) {
                a.activity = activity;
                a.lastActivity = now;
            } else if (now - a.lastActivity > std::chrono::milliseconds(limit)) {
                timedOut = true;
            }
        }
        if (!cancelled && !timedOut) {
            ++i;
            continue;
        }
        // The index stays put, since erasing moves the next transfer into this place.
        std::unique_ptr<Active> active = std::move(active_[i]);
        active_.erase(active_.begin() + static_cast<long>(i));
        if (cancelled) {
            end(std::move(active), {CURLE_ABORTED_BY_CALLBACK, "cancelled", true});
        } else {
            std::string text = "Read timed out: no data for " + std::to_string(limit) + " ms";
            end(std::move(active), {CURLE_OPERATION_TIMEDOUT, text, false});
        }
    }
    // Cancelled transfers still in the queue are ended here and don't wait for a slot.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if ((*it)->isCancelled()) {
            finish(std::move(*it), nullptr, {CURLE_ABORTED_BY_CALLBACK, "cancelled", true});
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void TransferWorker::end(std::unique_ptr<Active> active, Transfer::Result result) {
    curl_multi_remove_handle(multi_, active->easy);
    // A cancellation that arrives after the result was settled still turns it into an aborted one.
    if (active->transfer->isCancelled()) result.aborted = true;
    finish(std::move(active->transfer), active->easy, result);
}

void TransferWorker::abortAll() {
    while (!active_.empty()) {
        std::unique_ptr<Active> active = std::move(active_.back());
        active_.pop_back();
        end(std::move(active), {CURLE_ABORTED_BY_CALLBACK, "shut down", true});
    }
    // Taken out under the lock but finished outside it, so that no transfer's code runs with the
    // mutex held.
    std::deque<std::shared_ptr<Transfer>> rest;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        rest.swap(incoming_);
    }
    for (auto& transfer : pending_) {
        finish(std::move(transfer), nullptr, {CURLE_ABORTED_BY_CALLBACK, "shut down", true});
    }
    for (auto& transfer : rest) finish(std::move(transfer), nullptr, {CURLE_ABORTED_BY_CALLBACK, "shut down", true});
    pending_.clear();
}

}  // namespace engine
