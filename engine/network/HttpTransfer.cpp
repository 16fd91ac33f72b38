/*
 * Carries one HTTP request through libcurl and its response to the main thread. The constructor
 * copies what is sent, setUp points the easy handle at those copies and at two static callbacks,
 * the callbacks gather header and body bytes under a size cap, and finish settles the response and
 * posts it. The response is filled on the worker thread and must not be touched there once it is
 * posted.
 */
#include "engine/network/HttpTransfer.h"

#include "engine/base/Director.h"
#include "engine/network/TransferObserver.h"

namespace engine {

HttpTransfer::HttpTransfer(std::shared_ptr<HttpRequest> request, std::shared_ptr<HttpClient::Shared> shared,
                           const Limits& limits)
    : request_(std::move(request)),
      shared_(std::move(shared)),
      limits_(limits),
      url_(request_->getUrl()),
      type_(request_->getRequestType()),
      body_(request_->getRequestData()),
      headerLines_(request_->getHeaders()),
      response_(std::make_shared<HttpResponse>(request_)),
      started_(std::chrono::steady_clock::now()) {}

// libcurl keeps bare pointers to this list and to body_, so both live as long as the transfer, and
// the easy handle has to be cleaned up before it.
HttpTransfer::~HttpTransfer() {
    if (headers_) curl_slist_free_all(headers_);
}

bool HttpTransfer::setUp(CURL* easy, std::string& error) {
    easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    // The body pointer must be set even when empty, or libcurl would read stdin.
    static const char kEmpty[] = "";
    const char* body = body_.empty() ? kEmpty : body_.data();
    switch (type_) {
        case HttpRequest::Type::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            break;
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    headers_ = curl_slist_append(headers_, "Expect:");
    for (const auto& line : headerLines_) {
        // A failed append returns null and leaves the old list intact, so headers_ still owns it
        // and the destructor frees it.
        curl_slist* grown = curl_slist_append(headers_, line.c_str());
        if (!grown) {
            error = "cannot set the request headers";
            return false;
        }
        headers_ = grown;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    return true;
}

// Called for each piece of the body. Returning fewer bytes than were given makes libcurl end the
// transfer with a write error, which is how the cap stops a download.
size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t n = size * count;
    std::vector<char>& out = transfer->response_->getResponseData();
    const size_t cap = transfer->limits_.maxResponseSize;
    // The held size never exceeds the cap, so the subtraction cannot wrap. With a cap of 100 and
    // 90 bytes held, 10 more are taken and 11 are refused.
    if (n > cap - out.size()) {
        transfer->tooLarge_ = true;
        return 0;
    }
    // Reserving up front saves regrowth. The length is only the server's claim, -1 when unknown,
    // so one above the cap reserves nothing.
    if (out.empty()) {
        curl_off_t expected = -1;
        curl_easy_getinfo(transfer->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        if (expected > 0 && static_cast<size_t>(expected) <= cap) out.reserve(static_cast<size_t>(expected));
    }
    out.insert(out.end(), data, data + n);
    return n;
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t n = size * count;
    std::vector<char>& out = transfer->response_->getResponseHeader();
    if (n > transfer->limits_.maxResponseSize - out.size()) {
        transfer->tooLarge_ = true;
        return 0;
    }
    out.insert(out.end(), data, data + n);
    return n;
}

void HttpTransfer::finish(CURL* easy, const Result& result) {
    if (result.aborted) return;
    long code = 0;
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    response_->setResponseCode(code > 0 ? code : -1);
    // The cap is checked first because libcurl would report a mere write error here, and a cut-off
    // body is not handed on.
    if (tooLarge_) {
        response_->setSucceed(false);
        response_->setErrorBuffer("response larger than " + std::to_string(limits_.maxResponseSize) + " bytes");
        response_->getResponseData().clear();
    } else {
        response_->setSucceed(result.code == CURLE_OK);
        if (result.code != CURLE_OK) response_->setErrorBuffer(result.error);
    }
    std::shared_ptr<TransferOutcome> outcome;
    if (TransferObserver::getInstance()->wanted()) {
        outcome = std::make_shared<TransferOutcome>();
        outcome->method = type_ == HttpRequest::Type::Post ? "POST" : "GET";
        outcome->url = url_;
        outcome->body.assign(body_.begin(), body_.end());
        outcome->status = response_->getResponseCode();
        outcome->curlCode = tooLarge_ ? CURLE_WRITE_ERROR : result.code;
        outcome->error = response_->getErrorBuffer();
        outcome->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }
    // The posted function holds no reference to the transfer, so the worker can let go of it
    // before the function runs.
    Director::getInstance()->postToMainThread([shared = shared_, request = request_, response = response_, outcome] {
        // Checked on the main thread, since the request may be cancelled or the client gone after
        // the post.
        if (request->isCancelled() || !shared->client) return;
        if (outcome) TransferObserver::getInstance()->notify(*outcome);
        // A copy, so the callback may replace or clear the request's callback while it runs.
        HttpRequest::ResponseCallback callback = request->getResponseCallback();
        if (callback) callback(shared->client, response);
    });
}

}  // namespace engine
