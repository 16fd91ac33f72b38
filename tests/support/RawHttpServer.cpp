/*
 * Answers loopback connections with a fixed reply, whatever the request says. The constructor
 * opens the listening socket and starts one thread, which accepts, serves and watches held
 * connections in turn. Only that thread touches held_ until the destructor has joined it, so the
 * list needs no lock; the counters and the stop flag are atomic because other threads use them.
 */
#include "support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

RawHttpServer::RawHttpServer(std::string reply, bool holdOpen) : reply_(std::move(reply)), holdOpen_(holdOpen) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("cannot listen on loopback");
    }
    socklen_t len = sizeof(addr);
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, since run() uses the listening socket at once.
    thread_ = std::thread([this] { run(); });
}

RawHttpServer::~RawHttpServer() {
    stop_ = true;
    // The join must come before the closes, as the thread may still be using these sockets.
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listenFd_);
}

std::string RawHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void RawHttpServer::run() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ and look at held connections even when nobody
        // connects.
        if (::poll(&p, 1, 20) > 0) {
            int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd >= 0) {
                ++accepted_;
                serve(fd);
            }
        }
        checkHeld();
    }
}

void RawHttpServer::serve(int fd) {
    // Read the request head; a body, if any, is left unread.
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    char buffer[4096];
    // Ends at the blank line after the headers, after two seconds, on stop, or when the peer
    // closes or fails; the reply is attempted in each case.
    while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    size_t sent = 0;
    while (sent < reply_.size()) {
        // send may take only part of the reply, so the loop goes on from sent. MSG_NOSIGNAL turns
        // a vanished peer into an error instead of a SIGPIPE.
        ssize_t n = ::send(fd, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    if (holdOpen_) {
        held_.push_back(fd);
    } else {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

void RawHttpServer::checkHeld() {
    for (size_t i = 0; i < held_.size();) {
        pollfd p{held_[i], POLLIN, 0};
        char c;
        // Readable with nothing to receive means the peer has closed or failed. If a byte does
        // arrive, such as unread body data, it is dropped and the connection stays held.
        if (::poll(&p, 1, 0) > 0 && ::recv(held_[i], &c, 1, MSG_DONTWAIT) <= 0) {
            ::close(held_[i]);
            // The next entry moves into slot i, so i must not advance here.
            held_.erase(held_.begin() + static_cast<long>(i));
            ++closedByPeer_;
        } else {
            ++i;
        }
    }
}

}  // namespace testsupport
