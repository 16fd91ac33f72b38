#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request: address, method, body, headers, tag and the callback that gets the response.
// Held by shared_ptr; HttpClient::send copies what the transfer needs, so later changes to the
// request do not affect a transfer already sent. Not thread-safe apart from cancel().
class HttpRequest {
public:
    enum class Type { Get, Post };
    using ResponseCallback = std::function<void(HttpClient* client, std::shared_ptr<HttpResponse> response)>;

    static std::shared_ptr<HttpRequest> create() { return std::make_shared<HttpRequest>(); }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    // The body, sent as is (a form POST gets the form content type); ignored for GET.
    void setRequestData(const char* data, size_t size) { data_.assign(data, data + size); }
    void setRequestData(const std::string& data) { data_.assign(data.begin(), data.end()); }
    const std::vector<char>& getRequestData() const { return data_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // Each entry is one "Name: value" line.
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    void setResponseCallback(ResponseCallback callback) { callback_ = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return callback_; }

    // Per-request time-outs in seconds; 0 (the default) takes the client's.
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }
    int getConnectTimeout() const { return connectTimeout_; }
    void setReadTimeout(int seconds) { readTimeout_ = seconds; }
    int getReadTimeout() const { return readTimeout_; }

    // From any thread: the transfer stops soon and the callback is never called.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

private:
    std::string url_;
    Type type_ = Type::Get;
    std::vector<char> data_;
    std::string tag_;
    std::vector<std::string> headers_;
    ResponseCallback callback_;
    int connectTimeout_ = 0;
    int readTimeout_ = 0;
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
