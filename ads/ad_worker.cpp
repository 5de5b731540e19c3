// SPDX-License-Identifier: MIT
#include "ads/ad_worker.h"

#include <cstdlib>
#include <filesystem>

#include "ads/http.h"
#include "base/paths.h"
#include "base/whole_file.h"
#include "core/ad_page.h"

namespace zuvo {
namespace {

constexpr const char* kFirstAdHost = "http://ads1.zuvo.example";
constexpr const char* kSecondAdHost = "http://ads2.zuvo.example";

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

std::vector<std::string> adHosts() {
    if (const char* configured = std::getenv("ZUVO_AD_HOSTS"); configured && *configured) {
        const std::string text = configured;
        const size_t comma = text.find(',');
        if (comma == std::string::npos) return {withoutTrailingSlash(text), withoutTrailingSlash(text)};
        return {withoutTrailingSlash(text.substr(0, comma)), withoutTrailingSlash(text.substr(comma + 1))};
    }
    return {kFirstAdHost, kSecondAdHost};
}

TMyThread::TMyThread(AdDisplay& display, Platform& platform, std::vector<std::string> hosts, AdFetchLimits limits)
    : display_(display),
      platform_(platform),
      displayAlive_(display.lifeToken()),
      hosts_(std::move(hosts)),
      programFolder_(display.programFolder),
      limits_(limits) {}

TMyThread::~TMyThread() {
    cancelled_ = true;
    {
        std::lock_guard lock(httpMutex_);
        if (http_) http_->wake();
    }
    if (thread_.joinable()) thread_.join();
}

void TMyThread::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void TMyThread::wait() {
    if (thread_.joinable()) thread_.join();
}

// Runs step on the user-interface thread, unless the display has gone by then.
template <class Step>
void TMyThread::post(Step step) {
    platform_.runOnUiThread([alive = displayAlive_, display = &display_, step = std::move(step)]() mutable {
        if (alive.lock()) step(*display);
    });
}

void TMyThread::run() {
    if (hosts_.empty() || cancelled_) return;
    const std::unique_ptr<AdHttp> http = openAdHttp(cancelled_, limits_);
    if (!http) return;
    {
        // Under the lock the window either sees the connection to wake, or this sees the cancellation.
        std::lock_guard lock(httpMutex_);
        if (cancelled_) return;
        http_ = http.get();
    }
    fetch(*http);
    std::lock_guard lock(httpMutex_);
    http_ = nullptr;
}

void TMyThread::fetch(AdHttp& http) {
    std::string base = hosts_.front();
    std::string page;
    bool valid = http.get(base + kAdPagePath, page, limits_.pageBytes) && isAdPage(page);
    if (!valid && !cancelled_) {
        base = hosts_.size() > 1 ? hosts_[1] : hosts_.front();
        valid = http.get(base + kAdPagePath, page, limits_.pageBytes) && isAdPage(page);
    }
    if (!valid || cancelled_) return;

    AdLists lists = readAdPage(page);
    const std::int32_t bannerCount = lists.AdCount;
    const std::vector<std::string> files = lists.AdFile;
    post([lists = std::move(lists)](AdDisplay& display) mutable { display.listsArrived(std::move(lists)); });

    for (std::int32_t n = 1; n <= bannerCount; ++n) {
        if (cancelled_) return;
        post([n](AdDisplay& display) { display.fetchingBanner(n); });
        const std::string& name = files[static_cast<size_t>(n)];
        std::string path;
        // A refused name is skipped: nothing is fetched or written for it, and the run goes on.
        if (isSafeBannerName(name)) {
            path = programFolder_ + name;
            std::error_code ignored;
            if (!std::filesystem::exists(toPath(path), ignored)) {
                std::string banner;
                if (http.get(base + "/" + bannerAddressPath(name), banner, limits_.bannerBytes)) {
                    if (!replaceFile(path, banner)) return;
                }
            }
        }
        if (n == 1) post([path](AdDisplay& display) { display.handOver(path); });
    }
    if (!cancelled_) post([](AdDisplay& display) { display.startRotation(); });
}

}  // namespace zuvo
