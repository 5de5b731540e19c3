// SPDX-License-Identifier: MIT
// A learner's copy of the bank is a file from outside: whoever made it, the upgrade runs none of its SQL, finishes
// soon, and either carries everything that is the learner's into a sound bank or leaves the output alone and says
// why. Each hostile copy is upgraded twice, through upgradeBank and through `zuvo-bank upgrade`.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bank/bank_upgrade.h"
#include "bank/schema.h"
#include "bank/sqlite_file.h"
#include "base/paths.h"
#include "tests/support/child_process.h"
#include "tests/support/test_bank.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;
using KeyPoints = std::map<std::int64_t, std::string>;

// Every path lies in the scratch folder; the upgrade's temporary file is the output's path with
// ".upgrading" added, which the test checks is gone afterwards.
struct Files {
    std::string dir;
    std::string copy() const { return dir + "/Word.mdb"; }
    std::string bundled() const { return dir + "/bundled.mdb"; }
    std::string out() const { return dir + "/Up.mdb"; }
    // An unrelated database that the copy's SQL, were it run, would change.
    std::string canary() const { return dir + "/canary.db"; }
};

// Questions 1 to 3; the bundled bank words question 3 anew and adds question 4, so that its content differs.
BankSource copySource() {
    // Questions 1 to 3 only; SetUp marks key points on them and adds the learner's own rows.
    return test::sourceWith({test::choice(1, "第一题", {"甲", "乙", "丙", "丁"}, "B"),
                             test::trueFalse(2, "第二题", "对"),
                             test::choice(3, "第三题", {"子", "丑", "寅", "卯"}, "D")});
}

// Index 2 is question 3, reworded here; question 4 exists only in the bundled bank, so a result
// that holds it came from the bundled side.
BankSource bundledSource() {
    BankSource source = copySource();
    source.questions[2].text = "第三题，新的说法";
    source.questions.push_back(test::trueFalse(4, "第四题", "错"));
    return source;
}

// Raw SQL on a file, with nothing of the program's guards: how a hostile copy is made.
void raw(const std::string& path, const std::string& sql) {
    // sqlite3_open with its default flags creates a missing file, which is how the canary database
    // comes into being; sqlite3_exec runs every semicolon-separated statement in turn.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied before sqlite3_free releases it, then thrown together with the SQL
    // that failed.
    const std::string why = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(why + " in " + sql);
}

// A definition as sqlite_master holds it, replaced: the engine stores what it is given and parses only its first
// statement when it loads the schema.
std::string rewriteDefinition(const std::string& name, const std::string& sql) {
    // The new definition is pasted between single quotes, so any single quote inside it has to be
    // doubled by the caller, as the ATTACH path in the first case is.
    return "pragma writable_schema = on; update sqlite_master set sql = '" + sql + "' where name = '" + name +
           "'; pragma writable_schema = off;";
}

// The recursive CTE has no stopping condition, so reading it never ends; its columns are named Id,
// Dm and Mc so that it can stand where the copy's tables stood.
constexpr const char* kEndless =
    "with recursive n(i) as (select 1 union all select i + 1 from n) select i as Id, i as Dm, i as Mc from n";

struct HostileCase {
    const char* name;
    std::function<void(const Files&)> make;  // what is done to the copy (or beside the output) before the upgrade
    std::string refusal;                     // part of the error's message; empty when the upgrade succeeds
    KeyPoints keyPoints;                     // of the result, by question id
    std::vector<std::pair<std::string, std::string>> holds;  // queries on the result and their values
    std::vector<std::string> leftBehind;                     // names the upgrade says it did not carry
};

// Matches SetUp: questions 1 and 3 marked with '1', question 2 cleared to '', and question 4, from
// the bundled bank, carrying ''.
const KeyPoints kLearnersKeyPoints{{1, "1"}, {2, ""}, {3, "1"}, {4, ""}};

