// SPDX-License-Identifier: MIT
#include "tools/console.h"

namespace zuvo {

// The terminal takes UTF-8 as it is.

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace zuvo
