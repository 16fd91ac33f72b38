#include "engine/network/HttpClient.h"

#include "engine/base/Director.h"
#include "engine/network/HttpTransfer.h"
#include "engine/network/TransferWorker.h"

namespace engine {

namespace {

std::unique_ptr<HttpClient>& holder() {
    // The director is made first so that it is destroyed after the client at exit: the
    // network thread may post to it until the client has joined that thread.
    Director::getInstance();
    static std::unique_ptr<HttpClient> instance;
    return instance;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    auto& instance = holder();
    if (!instance) instance.reset(new HttpClient());
    return instance.get();
}

void HttpClient::destroyInstance() { holder().reset(); }

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()), worker_(std::make_unique<TransferWorker>(16)) {
    shared_->client = this;
}

HttpClient::~HttpClient() {
    shared_->client = nullptr;
    worker_.reset();
}

void HttpClient::setMaxConcurrentRequests(size_t count) { worker_->setMaxConcurrent(count); }

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    const int connect = request->getConnectTimeout() > 0 ? request->getConnectTimeout() : connectTimeout_.load();
    const int read = request->getReadTimeout() > 0 ? request->getReadTimeout() : readTimeout_.load();
    HttpTransfer::Limits limits{connect * 1000L, read * 1000L, maxResponseSize_.load()};
    worker_->add(std::make_shared<HttpTransfer>(std::move(request), shared_, limits));
}

}  // namespace engine
