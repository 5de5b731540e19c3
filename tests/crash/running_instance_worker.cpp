// SPDX-License-Identifier: MIT
// An instance of the program that runs while other starts come and go: it starts over the learner's data folder as
// the program does, keeps what the start gave it for its whole run, and changes key points one after another, as
// hand-ins and key-point practice do, until it is killed. Arguments: the data folder, the bundled bank, the first and
// the last question to change, and a file that gains one byte after every change written. Change k marks question
// FIRST + k % n (n questions from FIRST to LAST) on even passes over them and clears it on odd ones. Each run goes on
// where the file's bytes say the last one got: a change written just before a kill, and not yet counted, is written
// again.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bank/data_module.h"
#include "bank/statements.h"
#include "base/paths.h"
#include "core/data_folders.h"
#include "tests/support/child_process.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = zuvo::commandLine(argc, argv);
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: running_instance_worker DATA_FOLDER BUNDLED FIRST_ID LAST_ID COUNT_FILE\n");
        return 2;
    }
    const std::string& data = args[1];
    const std::filesystem::path counted = zuvo::toPath(args[5]);
    std::ofstream count(counted, std::ios::binary | std::ios::app);
    if (!count) {
        std::fprintf(stderr, "running_instance_worker: cannot open %s\n", args[5].c_str());
        return 1;
    }
    try {
        const zuvo::PreparedBank bank = zuvo::prepareDataFolders({data, data + "cache/", args[2]});
        if (!bank.notice.empty() || bank.readOnly) {
            std::fprintf(stderr, "running_instance_worker: %s\n", bank.notice.c_str());
            return 1;
        }
        zuvo::DataModule module;
        module.DataModuleCreate(bank.folder);
        const std::int64_t first = std::stoll(args[3]);
        const std::int64_t questions = std::stoll(args[4]) - first + 1;
        for (auto k = static_cast<std::int64_t>(std::filesystem::file_size(counted));; ++k) {
            const std::int64_t id = first + k % questions;
            module.ADOConnection1.run(k / questions % 2 == 0 ? zuvo::statements::markKeyPoints({id})
                                                             : zuvo::statements::clearKeyPoint(id));
            count.put('.').flush();
            // A learner answers now and then: the starts in between find the copy held, not busy.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "running_instance_worker: %s\n", e.what());
        return 1;
    }
}
