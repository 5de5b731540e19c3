// SPDX-License-Identifier: MIT
// whole_file.h on Windows: handles opened with UTF-16 paths, turned into the C library's descriptors where the
// callers read and write. A file is never opened through a link where the POSIX side refuses to follow one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include "base/paths.h"
#include "base/whole_file.h"
#include "base/whole_file_calls.h"

namespace zuvo {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The C library's errno for the system's last error, so that strerror tells the learner why in words of its own.
void setErrno() {
    switch (::GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            errno = ENOENT;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        case ERROR_NOT_SAME_DEVICE:
            errno = EXDEV;
            break;
        case ERROR_WRITE_PROTECT:
            errno = EROFS;
            break;
        case ERROR_DIRECTORY:
            errno = ENOTDIR;
            break;
        case ERROR_FILENAME_EXCED_RANGE:
            errno = ENAMETOOLONG;
            break;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER:
            errno = EINVAL;
            break;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            errno = ENOMEM;
            break;
        case ERROR_TOO_MANY_OPEN_FILES:
            errno = EMFILE;
            break;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            errno = ENOSYS;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_CURRENT_DIRECTORY:
            errno = EACCES;
            break;
        default:
            errno = EIO;
    }
}

// The attributes of the name itself, a link not followed; INVALID_FILE_ATTRIBUTES for nothing there.
DWORD attributesOf(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

bool isFolder(const std::wstring& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The descriptor over handle, which it then owns; -1 with errno set, the handle closed, on failure.
int descriptorOf(HANDLE handle, int flags) {
    if (handle == INVALID_HANDLE_VALUE) {
        setErrno();
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) ::CloseHandle(handle);
    return fd;
}

// Made anew, exclusively: whatever is at the name, a link included, makes it fail with EEXIST.
int createExclusive(const std::wstring& path, unsigned mode) {
    // The one bit of a mode Windows keeps: a file without the owner's write is read-only.
    const DWORD attributes = (mode & 0200) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    return descriptorOf(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                      attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                        0);
}

// Writes the file's data through to the disk, as fsync does; the file itself, never a link's target.
bool flushToDisk(const std::wstring& path) {
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setErrno();
        return false;
    }
    const bool flushed = ::FlushFileBuffers(handle);
    if (!flushed) setErrno();
    const int error = errno;
    ::CloseHandle(handle);
    errno = error;
    return flushed;
}

// Whole, and through to the disk: the new name and the file's place in the folder are written before it returns.
bool put(const std::wstring& temporary, const std::wstring& target, Placing placing) {
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (placing == Placing::Replace) flags |= MOVEFILE_REPLACE_EXISTING;
    if (::MoveFileExW(temporary.c_str(), target.c_str(), flags)) return true;
    const DWORD error = ::GetLastError();
    // Without MOVEFILE_REPLACE_EXISTING the move fails, in one step, on a file that is there: that one stays.
    if (placing == Placing::KeepExisting && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        return true;
    }
    setErrno();
    return false;
}

bool removeName(const std::wstring& path) {
    if (::DeleteFileW(path.c_str())) return true;
    const DWORD attributes = attributesOf(path);
    // What unlink may remove, DeleteFileW may not: a read-only file, or a link to a folder.
    if (::GetLastError() == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (::RemoveDirectoryW(path.c_str())) return true;
        } else if ((attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) &&
                ::DeleteFileW(path.c_str())) {
                return true;
            }
        }
    }
    setErrno();
    return false;
}

HANDLE asHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string inFolder(const std::string& folder, const std::string& name) {
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return folder + (separated ? "" : "\\") + name;
}

// The whole file's first byte stands for the folder.
bool lockFirstByte(std::intptr_t handle, DWORD flags) {
    OVERLAPPED at{};
    return ::LockFileEx(asHandle(handle), flags, 0, 1, 0, &at);
}

void unlockFirstByte(std::intptr_t handle) {
    OVERLAPPED at{};
    ::UnlockFileEx(asHandle(handle), 0, 1, 0, &at);
}

}  // namespace

