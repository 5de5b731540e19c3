// SPDX-License-Identifier: MIT
// Files written whole or not at all: every file the program and its tools write (the banner files, Setting.ini,
// the learner's copy of the bank and its backup, a built or upgraded bank) takes its place through placeFile.
// Written first under a temporary name beside the target, flushed to disk, then put in place in one step, so
// that a crash, a kill or a power cut leaves either the old file or the new one, never part of one. And the lock
// by which running programs share a folder of such files. Beside them, the few descriptor calls that copying a file
// needs, so that every copy the program makes opens, reads and removes its files alike on every system. Paths are
// UTF-8 everywhere; descriptors are the C library's (on Windows its own, over a handle opened with a UTF-16 path).
// Failures set errno, from the system's own error where the C library has none, so that strerror says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zuvo {

enum class Placing {
    Replace,       // a rename: an older file at the target goes
    KeepExisting,  // a hard link: a file already at the target stays, and that counts as success
};

// Puts the finished temporary file at target: flushed to disk, renamed or linked there, and the folder flushed.
// The temporary name is gone afterwards, whatever happened. False on failure, with errno telling why; the target
// is then as it was. Where the file system has no hard links, KeepExisting looks first and renames; another
// writer could only race with it by writing the same file.
bool placeFile(const std::string& temporary, const std::string& target, Placing placing);

// Whether path names a regular file, a link to one included.
bool regularFile(const std::string& path);

// The most a file made for the learner may allow: read and write for the learner, reading for others.
inline constexpr unsigned kLearnerFileMode = 0644;

// Opens a new file at path for writing, with no more than mode allows (the umask may take more away). Whatever was
// at path, a link included, is removed first, and the file is made exclusively: a link put there meanwhile is never
// followed. The descriptor, or -1 with errno telling why.
int createNew(const std::string& path, unsigned mode);

// Makes an empty file at path if none is there, with no more than kLearnerFileMode (the umask may take more away),
// never through a link; a file already there stays as it is. False with errno telling why.
bool createIfAbsent(const std::string& path);

// Writes every byte to the descriptor, resuming after an interruption. False with errno telling why.
bool writeAll(int fd, const char* bytes, std::size_t size);

// Opens path for reading. The descriptor, or -1 with errno telling why: EISDIR for a folder where the system cannot
// open one (where it can, the caller's fstat tells).
int openToRead(const std::string& path);

enum class Copied { All, ReadFailed, WriteFailed };
// Copies everything from one descriptor to the other; errno tells why it stopped short.
Copied copyAll(int from, int to);

// Makes a new file at pattern, whose last six characters "XXXXXX" become a name nobody holds, open for writing and
// for the learner alone. The descriptor, or -1 with errno telling why; pattern then names the file made.
int createUnique(std::string& pattern);

// Gives the open file mode, where the system keeps such modes (on Windows a file made writable stays so, and its
// folder decides who may read it). False with errno telling why.
bool setMode(int fd, unsigned mode);

// Removes the name path, a link itself and not what it points to. False with errno telling why (ENOENT for nothing).
bool removeFile(const std::string& path);

// Whether this process may make files in folder.
bool folderWritable(const std::string& folder);

// A descriptor closed with its owner.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() { close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }
    // False with errno telling why; the data written may not all have reached the file.
    bool close();

  private:
    int fd_;
};

// Writes bytes to path through a temporary file beside it (path + ".part", made by createNew with at most the
// mode of the file it replaces, and never more than kLearnerFileMode) and placeFile. False, and no temporary file
// left, on any failure; an older file at path then stays as it was.
bool replaceFile(const std::string& path, const std::string& bytes);

#ifdef _WIN32
// A folder cannot be locked on Windows, so its lock is held on this empty file inside it, made hidden on the first
// lock and left there: removing it would let a later holder lock a new file while an older one holds the old.
inline constexpr const char* kFolderLockFile = "zuvo.lock";
#endif

// Holds a folder, while the object lives, against other processes (and other FolderLocks of this one): shared by
// any number of holders, or by one alone. The system lets it go when its holder ends, a killed one too. A folder
// that cannot be opened or locked is never held, alone or shared.
class FolderLock {
  public:
    FolderLock() = default;  // holds nothing
    // Opens the folder; holds nothing yet.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;

    // Holds the folder alone if nobody else holds it at all, without waiting. False otherwise; what this lock held
    // before may then be let go.
    bool tryAlone();
    // Holds the folder shared, waiting while another holds it alone. A lock held alone is let go first: another
    // holder may come between.
    void share();

  private:
    std::intptr_t handle_ = -1;
};

}  // namespace zuvo
