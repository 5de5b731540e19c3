// SPDX-License-Identifier: MIT
// The exam's time left, computed afresh from the steady clock each time it is needed, never counted down by ticks:
// setting the time of day back or forth during an exam leaves it as it is.
#pragma once

#include <cstdint>
#include <string>

#include "core/platform.h"

namespace zuvo {

// Milliseconds left of an exam of `minutes` that began at start, at now (both steady stamps); zero or less once the
// time is up.
std::int64_t remainingMs(SteadyMs start, int minutes, SteadyMs now);

// "hh:mm:ss" of the magnitude of ms, the seconds cut, not rounded: one second into 45 minutes is 00:44:59.
std::string formatCountdown(std::int64_t ms);

}  // namespace zuvo