bool regularFile(const std::string& path) {
    // Opened, not only looked at, so that a link to a file counts as the file.
    const HANDLE handle =
        ::CreateFileW(widen(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = ::GetFileInformationByHandle(handle, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && ::GetFileType(handle) == FILE_TYPE_DISK;
    ::CloseHandle(handle);
    return regular;
}

bool placeFile(const std::string& temporary, const std::string& target, Placing placing) {
    const std::wstring from = widen(temporary);
    const bool placed = flushToDisk(from) && put(from, widen(target), placing);
    const int error = errno;
    removeName(from);
    errno = error;
    return placed;
}

int createNew(const std::string& path, unsigned mode) {
    const std::wstring wide = widen(path);
    removeName(wide);
    return createExclusive(wide, mode);
}

bool createIfAbsent(const std::string& path) {
    const std::wstring wide = widen(path);
    const int fd = createExclusive(wide, kLearnerFileMode);
    if (fd >= 0) return ::_close(fd) == 0;
    if (errno != EEXIST) return false;
    // Something is there: a file stays as it is; anything else is refused, as opening it would be.
    const DWORD attributes = attributesOf(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        setErrno();
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        errno = ELOOP;
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        errno = EISDIR;
        return false;
    }
    return true;
}

int openToRead(const std::string& path) {
    const std::wstring wide = widen(path);
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const int fd = descriptorOf(handle, _O_RDONLY);
    if (fd < 0 && errno == EACCES && isFolder(wide)) errno = EISDIR;
    return fd;
}

int createUnique(std::string& pattern) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t at = pattern.size() - 6;
    // Seeded anew by every call, so that simultaneous starts, threads or processes, try apart.
    std::uint64_t seed = (::GetTickCount64() << 20) ^ (std::uint64_t{::GetCurrentProcessId()} << 40) ^
                         ::GetCurrentThreadId() ^ reinterpret_cast<std::uintptr_t>(&pattern);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            pattern[at + i] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
        }
        const int fd = createExclusive(widen(pattern), 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool setMode(int, unsigned) { return true; }

bool removeFile(const std::string& path) { return removeName(widen(path)); }

bool folderWritable(const std::string& folder) {
    // The folder's rights are in its access list, which only an attempt reads truly: a file made there, gone with
    // its handle, a killed process's included.
    const std::string probe = inFolder(folder, ".zuvo-write-test-" + std::to_string(::GetCurrentProcessId()) + "-");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HANDLE handle =
            ::CreateFileW(widen(probe + std::to_string(attempt)).c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

namespace calls {

// The C library counts in int.
constexpr std::size_t kMostAtOnce = 1u << 30;

long readSome(int fd, char* bytes, std::size_t size) {
    return ::_read(fd, bytes, static_cast<unsigned>(std::min(size, kMostAtOnce)));
}

long writeSome(int fd, const char* bytes, std::size_t size) {
    return ::_write(fd, bytes, static_cast<unsigned>(std::min(size, kMostAtOnce)));
}

bool close(int fd) { return ::_close(fd) == 0; }

unsigned modeOf(const std::string& path, unsigned fallback) {
    const DWORD attributes = attributesOf(widen(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) return fallback;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
}

}  // namespace calls

FolderLock::FolderLock(const std::string& folder) {
    // Only reading, which is all LockFileEx needs: a folder the learner may only read is still held.
    const HANDLE handle =
        ::CreateFileW(widen(inFolder(folder, kFolderLockFile)).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    handle_ = handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

FolderLock::~FolderLock() {
    if (handle_ != -1) ::CloseHandle(asHandle(handle_));
}

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (handle_ != -1) ::CloseHandle(asHandle(handle_));
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

// A lock of either kind held by this handle is let go first: Windows stacks locks on one handle, where flock
// changes the one it holds, and would refuse this handle's own shared lock the byte alone.
bool FolderLock::tryAlone() {
    if (handle_ == -1) return false;
    unlockFirstByte(handle_);
    return lockFirstByte(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY);
}

void FolderLock::share() {
    if (handle_ == -1) return;
    unlockFirstByte(handle_);
    lockFirstByte(handle_, 0);
}

}  // namespace zuvo
