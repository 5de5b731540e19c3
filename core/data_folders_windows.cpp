// SPDX-License-Identifier: MIT
// Where an installation on Windows keeps the learner's files: the bank and Setting.ini in %APPDATA%\zuvo\, which
// roams with the learner, the banners in %LOCALAPPDATA%\zuvo\, which need not.
#include <stdlib.h>

#include <cctype>

#include "bank/data_module.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/whole_file.h"
#include "core/data_folders.h"

namespace zuvo {
namespace {

bool separator(char c) { return c == '/' || c == '\\'; }

std::string asFolder(std::string dir, char separatorToAdd) {
    if (dir.empty() || !separator(dir.back())) dir += separatorToAdd;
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

DataFolders chooseDataFolders(const FolderFacts& facts) {
    const std::string programDir = asFolder(facts.programDir, '/');
    if (facts.programDirWritable) return {programDir, programDir, {}};
    if (!usable(facts.appData)) {
        throw Error("无法确定存放题库的文件夹：环境变量 APPDATA 没有设置为绝对路径。");
    }
    DataFolders folders;
    folders.data = asFolder(facts.appData, '\\') + "zuvo\\";
    // Without a local folder the banners share the data folder: it is the one place known to be the learner's.
    folders.cache = usable(facts.localAppData) ? asFolder(facts.localAppData, '\\') + "zuvo\\" : folders.data;
    folders.bundledBank = programDir + kBankFileName;
    return folders;
}

FolderFacts readFolderFacts(const std::string& programDir) {
    FolderFacts facts;
    facts.programDir = programDir;
    facts.programDirWritable = folderWritable(programDir);
    facts.appData = environment(L"APPDATA");
    facts.localAppData = environment(L"LOCALAPPDATA");
    return facts;
}

}  // namespace zuvo
