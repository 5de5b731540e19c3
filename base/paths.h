// SPDX-License-Identifier: MIT
// Every path the program holds is UTF-8 text, on every system. Where a path meets the system it takes the system's
// form: std::filesystem::path here, and on Windows UTF-16 for the wide calls. A path never goes through the
// narrow code page of Windows, which cannot name a Chinese user's home folder on a non-Chinese system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo {

std::filesystem::path toPath(std::string_view utf8);
std::string fromPath(const std::filesystem::path& path);

// The program's command line, its name first, as UTF-8. On Windows it comes from the UTF-16 command line: the narrow
// one is in the ANSI code page, which cannot hold a Chinese path on most machines.
std::vector<std::string> commandLine(int argc, char** argv);

#ifdef _WIN32
// UTF-8 to UTF-16 and back; bytes that are not UTF-8 become U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
#endif

}  // namespace zuvo
