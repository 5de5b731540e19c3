// SPDX-License-Identifier: MIT
#include "core/data_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bank/bank_upgrade.h"
#include "bank/data_module.h"
#include "bank/schema.h"
#include "base/error.h"
#include "base/whole_file.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;

std::string asFolder(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// The XDG rule: a base folder given as a relative path is no base folder at all.
bool usable(const std::string& base) { return !base.empty() && base.front() == '/'; }

// A learner's base folder: the XDG variable if usable, else the default under HOME; empty when neither is.
std::string baseFolder(const std::string& xdg, const std::string& home, const char* underHome) {
    if (usable(xdg)) return asFolder(xdg);
    if (usable(home)) return asFolder(home) + underHome;
    return {};
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string installedBankPath(const std::string& programDir) {
    return (fs::path(programDir) / kInstalledBankFolder / kBankFileName).lexically_normal().string();
}

std::string reason() { return std::strerror(errno); }

// A file descriptor closed with its owner.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool copyAll(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeAll(to, buffer, static_cast<size_t>(got))) return false;
    }
}

// Copies from into the new file to, made at temporary, gives it mode and puts it at target whole; no part of it stays
// behind on failure. Throws Error(failure + why).
void placeCopy(int from, Fd& to, const std::string& temporary, unsigned mode, const std::string& target,
               Placing placing, const std::string& failure) {
    struct Remover {
        const std::string& path;
        ~Remover() { ::unlink(path.c_str()); }
    } remover{temporary};
    const bool copied = copyAll(from, to.get()) && ::fchmod(to.get(), static_cast<mode_t>(mode)) == 0;
    const int copyError = errno;
    const bool closed = to.close();
    if (!copied || !closed) {
        if (!copied) errno = copyError;
        throw Error(failure + reason());
    }
    if (!placeFile(temporary, target, placing)) throw Error(failure + reason());
}

void createFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw Error("无法建立文件夹 " + folder + "：" + error.message());
}

