// SPDX-License-Identifier: MIT
#include "bank/gbk.h"

#include <cstdio>

#include "bank/gbk_codec.h"
#include "base/error.h"

namespace zuvo {

size_t utf8CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : (lead & 0xF0) == 0xE0       ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    if (length == 0 || length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    }
    // An overlong form, a surrogate or a code point beyond U+10FFFF is no character, whatever its shape.
    const auto second = length > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

namespace {

using Convert = size_t (*)(std::string_view in, std::string& out);

std::string convertStrict(std::string_view in, Convert convert, const char* fromName) {
    std::string out;
    const size_t done = convert(in, out);
    if (done != in.size()) {
        char where[64];
        std::snprintf(where, sizeof where, " at byte %zu", done + 1);
        // A well-formed character that the target cannot hold is named, so the writer knows what to replace.
        const size_t length = convert == gbk_codec::encodePrefix ? utf8CharacterLength(in.substr(done)) : 0;
        if (length > 0) {
            throw Error("'" + std::string(in.substr(done, length)) + "' cannot be written in GBK" + where);
        }
        throw Error(std::string("Text is not valid ") + fromName + where);
    }
    return out;
}

}  // namespace

std::string utf8ToGbk(std::string_view utf8) { return convertStrict(utf8, gbk_codec::encodePrefix, "UTF-8"); }

std::string gbkToUtf8(std::string_view gbk) { return convertStrict(gbk, gbk_codec::decodePrefix, "GBK"); }

namespace {

// Converts the valid GBK runs and writes each byte between them as `mark` makes it.
template <class Mark>
std::string convertAround(std::string_view gbk, Mark mark) {
    std::string out;
    while (!gbk.empty()) {
        gbk.remove_prefix(gbk_codec::decodePrefix(gbk, out));
        if (gbk.empty()) break;
        mark(static_cast<unsigned char>(gbk.front()), out);
        gbk.remove_prefix(1);
    }
    return out;
}

}  // namespace

std::string gbkToUtf8Lenient(std::string_view gbk) {
    return convertAround(gbk, [](unsigned char byte, std::string& out) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out += escaped;
    });
}

std::string gbkToUtf8Shown(std::string_view gbk) {
    return convertAround(gbk, [](unsigned char, std::string& out) { out += "\uFFFD"; });
}

}  // namespace zuvo
