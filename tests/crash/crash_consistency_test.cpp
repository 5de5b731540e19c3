// SPDX-License-Identifier: MIT
// Crash consistency of the hand-in: a worker hands in papers and is killed at random moments; after every kill the
// bank and the record file must be intact and each paper's key points and exam row all set or all unset. And of the
// upgrade of a learner's copy: after every kill the copy is the old bank or the new one, whole, with what the learner
// earned. And of the move of the record out of a bank of the previous version: after every kill it is whole in the bank
// or in the record file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bank/bank_upgrade.h"
#include "bank/schema.h"
#include "bank/sqlite_file.h"
#include "base/paths.h"
#include "core/exam_rules.h"
#include "core/learner_record.h"
#include "tests/support/child_process.h"
#include "tests/support/test_bank.h"

namespace zuvo {
namespace {

constexpr int kKills = 300;
// A worker needs some 40 ms to start and 20 ms per paper: most runs get past a few hand-ins, and the kills fall
// on every step of a paper, its write included.
constexpr int kMaxWaitUs = 200'000;
constexpr int kTypes = 30;
constexpr int kChoicesPerType = exam::kChoiceQuestions;
constexpr int kQuestionsPerType = exam::kPaperQuestions;

// Two digits, so that no code contains another: types are matched by "kslx contains the code".
std::string typeCode(int type) { return (type + 1 < 10 ? "T0" : "T") + std::to_string(type + 1); }

// Every exam type has exactly a paper's worth of questions of its own, so each paper holds all of them and no
// question belongs to two papers. The types interleave in the stored order: one paper's rows are spread over the
// whole table, and its hand-in writes many pages.
BankSource crashBank() {
    BankSource source;
    std::string allTypes;
    for (int t = 0; t < kTypes; ++t) {
        source.types.push_back({typeCode(t), "类型" + typeCode(t)});
        allTypes += (t ? "," : "") + typeCode(t);
    }
    source.categories = {{"01", "综合", allTypes}};
    for (int k = 0; k < kQuestionsPerType; ++k) {
        for (int t = 0; t < kTypes; ++t) {
            const std::int64_t id = static_cast<std::int64_t>(k) * kTypes + t + 1;
            const std::string text = "题目" + std::to_string(id);
            Question q = k < kChoicesPerType ? test::choice(id, text, {"甲", "乙", "丙", "丁"},
                                                            std::string(1, static_cast<char>('A' + k % 4)))
                                             : test::trueFalse(id, text, k % 2 ? "对" : "错");
            q.types = typeCode(t);
            source.questions.push_back(q);
        }
    }
    return source;
}

// What a fresh connection finds in the bank. Opening it read-write lets it roll back a hot journal first.
struct BankCheck {
    std::string integrity;
    int markedPapers = 0;
    std::string faults;  // one line per exam type that is not whole, or not all-or-nothing
};

std::string openFailure(sqlite3* db, const std::string& path) {
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return message + ": " + path;
}

std::string journalOf(const std::string& bankPath) { return bankPath + "-journal"; }

// A journal the next opener must play back: there, not empty, its header written. One whose first byte is still
// zero was never synced, so the bank file was not touched yet.
bool hotJournal(const std::string& bankPath) {
    std::ifstream in(toPath(journalOf(bankPath)), std::ios::binary);
    char first = 0;
    return in.get(first) && first != 0;
}

std::string recordBeside(const std::string& bankPath) {
    return fromPath(toPath(bankPath).parent_path() / kRecordFileName);
}

// Attaches the record file beside the bank as the program does, as schema jl; false with the engine's message.
bool attachRecord(sqlite3* db, const std::string& bankPath, std::string& failure) {
    sqlite3_stmt* stmt = nullptr;
    const std::string record = recordBeside(bankPath);
    sqlite3_prepare_v2(db, "attach database ?1 as jl", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, record.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) return true;
    failure = std::string(sqlite3_errmsg(db)) + ": " + record;
    return false;
}

// The lines of pragma integrity_check over every attached file.
std::string integrityOf(sqlite3* db) {
    std::string integrity;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (!integrity.empty()) integrity += '\n';
        integrity += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    if (sqlite3_finalize(stmt) != SQLITE_OK) integrity += sqlite3_errmsg(db);
    return integrity;
}

// The hot journals of the bank and of its record file: there, not empty, their header written.
std::vector<std::string> hotJournals(const std::string& bankPath) {
    std::vector<std::string> hot;
    for (const std::string& file : {bankPath, recordBeside(bankPath)}) {
        if (hotJournal(file)) hot.push_back(journalOf(file));
    }
    return hot;
}

BankCheck checkBank(const std::string& path) {
    BankCheck check;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        check.integrity = openFailure(db, path);
        return check;
    }
    if (!attachRecord(db, path, check.integrity)) {
        sqlite3_close(db);
        return check;
    }
    sqlite3_stmt* stmt = nullptr;
    check.integrity = integrityOf(db);

