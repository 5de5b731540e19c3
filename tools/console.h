// SPDX-License-Identifier: MIT
// The bank tool's command line and console, in UTF-8 on every system. On Windows the narrow command line is in the
// ANSI code page, which cannot hold a Chinese path on most machines, so the arguments come from the UTF-16 one; and
// text for a console goes to it as UTF-16, whatever its code page. Redirected output stays UTF-8 bytes.
#pragma once

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace zuvo {

// While it lives, std::cout and std::cerr show UTF-8 on a console.
class Utf8Console {
  public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

  private:
    std::unique_ptr<std::streambuf> out_, err_;
    std::streambuf* previousOut_ = nullptr;
    std::streambuf* previousErr_ = nullptr;
};

}  // namespace zuvo