// True when it copied; false when a copy was there already.
bool copyBank(const std::string& bundled, const std::string& folder) {
    const std::string target = folder + kBankFileName;
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) return false;

    Fd from(::open(bundled.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (from.get() < 0 || ::fstat(from.get(), &info) != 0) {
        throw Error("无法读取随程序安装的题库 " + bundled + "：" + reason());
    }
    if (!S_ISREG(info.st_mode)) throw Error("无法读取随程序安装的题库 " + bundled + "：不是文件");

    std::string temporary = target + ".XXXXXX";
    Fd to(::mkstemp(temporary.data()));
    if (to.get() < 0) throw Error("无法在 " + folder + " 写入题库：" + reason());
    // Another start may have put its copy there meanwhile: the same bundled bank, so that one stays.
    placeCopy(from.get(), to, temporary, kLearnerFileMode, target, Placing::KeepExisting,
              "无法写入题库 " + target + "：");
    return true;
}

// What an upgrade killed before its rename leaves: the new copy, its journal and the backup's temporary file.
constexpr const char* kLeftovers[] = {".upgrading", ".upgrading-journal", ".bak.new"};

// Only while the folder is held: then no upgrade runs, and whatever one left is stale. A link goes itself; what it
// points to stays as it is.
void removeLeftovers(const std::string& copy) {
    for (const char* suffix : kLeftovers) ::unlink((copy + suffix).c_str());
}

// The old copy as Word.mdb.bak, one generation: a file of its own, put in place whole, so that whatever becomes of
// the copy, the backup stays. Until the new backup is whole, the older one stays.
void keepBackup(const std::string& copy) {
    const std::string backup = copy + kBackupSuffix;
    const std::string failure = "无法保存题库备份 " + backup + "：";
    Fd from(::open(copy.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (from.get() < 0 || ::fstat(from.get(), &info) != 0) throw Error(failure + reason());
    const std::string temporary = backup + ".new";
    // As closed to others as the copy, and never more open than the learner's own files.
    const unsigned mode = (info.st_mode & kLearnerFileMode) | S_IRUSR | S_IWUSR;
    Fd to(createNew(temporary, mode));
    if (to.get() < 0) throw Error(failure + reason());
    placeCopy(from.get(), to, temporary, mode, backup, Placing::Replace, failure);
}

// The run reads the bundled bank, only reading: the learner's copy cannot serve.
PreparedBank bundledInstead(const DataFolders& folders, const std::string& why) {
    PreparedBank prepared;
    prepared.folder = fs::path(folders.bundledBank).parent_path().string() + "/";
    prepared.readOnly = true;
    prepared.notice = why + "\n\n它保持原样。本次练习使用随程序安装的题库，成绩和重点题不会保存。";
    return prepared;
}

// A copy written by a newer release is never rewritten: going back to this program's schema would drop what that
// release keeps, and the backup of the next upgrade would then replace the last whole one.
PreparedBank newerCopy(const DataFolders& folders, int version) {
    const std::string versions = "你的题库来自较新版本的程序（题库第 " + std::to_string(version) +
                                 " 版），本程序只能读取到第 " + std::to_string(schema::kSchemaVersion) + " 版";
    try {
        checkBank(folders.data + kBankFileName);
    } catch (const Error& e) {
        return bundledInstead(folders, versions + "，无法读取它：" + e.what());
    }
    return {folders.data, false, versions + "。\n\n它保持原样，不会更新到随程序安装的题库。本次练习照常使用它。", {}};
}

// What the upgrade could not bring into the new copy, said once, at the start that upgrades: the old copy keeps it.
std::string leftBehindNotice(const UpgradeReport& report) {
    if (report.leftBehind.empty()) return {};
    std::string items;
    for (const LeftBehind& left : report.leftBehind) {
        const char* kind = left.kind == LeftBehind::Kind::View      ? "视图 "
                           : left.kind == LeftBehind::Kind::Trigger ? "触发器 "
                                                                    : "表 ";
        items += std::string("\n") + kind + left.name + (left.why.empty() ? "" : "（" + left.why + "）");
    }
    return std::string("题库已更新到新版本。你的题库中的以下内容无法带入新题库，仍保存在备份 ") + kBankFileName +
           kBackupSuffix + " 中：" + items;
}

// Brings the learner's copy to the bundled bank's version, keeping what the learner earned in it. Only alone: a
// running instance keeps the copy open, and would go on writing to the old file once the new one took its place.
PreparedBank upgradeCopy(const DataFolders& folders, bool alone) {
    PreparedBank prepared{folders.data, false, {}, {}};
    BankVersion bundled;
    try {
        bundled = readBankVersion(folders.bundledBank);
    } catch (const Error&) {
        // An installation whose bank cannot be read has nothing to bring; the learner's copy serves as it is.
        return prepared;
    }
    const std::string copy = folders.data + kBankFileName;
    try {
        const BankVersion mine = readBankVersion(copy);
        if (mine.schema > schema::kSchemaVersion) return newerCopy(folders, mine.schema);
        // Another instance runs: the upgrade waits for a start that finds none, and this one runs on the copy.
        if (mine == bundled || !alone) return prepared;
        checkBank(copy);
    } catch (const Error& e) {
        // Nothing of the learner's is touched: the next start tries again.
        return bundledInstead(folders, std::string("无法读取你的题库：") + e.what());
    }
    try {
        keepBackup(copy);
        prepared.notice = leftBehindNotice(upgradeBank(copy, folders.bundledBank, copy));
    } catch (const Error& e) {
        prepared.notice = std::string("题库未能更新到新版本：") + e.what() + "\n\n本次继续使用原有题库。";
    }
    return prepared;
}

}  // namespace

DataFolders chooseDataFolders(const FolderFacts& facts) {
    const std::string programDir = asFolder(facts.programDir);
    if (facts.programDirWritable && (facts.bankBesideProgram || !facts.installedBank)) {
        return {programDir, programDir, {}};
    }
    const std::string data = baseFolder(facts.xdgDataHome, facts.home, ".local/share/");
    if (data.empty()) {
        throw Error("无法确定存放题库的文件夹：环境变量 HOME 和 XDG_DATA_HOME 都没有设置为绝对路径。");
    }
    const std::string cache = baseFolder(facts.xdgCacheHome, facts.home, ".cache/");
    DataFolders folders;
    folders.data = data + "zuvo/";
    // Without a cache folder the banners share the data folder: it is the one place known to be the learner's.
    folders.cache = cache.empty() ? folders.data : cache + "zuvo/";
    folders.bundledBank = facts.bankBesideProgram ? programDir + kBankFileName : installedBankPath(facts.programDir);
    return folders;
}

FolderFacts readFolderFacts(const std::string& programDir) {
    FolderFacts facts;
    facts.programDir = programDir;
    facts.programDirWritable = ::access(programDir.c_str(), W_OK) == 0;
    facts.bankBesideProgram = regularFile(asFolder(programDir) + kBankFileName);
    facts.installedBank = regularFile(installedBankPath(programDir));
    facts.xdgDataHome = environment("XDG_DATA_HOME");
    facts.xdgCacheHome = environment("XDG_CACHE_HOME");
    facts.home = environment("HOME");
    return facts;
}

PreparedBank prepareDataFolders(const DataFolders& folders) {
    if (folders.bundledBank.empty()) return {folders.data, false, {}, {}};
    createFolder(folders.data);
    // Banners are a nicety: without their folder the worker simply stores none.
    std::error_code ignored;
    fs::create_directories(folders.cache, ignored);
    // Alone, this start may copy and upgrade; otherwise it waits for one that does to finish, and takes the copy as
    // it finds it. Either way the folder stays held, shared, for the whole run.
    FolderLock hold(folders.data);
    const bool alone = hold.tryAlone();
    if (!alone) hold.share();
    removeLeftovers(folders.data + kBankFileName);
    PreparedBank prepared = copyBank(folders.bundledBank, folders.data) ? PreparedBank{folders.data, false, {}, {}}
                                                                        : upgradeCopy(folders, alone);
    if (alone) hold.share();
    prepared.hold = std::move(hold);
    return prepared;
}

}  // namespace zuvo