    std::map<std::string, std::string> faultOf;
    for (int t = 0; t < kTypes; ++t) faultOf[typeCode(t)] = "no questions";
    // A paper's key points and its row in the record file are written together: a type has both or neither.
    sqlite3_prepare_v2(db,
                       "select kslx, count(*), sum(zdtm = '1'), sum(zdtm is null or zdtm not in ('', '1')), "
                       "(select count(*) from jl.ksjl k where k.kslx = word.kslx) from word group by kslx",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const int count = sqlite3_column_int(stmt, 1);
        const int marked = sqlite3_column_int(stmt, 2);
        const int odd = sqlite3_column_int(stmt, 3);
        const int exams = sqlite3_column_int(stmt, 4);
        std::string& fault = faultOf[type];
        fault.clear();
        if (count != kQuestionsPerType || odd != 0 || (marked != 0 && marked != count) ||
            exams != (marked == count ? 1 : 0)) {
            fault = std::to_string(count) + " questions, " + std::to_string(marked) + " marked, " +
                    std::to_string(odd) + " with another flag, " + std::to_string(exams) + " exams recorded";
        } else if (marked == count) {
            ++check.markedPapers;
        }
    }
    if (sqlite3_finalize(stmt) != SQLITE_OK) check.faults += std::string(sqlite3_errmsg(db)) + '\n';
    sqlite3_close(db);
    for (const auto& [type, fault] : faultOf) {
        if (!fault.empty()) check.faults += type + ": " + fault + '\n';
    }
    return check;
}

// The rows of the bank marked as key points, read by a connection that finds no journal beside it.
int markedRows(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    int marked = -1;
    if (sqlite3_prepare_v2(db, "select count(*) from word where zdtm = '1'", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        marked = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return marked;
}

// Starts workers with these arguments (each program first), all at once, and kills them after waitUs. Empty when
// the kill ended them all; otherwise how one ended instead.
std::string killedAfter(const std::vector<std::vector<std::string>>& workers, int waitUs) {
    std::vector<test::ChildProcess> started;
    std::string failure;
    try {
        for (const auto& args : workers) started.emplace_back(args);
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    for (test::ChildProcess& worker : started) worker.kill();
    for (test::ChildProcess& worker : started) {
        const test::Ending ending = worker.wait();
        if (!ending.killed && failure.empty()) failure = "a worker " + ending.describe();
    }
    return failure;
}

// How long a worker runs before its kill: at random up to a limit, which grows while fewer of the recent runs than
// one in `oneIn`, and a half again, got as far as a write. A slower machine (a sanitizer build, a busy host) needs
// longer runs to reach the writes at all, and kills that all land before them would prove nothing.
class KillWindow {
  public:
    KillWindow(int maxUs, int oneIn) : maxUs_(maxUs), capUs_(maxUs * 8), oneIn_(oneIn) {}

    int next(std::mt19937& random) { return std::uniform_int_distribution<int>(0, maxUs_)(random); }
    // Whether the run just killed got as far as a write.
    void record(bool wrote) {
        recentWrites_ += wrote;
        if (++recent_ < kRecent) return;
        if (recentWrites_ * oneIn_ * 2 < kRecent * 3) maxUs_ = std::min(maxUs_ * 3 / 2, capUs_);
        recent_ = recentWrites_ = 0;
    }
    int maxUs() const { return maxUs_; }

  private:
    static constexpr int kRecent = 20;
    int maxUs_;
    int capUs_;
    int oneIn_;
    int recent_ = 0;
    int recentWrites_ = 0;
};

unsigned seedOfRun() {
    // A failing run is repeated by passing the seed it printed.
    if (const char* given = std::getenv("ZUVO_CRASH_SEED"))
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

// Makes the record file's tables beside the bank, so that a check before the first hand-in finds them empty.
void makeRecord(const std::string& bankPath) {
    SqliteFile bank(bankPath, SQLITE_OPEN_READWRITE);
    std::ofstream(toPath(recordBeside(bankPath)), std::ios::binary | std::ios::app);
    bank.exec("attach database '" + recordBeside(bankPath) + "' as jl");
    for (const char* table : schema::kRecordTables) bank.exec(table);
}

TEST(CrashConsistency, KilledHandInsLeaveTheBankWholeAndEachPaperAllOrNothing) {
    const test::TestBank bank(crashBank());
    makeRecord(bank.path());
    const unsigned seed = seedOfRun();
    SCOPED_TRACE("ZUVO_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // At least one kill in three after a hand-in, checked below.
    constexpr int kOneInAfterAHandIn = 3;
    KillWindow window(kMaxWaitUs, kOneInAfterAHandIn);

    int markedBefore = 0;
    int killsAfterAHandIn = 0;
    int papers = 0;
    int playedBack = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 1; kill <= kKills; ++kill) {
        ASSERT_EQ(killedAfter({{ZUVO_HAND_IN_WORKER, bank.dir()}}, window.next(random)), "") << "kill " << kill;

        const bool hot = !hotJournals(bank.path()).empty();
        const BankCheck check = checkBank(bank.path());
        ASSERT_EQ(check.integrity, "ok") << "kill " << kill;
        ASSERT_EQ(check.faults, "") << "kill " << kill;
        if (hot) ++playedBack;
        ASSERT_EQ(hotJournals(bank.path()), std::vector<std::string>{})
            << "kill " << kill << ": a hot journal was not played back";

        // The worker marks the types in order and clears them all once every one is marked.
        const int handedIn = check.markedPapers >= markedBefore ? check.markedPapers - markedBefore
                                                                : kTypes - markedBefore + check.markedPapers;
        papers += handedIn;
        if (handedIn > 0) ++killsAfterAHandIn;
        window.record(handedIn > 0);
        markedBefore = check.markedPapers;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "%d kills in %.1f s: %d papers handed in, %d kills after a hand-in, %d hot journals played back, "
        "kills within %d ms\n",
        kKills, seconds, papers, killsAfterAHandIn, playedBack, window.maxUs() / 1000);
    // Kills that all land before the first write would prove nothing.
    EXPECT_GE(killsAfterAHandIn * kOneInAfterAHandIn, kKills) << papers << " papers in " << kKills << " runs";
}

TEST(CrashConsistency, AHotJournalLeftByAKillIsPlayedBackByTheNextOpener) {
    const test::TestBank bank(crashBank());
    makeRecord(bank.path());
    // A change too large for a tiny page cache spills into the bank file before it commits; the kill then leaves
    // a bank file holding part of it, and the journal to undo that.
    {
        test::ChildProcess holder(
            {ZUVO_SQL_HOLDER, bank.path(), "pragma cache_size = 10; begin; update word set zdtm = '1'"},
            test::ChildStreams::talking());
        ASSERT_EQ(holder.receive(), 'R');
        holder.kill();
        const test::Ending ending = holder.wait();
        ASSERT_TRUE(ending.killed) << ending.describe();
    }
    ASSERT_TRUE(hotJournal(bank.path()));

    // Without its journal the file shows the half-made change: the journal, not luck, is what undoes it.
    const test::TestBank orphan;
    std::filesystem::copy_file(toPath(bank.path()), toPath(orphan.path()));
    EXPECT_GT(markedRows(orphan.path()), 0);

    const BankCheck check = checkBank(bank.path());
    EXPECT_EQ(check.integrity, "ok");
    EXPECT_EQ(check.faults, "");
    EXPECT_EQ(check.markedPapers, 0);
    EXPECT_FALSE(std::filesystem::exists(toPath(journalOf(bank.path()))));
    EXPECT_EQ(markedRows(bank.path()), 0);
}

// What a run of kills of a worker that counts its steps found: the steps done in all, the kills that came after at
// least one more, and how far the kill window grew.
struct Steps {
    std::uintmax_t done = 0;
    int killsAfterAStep = 0;
    int maxUs = 0;
};

// The steps a worker counted in this file: its size, none before the first.
std::uintmax_t countOf(const std::string& counted) {
    std::error_code absent;
    const std::uintmax_t size = std::filesystem::file_size(toPath(counted), absent);
    return absent ? 0 : size;
}

// Starts the workers `kills` times, killing them at random within the window, and after every kill asks faults() what
// a fresh opener finds wrong (empty when all is whole). One worker adds a byte to `counted` after every step it
// completes; at least one kill in four must come after a step, for kills that all land before the first would prove
// nothing.
Steps killCountedSteps(const std::vector<std::vector<std::string>>& workers, const std::string& counted, int kills,
                       int maxWaitUs, const std::function<std::string()>& faults) {
    constexpr int kOneInAfterAStep = 4;
    const unsigned seed = seedOfRun();
    SCOPED_TRACE("ZUVO_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    KillWindow window(maxWaitUs, kOneInAfterAStep);
    Steps steps;
    for (int kill = 1; kill <= kills; ++kill) {
        const std::string ended = killedAfter(workers, window.next(random));
        EXPECT_EQ(ended, "") << "kill " << kill;
        const std::string found = faults();
        EXPECT_EQ(found, "") << "kill " << kill;
        if (!ended.empty() || !found.empty()) break;
        const std::uintmax_t done = countOf(counted);
        steps.killsAfterAStep += done > steps.done;
        window.record(done > steps.done);
        steps.done = done;
    }
    steps.maxUs = window.maxUs();
    EXPECT_GE(steps.killsAfterAStep * kOneInAfterAStep, kills);
    return steps;
}

constexpr int kUpgradeKills = 150;
// A start that upgrades takes some 5 to 30 ms, more where fsync waits for a disk: a run does several, and the
// kills fall on every step of one of them.
constexpr int kMaxUpgradeWaitUs = 200'000;
constexpr int kUpgradeQuestions = 300;
constexpr int kLearnersKeyPoints = 10;

// Two bundled banks of the same questions in other words: every start of the worker upgrades the copy.
BankSource upgradeSource(bool reworded) {
    std::vector<Question> questions;
    for (int id = 1; id <= kUpgradeQuestions; ++id) {
        questions.push_back(
            test::choice(id, (reworded ? "新的题目" : "题目") + std::to_string(id), {"甲", "乙", "丙", "丁"}, "A"));
    }
    return test::sourceWith(questions);
}

// The key points the learner's copy holds: the learner's own, then those of the running instance after `changes`
// changes (see running_instance_worker.cpp), as "1,2,...".
std::string keyPointsAfter(int changes) {
    constexpr int kFirst = kLearnersKeyPoints + 1;
    constexpr int kChanged = kUpgradeQuestions - kFirst + 1;
    const bool marking = changes / kChanged % 2 == 0;
    std::string ids;
    for (int id = 1; id <= kUpgradeQuestions; ++id) {
        const bool reached = id - kFirst < changes % kChanged;
        if (id < kFirst || reached == marking) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    return ids;
}

// What a fresh connection finds in the learner's copy: empty where all is well. The key points are the learner's
// and those of `changes` changes of a running instance, or of one more when it was written and not yet counted.
std::string upgradeFaults(const std::string& copy, const std::string& versionA, const std::string& versionB,
                          std::string& content, int changes = 0, bool oneMoreMayBe = false) {
    try {
        SqliteFile db(copy, SQLITE_OPEN_READWRITE);
        std::string faults;
        if (const std::string integrity = db.value("pragma integrity_check"); integrity != "ok") faults += integrity;
        content = db.value("select nrbb from tkbb");
        if (content != versionA && content != versionB) faults += " content version '" + content + "'";
        const std::string marked = db.value("select group_concat(Id) from word where zdtm = '1'");
        if (marked != keyPointsAfter(changes) && !(oneMoreMayBe && marked == keyPointsAfter(changes + 1))) {
            faults += " key points " + marked + ", not those of " + std::to_string(changes) + " changes";
        }
        if (db.value("select count(*) from word where kslx is null") != "1") faults += " the learner's row";
        if (db.value("select count(*) from ksjl") != "1") faults += " the record table";
        if (db.value("select count(*) from word") != std::to_string(kUpgradeQuestions + 1)) faults += " row count";
        return faults;
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Two bundled banks, A and B, and a learner's copy at A with what the learner earned in it.
struct UpgradeFolders {
    const test::TestBank root;
    const std::string bundledA = root.dir() + "/a.mdb";
    const std::string bundledB = root.dir() + "/b.mdb";
    const std::string data = root.dir() + "/data/";
    const std::string copy = data + "Word.mdb";
    std::string versionA;
    std::string versionB;

    UpgradeFolders() {
        writeBank(upgradeSource(false), bundledA);
        writeBank(upgradeSource(true), bundledB);
        std::filesystem::create_directories(toPath(data));
        writeBank(upgradeSource(false), copy);
        {
            SqliteFile learner(copy, SQLITE_OPEN_READWRITE);
            learner.exec("update word set zdtm = '1' where Id <= " + std::to_string(kLearnersKeyPoints) +
                         "; insert into word(word) values ('让行');"
                         "create table ksjl (kssj text, kslx text, cj integer, dts integer, ys integer, sjd integer);"
                         "insert into ksjl(kssj, cj) values ('2026-12-01', 90)");
        }
        versionA = readBankVersion(bundledA).content;
        versionB = readBankVersion(bundledB).content;
    }
};

TEST(CrashConsistency, KilledUpgradesLeaveTheOldCopyOrTheNewOneWhole) {
    const UpgradeFolders folders;
    const std::string counted = folders.root.dir() + "/upgrades";
    const Steps steps =
        killCountedSteps({{ZUVO_UPGRADE_WORKER, folders.data, folders.bundledA, folders.bundledB, counted}}, counted,
                         kUpgradeKills, kMaxUpgradeWaitUs, [&] {
                             std::string shown;
                             return upgradeFaults(folders.copy, folders.versionA, folders.versionB, shown);
                         });
    std::printf("%d kills during upgrades: %d after an upgrade was done, %ju upgrades in all, kills within %d ms\n",
                kUpgradeKills, steps.killsAfterAStep, steps.done, steps.maxUs / 1000);
}

// An instance runs, changing key points, while the upgrade worker starts beside it again and again, both killed at
// random: whichever came first, every key point the running instance changed is so in the copy, old or new.
TEST(CrashConsistency, UpgradesBesideARunningInstanceLoseNoneOfItsAnswers) {
    const UpgradeFolders folders;
    const std::string written = folders.root.dir() + "/key-points";
    const std::string starts = folders.root.dir() + "/starts";
    std::mt19937 random(seedOfRun());
    int upgradesSeen = 0;
    std::string lastContent = folders.versionA;
    const Steps steps = killCountedSteps(
        {{ZUVO_RUNNING_INSTANCE_WORKER, folders.data, random() % 2 ? folders.bundledA : folders.bundledB,
          std::to_string(kLearnersKeyPoints + 1), std::to_string(kUpgradeQuestions), written},
         {ZUVO_UPGRADE_WORKER, folders.data, folders.bundledA, folders.bundledB, starts}},
        written, kUpgradeKills, kMaxUpgradeWaitUs, [&] {
            const int counted = static_cast<int>(countOf(written));
            std::string content;
            const std::string faults =
                upgradeFaults(folders.copy, folders.versionA, folders.versionB, content, counted, true);
            upgradesSeen += content != lastContent;
            lastContent = content;
            return faults;
        });
    std::printf(
        "%d kills of a running instance and starts beside it: %ju key points changed, %d kills after one, "
        "%d upgrades seen, kills within %d ms\n",
        kUpgradeKills, steps.done, steps.killsAfterAStep, upgradesSeen, steps.maxUs / 1000);
    EXPECT_GT(upgradesSeen, 0) << "no start upgraded: the running instance was never upgraded around";
}

constexpr int kMoveKills = 100;
// A start over a small bank takes a few milliseconds, some 40 under the sanitizers: a run moves the record several
// times over.
constexpr int kMaxMoveWaitUs = 300'000;
constexpr int kMovedExams = 20;
constexpr int kMovedPractice = 50;

// Where a fresh connection finds the record: empty where it is whole in exactly one of the two files.
std::string moveFaults(const std::string& bankPath) {
    try {
        SqliteFile db(bankPath, SQLITE_OPEN_READWRITE);
        db.exec("attach database '" + recordBeside(bankPath) + "' as jl");
        std::string faults;
        if (const std::string integrity = db.value("pragma integrity_check"); integrity != "ok") faults += integrity;
        const bool inBank = db.value("select count(*) from main.sqlite_master where name = 'ksjl'") == "1";
        if (db.value("select count(*) from main.sqlite_master where name = 'lxjl'") != (inBank ? "1" : "0")) {
            faults += " one table moved without the other";
        }
        const std::string exams = std::to_string(kMovedExams);
        const std::string practice = std::to_string(kMovedPractice * 2);
        const auto expect = [&](const std::string& sql, const std::string& wanted) {
            if (const std::string got = db.value(sql); got != wanted) faults += " " + sql + ": " + got;
        };
        expect("select count(*) from jl.ksjl", inBank ? "0" : exams);
        expect("select coalesce(sum(dd), 0) from jl.lxjl", inBank ? "0" : practice);
        if (inBank) {
            expect("select count(*) from main.ksjl", exams);
            expect("select sum(dd) from main.lxjl", practice);
        }
        return faults;
    } catch (const std::exception& e) {
        return e.what();
    }
}

TEST(CrashConsistency, KilledStartsMoveTheRecordOutOfTheBankWholeOrNotAtAll) {
    const test::TestBank bank(upgradeSource(false));
    makeRecord(bank.path());
    {
        SqliteFile learner(bank.path(), SQLITE_OPEN_READWRITE);
        learner.exec(
            "create table ksjl (kssj text, kslx text, cj integer, dts integer, ys integer, sjd integer);"
            "create table lxjl (Id integer primary key, dd integer not null default 0, dc integer not null default 0,"
            " zhsj text);"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
            std::to_string(kMovedExams) +
            ") insert into ksjl select '2026-12-01 09:00:00', 'C1', 80 + i % 20, 100, 2000, 0 from n;"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
            std::to_string(kMovedPractice) + ") insert into lxjl select i, 2, 1, '2026-12-01' from n");
    }
    const std::string counted = bank.dir() + "/moves";
    const Steps steps =
        killCountedSteps({{ZUVO_RECORD_MOVE_WORKER, bank.dir(), counted}}, counted, kMoveKills, kMaxMoveWaitUs, [&] {
            std::string faults = moveFaults(bank.path());
            for (const auto& journal : hotJournals(bank.path())) faults += " hot journal left: " + journal;
            return faults;
        });
    std::printf("%d kills during starts: %d after a move, %ju moves in all, kills within %d ms\n", kMoveKills,
                steps.killsAfterAStep, steps.done, steps.maxUs / 1000);
}

}  // namespace
}  // namespace zuvo
