/*
 * Sends real requests to a loopback server and follows how many transfers count as in flight. The
 * count belongs to TransferWorker as a whole, not to one request, so both tests bring it back to
 * zero before they end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/network/HttpClient.h"
#include "engine/network/TransferWorker.h"
#include "support/LoopbackServer.h"
#include "support/MainLoopWaiter.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::TransferWorker;
using testsupport::LoopbackServer;
using testsupport::MainLoopWaiter;

namespace {

// The callback keeps a reference to calls, so the caller's counter must outlive the request. A
// refused connection runs the callback too, not just an answer.
std::shared_ptr<HttpRequest> get(const std::string& url, int& calls) {
    auto request = HttpRequest::create();
    request->setUrl(url);
    request->setResponseCallback([&calls](HttpClient*, std::shared_ptr<engine::HttpResponse>) { ++calls; });
    return request;
}

TEST(TransferWorkerTest, TransfersCountInFlightUntilTheirResultIsHandedOn) {
    LoopbackServer server;
    server.http().Get("/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "text/plain"); });
    server.start();
    EXPECT_EQ(TransferWorker::inFlight(), 0u);

    int calls = 0;
    HttpClient::getInstance()->send(get(server.url("/a"), calls));
    HttpClient::getInstance()->send(get("http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/", calls));
    EXPECT_EQ(TransferWorker::inFlight(), 2u);

    // Answered or refused, both end; their callbacks wait for the main loop.
    EXPECT_TRUE(MainLoopWaiter::waitUntil([] { return TransferWorker::inFlight() == 0; }));
    EXPECT_TRUE(MainLoopWaiter::waitUntil([&] { return calls == 2; }));
}

TEST(TransferWorkerTest, ACancelledOrShutDownTransferStopsCounting) {
    LoopbackServer server;
    server.http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // The 200 ms keep the transfer unfinished while the test reads the count and destroys the
        // client.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content("late", "text/plain");
    });
    server.start();
    int calls = 0;
    HttpClient::getInstance()->send(get(server.url("/slow"), calls));
    EXPECT_EQ(TransferWorker::inFlight(), 1u);
    // Nothing waits between this call and the check: the count has to be zero as soon as
    // destroyInstance() returns.
    HttpClient::destroyInstance();
    EXPECT_EQ(TransferWorker::inFlight(), 0u);
}

}  // namespace
