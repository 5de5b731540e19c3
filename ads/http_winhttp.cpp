// SPDX-License-Identifier: MIT
// The ad worker's HTTP on Windows: WinHTTP in its asynchronous mode. Every call returns at once and the worker
// waits for its completion on an event, beside the window's cancellation and the run's deadline, so that neither
// a host that hangs nor one that trickles holds the worker. Every handle is opened and closed on the worker's
// thread: the window only sets an event.
#include "ads/http.h"

#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <memory>
#include <vector>

#include "base/paths.h"

namespace zuvo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kReadChunk = 64 * 1024;

// One request's meeting point with WinHTTP's callback, which comes on threads of its own. WinHTTP holds its share
// from the moment the request handle carries it until that handle's closing is reported, and may write into the
// read buffer until then. A request cut short does not wait for that: closing a request does not always end a
// call in flight at once (Wine's WinHTTP ends a pending read only when the host sends or the socket times out).
struct Exchange {
    HANDLE completed = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);  // set once for each completed call
    DWORD status = 0;                                                   // which completion
    DWORD bytes = 0;  // read, for WINHTTP_CALLBACK_STATUS_READ_COMPLETE
    std::vector<char> buffer = std::vector<char>(kReadChunk);

    Exchange() = default;
    ~Exchange() {
        if (completed) ::CloseHandle(completed);
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
};

// WinHTTP's share of an exchange, as the request handle's context.
using Held = std::shared_ptr<Exchange>;

void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID, DWORD length) {
    // Only the request handle carries an exchange; the session's and the connection's callbacks carry nothing.
    auto* held = reinterpret_cast<Held*>(context);
    if (held == nullptr) return;
    Exchange& exchange = **held;
    switch (status) {
        case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
            delete held;  // the handle's last callback
            return;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
            exchange.bytes = length;
            break;
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            break;
        default:
            return;
    }
    exchange.status = status;
    ::SetEvent(exchange.completed);
}

struct Internet {
    HINTERNET handle = nullptr;
    explicit Internet(HINTERNET opened) : handle(opened) {}
    ~Internet() {
        if (handle) ::WinHttpCloseHandle(handle);
    }
    Internet(const Internet&) = delete;
    Internet& operator=(const Internet&) = delete;
};

class WinHttp final : public AdHttp {
  public:
    WinHttp(const std::atomic<bool>& cancelled, const AdFetchLimits& limits) : cancelled_(cancelled), limits_(limits) {
        cancel_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // The proxy the learner set for the system where Windows has it (8.1 on), else WinHTTP's own setting.
        session_ = ::WinHttpOpen(L"zuvo", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
        if (!session_) {
            session_ = ::WinHttpOpen(L"zuvo", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
        }
        const int connectMs = static_cast<int>(limits_.connectTimeoutMs);
        const int totalMs = static_cast<int>(limits_.totalTimeoutMs);
        // Name resolution counts towards the connection's time, as it does for libcurl; the whole request is
        // bounded by the deadline of get() besides.
        ready_ = cancel_ && session_ && ::WinHttpSetTimeouts(session_, connectMs, connectMs, totalMs, totalMs) &&
                 ::WinHttpSetStatusCallback(session_, &onStatus,
                                            WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                                            0) != WINHTTP_INVALID_STATUS_CALLBACK;
    }

    ~WinHttp() override {
        if (session_) ::WinHttpCloseHandle(session_);
        if (cancel_) ::CloseHandle(cancel_);
    }

    bool ready() const { return ready_; }

    void wake() override { ::SetEvent(cancel_); }

    bool get(const std::string& url, std::string& body, std::size_t limit) override {
        body.clear();
        if (cancelled_) return false;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits_.totalTimeoutMs);

        const std::wstring wide = widen(url);
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = static_cast<DWORD>(-1);
        parts.dwUrlPathLength = static_cast<DWORD>(-1);
        parts.dwExtraInfoLength = static_cast<DWORD>(-1);
        if (!::WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) return false;
        if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
        object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        if (object.empty()) object = L"/";

        const Internet connection(::WinHttpConnect(session_, host.c_str(), parts.nPort, 0));
        if (!connection.handle) return false;
        // The path goes out as it is written: the banner names come escaped already, and an escape stays one.
        const DWORD flags =
            WINHTTP_FLAG_ESCAPE_DISABLE | (parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
        const Internet request(::WinHttpOpenRequest(connection.handle, L"GET", object.c_str(), nullptr,
                                                    WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
        if (!request.handle) return false;
        // A redirect is not followed, as on every system: its status is not a success, and the request fails.
        DWORD disabled = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES;
        if (!::WinHttpSetOption(request.handle, WINHTTP_OPTION_DISABLE_FEATURE, &disabled, sizeof disabled)) {
            return false;
        }
        // Waiting for the headers has a time-out of its own, 90 seconds unless told; the deadline bounds the wait
        // in any case, this only lets WinHTTP give up the socket as soon.
        DWORD headersMs = static_cast<DWORD>(limits_.totalTimeoutMs);
        ::WinHttpSetOption(request.handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headersMs, sizeof headersMs);

        const auto exchange = std::make_shared<Exchange>();
        if (!exchange->completed) return false;
        auto* held = new Held(exchange);
        auto context = reinterpret_cast<DWORD_PTR>(held);
        if (!::WinHttpSetOption(request.handle, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context)) {
            delete held;
            return false;
        }

        if (!::WinHttpSendRequest(request.handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                                  context) ||
            !await(*exchange, WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, deadline)) {
            return false;
        }
        if (!::WinHttpReceiveResponse(request.handle, nullptr) ||
            !await(*exchange, WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, deadline)) {
            return false;
        }
        DWORD status = 0;
        DWORD size = sizeof status;
        if (!::WinHttpQueryHeaders(request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                   WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
            status < 200 || status >= 300) {
            return false;
        }
        for (;;) {
            if (!::WinHttpReadData(request.handle, exchange->buffer.data(), kReadChunk, nullptr) ||
                !await(*exchange, WINHTTP_CALLBACK_STATUS_READ_COMPLETE, deadline)) {
                return false;
            }
            if (exchange->bytes == 0) return true;
            if (body.size() + exchange->bytes > limit) return false;
            body.append(exchange->buffer.data(), exchange->bytes);
        }
    }

  private:
    // Waits for the completion of the call just made. False on an error, a cancellation or the deadline; the
    // call may then still be in flight, and closing its request ends it.
    bool await(const Exchange& exchange, DWORD expected, Clock::time_point deadline) const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        const HANDLE events[2] = {exchange.completed, cancel_};
        const DWORD woke = ::WaitForMultipleObjects(2, events, FALSE, static_cast<DWORD>(left));
        return woke == WAIT_OBJECT_0 && !cancelled_ && exchange.status == expected;
    }

    const std::atomic<bool>& cancelled_;
    const AdFetchLimits& limits_;
    HANDLE cancel_ = nullptr;
    HINTERNET session_ = nullptr;
    bool ready_ = false;
};

}  // namespace

std::unique_ptr<AdHttp> openAdHttp(const std::atomic<bool>& cancelled, const AdFetchLimits& limits) {
    auto http = std::make_unique<WinHttp>(cancelled, limits);
    if (!http->ready()) return nullptr;
    return http;
}

}  // namespace zuvo
