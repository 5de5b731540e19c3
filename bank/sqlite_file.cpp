// SPDX-License-Identifier: MIT
#include "bank/sqlite_file.h"

#include <utility>

#include "base/error.h"

namespace zuvo {

SqliteFile::SqliteFile(const std::string& path, int flags) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(message + ": " + path);
    }
    sqlite3_busy_timeout(db_, 2000);
    // A bank is a file anyone may hand the learner: its schema may not run functions or change itself.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

void SqliteFile::fail() const { fail(sqlite3_errmsg(db_)); }

void SqliteFile::fail(const std::string& engineMessage) const {
    // The engine says only "interrupted"; the reader needs to know that it was the time.
    throw Error(timedOut_ ? timeOutMessage_ : engineMessage);
}

int SqliteFile::progress(void* file) {
    auto& self = *static_cast<SqliteFile*>(file);
    if (std::chrono::steady_clock::now() >= self.deadline_) self.timedOut_ = true;
    return self.timedOut_ ? 1 : 0;
}

void SqliteFile::limitTime(std::chrono::milliseconds limit, std::string message) {
    deadline_ = std::chrono::steady_clock::now() + limit;
    timeOutMessage_ = std::move(message);
    // Often enough to stop within a few milliseconds, seldom enough that reading the clock costs nothing.
    sqlite3_progress_handler(db_, 1000, &SqliteFile::progress, this);
}

void SqliteFile::disableViewsAndTriggers() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
}

void SqliteFile::exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        fail(why);
    }
}

std::string SqliteFile::value(const std::string& sql) {
    Statement query(*this, sql);
    return query.step() ? query.text(0) : std::string();
}

SqliteFile::Statement::Statement(SqliteFile& file, const std::string& sql) : file_(file) {
    if (sqlite3_prepare_v2(file_.db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) file_.fail();
}

SqliteFile::Statement::~Statement() { sqlite3_finalize(stmt_); }

void SqliteFile::Statement::bind(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteFile::Statement::bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void SqliteFile::Statement::bindBlob(int index, const std::string& bytes) {
    sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

bool SqliteFile::Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(stmt_);
    file_.fail();
}

void SqliteFile::Statement::run() {
    while (step()) {
    }
    sqlite3_reset(stmt_);
}

std::string SqliteFile::Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(stmt_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
}

std::int64_t SqliteFile::Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

int SqliteFile::Statement::columns() const { return sqlite3_column_count(stmt_); }

int SqliteFile::Statement::type(int column) const { return sqlite3_column_type(stmt_, column); }

std::string SqliteFile::Statement::bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

}  // namespace zuvo
