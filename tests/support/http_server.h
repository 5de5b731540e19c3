// SPDX-License-Identifier: MIT
// A small HTTP server on 127.0.0.1 for the ad worker's tests: fixed replies by path, a count of requests, and
// replies that never come, for a host that accepts the connection and then hangs.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zuvo::test {

#ifdef _WIN32
using Socket = std::uintptr_t;  // the SOCKET of Winsock, without its header in every test
#else
using Socket = int;
#endif

class HttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        bool hang = false;
    };

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string base() const;
    // Paths without a reply get 404.
    void reply(const std::string& path, Reply reply);
    // A "302 Found" to location.
    void redirect(const std::string& path, const std::string& location);
    int requests(const std::string& path) const;

  private:
    void serve();
    void answer(Socket connection);

    Socket listener_{};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::string> locations_;
    std::map<std::string, int> requests_;
    std::vector<Socket> hanging_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens: every connection is refused.
std::string refusingBase();

}  // namespace zuvo::test
