// SPDX-License-Identifier: MIT
#include "tests/support/http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <stdexcept>

namespace zuvo::test {
namespace {

// The few places where Winsock and POSIX sockets differ in name only.
#ifdef _WIN32
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kSocketFlags = 0;
constexpr int kSendFlags = 0;
using Length = int;
int closeSocket(Socket socket) { return ::closesocket(socket); }
int pollSockets(pollfd* sockets, unsigned long count, int timeoutMs) { return ::WSAPoll(sockets, count, timeoutMs); }

// Winsock is started once for the process and never stopped: servers come and go in every test.
void startSockets() {
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw std::runtime_error("WSAStartup failed");
}
#else
constexpr Socket kNoSocket = -1;
constexpr int kSocketFlags = SOCK_CLOEXEC;
constexpr int kSendFlags = MSG_NOSIGNAL;
using Length = socklen_t;
int closeSocket(Socket socket) { return ::close(socket); }
int pollSockets(pollfd* sockets, nfds_t count, int timeoutMs) { return ::poll(sockets, count, timeoutMs); }
void startSockets() {}
#endif

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

Socket newSocket() {
    startSockets();
    const Socket fd = ::socket(AF_INET, SOCK_STREAM | kSocketFlags, 0);
    if (fd == kNoSocket) throw std::runtime_error("socket failed");
    return fd;
}

Socket listenOnLoopback(int& port) {
    const Socket fd = newSocket();
    sockaddr_in address = loopback(0);
    Length length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closeSocket(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

HttpServer::HttpServer() {
    listener_ = listenOnLoopback(port_);
    if (::listen(listener_, 16) != 0) {
        closeSocket(listener_);
        throw std::runtime_error("listen failed");
    }
    thread_ = std::thread([this] { serve(); });
}

HttpServer::~HttpServer() {
    // The server's thread waits in accept: a connection of our own wakes it to see that it is to stop.
    stopping_ = true;
    const Socket waker = newSocket();
    const sockaddr_in address = loopback(port_);
    if (::connect(waker, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Nothing better can be done: the thread then ends at the next connection.
    }
    thread_.join();
    closeSocket(waker);
    for (Socket connection : hanging_) closeSocket(connection);
    closeSocket(listener_);
}

std::string HttpServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void HttpServer::reply(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

void HttpServer::redirect(const std::string& path, const std::string& location) {
    std::lock_guard lock(mutex_);
    replies_[path] = {302, "", false};
    locations_[path] = location;
}

int HttpServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

void HttpServer::serve() {
    for (;;) {
        const Socket connection = ::accept(listener_, nullptr, nullptr);
        if (stopping_) {
            if (connection != kNoSocket) closeSocket(connection);
            return;
        }
        if (connection != kNoSocket) answer(connection);
    }
}

void HttpServer::answer(Socket connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{connection, POLLIN, 0};
        if (pollSockets(&readable, 1, 2000) <= 0) break;
        const auto got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
    }
    // "GET /path HTTP/1.1"
    const size_t first = request.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : request.find(' ', first + 1);
    const std::string path = second == std::string::npos ? "" : request.substr(first + 1, second - first - 1);
    Reply reply{404, "not here", false};
    std::string headers;
    {
        std::lock_guard lock(mutex_);
        ++requests_[path];
        if (auto found = replies_.find(path); found != replies_.end()) reply = found->second;
        if (auto found = locations_.find(path); found != locations_.end()) {
            headers = "Location: " + found->second + "\r\n";
        }
    }
    if (reply.hang) {
        hanging_.push_back(connection);
        return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                           " Reply\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n" + headers +
                           "Connection: close\r\n\r\n" + reply.body;
    size_t sent = 0;
    while (sent < response.size()) {
        // Winsock counts in int: a large body goes in pieces it can take.
        const size_t piece = std::min<size_t>(response.size() - sent, 1 << 20);
        const auto put = ::send(connection, response.data() + sent, static_cast<int>(piece), kSendFlags);
        if (put <= 0) break;
        sent += static_cast<size_t>(put);
    }
    closeSocket(connection);
}

std::string refusingBase() {
    int port = 0;
    const Socket fd = listenOnLoopback(port);
    closeSocket(fd);  // bound once, now free and unlistened: connections are refused
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace zuvo::test