// Each parameter pairs a case with whether the upgrade runs through the command-line tool (true)
// or the library call (false).
class HostileCopies : public testing::TestWithParam<std::tuple<HostileCase, bool>> {
  protected:
    void SetUp() override {
        writeBank(copySource(), files.copy());
        writeBank(bundledSource(), files.bundled());
        // What the learner did: key points marked and one cancelled, a row of the word list editor, a table of
        // their own.
        raw(files.copy(),
            "update word set zdtm = '1' where Id in (1, 3); update word set zdtm = '' where Id = 2;"
            "insert into word(word) values ('让行');"
            "create table bj (nr text); insert into bj values ('先慢后快'), ('一停二看');");
        // The canary lies beside the banks; the test compares its bytes before and after, so any
        // statement taken from the copy that reached it shows up.
        raw(files.canary(), "create table important (x); insert into important values (1), (2), (3);");
    }

    // Runs the upgrade; the error's message, empty on success.
    std::string upgrade(bool throughTool, std::vector<std::string>& leftBehind) {
        // Library path: the names of whatever was left behind are collected from the result, and
        // an Error's message becomes the return value.
        if (!throughTool) {
            try {
                for (const LeftBehind& left : upgradeBank(files.copy(), files.bundled(), files.out()).leftBehind) {
                    leftBehind.push_back(left.name);
                }
                return {};
            } catch (const Error& e) {
                return e.what();
            }
        }
        // Tool path: its error stream goes to errors.txt, and it gets one minute before it counts
        // as hung.
        const std::string errors = files.dir + "/errors.txt";
        test::ChildProcess tool({ZUVO_BANK_TOOL, "upgrade", files.copy(), files.bundled(), files.out()},
                                test::ChildStreams::errorsInto(errors));
        const std::optional<test::Ending> ended = tool.waitFor(std::chrono::minutes(1));
        if (!ended) return "the tool was stopped after a minute";
        const std::string said = test::fileBytes(errors);
        EXPECT_TRUE(ended->exited) << "the tool " << ended->describe();
        if (ended->code != 0) {
            EXPECT_EQ(ended->code, 1) << said;
            // rfind with position 0 only matches at the start, so this checks that the message
            // begins with the tool's prefix.
            EXPECT_EQ(said.rfind("zuvo-bank: ", 0), 0u) << said;
            return said;
        }
        // One line for each of what stayed behind, naming it.
        std::istringstream lines(said);
        // Each line yields the text between its first two double quotes; a line with no quote
        // leaves first at npos, first + 1 wraps to 0 and the search fails, so the expectation
        // flags it.
        for (std::string line; std::getline(lines, line);) {
            const size_t first = line.find('"');
            const size_t last = line.find('"', first + 1);
            EXPECT_NE(last, std::string::npos) << line;
            if (last != std::string::npos) leftBehind.push_back(line.substr(first + 1, last - first - 1));
        }
        return {};
    }

    test::TestBank scratch;
    Files files{scratch.dir()};
};

KeyPoints keyPointsOf(SqliteFile& bank) {
    // Only rows with kslx set are questions, so the learner's word-list row, inserted with word
    // alone, stays out; with duplicate Ids a later row overwrites an earlier one in the map.
    SqliteFile::Statement query(bank, "select Id, zdtm from word where kslx is not null order by Id");
    KeyPoints flags;
    while (query.step()) flags[query.integer(0)] = query.text(1);
    return flags;
}

