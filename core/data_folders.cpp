// SPDX-License-Identifier: MIT
#include "core/data_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "bank/bank_upgrade.h"
#include "bank/data_module.h"
#include "bank/schema.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/whole_file.h"
#include "core/learner_folders.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;

std::string reason() { return std::strerror(errno); }

// Copies from into the new file to, made at temporary, gives it mode and puts it at target whole; no part of it stays
// behind on failure. Throws Error(failure + why).
void placeCopy(int from, OpenFile& to, const std::string& temporary, unsigned mode, const std::string& target,
               Placing placing, const std::string& failure) {
    struct Remover {
        const std::string& path;
        ~Remover() { removeFile(path); }
    } remover{temporary};
    const bool copied = copyAll(from, to.get()) == Copied::All && setMode(to.get(), mode);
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
    fs::create_directories(toPath(folder), error);
    if (error) throw Error("无法建立文件夹 " + folder + "：" + error.message());
}

// True when it copied; false when a copy was there already.
bool copyBank(const std::string& bundled, const std::string& folder) {
    const std::string target = folder + kBankFileName;
    std::error_code error;
    if (fs::exists(fs::symlink_status(toPath(target), error))) return false;

    OpenFile from(openToRead(bundled));
    struct stat info {};
    const bool opened = from.get() >= 0 && ::fstat(from.get(), &info) == 0;
    if (!opened && errno != EISDIR) throw Error("无法读取随程序安装的题库 " + bundled + "：" + reason());
    if (!opened || !S_ISREG(info.st_mode)) throw Error("无法读取随程序安装的题库 " + bundled + "：不是文件");

    std::string temporary = target + ".XXXXXX";
    OpenFile to(createUnique(temporary));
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
    for (const char* suffix : kLeftovers) removeFile(copy + suffix);
}

// The old copy as Word.mdb.bak, one generation: a file of its own, put in place whole, so that whatever becomes of
// the copy, the backup stays. Until the new backup is whole, the older one stays.
void keepBackup(const std::string& copy) {
    const std::string backup = copy + kBackupSuffix;
    const std::string failure = "无法保存题库备份 " + backup + "：";
    OpenFile from(openToRead(copy));
    struct stat info {};
    if (from.get() < 0 || ::fstat(from.get(), &info) != 0) throw Error(failure + reason());
    const std::string temporary = backup + ".new";
    // As closed to others as the copy, and never more open than the learner's own files.
    const unsigned mode = (info.st_mode & kLearnerFileMode) | S_IRUSR | S_IWUSR;
    OpenFile to(createNew(temporary, mode));
    if (to.get() < 0) throw Error(failure + reason());
    placeCopy(from.get(), to, temporary, mode, backup, Placing::Replace, failure);
}

// The run reads the bundled bank, only reading: the learner's copy cannot serve.
PreparedBank bundledInstead(const DataFolders& folders, const std::string& why) {
    PreparedBank prepared;
    prepared.folder = fromPath(toPath(folders.bundledBank).parent_path()) + "/";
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

bool separator(char c) {
#ifdef _WIN32
    if (c == '\\') return true;
#endif
    return c == '/';
}

std::string asFolder(std::string dir) {
    if (dir.empty() || !separator(dir.back())) dir += '/';
    return dir;
}

std::string installedBankPath(const std::string& programDir) {
    return fromPath((toPath(programDir) / kInstalledBankFolder / kBankFileName).lexically_normal());
}

}  // namespace

DataFolders chooseDataFolders(const FolderFacts& facts) {
    const std::string programDir = asFolder(facts.programDir);
    if (facts.programDirWritable && (facts.bankBesideProgram || !facts.installedBank)) {
        return {programDir, programDir, {}};
    }
    DataFolders folders = detail::learnerFolders(facts);
    folders.bundledBank = facts.bankBesideProgram ? programDir + kBankFileName : installedBankPath(facts.programDir);
    return folders;
}

FolderFacts readFolderFacts(const std::string& programDir) {
    FolderFacts facts;
    facts.programDir = programDir;
    facts.programDirWritable = folderWritable(programDir);
    facts.bankBesideProgram = regularFile(asFolder(programDir) + kBankFileName);
    facts.installedBank = regularFile(installedBankPath(programDir));
    detail::readLearnerBases(facts);
    return facts;
}

PreparedBank prepareDataFolders(const DataFolders& folders) {
    if (folders.bundledBank.empty()) return {folders.data, false, {}, {}};
    createFolder(folders.data);
    // Banners are a nicety: without their folder the worker simply stores none.
    std::error_code ignored;
    fs::create_directories(toPath(folders.cache), ignored);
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
