// SPDX-License-Identifier: MIT
// What whole_file.h does alike on every system, over the calls of whole_file_posix.cpp or whole_file_windows.cpp.
#include "base/whole_file.h"

#include <cerrno>

#include "base/whole_file_calls.h"

namespace zuvo {

bool writeAll(int fd, const char* bytes, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const long put = calls::writeSome(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

Copied copyAll(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const long got = calls::readSome(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Copied::ReadFailed;
        if (got == 0) return Copied::All;
        if (!writeAll(to, buffer, static_cast<std::size_t>(got))) return Copied::WriteFailed;
    }
}

bool OpenFile::close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || calls::close(fd);
}

bool replaceFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".part";
    // A learner who keeps a file closer than usual keeps it so.
    const unsigned mode = calls::modeOf(path, kLearnerFileMode) & kLearnerFileMode;
    OpenFile file(createNew(temporary, mode));
    if (file.get() < 0) return false;
    const bool written = writeAll(file.get(), bytes.data(), bytes.size());
    const int error = errno;
    if (!file.close() || !written) {
        if (!written) errno = error;
        removeFile(temporary);
        return false;
    }
    return placeFile(temporary, path, Placing::Replace);
}

}  // namespace zuvo
