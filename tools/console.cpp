// SPDX-License-Identifier: MIT
#include "tools/console.h"

namespace zuvo {

// Arguments are bytes here, UTF-8 as every path the program holds, and the terminal takes UTF-8 as it is.
std::vector<std::string> commandLineArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace zuvo
