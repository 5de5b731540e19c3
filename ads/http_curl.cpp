// SPDX-License-Identifier: MIT
// The ad worker's HTTP on Linux: libcurl, loaded by the worker when it first goes to the network.
#include <curl/curl.h>
#include <dlfcn.h>

#include <optional>
#include <type_traits>

#include "ads/http.h"

namespace zuvo {
namespace {

// The name of libcurl's binary interface, unchanged since 2006.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// libcurl and the dozens of libraries under it cost the program's start tens of milliseconds and several
// mebibytes, for advertising the window does not need to come up: the worker loads it on its own thread, when it
// first goes to the network.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
};

// The library, loaded and initialised once for the process; null when it cannot be, which only means no advertising.
const Curl* curl() {
    static const std::optional<Curl> loaded = []() -> std::optional<Curl> {
        void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return std::nullopt;
        Curl api;
        bool complete = true;
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            complete = complete && function != nullptr;
        };
        bind(api.global_init, "curl_global_init");
        bind(api.easy_init, "curl_easy_init");
        bind(api.easy_cleanup, "curl_easy_cleanup");
        bind(api.easy_reset, "curl_easy_reset");
        bind(api.easy_setopt, "curl_easy_setopt");
        bind(api.easy_getinfo, "curl_easy_getinfo");
        bind(api.multi_init, "curl_multi_init");
        bind(api.multi_cleanup, "curl_multi_cleanup");
        bind(api.multi_add_handle, "curl_multi_add_handle");
        bind(api.multi_remove_handle, "curl_multi_remove_handle");
        bind(api.multi_perform, "curl_multi_perform");
        bind(api.multi_poll, "curl_multi_poll");
        bind(api.multi_wakeup, "curl_multi_wakeup");
        bind(api.multi_info_read, "curl_multi_info_read");
        if (!complete || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
        return api;
    }();
    return loaded ? &*loaded : nullptr;
}

// One curl handle of the worker's own, driven through a multi handle so that the window can wake it and cancel
// a request at once, whatever the host does.
class CurlHttp final : public AdHttp {
  public:
    CurlHttp(const Curl& curl, const std::atomic<bool>& cancelled, const AdFetchLimits& limits)
        : curl_(curl), cancelled_(cancelled), limits_(limits) {
        easy_ = curl_.easy_init();
        multi_ = curl_.multi_init();
    }
    ~CurlHttp() override {
        curl_.multi_cleanup(multi_);
        curl_.easy_cleanup(easy_);
    }

    void wake() override {
        if (multi_) curl_.multi_wakeup(multi_);
    }

    bool get(const std::string& url, std::string& body, std::size_t limit) override {
        if (!easy_ || !multi_) return false;
        body.clear();
        Sink sink{body, limit};
        curl_.easy_reset(easy_);
        curl_.easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_.easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_.easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_.easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_.easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_.easy_setopt(easy_, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        curl_.easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlHttp::write);
        curl_.easy_setopt(easy_, CURLOPT_WRITEDATA, &sink);
        if (curl_.multi_add_handle(multi_, easy_) != CURLM_OK) return false;
        CURLcode result = CURLE_FAILED_INIT;
        for (;;) {
            int running = 0;
            if (curl_.multi_perform(multi_, &running) != CURLM_OK) break;
            if (running == 0) {
                int queued = 0;
                while (CURLMsg* message = curl_.multi_info_read(multi_, &queued)) {
                    if (message->msg == CURLMSG_DONE) result = message->data.result;
                }
                break;
            }
            if (cancelled_) break;
            curl_.multi_poll(multi_, nullptr, 0, 1000, nullptr);
            if (cancelled_) break;
        }
        curl_.multi_remove_handle(multi_, easy_);
        if (cancelled_ || result != CURLE_OK) return false;
        long status = 0;
        curl_.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        return status >= 200 && status < 300;
    }

  private:
    struct Sink {
        std::string& body;
        std::size_t limit;
    };

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* sink = static_cast<Sink*>(user);
        const size_t bytes = size * count;
        // A body over the limit fails the request: returning less than was given aborts the transfer.
        if (sink->body.size() + bytes > sink->limit) return 0;
        sink->body.append(data, bytes);
        return bytes;
    }

    const Curl& curl_;
    const std::atomic<bool>& cancelled_;
    const AdFetchLimits& limits_;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
};

}  // namespace

std::unique_ptr<AdHttp> openAdHttp(const std::atomic<bool>& cancelled, const AdFetchLimits& limits) {
    const Curl* api = curl();
    if (api == nullptr) return nullptr;
    return std::make_unique<CurlHttp>(*api, cancelled, limits);
}

}  // namespace zuvo
