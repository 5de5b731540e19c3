// SPDX-License-Identifier: MIT
// Where an installation on Windows keeps the learner's files: the bank and Setting.ini in %APPDATA%\zuvo\, which
// roams with the learner, the banners in %LOCALAPPDATA%\zuvo\, which need not.
#include <stdlib.h>

#include <cctype>

#include "base/error.h"
#include "base/paths.h"
#include "core/learner_folders.h"

namespace zuvo::detail {
namespace {

bool separator(char c) { return c == '/' || c == '\\'; }

std::string asFolder(std::string dir) {
    if (dir.empty() || !separator(dir.back())) dir += '\\';
    return dir;
}

// A folder from the environment serves only as a whole path: C:\... or \\server\share\...; a relative one would
// put the learner's bank wherever the program happened to start.
bool usable(const std::string& base) {
    const bool onDrive =
        base.size() >= 3 && std::isalpha(static_cast<unsigned char>(base[0])) && base[1] == ':' && separator(base[2]);
    const bool onServer = base.size() >= 3 && separator(base[0]) && separator(base[1]) && !separator(base[2]);
    return onDrive || onServer;
}

// As UTF-8: the learner's user name, and with it these folders, may be Chinese on a system of any language.
std::string environment(const wchar_t* name) {
    const wchar_t* value = ::_wgetenv(name);
    return value ? narrow(value) : "";
}

}  // namespace

DataFolders learnerFolders(const FolderFacts& facts) {
    if (!usable(facts.appData)) {
        throw Error("无法确定存放题库的文件夹：环境变量 APPDATA 没有设置为绝对路径。");
    }
    DataFolders folders;
    folders.data = asFolder(facts.appData) + "zuvo\\";
    // Without a local folder the banners share the data folder: it is the one place known to be the learner's.
    folders.cache = usable(facts.localAppData) ? asFolder(facts.localAppData) + "zuvo\\" : folders.data;
    return folders;
}

void readLearnerBases(FolderFacts& facts) {
    facts.appData = environment(L"APPDATA");
    facts.localAppData = environment(L"LOCALAPPDATA");
}

}  // namespace zuvo::detail
