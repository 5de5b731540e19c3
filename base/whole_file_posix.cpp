// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/whole_file.h"
#include "base/whole_file_calls.h"

namespace zuvo {
namespace {

bool syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool put(const std::string& temporary, const std::string& target, Placing placing) {
    if (placing == Placing::Replace) return std::rename(temporary.c_str(), target.c_str()) == 0;
    // A hard link cannot replace a file.
    if (::link(temporary.c_str(), target.c_str()) == 0 || errno == EEXIST) return true;
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK) return false;
    if (regularFile(target)) return true;
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

}  // namespace

bool regularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool placeFile(const std::string& temporary, const std::string& target, Placing placing) {
    const bool placed = syncPath(temporary, O_RDONLY) && put(temporary, target, placing);
    const int error = errno;
    ::unlink(temporary.c_str());
    // Only for durability across a power cut; a folder that refuses fsync still holds the file.
    if (placed) syncPath(folderOf(target), O_RDONLY | O_DIRECTORY);
    errno = error;
    return placed;
}

int createNew(const std::string& path, unsigned mode) {
    ::unlink(path.c_str());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
}

bool createIfAbsent(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(kLearnerFileMode));
    return fd >= 0 && ::close(fd) == 0;
}

int openToRead(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int createUnique(std::string& pattern) { return ::mkstemp(pattern.data()); }

bool setMode(int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)) == 0; }

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool folderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

namespace calls {

long readSome(int fd, char* bytes, std::size_t size) { return ::read(fd, bytes, size); }
long writeSome(int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }
bool close(int fd) { return ::close(fd) == 0; }

unsigned modeOf(const std::string& path, unsigned fallback) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode : fallback;
}

}  // namespace calls

FolderLock::FolderLock(const std::string& folder)
    : handle_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderLock::~FolderLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (handle_ >= 0) ::close(static_cast<int>(handle_));
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

bool FolderLock::tryAlone() { return handle_ >= 0 && ::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0; }

void FolderLock::share() {
    if (handle_ < 0) return;
    while (::flock(static_cast<int>(handle_), LOCK_SH) != 0 && errno == EINTR) {
    }
}

}  // namespace zuvo
