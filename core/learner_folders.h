// SPDX-License-Identifier: MIT
// What differs between the systems in choosing the data folders: where the learner's own folders are. Each system's
// file (learner_folders_posix.cpp, learner_folders_windows.cpp) defines these; data_folders.cpp decides with them.
#pragma once

#include <string>

#include "core/data_folders.h"

namespace zuvo::detail {

// The installed program's folders of this learner, each ending in a separator: the bank and Setting.ini (data),
// the banners (cache, the data folder when there is none). Throws Error naming the variables when data cannot be
// named.
DataFolders learnerFolders(const FolderFacts& facts);

// Reads the learner's base folders of facts from the process's environment, as UTF-8.
void readLearnerBases(FolderFacts& facts);

}  // namespace zuvo::detail
