// SPDX-License-Identifier: MIT
// A bank file opened straight through the engine, for the tools that build and upgrade banks: every failure is an
// Error with the engine's own message.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace zuvo {

class SqliteFile {
  public:
    // flags as sqlite3_open_v2 takes them. Throws Error("<message>: <path>").
    SqliteFile(const std::string& path, int flags);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // One prepared statement, finalized with its owner.
    class Statement {
      public:
        Statement(SqliteFile& file, const std::string& sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        void bind(int index, const std::string& text);
        void bind(int index, std::int64_t value);
        void bindBlob(int index, const std::string& bytes);
        // The next row: true while there is one; throws Error on failure.
        bool step();
        // Steps to the end and resets, for a statement run once per set of parameters.
        void run();
        std::string text(int column) const;
        std::int64_t integer(int column) const;
        int columns() const;
        // The column's storage class (SQLITE_INTEGER ... SQLITE_NULL) and its value's bytes as the engine holds them.
        int type(int column) const;
        std::string bytes(int column) const;

      private:
        SqliteFile& file_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    // Bounds the work of the statements from now on: once limit has passed, the statement at work stops and
    // fails, and so does every later one, with Error(message). A file from outside may hold what keeps the engine
    // busy for ever.
    void limitTime(std::chrono::milliseconds limit, std::string message);
    bool timedOut() const { return timedOut_; }
    // Views and triggers of the files on this connection are never run: using a view fails, a trigger does not
    // fire. For a file from outside, whose views and triggers are its author's SQL.
    void disableViewsAndTriggers();

    // Runs one or more statements that return no rows.
    void exec(const std::string& sql);
    // The first column of the first row of a query, as text; empty when it gives no row.
    std::string value(const std::string& sql);

  private:
    [[noreturn]] void fail() const;
    [[noreturn]] void fail(const std::string& engineMessage) const;
    static int progress(void* file);

    sqlite3* db_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    std::string timeOutMessage_;  // empty while the time is not limited
    bool timedOut_ = false;
};

}  // namespace zuvo
