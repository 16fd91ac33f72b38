/*
 * Records requests in a vector behind one mutex and renders them as text. add() numbers and stores
 * a request and wakes those waiting for a count, and finish() later fills in the answer under that
 * number. Readers get copies, so a caller can work on them while more requests arrive.
 */
#include "sim/server/RequestLog.h"

#include <cstdio>
#include <ctime>

namespace sim {

namespace {

const char* signatureName(RecordedRequest::Signature signature) {
    switch (signature) {
        case RecordedRequest::Signature::Absent: return "none";
        case RecordedRequest::Signature::Good: return "good";
        case RecordedRequest::Signature::Bad: return "bad";
    }
    return "none";
}

std::string utcText(std::chrono::system_clock::time_point time) {
    // The milliseconds are split into whole seconds and a remainder: 1500 gives second 1 and
    // ".500".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

// The auth code and the encoded personal fields: the encoding carries the signing suffix.
bool isMasked(const std::string& field) {
    // Names are matched exactly, and a field not listed here is printed in clear, so a new
    // sensitive field has to be added.
    for (const char* name : {"auth_code", "user_id", "nick_name", "content", "contact_way"}) {
        if (field == name) return true;
    }
    return false;
}

}  // namespace

int RequestLog::add(RecordedRequest request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Numbering under the lock keeps the numbers in storage order. Whatever number the caller had
    // set is replaced.
    request.sequence = nextSequence_++;
    // The number is copied out because the request is moved away next.
    const int sequence = request.sequence;
    requests_.push_back(std::move(request));
    // Waiters may want different counts, so all of them are woken to check their own.
    arrived_.notify_all();
    return sequence;
}

void RequestLog::finish(int sequence, int status, const std::string& outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The search starts with the newest request. A number that is no longer stored, for example
    // after clear(), changes nothing.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->sequence == sequence) {
            it->status = status;
            it->outcome = outcome;
            return;
        }
    }
}

std::vector<RecordedRequest> RequestLog::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> RequestLog::snapshotFrom(size_t first) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without this test a start past the end would form an invalid iterator range.
    if (first >= requests_.size()) return {};
    return {requests_.begin() + static_cast<std::ptrdiff_t>(first), requests_.end()};
}

size_t RequestLog::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

// The numbering goes on: if three requests came before, the next one is 4, so a late finish() for
// an old request cannot hit a new one.
void RequestLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

bool RequestLog::waitForCount(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count is tested before any waiting, so one already reached returns at once. The wait
    // releases the mutex, which lets add() get in.
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

std::string RequestLog::format(const RecordedRequest& request, bool details) {
    std::string line = "#" + std::to_string(request.sequence) + " " + request.method + " " + request.target;
    if (!request.route.empty()) line += " [" + request.route + "]";
    line += " sig=" + std::string(signatureName(request.signature));
    line += " -> " + (request.status == 0 ? std::string("pending") : std::to_string(request.status));
    if (!request.outcome.empty()) line += " " + request.outcome;
    if (!request.form.empty()) {
        line += " |";
        // The first field follows a space and the later ones an "&", giving " | a=1&b=2".
        char separator = ' ';
        for (const auto& field : request.form) {
            line += separator;
            separator = '&';
            line += field.first + "=" + (isMasked(field.first) ? std::string("***") : field.second);
        }
    }
    line += "\n";
    if (details) {
        line += "    at " + utcText(request.time) + "\n";
        for (const auto& header : request.headers) line += "    " + header.first + ": " + header.second + "\n";
    }
    return line;
}

std::string RequestLog::format(bool details) const {
    std::string text;
    // The lock is held just while the copy is made, not during the formatting.
    for (const auto& request : snapshot()) text += format(request, details);
    return text;
}

}  // namespace sim