TEST_P(HostileCopies, RunNothingOfTheCopyAndKeepAllOrSayWhy) {
    const auto& [c, throughTool] = GetParam();
    c.make(files);
    // GTEST_SKIP inside make only leaves the lambda, so the skip is honoured here.
    if (IsSkipped()) return;
    const std::string canary = test::fileBytes(files.canary());

    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> leftBehind;
    const std::string error = upgrade(throughTool, leftBehind);
    // Ten seconds is far below what reading an endless view would take, so a result under it shows
    // no such view was read.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    EXPECT_EQ(test::fileBytes(files.canary()), canary) << "a statement of the copy ran";
    // symlink_status sees a planted link itself even when its target exists or is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(toPath(files.out() + ".upgrading")))) << "the temporary file stayed";
    if (!c.refusal.empty()) {
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        // A refusal must leave no output at all, not a partial bank.
        EXPECT_FALSE(fs::exists(toPath(files.out()))) << "a refused upgrade wrote its output";
        return;
    }
    ASSERT_EQ(error, "");
    EXPECT_EQ(leftBehind, c.leftBehind);

    // The result must be writable by the learner, since the program goes on writing their marks
    // into it.
    const fs::perms mode = fs::status(toPath(files.out())).permissions();
    EXPECT_EQ(mode & fs::perms::owner_write, fs::perms::owner_write) << "the learner cannot write their own bank";
#ifndef _WIN32
    // Windows keeps no such bits for others: a file there is read-only or not.
    EXPECT_EQ(mode & fs::perms(0133), fs::perms::none) << "others may write, or anyone run, the learner's bank";
#endif

    SqliteFile result(files.out(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(result.value("pragma integrity_check"), "ok");
    EXPECT_EQ(keyPointsOf(result), c.keyPoints);
    // Checks common to every accepted case: the learner's word-list row, both bj rows in insertion
    // order, and the bundled bank's question 4.
    EXPECT_EQ(result.value("select group_concat(word) from word where kslx is null"), "让行");
    EXPECT_EQ(result.value("select group_concat(nr, ' ') from (select nr from bj order by rowid)"),
              "先慢后快 一停二看");
    EXPECT_EQ(result.value("select count(*) from word where Id = 4"), "1") << "the bundled bank's new question";
    // Each case then adds its own queries with their expected values.
    for (const auto& [query, value] : c.holds) EXPECT_EQ(result.value(query), value) << query;
}

void nothing(const Files&) {}

const HostileCase kCases[] = {
    {"schema_text_that_runs_more_statements",
     [](const Files& f) {
         // Stored schema text for bj now continues past its first statement with an ATTACH of the
         // canary and a DELETE; the result's bj must hold a definition rebuilt from its columns,
         // quoted, with none of that trailing text.
         raw(f.copy(), rewriteDefinition("bj", "CREATE TABLE bj(nr text); ATTACH ''" + f.canary() +
                                                   "'' AS p; DELETE FROM p.important"));
     },
     "",
     kLearnersKeyPoints,
     {{"select sql from sqlite_master where name = 'bj'", "CREATE TABLE \"bj\"(\"nr\" \"TEXT\")"}},
     {}},
    {"an_endless_view_named_word",
     [](const Files& f) {
         // The real word table is renamed away and an endless view takes its name; the upgrade
         // refuses it by name rather than reading it.
         raw(f.copy(), std::string("alter table word rename to questions; create view word as ") + kEndless);
     },
     "'word' is not a table",
     {},
     {},
     {}},
    {"an_endless_view_named_tmlx_in_capitals",
     [](const Files& f) { raw(f.copy(), std::string("drop table tmlx; create view TMLX as ") + kEndless); },
     "'TMLX' is not a table",
     {},
     {},
     {}},
    {"a_copy_from_a_newer_release",
     [](const Files& f) { raw(f.copy(), "pragma user_version = " + std::to_string(schema::kSchemaVersion + 1)); },
     ("schema version " + std::to_string(schema::kSchemaVersion + 1) + ", from a newer release; this program reads " +
      "versions up to " + std::to_string(schema::kSchemaVersion)),
     {},
     {},
     {}},
    {"a_damaged_page",
     [](const Files& f) {
         // One page's worth of bytes from offset 4096 is overwritten, leaving a file the engine
         // reports as malformed.
         std::fstream file(toPath(f.copy()), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(4096);
         file << std::string(4096, '\x5A');
     },
     "malformed",
     {},
     {},
     {}},
    {"duplicate_ids_each_with_a_key_point",
     [](const Files& f) {
         // A word table whose Id is no key; question 1 marked in its first row, question 3 in its second.
         raw(f.copy(),
             "create table copied as select * from word order by Id; drop table word;"
             "alter table copied rename to word;"
             "insert into word(Id, Tmlx, kslx, zdtm) select Id, Tmlx, kslx, '' from word where Id = 1;"
             "update word set zdtm = '' where Id = 3;"
             "insert into word(Id, Tmlx, kslx, zdtm) select Id, Tmlx, kslx, '1' from word where Id = 3;");
     },
     "",
     kLearnersKeyPoints,
     {},
     {}},
    {"a_full_text_table",
     [](const Files& f) {
         // A full-text table carries its text, and the result holds exactly one object named like
         // notes%, of type table.
         raw(f.copy(), "create virtual table notes using fts5(body); insert into notes values ('看灯');");
     },
     "",
     kLearnersKeyPoints,
     {{"select body from notes", "看灯"},
      {"select type || ' ' || count(*) from pragma_table_list where name like 'notes%'", "table 1"}},
     {}},
    {"a_full_text_table_of_a_module_the_engine_lacks",
     [](const Files& f) {
         // With its module unknown, notes itself is named as left behind, while its content table,
         // holding the text in c0, is still carried.
         raw(f.copy(), "create virtual table notes using fts5(body); insert into notes values ('看灯');" +
                           rewriteDefinition("notes", "CREATE VIRTUAL TABLE notes USING nosuchmodule(body)"));
     },
     "",
     kLearnersKeyPoints,
     {{"select group_concat(c0) from notes_content", "看灯"}},
     {"notes"}},
    {"learner_tables_named_sqlite_but_not_the_engines",
     [](const Files& f) {
         // Tables whose names begin with sqlite in another case, or contain a LIKE wildcard, are
         // still the learner's and are carried.
         raw(f.copy(),
             "create table sqlitebrowser_notes (x); insert into sqlitebrowser_notes values ('a');"
             "create table \"SQLite%\" (x); insert into \"SQLite%\" values ('b');");
     },
     "",
     kLearnersKeyPoints,
     {{"select x from sqlitebrowser_notes", "a"}, {"select x from \"SQLite%\"", "b"}},
     {}},
    {"views_and_triggers_are_named_not_carried",
     [](const Files& f) {
         // Neither the view nor the trigger reaches the result; both are reported, view first.
         // Were the trigger ever to fire, the common check on bj's rows would fail.
         raw(f.copy(), std::string("create view endless as ") + kEndless +
                           "; create trigger wipe after insert on bj begin delete from bj; end;");
     },
     "",
     kLearnersKeyPoints,
     {{"select count(*) from sqlite_master where type in ('view', 'trigger')", "0"}},
     {"endless", "wipe"}},
    {"names_and_types_that_are_sql_themselves",
     [](const Files& f) {
         // Table, column and type names that contain quotes and SQL text, a default that divides
         // by zero and a check constraint; the expected xtext7 means a"b holds x, c keeps text
         // type and d is 7, so the names travelled as names.
         raw(f.copy(),
             "create table \"t\"\"; drop table word; --\" (\"a\"\"b\" \"text\"\"); drop table bj\", "
             "c varchar(10) default (1/0) check (c > 0), d integer primary key);"
             "insert into \"t\"\"; drop table word; --\" values ('x', '5', 7);");
     },
     "",
     kLearnersKeyPoints,
     {{"select \"a\"\"b\" || typeof(c) || d from \"t\"\"; drop table word; --\"", "xtext7"}},
     {}},
    {"a_generated_column",
     [](const Files& f) { raw(f.copy(), "create table g (a, b as (a * 2)); insert into g(a) values (21);"); },
     "",
     kLearnersKeyPoints,
     {{"select a || ' ' || b from g", "21 42"}},
     {}},
    {"a_read_only_bundled_bank",
     [](const Files& f) { fs::permissions(toPath(f.bundled()), fs::perms(0444)); },
     "",
     kLearnersKeyPoints,
     {},
     {}},
    {"a_link_planted_where_the_temporary_file_goes",
     [](const Files& f) {
         // A link at the temporary file's path points at the canary; the canary check shows
         // nothing was written through it, and the check on the temporary path shows it was
         // removed.
         std::error_code refused;
         fs::create_symlink(toPath(f.canary()), toPath(f.out() + ".upgrading"), refused);
         // Where links cannot be made, such as without the right to create them, the case is
         // skipped.
         if (refused) GTEST_SKIP() << "no symbolic link can be made here: " << refused.message();
     },
     "",
     kLearnersKeyPoints,
     {},
     {}},
    {"a_plain_copy", nothing, "", kLearnersKeyPoints, {}, {}},
};

// Every case runs twice, its name ending in _tool or _library.
INSTANTIATE_TEST_SUITE_P(Cases, HostileCopies, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_tool" : "_library");
                         });

// Same SetUp as the parameterised fixture, for tests that take no parameter.
class HostileUpgrades : public HostileCopies {};

TEST_F(HostileUpgrades, StopPastTheTimeLimitAndWriteNothing) {
    // 200000 rows in a table of the copy make the upgrade last well past the 1 ms limit.
    raw(files.copy(),
        "create table many (n); insert into many with recursive c(i) as (select 1 union all select i + 1 from c "
        "where i < 200000) select i from c;");
    try {
        upgradeBank(files.copy(), files.bundled(), files.out(), std::chrono::milliseconds(1));
        FAIL() << "no time limit";
    } catch (const Error& e) {
        // The message gives the limit in milliseconds and names the copy that was being upgraded.
        EXPECT_EQ(std::string(e.what()), "the upgrade took longer than 1 ms and was stopped: " + files.copy());
    }
    EXPECT_FALSE(fs::exists(toPath(files.out())));
    EXPECT_FALSE(fs::exists(toPath(files.out() + ".upgrading")));
}

TEST_F(HostileUpgrades, RunTwiceOrFromABankOntoItselfDoubleNothing) {
    // Encodes word's row count, bj's row count, and each word row's Id joined to its zdtm, in Id
    // order.
    const auto counts = [](const std::string& bank) {
        SqliteFile db(bank, SQLITE_OPEN_READONLY);
        return db.value(
            "select count(*) || ' ' || (select count(*) from bj) || ' ' || (select group_concat(Id || "
            "zdtm) from (select Id, zdtm from word order by Id)) from word");
    };
    // The copy serves as its own bundled bank, then the output upgrades onto itself; neither run
    // may add rows.
    upgradeBank(files.copy(), files.copy(), files.out());
    EXPECT_EQ(counts(files.out()), counts(files.copy()));
    upgradeBank(files.out(), files.out(), files.out());
    EXPECT_EQ(counts(files.out()), counts(files.copy()));

    // Upgrading the result again with the same bundled bank must give what the first run gave.
    upgradeBank(files.copy(), files.bundled(), files.out());
    const std::string once = counts(files.out());
    upgradeBank(files.out(), files.bundled(), files.out());
    EXPECT_EQ(counts(files.out()), once);
    // Worked through: 5 word rows and 2 bj rows; then 11 (question 1, marked), 2 (cleared), 31
    // (marked), 4 (bundled, unmarked) and 5, the learner's row.
    EXPECT_EQ(once, "5 2 11,2,31,4,5") << "four questions and the learner's row after them";
}

TEST_F(HostileUpgrades, NameAMissingOutputFolderAsTheFolder) {
    const std::string folder = files.dir + "/missing";
    try {
        upgradeBank(files.copy(), files.bundled(), folder + "/Up.mdb");
        FAIL() << "an upgrade into no folder";
    } catch (const Error& e) {
        // The error names the missing folder, not the output file inside it.
        EXPECT_EQ(std::string(e.what()), "No such file or directory: " + folder);
    }
}

}  // namespace
}  // namespace zuvo
