// SPDX-License-Identifier: MIT
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <iostream>

#include "base/paths.h"
#include "tools/console.h"

namespace zuvo {
namespace {

// How much of text is whole characters: one cut at the end waits for the rest of it.
size_t wholeLength(std::string_view text) {
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        const size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needs > back ? text.size() - back : text.size();
    }
    return text.size();
}

// Collects UTF-8 and writes whole characters to the console as UTF-16.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}
    ~ConsoleBuffer() override { write(pending_.size()); }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char byte = traits_type::to_char_type(c);
            xsputn(&byte, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        pending_.append(bytes, static_cast<size_t>(count));
        if (pending_.size() >= 4096) sync();
        return count;
    }
    int sync() override { return write(wholeLength(pending_)) ? 0 : -1; }

  private:
    bool write(size_t end) {
        const std::wstring wide = widen(std::string_view(pending_).substr(0, end));
        pending_.erase(0, end);
        DWORD written = 0;
        return wide.empty() ||
               ::WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }

    HANDLE console_;
    std::string pending_;
};

// A console's own buffer, or nothing where the stream goes to a file or a pipe.
std::unique_ptr<std::streambuf> consoleBuffer(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode)) return nullptr;
    return std::make_unique<ConsoleBuffer>(handle);
}

}  // namespace

Utf8Console::Utf8Console() : out_(consoleBuffer(STD_OUTPUT_HANDLE)), err_(consoleBuffer(STD_ERROR_HANDLE)) {
    if (out_) previousOut_ = std::cout.rdbuf(out_.get());
    if (err_) previousErr_ = std::cerr.rdbuf(err_.get());
}

Utf8Console::~Utf8Console() {
    if (out_) {
        std::cout.flush();
        std::cout.rdbuf(previousOut_);
    }
    if (err_) std::cerr.rdbuf(previousErr_);
}

}  // namespace zuvo
