// SPDX-License-Identifier: MIT
// Another process over a database: runs the SQL given on it, and holds what that did (an open transaction, its
// locks, pages spilled into the file) until its standard input closes; then rolls back and ends. It writes one byte
// once the SQL ran: 'R' when it ran, 'F' when it failed. Arguments: the database, the SQL.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "base/paths.h"
#include "tests/support/child_process.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = zuvo::commandLine(argc, argv);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: sql_holder DATABASE SQL\n");
        return 2;
    }
    sqlite3* db = nullptr;
    const bool ran = sqlite3_open_v2(args[1].c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                     sqlite3_exec(db, args[2].c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ran) std::fprintf(stderr, "sql_holder: %s\n", sqlite3_errmsg(db));
    std::fputc(ran ? 'R' : 'F', stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ran ? 0 : 1;
}
