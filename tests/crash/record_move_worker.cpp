// SPDX-License-Identifier: MIT
// Starts the program over a bank of the previous version in the folder given, forever, until it is killed: each
// start moves the record out of the bank into the record file, and the worker then puts it back into the bank as
// that version held it, so that the next start moves it again. A file gains one byte after every move.
#include <cstdio>
#include <exception>
#include <fstream>

#include "bank/schema.h"
#include "base/error.h"
#include "base/paths.h"
#include "core/main_window.h"
#include "tests/support/child_process.h"
#include "tests/support/window_logic.h"

int main(int argc, char** argv) {
    using namespace zuvo;
    const std::vector<std::string> args = commandLine(argc, argv);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: record_move_worker BANK_FOLDER COUNT_FILE\n");
        return 2;
    }
    std::ofstream count(toPath(args[2]), std::ios::binary | std::ios::app);
    if (!count) {
        std::fprintf(stderr, "record_move_worker: cannot open %s\n", args[2].c_str());
        return 1;
    }
    try {
        for (;;) {
            test::WindowLogic window(args[1]);
            window.main.FormCreate();
            Connection& bank = window.data.ADOConnection1;
            if (!bank.attached(schema::kRecordSchema)) throw Error("the start reached no record file");
            count.put('.').flush();
            // Each question belongs to one exam type here: its practice row goes back as it came.
            bank.transaction([&bank] {
                for (const char* sql :
                     {"create table main.ksjl (kssj text, kslx text, cj integer, dts integer, ys integer, sjd integer)",
                      "insert into main.ksjl select kssj, kslx, cj, dts, ys, sjd from jl.ksjl order by rowid",
                      "delete from jl.ksjl",
                      "create table main.lxjl (Id integer primary key, dd integer not null default 0, "
                      "dc integer not null default 0, zhsj text)",
                      "insert into main.lxjl select Id, dd, dc, zhsj from jl.lxjl", "delete from jl.lxjl"}) {
                    bank.run(Statement{{}, sql, {}});
                }
            });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "record_move_worker: %s\n", e.what());
        return 1;
    }
}
