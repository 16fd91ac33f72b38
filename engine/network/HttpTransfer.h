#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/network/Transfer.h"

namespace engine {

// An HttpRequest in flight: a copy of what it sends, the response it fills on the network thread,
// and the hand-over of that response to the main thread.
class HttpTransfer : public Transfer {
public:
    struct Limits {
        long connectTimeoutMs;
        long readTimeoutMs;
        size_t maxResponseSize;
    };

    HttpTransfer(std::shared_ptr<HttpRequest> request, std::shared_ptr<HttpClient::Shared> shared, const Limits& limits);
    ~HttpTransfer() override;

    long connectTimeoutMs() const override { return limits_.connectTimeoutMs; }
    long readTimeoutMs() const override { return limits_.readTimeoutMs; }
    bool isCancelled() const override { return request_->isCancelled(); }
    bool setUp(CURL* easy, std::string& error) override;
    void finish(CURL* easy, const Result& result) override;

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    std::shared_ptr<HttpRequest> request_;
    std::shared_ptr<HttpClient::Shared> shared_;
    Limits limits_;
    std::string url_;
    HttpRequest::Type type_;
    std::vector<char> body_;
    std::vector<std::string> headerLines_;
    curl_slist* headers_ = nullptr;
    std::shared_ptr<HttpResponse> response_;
    CURL* easy_ = nullptr;
    bool tooLarge_ = false;
    // Sent: the app waits from here.
    std::chrono::steady_clock::time_point started_;
};

}  // namespace engine
