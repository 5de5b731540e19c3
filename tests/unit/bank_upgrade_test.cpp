// SPDX-License-Identifier: MIT
// A learner's copy of the bank meets a bundled bank of another version at start-up: what the learner earned stays,
// what the new bank brings arrives, and anything that goes wrong leaves the copy as it was.
#include "bank/bank_upgrade.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "bank/gbk.h"
#include "bank/schema.h"
#include "bank/scramble.h"
#include "bank/sqlite_file.h"
#include "base/paths.h"
#include "core/data_folders.h"
#include "tests/support/test_bank.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;
using KeyPoints = std::map<std::int64_t, std::string>;

// Question 2 comes as a key point from the source; the learner cancels it and marks 1 and 3.
BankSource baseSource() {
    // The questions carry ids 1 to 3 in order, so index 1 below is question 2.
    BankSource source =
        test::sourceWith({test::choice(1, "第一题", {"甲", "乙", "丙", "丁"}, "B"), test::trueFalse(2, "第二题", "对"),
                          test::choice(3, "第三题", {"子", "丑", "寅", "卯"}, "D")});
    // The bundled bank marks question 2 as a key point. A case that opens the bundled bank shows
    // this as {2, "1"}, while the learner's copy shows the learner's own marks.
    source.questions[1].keyPoint = "1";
    return source;
}

// Question 3 keeps its id under new wording, so the learner's mark on it must survive. Question 4
// arrives with an empty key point.
BankSource withFourthAndNewWording() {
    BankSource source = baseSource();
    source.questions[2].text = "第三题，新的说法";
    source.questions.push_back(test::trueFalse(4, "第四题", "错"));
    return source;
}

// Dropping the last question removes id 3, and the learner's mark on 3 goes with it. That leaves
// keys 1 and 2.
BankSource withoutThird() {
    BankSource source = baseSource();
    source.questions.pop_back();
    return source;
}

// Lays out an installation and a learner's home under one temporary root. folders() hands the
// start the data folder, a cache folder and the bundled bank, in that order.
struct Paths {
    std::string root;
    std::string bundled() const { return root + "/share/zuvo/Word.mdb"; }
    std::string data() const { return root + "/home/data/zuvo/"; }
    std::string copy() const { return data() + "Word.mdb"; }
    // The backup's presence is how the cases tell that an upgrade happened.
    std::string backup() const { return copy() + ".bak"; }
    DataFolders folders() const { return {data(), root + "/home/cache/zuvo/", bundled()}; }
};

struct UpgradeCase {
    const char* name;
    // Builds this case's bundled bank. The learner's copy always comes from baseSource, so every
    // case starts from the same earnings.
    std::function<BankSource()> bundled;
    std::function<void(const Paths&)> beforeStart;  // what else the start finds
    const char* notice;                             // what the box says, in part; empty for no box
    bool readOnly;                                  // the run reads the bundled bank
    bool upgraded;                                  // the copy is new, the old one kept as Word.mdb.bak
    KeyPoints keyPoints;                            // of the bank the run opens, by question id
};

// For cases whose start finds only the two banks.
void nothingElse(const Paths&) {}

// Only rows with a kslx are read, which leaves out the learner's own row (it has no kslx). The map
// therefore covers bundled questions alone.
KeyPoints keyPointsOf(const std::string& bank) {
    SqliteFile db(bank, SQLITE_OPEN_READONLY);
    SqliteFile::Statement query(db, "select Id, zdtm from word where kslx is not null order by Id");
    KeyPoints flags;
    while (query.step()) flags[query.integer(0)] = query.text(1);
    return flags;
}

