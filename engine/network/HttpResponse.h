#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpRequest;

// The outcome of one request. Succeeded means the exchange completed, whatever the status;
// a refused connection, a time-out or a cut-off body is a failure with an error text.
class HttpResponse {
public:
    explicit HttpResponse(std::shared_ptr<HttpRequest> request) : request_(std::move(request)) {}

    const std::shared_ptr<HttpRequest>& getHttpRequest() const { return request_; }

    bool isSucceed() const { return succeed_; }
    void setSucceed(bool succeed) { succeed_ = succeed; }

    // The HTTP status, -1 when no status line arrived.
    long getResponseCode() const { return code_; }
    void setResponseCode(long code) { code_ = code; }

    std::vector<char>& getResponseData() { return data_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }

    // The raw header lines of the response, status line included.
    std::vector<char>& getResponseHeader() { return header_; }
    const std::vector<char>& getResponseHeader() const { return header_; }

    const std::string& getErrorBuffer() const { return error_; }
    void setErrorBuffer(const std::string& error) { error_ = error; }

private:
    std::shared_ptr<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = -1;
    std::vector<char> data_;
    std::vector<char> header_;
    std::string error_;
};

}  // namespace engine
