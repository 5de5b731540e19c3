// SPDX-License-Identifier: MIT
// Where an installation on Linux and other POSIX systems keeps the learner's files: the XDG folders.
#include <cstdlib>

#include "base/error.h"
#include "core/learner_folders.h"

namespace zuvo::detail {
namespace {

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

}  // namespace

DataFolders learnerFolders(const FolderFacts& facts) {
    const std::string data = baseFolder(facts.xdgDataHome, facts.home, ".local/share/");
    if (data.empty()) {
        throw Error("无法确定存放题库的文件夹：环境变量 HOME 和 XDG_DATA_HOME 都没有设置为绝对路径。");
    }
    const std::string cache = baseFolder(facts.xdgCacheHome, facts.home, ".cache/");
    DataFolders folders;
    folders.data = data + "zuvo/";
    // Without a cache folder the banners share the data folder: it is the one place known to be the learner's.
    folders.cache = cache.empty() ? folders.data : cache + "zuvo/";
    return folders;
}

void readLearnerBases(FolderFacts& facts) {
    facts.xdgDataHome = environment("XDG_DATA_HOME");
    facts.xdgCacheHome = environment("XDG_CACHE_HOME");
    facts.home = environment("HOME");
}

}  // namespace zuvo::detail