class Upgrades : public testing::TestWithParam<UpgradeCase> {
  protected:
    void SetUp() override {
        fs::create_directories(toPath(paths.root + "/share/zuvo"));
        fs::create_directories(toPath(paths.data()));
        writeBank(GetParam().bundled(), paths.bundled());
        writeBank(baseSource(), paths.copy());
        // What the learner did: key points marked and cancelled, a row of the word list editor, an exam and a
        // practice answer in the record tables a bank of the previous version held (the program moves them into
        // the record file after the upgrade), and a table of their own no bank has.
        SqliteFile learner(paths.copy(), SQLITE_OPEN_READWRITE);
        // Sets 1 and 3 to '1' and 2 to '', overriding the '1' baseSource gave question 2. The
        // expected {1, "1"}, {2, ""}, {3, "1"} can then only come from the learner's marks.
        learner.exec(
            "create table ksjl (kssj text, kslx text, cj integer, dts integer, ys integer, sjd integer);"
            "create table lxjl (Id integer primary key, dd integer not null default 0, dc integer not null default 0,"
            " zhsj text);"
            "update word set zdtm = '1' where Id in (1, 3); update word set zdtm = '' where Id = 2;"
            "insert into ksjl(kssj, kslx, cj) values ('2026-12-01 09:00', 'C1', 88);"
            "insert into lxjl(Id, dd, dc) values (3, 2, 1);"
            "create table bj (nr text); insert into bj values ('先慢后快');");
        // Only word and Tm are set, so kslx stays null and the row takes the next Id after the
        // bundled questions.
        SqliteFile::Statement row(learner, "insert into word(word, Tm) values('让行', ?1)");
        row.bindBlob(1, scrambleText(utf8ToGbk("减速让对方先行"), 5));
        row.run();
    }

    test::TestBank scratch;
    // Members initialise in declaration order, so scratch must stay declared above paths; paths
    // reads its dir().
    Paths paths{scratch.dir()};
};

TEST_P(Upgrades, KeepWhatTheLearnerEarnedOrLeaveTheCopyAsItWas) {
    const UpgradeCase& c = GetParam();
    // beforeStart runs after SetUp, and the snapshot is taken afterwards. "Untouched" is therefore
    // measured against the copy as the case left it, damage included.
    c.beforeStart(paths);
    const std::string before = test::fileBytes(paths.copy());

    const PreparedBank bank = prepareDataFolders(paths.folders());
    fs::permissions(toPath(paths.data()), fs::perms::owner_all, fs::perm_options::add);

    EXPECT_EQ(bank.readOnly, c.readOnly);
    // An empty notice string means no box is expected, and the notice must then be exactly empty.
    if (*c.notice) {
        EXPECT_NE(bank.notice.find(c.notice), std::string::npos) << bank.notice;
    } else {
        EXPECT_EQ(bank.notice, "");
    }
    const std::string opened = bank.folder + "Word.mdb";
    // A read-only run opens the bundled bank; any other run opens the learner's copy.
    EXPECT_EQ(opened, c.readOnly ? paths.bundled() : paths.copy());
    EXPECT_EQ(keyPointsOf(opened), c.keyPoints);
    // Cases that do not upgrade stop here, once the copy is shown identical byte for byte.
    EXPECT_EQ(fs::is_regular_file(toPath(paths.backup())), c.upgraded);
    if (!c.upgraded) {
        EXPECT_EQ(test::fileBytes(paths.copy()), before) << "the copy is untouched";
        return;
    }
    // The backup holds the copy as the start found it. The copy now reports the bundled bank's
    // version.
    EXPECT_EQ(test::fileBytes(paths.backup()), before);
    EXPECT_EQ(readBankVersion(paths.copy()), readBankVersion(paths.bundled()));
    SqliteFile copy(paths.copy(), SQLITE_OPEN_READONLY);
    // The record tables and the learner's own table bj must come through the upgrade with their
    // rows.
    EXPECT_EQ(copy.value("select kslx || ' ' || cj from ksjl"), "C1 88");
    EXPECT_EQ(copy.value("select Id || ' ' || dd || ' ' || dc from lxjl"), "3 2 1");
    EXPECT_EQ(copy.value("select nr from bj"), "先慢后快");
    // SQLite gives 1 for a true comparison. "让行 1" thus means the learner's row survived with an
    // Id above every bundled question's Id.
    EXPECT_EQ(copy.value("select word || ' ' || (Id > (select max(Id) from word where kslx is not null)) from word "
                         "where kslx is null"),
              "让行 1")
        << "the learner's row, after every bundled question";
    // This query cannot run unless the image column exists, and that column was dropped in the
    // older-schema case.
    EXPECT_EQ(copy.value("select count(*) from word where image is null"), "1") << "the bundled columns are all there";
    EXPECT_EQ(copy.value("pragma integrity_check"), "ok");
}

