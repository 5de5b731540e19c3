// SPDX-License-Identifier: MIT
// The ad worker's way to the network: one client of the worker's own, for the whole of one run, from the system's
// HTTP library (libcurl on Linux, WinHTTP on Windows). Everything above it, the hosts, the lists, the banner names
// and files, is the same on every system.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "ads/ad_worker.h"

namespace zuvo {

class AdHttp {
  public:
    virtual ~AdHttp() = default;

    // Called from another thread once the run's cancel flag is set: a request in progress ends at once, whatever
    // the host does, and none that follows goes to the network.
    virtual void wake() = 0;

    // GETs an http or https URL with no redirect followed. The body of a successful (2xx) response, of at most
    // limit bytes; false for anything else: another scheme, a refused or failed connection, another status, a
    // body over the limit, a time-out by the limits the client was made with, or a cancellation.
    virtual bool get(const std::string& url, std::string& body, std::size_t limit) = 0;
};

// The client for one run, or null when the system's library cannot be had: then no advertising is shown. The
// cancel flag and the limits outlive the client.
std::unique_ptr<AdHttp> openAdHttp(const std::atomic<bool>& cancelled, const AdFetchLimits& limits);

}  // namespace zuvo
