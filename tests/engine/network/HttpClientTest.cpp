/*
 * Checks the asynchronous HTTP client against servers on the local machine. A request carries its
 * address, type, body and callback; the shared client performs the transfer in the background and
 * hands the response to the callback while the main loop is stepped. Exchange bundles that
 * sequence and keeps what the callback received. The tests cover normal replies, error statuses,
 * broken or stalled connections, the size limit, cancelling and destroying the client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/network/HttpClient.h"
#include "support/LoopbackServer.h"
#include "support/MainLoopWaiter.h"
#include "support/RawHttpServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::LoopbackServer;
using testsupport::MainLoopWaiter;
using testsupport::RawHttpServer;

namespace {

// Sends one request and steps the main loop until its callback ran; records where it ran.
struct Exchange {
    std::shared_ptr<HttpResponse> response;
    int calls = 0;
    std::thread::id thread;
    HttpClient* client = nullptr;

    // The callback keeps a pointer to this object, so the Exchange has to live until the reply has
    // come or the request was cancelled. The request is returned so that a test can cancel it or
    // compare it with the response's own.
    std::shared_ptr<HttpRequest> send(const std::string& url, HttpRequest::Type type = HttpRequest::Type::Get,
                                      const std::string& body = "") {
        auto request = HttpRequest::create();
        request->setUrl(url);
        request->setRequestType(type);
        request->setRequestData(body);
        request->setTag("tag-1");
        request->setResponseCallback([this](HttpClient* c, std::shared_ptr<HttpResponse> r) {
            ++calls;
            response = std::move(r);
            thread = std::this_thread::get_id();
            client = c;
        });
        HttpClient::getInstance()->send(request);
        return request;
    }

    bool wait() { return MainLoopWaiter::waitUntil([this] { return calls > 0; }); }
};

}  // namespace

// Builds its request by hand because it needs a header and its own tag, but stores the results in
// an Exchange to reuse its wait. The response must lead back to the very request that was sent.
TEST(HttpClient, GetDeliversBodyStatusAndHeadersOnTheMainThread) {
    LoopbackServer server;
    std::string seenHeader;
    server.http().Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
        seenHeader = req.get_header_value("X-Probe");
        res.set_content("hi there", "text/plain");
    });
    server.start();

    Exchange ex;
    auto request = HttpRequest::create();
    request->setUrl(server.url("/hello"));
    // A header is given as one complete "Name: value" line.
    request->setHeaders({"X-Probe: 42"});
    request->setTag("greeting");
    request->setResponseCallback([&](HttpClient* c, std::shared_ptr<HttpResponse> r) {
        ++ex.calls;
        ex.response = std::move(r);
        ex.thread = std::this_thread::get_id();
        ex.client = c;
    });
    HttpClient::getInstance()->send(request);
    ASSERT_TRUE(ex.wait());

    // The thread that steps the main loop is the one running this test, so the callback must have
    // run here and not on the transfer's thread.
    EXPECT_EQ(ex.thread, std::this_thread::get_id());
    EXPECT_EQ(ex.client, HttpClient::getInstance());
    EXPECT_TRUE(ex.response->isSucceed());
    EXPECT_EQ(ex.response->getResponseCode(), 200);
    EXPECT_EQ(ex.response->getResponseDataString(), "hi there");
    EXPECT_EQ(ex.response->getHttpRequest(), request);
    EXPECT_EQ(ex.response->getHttpRequest()->getTag(), "greeting");
    // The response header arrives as raw characters holding the whole header block, so it is
    // turned into a string and searched for one line.
    EXPECT_NE(std::string(ex.response->getResponseHeader().begin(), ex.response->getResponseHeader().end())
                  .find("Content-Type: text/plain"),
              std::string::npos);
    EXPECT_EQ(seenHeader, "42");
    // Leaves time for a second callback, which would be a mistake, to show itself.
    MainLoopWaiter::runFor(std::chrono::milliseconds(50));
    EXPECT_EQ(ex.calls, 1);
}

TEST(HttpClient, CallbackWaitsForTheMainLoop) {
    LoopbackServer server;
    std::atomic<bool> answered{false};
    server.http().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("x", "text/plain");
        answered = true;
    });
    server.start();
    Exchange ex;
    ex.send(server.url("/x"));
    // Waits by yielding instead of using MainLoopWaiter, since that would step the main loop and
    // deliver the callback whose absence is being tested.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answered && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(answered);
    // The flag is set inside the handler, before the reply has travelled back. The pause gives the
    // client time to receive it, so the zero below means that the callback was held back and not
    // that the reply was late.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ex.calls, 0);  // the reply is there, but no frame has run
    ASSERT_TRUE(ex.wait());
}

// The body is passed through without further encoding, and the form content type is sent without
// the test asking for it.
TEST(HttpClient, FormPostSendsTheBodyAsIs) {
    LoopbackServer server;
    std::string body, type, method;
    server.http().Post("/api", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        type = req.get_header_value("Content-Type");
        method = req.method;
        res.set_content("{\"error\":0}", "application/json");
    });
    server.start();
    const std::string form = "con=NoticeZan&act=zan_notice&time=1&auth_code=abc&customer_id=1&page=1&device_type=1";
    Exchange ex;
    ex.send(server.url("/api"), HttpRequest::Type::Post, form);
    ASSERT_TRUE(ex.wait());
    EXPECT_TRUE(ex.response->isSucceed());
    EXPECT_EQ(ex.response->getResponseDataString(), "{\"error\":0}");
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(body, form);
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
}

TEST(HttpClient, PostWithEmptyBodyAndLargeBody) {
    LoopbackServer server;
    // Starts with a value no request sends, so an empty string afterwards proves that the handler
    // ran and got an empty body.
    std::string body = "unset";
    server.http().Post("/api", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        res.set_content("ok", "text/plain");
    });
    server.start();
    Exchange empty;
    empty.send(server.url("/api"), HttpRequest::Type::Post, "");
    ASSERT_TRUE(empty.wait());
    EXPECT_EQ(empty.response->getResponseCode(), 200);
    EXPECT_EQ(body, "");

    // cpp-httplib refuses form bodies above 8 KiB, so the large one goes under its own type.
    std::string big(3 * 1024 * 1024, 'a');
    Exchange large;
    auto request = HttpRequest::create();
    request->setUrl(server.url("/api"));
    request->setRequestType(HttpRequest::Type::Post);
    // Passes a pointer and a length, the form for data that is not a ready-made string.
    request->setRequestData(big.data(), big.size());
    request->setHeaders({"Content-Type: application/octet-stream"});
    request->setResponseCallback([&](HttpClient*, std::shared_ptr<HttpResponse> r) {
        ++large.calls;
        large.response = std::move(r);
    });
    HttpClient::getInstance()->send(request);
    ASSERT_TRUE(large.wait());
    EXPECT_EQ(large.response->getResponseCode(), 200);
    EXPECT_TRUE(body == big);
}

// Success here means that the exchange was completed, whatever the status says. A caller that
// cares about 404 or 500 must look at the response code, and the error page's body is delivered
// like any other.
TEST(HttpClient, ErrorStatusesCompleteWithTheirCode) {
    LoopbackServer server;
    server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server.http().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    server.start();
    struct Case {
        const char* path;
        long code;
        const char* body;
    };
    for (const Case& c : {Case{"/missing", 404, "not here"}, Case{"/broken", 500, "oops"}}) {
        SCOPED_TRACE(c.path);
        Exchange ex;
        ex.send(server.url(c.path));
        ASSERT_TRUE(ex.wait());
        EXPECT_TRUE(ex.response->isSucceed());
        EXPECT_EQ(ex.response->getResponseCode(), c.code);
        EXPECT_EQ(ex.response->getResponseDataString(), c.body);
    }
}

// With no server there is no status to report, so the code is -1 and the reason is found in the
// error buffer. The callback still runs, so a caller is not left waiting.
TEST(HttpClient, RefusedConnectionFailsWithoutStatus) {
    Exchange ex;
    ex.send("http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/x");
    ASSERT_TRUE(ex.wait());
    EXPECT_FALSE(ex.response->isSucceed());
    EXPECT_EQ(ex.response->getResponseCode(), -1);
    EXPECT_FALSE(ex.response->getErrorBuffer().empty());
}

// The time-out has to work both before the first byte and after 3 of 100 promised bytes, and the
// partial body must not count as a success.
TEST(HttpClient, StalledServerHitsTheReadTimeOut) {
    // Silent from the start, and silent after part of the body.
    const char* replies[] = {"", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        RawHttpServer server(reply, true);
        Exchange ex;
        auto request = HttpRequest::create();
        request->setUrl(server.url("/slow"));
        request->setReadTimeout(1);  // the client's 10 s would make this test slow
        request->setResponseCallback([&](HttpClient*, std::shared_ptr<HttpResponse> r) {
            ++ex.calls;
            ex.response = std::move(r);
        });
        const auto start = std::chrono::steady_clock::now();
        HttpClient::getInstance()->send(request);
        ASSERT_TRUE(ex.wait());
        const auto took = std::chrono::steady_clock::now() - start;
        // The lower bound sits slightly under the one second set above to allow for timer
        // precision. The upper bound of four seconds is well below the client's default of ten, so
        // it shows that the request's own value was used.
        EXPECT_GE(took, std::chrono::milliseconds(950));
        EXPECT_LT(took, std::chrono::seconds(4));
        EXPECT_FALSE(ex.response->isSucceed());
        EXPECT_NE(ex.response->getErrorBuffer().find("timed out"), std::string::npos) << ex.response->getErrorBuffer();
    }
}

TEST(HttpClient, ConnectAndReadTimeOutsDefaultToTenSeconds) {
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 10);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 10);
}

TEST(HttpClient, BodyShorterThanItsLengthIsAFailure) {
    // Promises 1000 bytes, sends 13 and closes the connection. The status line was a proper 200,
    // so the missing bytes are the sole sign of failure.
    RawHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nContent-Type: text/plain\r\n\r\nonly a little", false);
    Exchange ex;
    ex.send(server.url("/cut"));
    ASSERT_TRUE(ex.wait());
    EXPECT_FALSE(ex.response->isSucceed());
    EXPECT_FALSE(ex.response->getErrorBuffer().empty());
}

TEST(HttpClient, OversizedResponseFailsInsteadOfFillingMemory) {
    LoopbackServer server;
    server.http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(100000, 'z'), "text/plain");
    });
    server.start();
    // The body of 100000 bytes is far above this limit of 1000. The part that would have fitted is
    // not handed over either: the response data must be empty.
    HttpClient::getInstance()->setMaxResponseSize(1000);
    Exchange ex;
    ex.send(server.url("/big"));
    ASSERT_TRUE(ex.wait());
    EXPECT_FALSE(ex.response->isSucceed());
    EXPECT_TRUE(ex.response->getResponseData().empty());
}

// Cancelling must both close the connection and suppress the callback, which a silent server makes
// visible because it would never end the exchange itself.
TEST(HttpClient, CancelledRequestStopsAndNeverCallsBack) {
    RawHttpServer server("", true);
    Exchange ex;
    auto request = ex.send(server.url("/hang"));
    // Waits until the server has accepted the connection, so that cancel() meets a transfer under
    // way and not one still waiting to start.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return server.accepted() == 1; }));
    request->cancel();
    // The transfer is torn down: the server sees the connection close.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return server.closedByPeer() == 1; }));
    MainLoopWaiter::runFor(std::chrono::milliseconds(30));
    EXPECT_EQ(ex.calls, 0);
}

// Destroys the client after the server has answered but before a main loop step could deliver the
// reply, which must then be dropped.
TEST(HttpClient, DestroyedClientDropsRepliesInFlight) {
    LoopbackServer server;
    std::atomic<int> served{0};
    server.http().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("x", "text/plain");
        ++served;
    });
    server.start();
    // The owner lives to the end of the test, so the token can still be locked and a callback that
    // ran would be counted. A count of zero is therefore the client's doing and not the token's.
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> token = owner;
    int calls = 0;
    auto request = HttpRequest::create();
    request->setUrl(server.url("/x"));
    request->setResponseCallback([token, &calls](HttpClient*, std::shared_ptr<HttpResponse>) {
        if (token.lock()) ++calls;
    });
    HttpClient::getInstance()->send(request);
    // No main loop step may happen during this wait either, or the callback would run before the
    // client is destroyed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (served == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the reply reach the queue
    HttpClient::destroyInstance();
    MainLoopWaiter::runFor(std::chrono::milliseconds(30));
    EXPECT_EQ(calls, 0);

    // A fresh client works after that.
    Exchange ex;
    // Asking for the instance again creates a new client, so destroying the old one does not end
    // networking for the program.
    ex.send(server.url("/x"));
    ASSERT_TRUE(ex.wait());
    EXPECT_EQ(ex.response->getResponseCode(), 200);
}
