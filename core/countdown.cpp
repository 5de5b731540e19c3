// SPDX-License-Identifier: MIT
#include "core/countdown.h"

#include <cstdio>

namespace zuvo {

std::int64_t remainingMs(SteadyMs start, int minutes, SteadyMs now) {
    return start - now + std::int64_t{minutes} * 60000;
}

std::string formatCountdown(std::int64_t ms) {
    const std::int64_t seconds = (ms < 0 ? -ms : ms) / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

}  // namespace zuvo
