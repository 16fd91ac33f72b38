#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback socket server that answers every connection with fixed bytes, for replies no proper
// server sends: a stall, a body shorter than its Content-Length. With `holdOpen` it keeps each
// connection open after writing (until the peer leaves or the server is destroyed).
class RawHttpServer {
public:
    RawHttpServer(std::string reply, bool holdOpen);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    int accepted() const { return accepted_; }
    // Held connections the client has closed.
    int closedByPeer() const { return closedByPeer_; }

private:
    void run();
    void serve(int fd);
    void checkHeld();

    std::string reply_;
    bool holdOpen_;
    int listenFd_ = -1;
    int port_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> closedByPeer_{0};
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testsupport
