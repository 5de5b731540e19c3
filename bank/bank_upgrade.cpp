// SPDX-License-Identifier: MIT
#include "bank/bank_upgrade.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "bank/schema.h"
#include "bank/sqlite_file.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/whole_file.h"

namespace zuvo {
namespace {

std::string quoted(const std::string& name) {
    std::string result = "\"";
    for (char c : name) result += c == '"' ? std::string("\"\"") : std::string(1, c);
    return result + "\"";
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isSourceTable(const std::string& table) {
    return std::any_of(std::begin(schema::kSourceTables), std::end(schema::kSourceTables),
                       [&](const char* source) { return lower(source) == lower(table); });
}

bool sameName(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

struct SchemaObject {
    std::string name;
    std::string type;  // table, view, virtual (a module's table) or shadow (where a virtual table keeps its rows)
};

// The objects of a schema as the engine made them from their definitions, not as sqlite_master names them: in a
// file from outside the two may disagree. The engine's own objects are those whose names begin with "sqlite_"
// (a name the engine refuses to anyone else); "_" is a wildcard of LIKE, hence the escape.
std::vector<SchemaObject> objectsOf(SqliteFile& db, const std::string& schemaName) {
    SqliteFile::Statement query(db,
                                "select name, type from pragma_table_list where schema = ?1 "
                                "and name not like 'sqlite\\_%' escape '\\' order by name");
    query.bind(1, schemaName);
    std::vector<SchemaObject> objects;
    while (query.step()) objects.push_back({query.text(0), query.text(1)});
    return objects;
}

std::vector<std::string> triggersOf(SqliteFile& db, const std::string& schemaName) {
    SqliteFile::Statement query(
        db, "select name from " + schemaName + ".sqlite_master where type = 'trigger' order by name");
    std::vector<std::string> names;
    while (query.step()) names.push_back(query.text(0));
    return names;
}

// What the normal open of a bank refuses (Connection::open): anything that is no table where the program reads one.
void refuseNonTables(SqliteFile& db, const std::string& schemaName, const std::string& path) {
    SqliteFile::Statement query(db, schema::kNonTablesInTablesPlace);
    query.bind(1, schemaName);
    if (query.step()) throw Error("'" + query.text(0) + "' is not a table: " + path);
}

// The columns a table has in both banks, in the new bank's order: those the new bank can be given values for, and
// those the old one holds values in (its generated columns too, not the hidden arguments of a virtual table).
std::vector<std::string> sharedColumns(SqliteFile& db, const std::string& table) {
    SqliteFile::Statement query(db,
                                "select name from pragma_table_xinfo(?1, 'main') where hidden = 0 and lower(name) in "
                                "(select lower(name) from pragma_table_xinfo(?1, 'old') where hidden <> 1) "
                                "order by cid");
    query.bind(1, table);
    std::vector<std::string> columns;
    while (query.step()) columns.push_back(query.text(0));
    return columns;
}

std::string joined(const std::vector<std::string>& columns, const std::string& prefix = {}) {
    std::string list;
    for (const auto& column : columns) list += (list.empty() ? "" : ", ") + prefix + quoted(column);
    return list;
}

bool hasColumn(const std::vector<std::string>& columns, const char* name) {
    return std::any_of(columns.begin(), columns.end(), [&](const std::string& c) { return sameName(c, name); });
}

// Rows no question source makes: no exam type and no kind. The word list editor writes such rows.
constexpr const char* kLearnerRow = "kslx is null and Tmlx is null";

void carryQuestionRows(SqliteFile& db) {
    const std::vector<std::string> columns = sharedColumns(db, "word");
    if (hasColumn(columns, "zdtm") && hasColumn(columns, "kslx") && hasColumn(columns, "Tmlx")) {
        // By Id, for the questions the bundled bank still holds; a cancelled key point stays cancelled. A copy
        // whose Id is no key may hold a question twice: it is a key point if either row is one.
        db.exec(std::string("update main.word set zdtm = carried.zdtm from (select Id, "
                            "coalesce(max(nullif(zdtm, '')), '') as zdtm from old.word where not (") +
                kLearnerRow + ") group by Id) as carried where main.word.Id = carried.Id");
    }
    if (!hasColumn(columns, "kslx") || !hasColumn(columns, "Tmlx")) return;
    std::vector<std::string> copied;
    for (const auto& column : columns) {
        if (!sameName(column, "id")) copied.push_back(column);
    }
    // The learner's rows are the old bank's: any the bundled bank holds (a learner's bank given as the bundled one)
    // go, so that they are not doubled. New ids after the bundled questions, in the order the learner added them.
    db.exec(std::string("delete from main.word where ") + kLearnerRow);
    db.exec("insert into main.word(" + joined(copied) + ") select " + joined(copied) + " from old.word where " +
            kLearnerRow + " order by Id");
}

// A learner's table that the bundled bank does not have, made anew from its column names and declared types, each
// quoted: the old file's definition is its author's SQL and is never run. Constraints do not come along, since a
// file from outside may hold rows that break them; nor do its indexes, which hold nothing the rows do not.
void makeTable(SqliteFile& db, const std::string& table) {
    SqliteFile::Statement query(db,
                                "select name, type from pragma_table_xinfo(?1, 'old') where hidden <> 1 order by cid");
    query.bind(1, table);
    std::string columns;
    while (query.step()) {
        const std::string type = query.text(1);
        columns += (columns.empty() ? "" : ", ") + quoted(query.text(0)) + (type.empty() ? "" : " " + quoted(type));
    }
    if (columns.empty()) throw Error("no column to carry");
    db.exec("create table main." + quoted(table) + "(" + columns + ")");
}

// Every row of a learner's table, into a table of the same name: generated columns as plain ones, holding the
// values they had.
void carryTable(SqliteFile& db, const std::string& table, bool inBundled) {
    if (inBundled) {
        // The bundled bank's rows of a learner's table are replaced, never doubled, as the learner's rows of word.
        db.exec("delete from main." + quoted(table));
    } else {
        makeTable(db, table);
    }
    const std::vector<std::string> columns = sharedColumns(db, table);
    if (columns.empty()) return;
    db.exec("insert into main." + quoted(table) + "(" + joined(columns) + ") select " + joined(columns) + " from old." +
            quoted(table));
}

void carryLearnerTables(SqliteFile& db, UpgradeReport& report) {
    const std::vector<SchemaObject> present = objectsOf(db, "main");
    const auto inBundled = [&](const SchemaObject& object) {
        return std::any_of(present.begin(), present.end(), [&](const SchemaObject& other) {
            return other.type == object.type && sameName(other.name, object.name);
        });
    };
    std::vector<LeftBehind> views;
    for (const SchemaObject& object : objectsOf(db, "old")) {
        if (object.type == "view") {
            if (!inBundled(object)) views.push_back({LeftBehind::Kind::View, object.name, {}});
            continue;
        }
        // A shadow table is where a virtual table keeps its rows, which come along through the virtual table.
        if ((object.type != "table" && object.type != "virtual") || isSourceTable(object.name)) continue;
        const bool bundledHasIt = inBundled(SchemaObject{object.name, "table"});
        if (object.type == "table") {
            carryTable(db, object.name, bundledHasIt);
            continue;
        }
        // A full-text table becomes a plain table of its rows, read through its module; one whose module this
        // engine lacks, or cannot read its rows, stays behind with the reason, and the rest of the upgrade goes on.
        try {
            db.exec("savepoint virtual_table");
            carryTable(db, object.name, bundledHasIt);
            db.exec("release virtual_table");
        } catch (const Error& e) {
            if (db.timedOut()) throw;
            db.exec("rollback to virtual_table; release virtual_table");
            report.leftBehind.push_back({LeftBehind::Kind::Table, object.name, e.what()});
        }
    }
    report.leftBehind.insert(report.leftBehind.end(), views.begin(), views.end());
    const std::vector<std::string> bundledTriggers = triggersOf(db, "main");
    for (const std::string& trigger : triggersOf(db, "old")) {
        if (std::find(bundledTriggers.begin(), bundledTriggers.end(), trigger) == bundledTriggers.end()) {
            report.leftBehind.push_back({LeftBehind::Kind::Trigger, trigger, {}});
        }
    }
}

// Attaches the old bank as "old" and refuses it, naming it, unless the upgrade can read it whole: a bank of a newer
// release, one that the normal open refuses, one with a damaged page.
void attachOld(SqliteFile& db, const std::string& oldPath) {
    try {
        SqliteFile::Statement attach(db, "attach ?1 as old");
        attach.bind(1, oldPath);
        attach.run();
        const int version = std::stoi(db.value("pragma old.user_version"));
        if (newerThanProgram(BankVersion{version, {}})) throw NewerBankError(version, oldPath);
        refuseNonTables(db, "old", oldPath);
        if (db.value("pragma old.quick_check") != "ok") throw Error("database disk image is malformed");
    } catch (const NewerBankError&) {
        throw;
    } catch (const Error& e) {
        if (db.timedOut() || std::string_view(e.what()).find(oldPath) != std::string_view::npos) throw;
        throw Error(std::string(e.what()) + ": " + oldPath);
    }
}

std::string folderOf(const std::string& path) {
    const std::string folder = fromPath(toPath(path).parent_path());
    return folder.empty() ? "." : folder;
}

// The new copy starts as the bundled bank's bytes in a file made anew, with the learner's own permissions (never
// those of an installation that may be read-only) and never through a link planted at its name. A failure names
// the output's folder, where the file was to be, not the temporary name. Anything at its name is gone already.
void copyForLearner(const std::string& from, const std::string& to, const std::string& outPath) {
    OpenFile source(openToRead(from));
    if (source.get() < 0) throw Error(std::string(std::strerror(errno)) + ": " + from);
    OpenFile copy(createNew(to, kLearnerFileMode));
    const auto fail = [&](const std::string& at) { throw Error(std::string(std::strerror(errno)) + ": " + at); };
    if (copy.get() < 0) fail(errno == EEXIST ? to : folderOf(outPath));
    const Copied copied = copyAll(source.get(), copy.get());
    if (copied == Copied::ReadFailed) fail(from);
    if (copied == Copied::WriteFailed || !copy.close()) fail(folderOf(outPath));
}

std::string durationText(std::chrono::milliseconds limit) {
    return limit < std::chrono::seconds(1) ? std::to_string(limit.count()) + " ms"
                                           : std::to_string(limit.count() / 1000) + " seconds";
}

}  // namespace

std::string contentVersionOf(SqliteFile& bank) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    const auto add = [&hash](const std::string& bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 0x100000001b3ULL;
        }
    };
    for (const char* table : schema::kSourceTables) {
        if (lower(table) == lower(schema::kVersionTable)) continue;
        add(table);
        SqliteFile::Statement rows(bank, "select * from " + quoted(table) + " order by rowid");
        while (rows.step()) {
            for (int column = 0; column < rows.columns(); ++column) {
                // The storage class and the length go first, so that no two rows run together alike.
                const std::string value = rows.bytes(column);
                add(std::to_string(rows.type(column)) + ":" + std::to_string(value.size()) + ":");
                add(value);
            }
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool newerThanProgram(const BankVersion& version) { return version.schema > schema::kSchemaVersion; }

NewerBankError::NewerBankError(int bankSchema, const std::string& path)
    : Error("the bank is of schema version " + std::to_string(bankSchema) + ", from a newer release; this program " +
            "reads versions up to " + std::to_string(schema::kSchemaVersion) + ": " + path),
      bankSchema_(bankSchema) {}

BankVersion readBankVersion(const std::string& path) {
    SqliteFile db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    db.disableViewsAndTriggers();
    BankVersion version;
    try {
        version.schema = std::stoi(db.value("pragma user_version"));
        // Reading the table list reads the file: a file that is no bank fails here.
        refuseNonTables(db, "main", path);
        if (!db.value("select 1 from pragma_table_list where schema = 'main' and type = 'table' and "
                      "lower(name) = 'tkbb'")
                 .empty()) {
            version.content = db.value("select nrbb from tkbb");
        }
    } catch (const Error& e) {
        if (std::string_view(e.what()).find(path) != std::string_view::npos) throw;
        throw Error(std::string(e.what()) + ": " + path);
    }
    return version;
}

void checkBank(const std::string& path) {
    SqliteFile bank(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    std::string check;
    try {
        check = bank.value("pragma quick_check");
    } catch (const Error& e) {
        throw Error(std::string(e.what()) + ": " + path);
    }
    if (check != "ok") throw Error("database disk image is malformed: " + path);
}

UpgradeReport upgradeBank(const std::string& oldPath, const std::string& bundledPath, const std::string& outPath,
                          std::chrono::milliseconds limit) {
    const std::string temporary = outPath + ".upgrading";
    const auto removeTemporary = [&temporary] {
        // What an upgrade killed on the way left, or a link planted there: unlink takes a link itself, not what it
        // points at. A journal left would be rolled back into the fresh copy.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) removeFile(temporary + suffix);
    };
    removeTemporary();
    UpgradeReport report;
    try {
        copyForLearner(bundledPath, temporary, outPath);
        {
            SqliteFile db(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
            db.limitTime(limit, "the upgrade took longer than " + durationText(limit) + " and was stopped: " + oldPath);
            // Belt and braces: the checks keep the program's reads off views, and the carry-over writes only to
            // tables of its own making, but a bank from outside may hold what they did not foresee.
            db.disableViewsAndTriggers();
            attachOld(db, oldPath);
            db.exec("begin");
            carryQuestionRows(db);
            carryLearnerTables(db, report);
            db.exec("commit");
            db.exec("detach old");
        }
        if (!placeFile(temporary, outPath, Placing::Replace)) {
            throw Error("cannot replace " + outPath + ": " + std::strerror(errno));
        }
    } catch (...) {
        removeTemporary();
        throw;
    }
    return report;
}

}  // namespace zuvo
