// SPDX-License-Identifier: MIT
// Starts the installed program's data folder over and over, against two bundled banks in turn, so that every start
// upgrades the learner's copy, until it is killed. Arguments: the learner's data folder, the two bundled banks, and
// a file that gains one byte after every start: the test counts the upgrades that were done by it (every start
// upgrades, unless an instance of the program runs beside it).
#include <cstdio>
#include <exception>
#include <fstream>

#include "bank/bank_upgrade.h"
#include "bank/data_module.h"
#include "base/paths.h"
#include "core/data_folders.h"
#include "tests/support/child_process.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = zuvo::commandLine(argc, argv);
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: upgrade_worker DATA_FOLDER BUNDLED_A BUNDLED_B COUNT_FILE\n");
        return 2;
    }
    const std::string& data = args[1];
    std::ofstream count(zuvo::toPath(args[4]), std::ios::binary | std::ios::app);
    if (!count) {
        std::fprintf(stderr, "upgrade_worker: cannot open %s\n", args[4].c_str());
        return 1;
    }
    try {
        // The first start already upgrades: from the bank the copy is not at.
        const bool atFirst =
            zuvo::readBankVersion(data + zuvo::kBankFileName).content == zuvo::readBankVersion(args[2]).content;
        for (unsigned start = atFirst ? 1 : 0;; ++start) {
            const zuvo::DataFolders folders{data, data + "cache/", args[2 + start % 2]};
            const zuvo::PreparedBank bank = zuvo::prepareDataFolders(folders);
            // A notice means a start that did not upgrade: the test would learn nothing more from this one.
            if (!bank.notice.empty()) {
                std::fprintf(stderr, "upgrade_worker: %s\n", bank.notice.c_str());
                return 1;
            }
            count.put('.').flush();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "upgrade_worker: %s\n", e.what());
        return 1;
    }
}
