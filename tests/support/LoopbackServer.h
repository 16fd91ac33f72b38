#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace testsupport {

// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread. Register routes on
// http() first, then start(); the destructor stops and joins.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& http() { return server_; }
    void start();
    void stop();

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // A port that nothing listens on (bound once, then closed).
    static int unusedPort();

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace testsupport
