// SPDX-License-Identifier: MIT
#include <iconv.h>

#include <cerrno>

#include "bank/gbk_codec.h"
#include "base/error.h"

namespace zuvo::gbk_codec {
namespace {

constexpr const char* kGbk = "CP936";

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw Error(std::string("No text conversion from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    size_t convert(std::string_view in, std::string& out) {
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buffer[1024];
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            size_t rc = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) break;
        }
        return in.size() - left;
    }

  private:
    iconv_t cd_;
};

}  // namespace

// Opening a conversion costs more than converting a question's text: each thread keeps one of each direction.
size_t decodePrefix(std::string_view gbk, std::string& utf8) {
    static thread_local Converter toUtf8("UTF-8", kGbk);
    return toUtf8.convert(gbk, utf8);
}

size_t encodePrefix(std::string_view utf8, std::string& gbk) {
    static thread_local Converter toGbk(kGbk, "UTF-8");
    return toGbk.convert(utf8, gbk);
}

}  // namespace zuvo::gbk_codec
