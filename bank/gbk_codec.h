// SPDX-License-Identifier: MIT
// The system's half of the GBK border (iconv here, code page 936 on Windows). Both halves accept the same text:
// GBK with the euro sign at 0x80, and nothing that the two systems read differently. Code page 936 maps its
// user-defined areas and the byte 0xFF to the Private Use Area, glibc maps none of them: such a character means
// nothing outside the machine that wrote it, so neither half reads or writes one.
#pragma once

#include <string>
#include <string_view>

namespace zuvo::gbk_codec {

// Each converts the longest run of whole, valid characters at the start of its input, appends it to out, and
// returns how many input bytes it took. It stops before the first character that is broken or that the other
// encoding cannot hold.
size_t decodePrefix(std::string_view gbk, std::string& utf8);
size_t encodePrefix(std::string_view utf8, std::string& gbk);

}  // namespace zuvo::gbk_codec
