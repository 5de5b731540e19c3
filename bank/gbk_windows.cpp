// SPDX-License-Identifier: MIT
#include <windows.h>

#include <algorithm>
#include <optional>

#include "bank/gbk.h"
#include "bank/gbk_codec.h"
#include "base/paths.h"

namespace zuvo::gbk_codec {
namespace {

constexpr UINT kGbk = 936;

bool isPrivateUse(wchar_t unit) { return unit >= 0xE000 && unit <= 0xF8FF; }

// Strict: nothing where the bytes are not valid in the code page or read as a character of private use.
std::optional<std::wstring> toUtf16(UINT codePage, std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
    if (std::any_of(wide.begin(), wide.end(), isPrivateUse)) return std::nullopt;
    return wide;
}

// Without a best fit: a character that code page 936 would write as a look-alike, or as its default "?", has no
// GBK bytes.
std::optional<std::string> toGbk(std::wstring_view wide) {
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length =
        ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::optional<std::string> decode(std::string_view gbk) {
    std::optional<std::wstring> wide = toUtf16(kGbk, gbk);
    if (!wide) return std::nullopt;
    return narrow(*wide);
}

std::optional<std::string> encode(std::string_view utf8) {
    std::optional<std::wstring> wide = toUtf16(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    return toGbk(*wide);
}

// As glibc reads GBK: a byte below 0x81 or 0xFF stands alone, any other byte leads a pair.
size_t gbkCharacterLength(std::string_view gbk) {
    const auto lead = static_cast<unsigned char>(gbk.front());
    if (lead <= 0x80 || lead == 0xFF) return 1;
    return gbk.size() >= 2 ? 2 : 0;
}

// The system says only whether a whole text converts, not where it fails: the text goes in one call, and only a
// text that fails is walked character by character to find the run before its first bad one.
template <class Convert>
size_t convertPrefix(std::string_view in, std::string& out, size_t (*characterLength)(std::string_view),
                     Convert convert) {
    if (in.empty()) return 0;
    if (std::optional<std::string> whole = convert(in)) {
        out += *whole;
        return in.size();
    }
    size_t end = 0;
    while (end < in.size()) {
        const size_t length = characterLength(in.substr(end));
        if (length == 0 || !convert(in.substr(end, length))) break;
        end += length;
    }
    if (end > 0) out += *convert(in.substr(0, end));
    return end;
}

}  // namespace

size_t decodePrefix(std::string_view gbk, std::string& utf8) {
    return convertPrefix(gbk, utf8, gbkCharacterLength, decode);
}

size_t encodePrefix(std::string_view utf8, std::string& gbk) {
    return convertPrefix(utf8, gbk, utf8CharacterLength, encode);
}

}  // namespace zuvo::gbk_codec
