// SPDX-License-Identifier: MIT
// Which folders hold the bank, Setting.ini and the banner files, and the learner's own copy of the bundled bank.
#pragma once

#include <string>

#include "base/whole_file.h"

namespace zuvo {

// The bank an installed program ships, relative to the program's folder: PREFIX/bin/zuvo finds
// PREFIX/share/zuvo/Word.mdb. The Windows installer lays its folder out the same way (bin\zuvo.exe,
// share\zuvo\Word.mdb), so one rule tells an installation from a portable folder on both systems.
inline constexpr const char* kInstalledBankFolder = "../share/zuvo";

// What the choice rests on, read from the file system and the environment.
struct FolderFacts {
    std::string programDir;
    bool programDirWritable = false;
    bool bankBesideProgram = false;  // Word.mdb in programDir
    bool installedBank = false;      // Word.mdb in kInstalledBankFolder
    // The learner's base folders from the environment; empty when unset.
#ifdef _WIN32
    std::string appData;       // %APPDATA%: the learner's own, roaming with them
    std::string localAppData;  // %LOCALAPPDATA%: the learner's on this computer
#else
    std::string xdgDataHome;
    std::string xdgCacheHome;
    std::string home;
#endif
};

struct DataFolders {
    std::string data;   // Word.mdb and Setting.ini; ends in a separator
    std::string cache;  // banner files; ends in a separator
    // The bank copied into data on the first start; empty when data is the program's own folder.
    std::string bundledBank;
};

// A build or portable folder keeps everything beside the program: it is writable and either holds a bank or is no
// installation. Otherwise the learner's data and cache folders are used, so that an installed program works for
// every user, root included (who could write to PREFIX/bin but must not keep a bank there, as an administrator
// could write to Program Files): the XDG folders, on Windows %APPDATA%\zuvo\ and %LOCALAPPDATA%\zuvo\. Throws
// Error when the learner's data folder cannot be named.
DataFolders chooseDataFolders(const FolderFacts& facts);

// The facts for programDir, from the process's environment and the file system.
FolderFacts readFolderFacts(const std::string& programDir);

// The old copy of an upgraded bank stays beside the new one under this name, one generation.
inline constexpr const char* kBackupSuffix = ".bak";

struct PreparedBank {
    std::string folder;     // the folder whose Word.mdb this run opens; ends in a separator
    bool readOnly = false;  // the bundled bank, only read: the learner's copy could not be
    std::string notice;     // what the learner must read before the window opens; empty for nothing
    // The data folder, held shared for as long as the run uses the copy: no other start replaces it meanwhile.
    FolderLock hold;
};

// Creates the learner's folders and copies the bundled bank on the first start, whole or not at all and never over
// an existing copy: the key points in that copy are the learner's. On later starts a bundled bank of another
// version is brought into the copy, keeping the learner's key points, added rows and own tables, and the old
// copy as Word.mdb.bak, a file of its own; the copy is the old one or the new one, whole, whenever the program
// stops. The upgrade waits for a start that finds no other instance running: one that does leaves the copy as it
// is, without a notice. A copy written by a newer release is never rewritten; a notice names both versions. A copy
// that cannot be read is left as it is, and the run reads the bundled bank. What an upgrade killed on its way left
// behind is removed. Throws Error naming the path when the first copy fails. Nothing to do for a program that keeps
// everything beside itself.
PreparedBank prepareDataFolders(const DataFolders& folders);

}  // namespace zuvo