// The lambda at the end turns each case's name into its test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Upgrades,
    testing::Values(
        UpgradeCase{"same_version", baseSource, nothingElse, "", false, false, {{1, "1"}, {2, ""}, {3, "1"}}},
        UpgradeCase{"newer_content_and_a_changed_wording",
                    withFourthAndNewWording,
                    nothingElse,
                    "",
                    false,
                    true,
                    {{1, "1"}, {2, ""}, {3, "1"}, {4, ""}}},
        UpgradeCase{
            "a_dropped_question_takes_its_key_point", withoutThird, nothingElse, "", false, true, {{1, "1"}, {2, ""}}},
        UpgradeCase{"an_older_schema_without_a_later_column",
                    baseSource,
                    [](const Paths& p) {
                        // A user_version of 0, with the image column and tkbb gone, gives the copy
                        // the shape of an earlier schema. It must still upgrade and keep the
                        // learner's marks.
                        SqliteFile(p.copy(), SQLITE_OPEN_READWRITE)
                            .exec(
                                "drop index word_types; drop index word_kinds; drop index word_categories;"
                                "alter table word drop column image; drop table tkbb; pragma user_version = 0");
                    },
                    "",
                    false,
                    true,
                    {{1, "1"}, {2, ""}, {3, "1"}}},
        UpgradeCase{"a_damaged_copy_is_kept_and_the_bundled_bank_read",
                    withFourthAndNewWording,
                    [](const Paths& p) {
                        // Overwrites the 4096 bytes from offset 4096 with one repeated byte. The
                        // copy can then no longer be read, so the run reads the bundled bank and
                        // leaves the copy alone.
                        std::fstream file(toPath(p.copy()), std::ios::in | std::ios::out | std::ios::binary);
                        file.seekp(4096);
                        file << std::string(4096, '\x5A');
                    },
                    "无法读取你的题库",
                    true,
                    false,
                    {{1, ""}, {2, "1"}, {3, ""}, {4, ""}}},
        UpgradeCase{"a_backup_that_cannot_be_written_keeps_the_copy",
                    withFourthAndNewWording,
                    [](const Paths& p) {
                        // A non-empty folder at the backup's path keeps the backup from being
                        // written. The start must then give up the upgrade and keep using the
                        // copy.
                        fs::create_directories(toPath(p.backup()));
                        std::ofstream(toPath(p.backup() + "/inside")) << "a folder in the way";
                    },
                    "题库未能更新到新版本",
                    false,
                    false,
                    {{1, "1"}, {2, ""}, {3, "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Root writes into a folder without write permission; this case needs an ordinary user.
TEST(UpgradeIntoAReadOnlyFolder, KeepsTheCopyAndSaysWhy) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only bit does not keep files out of it on Windows; its access list does";
#else
    // An effective user id of 0 is root.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
#endif
    test::TestBank scratch;
    const Paths paths{scratch.dir()};
    fs::create_directories(toPath(paths.root + "/share/zuvo"));
    fs::create_directories(toPath(paths.data()));
    writeBank(withFourthAndNewWording(), paths.bundled());
    writeBank(baseSource(), paths.copy());
    const std::string before = test::fileBytes(paths.copy());
    // Leaves the data folder readable and searchable but not writable, so no file can be created
    // beside the copy. Full rights come back right after the start, before the checks.
    fs::permissions(toPath(paths.data()), fs::perms::owner_read | fs::perms::owner_exec);
    const PreparedBank bank = prepareDataFolders(paths.folders());
    fs::permissions(toPath(paths.data()), fs::perms::owner_all);
    EXPECT_NE(bank.notice.find("题库未能更新到新版本"), std::string::npos) << bank.notice;
    // A failed upgrade still runs on the learner's copy, not the bundled bank.
    EXPECT_EQ(bank.folder, paths.data());
    EXPECT_EQ(test::fileBytes(paths.copy()), before);
}

// Two builds of one source must report equal versions, any content change must differ, and the
// schema part must match kSchemaVersion.
TEST(BankVersions, TwoBuildsOfOneSourceAgreeAndAnyChangeDiffers) {
    test::TestBank first(baseSource());
    test::TestBank second(baseSource());
    test::TestBank changed(withFourthAndNewWording());
    // A bank holding only a bare word table must read as a default BankVersion.
    test::TestBank none;
    none.exec("create table word (Id integer primary key)");
    EXPECT_EQ(readBankVersion(first.path()), readBankVersion(second.path()));
    EXPECT_EQ(readBankVersion(first.path()).schema, schema::kSchemaVersion);
    EXPECT_NE(readBankVersion(first.path()), readBankVersion(changed.path()));
    EXPECT_EQ(readBankVersion(none.path()), BankVersion{}) << "a bank from before versions";
}

}  // namespace
}  // namespace zuvo
