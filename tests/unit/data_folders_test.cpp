// SPDX-License-Identifier: MIT
// Where the bank, Setting.ini and the banners live, the first start's copy of the bundled bank, and what later starts
// make of the learner's copy as they find it: newer than the program, held by a running instance, beside the
// leftovers of a killed upgrade, on a full disk.
#include "core/data_folders.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mount.h>
#endif
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "bank/bank_upgrade.h"
#include "bank/schema.h"
#include "bank/sqlite_file.h"
#include "base/error.h"
#include "base/paths.h"
#include "tests/support/expect_error.h"
#include "tests/support/test_bank.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    FolderFacts facts;
    DataFolders expected;
};

class Choosing : public testing::TestWithParam<FolderCase> {};

TEST_P(Choosing, PicksTheFoldersForThisKindOfInstallation) {
    const DataFolders got = chooseDataFolders(GetParam().facts);
    EXPECT_EQ(got.data, GetParam().expected.data);
    EXPECT_EQ(got.cache, GetParam().expected.cache);
    EXPECT_EQ(got.bundledBank, GetParam().expected.bundledBank);
}

#ifndef _WIN32
// Facts: program folder, writable, bank beside, installed bank, XDG_DATA_HOME, XDG_CACHE_HOME, HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choosing,
    testing::Values(
        FolderCase{"build_folder",
                   {"/src/build", true, true, false, "/x/data", "/x/cache", "/home/a"},
                   {"/src/build/", "/src/build/", ""}},
        // Even with a bank installed next door: the bank beside a writable program is the one it has always used.
        FolderCase{"portable_beside_an_installation",
                   {"/opt/z/bin/", true, true, true, "", "", "/home/a"},
                   {"/opt/z/bin/", "/opt/z/bin/", ""}},
        // Nothing to copy from: the missing bank is reported beside the program, as it always was.
        FolderCase{
            "writable_without_any_bank", {"/tmp/z", true, false, false, "", "", "/home/a"}, {"/tmp/z/", "/tmp/z/", ""}},
        FolderCase{"installed_defaults_under_home",
                   {"/usr/bin", false, false, true, "", "", "/home/a"},
                   {"/home/a/.local/share/zuvo/", "/home/a/.cache/zuvo/", "/usr/share/zuvo/Word.mdb"}},
        FolderCase{"installed_with_xdg_folders",
                   {"/usr/local/bin", false, false, true, "/x/data/", "/x/cache", "/h"},
                   {"/x/data/zuvo/", "/x/cache/zuvo/", "/usr/local/share/zuvo/Word.mdb"}},
        // Root can write to PREFIX/bin, yet its bank belongs in its own data folder like anyone's.
        FolderCase{"installed_run_by_root",
                   {"/usr/local/bin", true, false, true, "", "", "/root"},
                   {"/root/.local/share/zuvo/", "/root/.cache/zuvo/", "/usr/local/share/zuvo/Word.mdb"}},
        FolderCase{"read_only_portable_copy",
                   {"/media/cd/zuvo", false, true, false, "", "", "/home/a/"},
                   {"/home/a/.local/share/zuvo/", "/home/a/.cache/zuvo/", "/media/cd/zuvo/Word.mdb"}},
        // The bank may be gone from a broken installation; the copy then names the path it looked for.
        FolderCase{"read_only_without_any_bank",
                   {"/usr/bin", false, false, false, "", "", "/home/a"},
                   {"/home/a/.local/share/zuvo/", "/home/a/.cache/zuvo/", "/usr/share/zuvo/Word.mdb"}},
        FolderCase{"relative_xdg_folders_are_ignored",
                   {"/usr/bin", false, false, true, "data", "cache", "/home/a"},
                   {"/home/a/.local/share/zuvo/", "/home/a/.cache/zuvo/", "/usr/share/zuvo/Word.mdb"}},
        FolderCase{"no_home_but_both_xdg_folders",
                   {"/usr/bin", false, false, true, "/x/d", "/x/c", ""},
                   {"/x/d/zuvo/", "/x/c/zuvo/", "/usr/share/zuvo/Word.mdb"}},
        FolderCase{"no_cache_folder_shares_the_data_folder",
                   {"/usr/bin", false, false, true, "/x/d", "", ""},
                   {"/x/d/zuvo/", "/x/d/zuvo/", "/usr/share/zuvo/Word.mdb"}}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(ChoosingWithoutHome, SaysWhichVariablesAreMissing) {
    for (const char* home : {"", "relative/home"}) {
        const FolderFacts facts{"/usr/bin", false, false, true, "", "/x/cache", home};
        EXPECT_THROW_MSG(chooseDataFolders(facts),
                         "无法确定存放题库的文件夹：环境变量 HOME 和 XDG_DATA_HOME 都没有设置为绝对路径。");
    }
}
#else
// Facts: program folder, writable, bank beside, installed bank, APPDATA, LOCALAPPDATA. The installer lays the
// program out as on Linux: bin\zuvo.exe and share\zuvo\Word.mdb.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choosing,
    testing::Values(
        FolderCase{"portable_folder",
                   {"D:/zuvo", true, true, false, "C:\\Users\\a\\AppData\\Roaming", "C:\\Users\\a\\AppData\\Local"},
                   {"D:/zuvo/", "D:/zuvo/", ""}},
        FolderCase{"installed_in_program_files",
                   {"C:/Program Files/Vexa Trainer/bin", false, false, true, "C:\\Users\\a\\AppData\\Roaming",
                    "C:\\Users\\a\\AppData\\Local\\"},
                   {"C:\\Users\\a\\AppData\\Roaming\\zuvo\\", "C:\\Users\\a\\AppData\\Local\\zuvo\\",
                    "C:\\Program Files\\Vexa Trainer\\share\\zuvo\\Word.mdb"}},
        // An administrator can write to Program Files, yet the bank belongs in their own folder like anyone's; so
        // does a per-user installation's, whose folder the learner owns.
        FolderCase{"installed_run_by_an_administrator",
                   {"C:/Program Files/Vexa Trainer/bin/", true, false, true, "C:\\Users\\a\\AppData\\Roaming", ""},
                   {"C:\\Users\\a\\AppData\\Roaming\\zuvo\\", "C:\\Users\\a\\AppData\\Roaming\\zuvo\\",
                    "C:\\Program Files\\Vexa Trainer\\share\\zuvo\\Word.mdb"}},
        FolderCase{"a_chinese_user_name",
                   {"C:/Program Files/Vexa Trainer/bin", false, false, true, "C:\\Users\\学员\\AppData\\Roaming",
                    "C:\\Users\\学员\\AppData\\Local"},
                   {"C:\\Users\\学员\\AppData\\Roaming\\zuvo\\", "C:\\Users\\学员\\AppData\\Local\\zuvo\\",
                    "C:\\Program Files\\Vexa Trainer\\share\\zuvo\\Word.mdb"}},
        FolderCase{"a_roaming_profile_on_a_server",
                   {"C:/Program Files/Vexa Trainer/bin", false, false, true, "\\\\server\\profiles\\a", ""},
                   {"\\\\server\\profiles\\a\\zuvo\\", "\\\\server\\profiles\\a\\zuvo\\",
                    "C:\\Program Files\\Vexa Trainer\\share\\zuvo\\Word.mdb"}},
        // A copy on a read-only medium: its own bank is the one to copy.
        FolderCase{
            "read_only_portable_copy",
            {"E:/zuvo", false, true, false, "C:\\Users\\a\\AppData\\Roaming", "AppData\\Local"},
            {"C:\\Users\\a\\AppData\\Roaming\\zuvo\\", "C:\\Users\\a\\AppData\\Roaming\\zuvo\\", "E:/zuvo/Word.mdb"}}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(ChoosingWithoutAppData, SaysWhichVariableIsMissing) {
    for (const char* appData : {"", "AppData\\Roaming", "\\Users\\a", "C:AppData"}) {
        const FolderFacts facts{"C:/Program Files/Vexa Trainer/bin", false, false, true, appData,
                                "C:\\Users\\a\\AppData\\Local"};
        EXPECT_THROW_MSG(chooseDataFolders(facts), "无法确定存放题库的文件夹：环境变量 APPDATA 没有设置为绝对路径。");
    }
}

// The facts as the program reads them: the environment's folders in UTF-8, whatever the system's code page, and a
// folder's rights as an attempt to write finds them.
TEST(ReadingTheFacts, TakesTheLearnersFoldersFromTheEnvironment) {
    test::TestBank scratch;
    const std::string roaming = scratch.dir() + "\\学员\\AppData\\Roaming";
    const std::string local = scratch.dir() + "\\学员\\AppData\\Local";
    ASSERT_EQ(::_wputenv_s(L"APPDATA", widen(roaming).c_str()), 0);
    ASSERT_EQ(::_wputenv_s(L"LOCALAPPDATA", widen(local).c_str()), 0);
    const FolderFacts facts = readFolderFacts(scratch.dir());
    EXPECT_EQ(facts.appData, roaming);
    EXPECT_EQ(facts.localAppData, local);
    EXPECT_TRUE(facts.programDirWritable);
    EXPECT_EQ(std::distance(fs::directory_iterator(toPath(scratch.dir())), {}), 0) << "the test of writing stayed";
    EXPECT_FALSE(readFolderFacts(scratch.dir() + "/missing").programDirWritable);
}
#endif

// What a folder holds, but for the file that holds its lock on Windows.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(toPath(folder))) {
        names.push_back(fromPath(entry.path().filename()));
    }
#ifdef _WIN32
    const auto lock = std::find(names.begin(), names.end(), kFolderLockFile);
    EXPECT_NE(lock, names.end()) << "no lock in " << folder;
    if (lock != names.end()) names.erase(lock);
#endif
    std::sort(names.begin(), names.end());
    return names;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(toPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the system keeps no such bits, the copy need only be the learner's to write.
void expectLearnersFile(const std::string& path) {
#ifdef _WIN32
    EXPECT_NE(fs::status(toPath(path)).permissions() & fs::perms::owner_write, fs::perms::none) << path;
#else
    EXPECT_EQ(fs::status(toPath(path)).permissions(), static_cast<fs::perms>(0644)) << path;
#endif
}

// A link planted where the program will write; false where this system or user cannot make one.
bool plantLink(const std::string& target, const std::string& at) {
    std::error_code error;
    fs::create_symlink(toPath(target), toPath(at), error);
    return !error;
}

// A bundled bank of known bytes and a learner's home, both in one temporary folder.
class FirstStart : public testing::Test {
  protected:
    FirstStart() {
        fs::create_directories(toPath(root() + "/share/zuvo"));
        std::ofstream(toPath(bundled()), std::ios::binary) << bundledBytes;
    }
    std::string root() const { return scratch.dir(); }
    std::string bundled() const { return root() + "/share/zuvo/Word.mdb"; }
    DataFolders folders() const { return {root() + "/home/data/zuvo/", root() + "/home/cache/zuvo/", bundled()}; }

    // Bigger than one copy buffer, so that the copy takes more than one round.
    const std::string bundledBytes = std::string(200000, 'b') + "end";
    test::TestBank scratch;
};

TEST_F(FirstStart, CopiesTheBundledBankAndMakesTheCacheFolder) {
    // As a read-only installation keeps it: the copy is the learner's to write all the same.
    fs::permissions(toPath(bundled()), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    prepareDataFolders(folders());
    EXPECT_EQ(test::fileBytes(folders().data + "Word.mdb"), bundledBytes);
    expectLearnersFile(folders().data + "Word.mdb");
    EXPECT_EQ(namesIn(folders().data), std::vector<std::string>{"Word.mdb"});
    EXPECT_TRUE(fs::is_directory(toPath(folders().cache)));
    // The learner's copy is an ordinary file of its own, not a link to the installed one.
    EXPECT_EQ(fs::hard_link_count(toPath(bundled())), 1u);
}

TEST_F(FirstStart, CopiesIntoAFolderWithAChineseName) {
    // As %APPDATA% names it for a learner whose user name is Chinese.
    const std::string home = root() + "/学员/AppData/";
    const DataFolders chinese{home + "Roaming/zuvo/", home + "Local/zuvo/", bundled()};
    const PreparedBank bank = prepareDataFolders(chinese);
    EXPECT_EQ(bank.folder, chinese.data);
    EXPECT_EQ(bytesOf(chinese.data + "Word.mdb"), bundledBytes);
    EXPECT_EQ(namesIn(chinese.data), std::vector<std::string>{"Word.mdb"});
    EXPECT_TRUE(fs::is_directory(toPath(chinese.cache)));
    EXPECT_FALSE(FolderLock(chinese.data).tryAlone()) << "held for the run";
}

TEST_F(FirstStart, LaterStartsKeepTheLearnersCopy) {
    prepareDataFolders(folders());
    const std::string copy = folders().data + "Word.mdb";
    std::ofstream(toPath(copy), std::ios::binary) << "key points";
    prepareDataFolders(folders());
    EXPECT_EQ(test::fileBytes(copy), "key points");
    EXPECT_EQ(namesIn(folders().data), std::vector<std::string>{"Word.mdb"});
}

TEST_F(FirstStart, SimultaneousStartsLeaveOneWholeCopy) {
    std::vector<std::thread> starts;
    for (int i = 0; i < 8; ++i) starts.emplace_back([this] { prepareDataFolders(folders()); });
    for (auto& start : starts) start.join();
    EXPECT_EQ(test::fileBytes(folders().data + "Word.mdb"), bundledBytes);
    EXPECT_EQ(namesIn(folders().data), std::vector<std::string>{"Word.mdb"});
}

TEST_F(FirstStart, AProgramFolderOfItsOwnNeedsNothing) {
    DataFolders beside = folders();
    beside.bundledBank.clear();
    prepareDataFolders(beside);
    EXPECT_FALSE(fs::exists(toPath(root() + "/home")));
}

TEST_F(FirstStart, FailuresNameThePathAndLeaveNoPartialCopy) {
    // A plain file where a folder should be stops root as well as anyone else.
    std::ofstream(toPath(root() + "/home")) << "not a folder";
    EXPECT_THROW_MSG(prepareDataFolders(folders()), "无法建立文件夹 " + folders().data + "：" +
                                                        std::make_error_code(std::errc::not_a_directory).message());

    fs::remove(toPath(root() + "/home"));
    DataFolders missing = folders();
    missing.bundledBank = root() + "/share/zuvo/gone.mdb";
    EXPECT_THROW_MSG(prepareDataFolders(missing),
                     "无法读取随程序安装的题库 " + missing.bundledBank + "：No such file or directory");
    EXPECT_EQ(namesIn(folders().data), std::vector<std::string>{});

    DataFolders notAFile = folders();
    notAFile.bundledBank = root() + "/share/zuvo";
    EXPECT_THROW_MSG(prepareDataFolders(notAFile), "无法读取随程序安装的题库 " + notAFile.bundledBank + "：不是文件");
    EXPECT_EQ(namesIn(folders().data), std::vector<std::string>{});
}

// The learner's copy at the previous content version, with what the learner earned in it: key points 1 and 3, a row
// of their own, a table of their own, and a backup from an earlier upgrade.
BankSource previousSource() {
    return test::sourceWith({test::choice(1, "第一题", {"甲", "乙", "丙", "丁"}, "B"),
                             test::trueFalse(2, "第二题", "对"),
                             test::choice(3, "第三题", {"子", "丑", "寅", "卯"}, "D")});
}

BankSource newerSource() {
    BankSource source = previousSource();
    source.questions.push_back(test::trueFalse(4, "第四题", "错"));
    return source;
}

class LaterStart : public testing::Test {
  public:
    LaterStart() {
        fs::create_directories(toPath(root() + "/share/zuvo"));
        fs::create_directories(toPath(data()));
        writeBank(newerSource(), bundled());
        writeBank(previousSource(), copy());
        SqliteFile(copy(), SQLITE_OPEN_READWRITE)
            .exec(
                "update word set zdtm = '1' where Id in (1, 3); insert into word(word) values ('让行');"
                "create table bj (nr text); insert into bj values ('先慢后快')");
        std::ofstream(toPath(backup()), std::ios::binary) << "an older backup";
        std::ofstream(toPath(root() + "/outside.db"), std::ios::binary) << "not the learner's";
    }
    std::string root() const { return scratch.dir(); }
    std::string bundled() const { return root() + "/share/zuvo/Word.mdb"; }
    std::string data() const { return root() + "/home/data/zuvo/"; }
    std::string copy() const { return data() + "Word.mdb"; }
    std::string backup() const { return copy() + ".bak"; }
    DataFolders folders(const std::string& bundledBank) const {
        return {data(), root() + "/home/cache/zuvo/", bundledBank};
    }
    DataFolders folders() const { return folders(bundled()); }
    // A bundled bank at the copy's own version, for a start that has nothing to bring.
    std::string sameAsCopy() const {
        const std::string path = root() + "/previous/Word.mdb";
        if (!fs::exists(toPath(path))) {
            fs::create_directories(toPath(root() + "/previous"));
            writeBank(previousSource(), path);
        }
        return path;
    }

    test::TestBank scratch;
    PreparedBank running;  // an instance already running, when a case starts one
};

// What the learner earned, as the copy holds it now; and what the engine finds wrong with the file.
std::string learnersPart(const std::string& bank) {
    SqliteFile db(bank, SQLITE_OPEN_READONLY);
    return db.value("select group_concat(Id) from word where zdtm = '1'") + " | " +
           db.value("select word from word where kslx is null") + " | " + db.value("select nr from bj") + " | " +
           db.value("pragma integrity_check");
}
constexpr const char* kLearnersPart = "1,3 | 让行 | 先慢后快 | ok";

void makeNewer(const std::string& bank) {
    SqliteFile(bank, SQLITE_OPEN_READWRITE)
        .exec(
            "alter table word add column sy text; update word set sy = '新版本的列';"
            "pragma user_version = " +
            std::to_string(schema::kSchemaVersion + 1));
}

enum class Outcome { Upgraded, CopyAsItWas, BundledRead };

struct StartCase {
    const char* name;
    std::function<void(LaterStart&)> before;
    std::vector<std::string> notice;  // what the box says, in parts; none for no box
    Outcome outcome;
};

class Starting : public LaterStart, public testing::WithParamInterface<StartCase> {};

TEST_P(Starting, KeepsWhatTheLearnerEarnedAndSaysWhatItDid) {
    const StartCase& c = GetParam();
    c.before(*this);
    if (IsSkipped()) return;
    const std::string copyBefore = test::fileBytes(copy());

    const PreparedBank bank = prepareDataFolders(folders());

    for (const std::string& part : c.notice) EXPECT_NE(bank.notice.find(part), std::string::npos) << bank.notice;
    if (c.notice.empty()) {
        EXPECT_EQ(bank.notice, "");
    }
    EXPECT_EQ(bank.readOnly, c.outcome == Outcome::BundledRead);
    EXPECT_EQ(bank.folder, c.outcome == Outcome::BundledRead ? root() + "/share/zuvo/" : data());
    if (c.outcome == Outcome::Upgraded) {
        EXPECT_EQ(readBankVersion(copy()).content, readBankVersion(bundled()).content);
        EXPECT_EQ(learnersPart(copy()), kLearnersPart);
        // The backup is a file of its own: whatever later becomes of the copy, it stays as the old copy was.
        EXPECT_EQ(test::fileBytes(backup()), copyBefore);
        EXPECT_EQ(fs::hard_link_count(toPath(copy())), 1u);
        EXPECT_EQ(fs::hard_link_count(toPath(backup())), 1u);
    } else {
        EXPECT_EQ(test::fileBytes(copy()), copyBefore) << "the copy is untouched";
        EXPECT_EQ(test::fileBytes(backup()), "an older backup") << "the backup is not rotated";
    }
    for (const char* leftover : {".upgrading", ".upgrading-journal", ".bak.new"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(toPath(copy() + leftover)))) << leftover;
    }
    EXPECT_EQ(test::fileBytes(root() + "/outside.db"), "not the learner's") << "a link was followed";
#ifndef _WIN32
    for (const auto& entry : fs::directory_iterator(toPath(data()))) {
        const auto mode = static_cast<unsigned>(entry.symlink_status().permissions());
        EXPECT_EQ(mode & ~0644u, 0u) << entry.path() << " is open to others";
        EXPECT_EQ(mode & 0600u, 0600u) << entry.path() << " is not the learner's to write";
    }
#else
    for (const auto& entry : fs::directory_iterator(toPath(data()))) expectLearnersFile(fromPath(entry.path()));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Starting,
    testing::Values(StartCase{"an_upgrade_keeps_a_backup_of_its_own", [](LaterStart&) {}, {}, Outcome::Upgraded},
                    // As a read-only store or image keeps an installation.
                    StartCase{"a_read_only_installation",
                              [](LaterStart& s) {
                                  fs::permissions(toPath(s.bundled()), static_cast<fs::perms>(0444));
                                  fs::permissions(toPath(s.root() + "/share/zuvo"), static_cast<fs::perms>(0555));
                              },
                              {},
                              Outcome::Upgraded},
                    // They cannot be carried without running the copy's own statements: said once, kept in the
                    // backup.
                    StartCase{"the_learners_views_and_triggers_are_named_and_kept_in_the_backup",
                              [](LaterStart& s) {
                                  SqliteFile(s.copy(), SQLITE_OPEN_READWRITE)
                                      .exec(
                                          "create view mine as select nr from bj;"
                                          "create trigger keep after insert on bj begin select 1; end");
                              },
                              {"无法带入新题库", "Word.mdb.bak", "视图 mine", "触发器 keep"},
                              Outcome::Upgraded},
                    StartCase{"a_copy_from_a_newer_release_is_read_as_it_is",
                              [](LaterStart& s) { makeNewer(s.copy()); },
                              {"题库第 " + std::to_string(schema::kSchemaVersion + 1) + " 版",
                               "只能读取到第 " + std::to_string(schema::kSchemaVersion) + " 版", "本次练习照常使用它"},
                              Outcome::CopyAsItWas},
                    StartCase{"a_damaged_copy_from_a_newer_release_is_left_alone",
                              [](LaterStart& s) {
                                  makeNewer(s.copy());
                                  // The last page: the header and the tables' list still read, the rows do not.
                                  std::fstream file(toPath(s.copy()), std::ios::in | std::ios::out | std::ios::binary);
                                  file.seekp(static_cast<std::streamoff>(fs::file_size(toPath(s.copy())) - 4096));
                                  file << std::string(4096, '\x5A');
                              },
                              {"题库第 " + std::to_string(schema::kSchemaVersion + 1) + " 版", "无法读取它",
                               "本次练习使用随程序安装的题库"},
                              Outcome::BundledRead},
                    StartCase{"a_running_instance_puts_the_upgrade_off",
                              [](LaterStart& s) { s.running = prepareDataFolders(s.folders(s.sameAsCopy())); },
                              {},
                              Outcome::CopyAsItWas},
                    StartCase{"leftovers_of_a_killed_upgrade_go_though_nothing_is_upgraded",
                              [](LaterStart& s) {
                                  for (const char* leftover : {".upgrading", ".upgrading-journal", ".bak.new"}) {
                                      std::ofstream(toPath(s.copy() + leftover), std::ios::binary)
                                          << std::string(100000, 'x');
                                  }
                                  writeBank(previousSource(), s.bundled());
                              },
                              {},
                              Outcome::CopyAsItWas},
                    StartCase{"linked_leftovers_go_and_what_they_point_to_stays",
                              [](LaterStart& s) {
                                  for (const char* leftover : {".upgrading", ".upgrading-journal", ".bak.new"}) {
                                      if (!plantLink(s.root() + "/outside.db", s.copy() + leftover)) {
                                          GTEST_SKIP() << "symbolic links cannot be made here";
                                      }
                                  }
                              },
                              {},
                              Outcome::Upgraded}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaterStart, AnswersOfARunningInstanceSurviveTheUpgradeOfALaterStart) {
    running = prepareDataFolders(folders(sameAsCopy()));
    // The running instance goes on writing to the copy it opened.
    {
        SqliteFile open(copy(), SQLITE_OPEN_READWRITE);
        open.exec("update word set zdtm = '1' where Id = 2");
        const PreparedBank second = prepareDataFolders(folders());
        EXPECT_EQ(second.notice, "");
        EXPECT_EQ(second.folder, data());
        open.exec("update word set zdtm = '' where Id = 3");
        EXPECT_NE(readBankVersion(copy()).content, readBankVersion(bundled()).content)
            << "upgraded under a running instance";
    }
    // Both end; the next start finds the folder to itself.
    running = {};
    const PreparedBank third = prepareDataFolders(folders());
    EXPECT_EQ(third.notice, "");
    EXPECT_EQ(readBankVersion(copy()).content, readBankVersion(bundled()).content);
    SqliteFile upgraded(copy(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(upgraded.value("select group_concat(Id) from word where zdtm = '1'"), "1,2");
}

TEST_F(LaterStart, SimultaneousStartsUpgradeOnceAndEachFindsTheCopyWhole) {
    std::vector<std::thread> starts;
    std::atomic<int> notices = 0;
    for (int i = 0; i < 6; ++i) {
        starts.emplace_back([&] { notices += !prepareDataFolders(folders()).notice.empty(); });
    }
    for (auto& start : starts) start.join();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(readBankVersion(copy()).content, readBankVersion(bundled()).content);
    EXPECT_EQ(learnersPart(copy()), kLearnersPart);
    EXPECT_EQ(learnersPart(backup()), "1,3 | 让行 | 先慢后快 | ok") << "the backup is the copy before the upgrade";
}

struct FullDiskCase {
    const char* name;
    int roomInHalfCopies;  // the disk's size, in halves of the copy's size
    std::vector<std::string> notice;
    bool backupMade;
};

// A tmpfs of a set size stands for a full disk; mounting one needs root.
class FullDisk : public LaterStart, public testing::WithParamInterface<FullDiskCase> {
  protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "a disk of a set size is a tmpfs mount, which Windows has not";
#else
        const std::string bytes = test::fileBytes(copy());
        fs::remove_all(toPath(data()));
        fs::create_directories(toPath(data()));
        const std::string size = "size=" + std::to_string(bytes.size() * GetParam().roomInHalfCopies / 2);
        if (::mount("tmpfs", data().c_str(), "tmpfs", 0, size.c_str()) != 0) GTEST_SKIP() << "cannot mount a tmpfs";
        mounted = true;
        std::ofstream(toPath(copy()), std::ios::binary) << bytes;
        std::ofstream(toPath(backup()), std::ios::binary) << "an older backup";
#endif
    }
    void TearDown() override {
#ifndef _WIN32
        if (mounted) ::umount(data().c_str());
#endif
    }
    bool mounted = false;
};

TEST_P(FullDisk, SaysTheDiskIsFullAndKeepsTheCopyAndABackup) {
    const std::string before = test::fileBytes(copy());
    const PreparedBank bank = prepareDataFolders(folders());
    for (const std::string& part : GetParam().notice) {
        EXPECT_NE(bank.notice.find(part), std::string::npos) << bank.notice;
    }
    EXPECT_EQ(bank.folder, data());
    EXPECT_EQ(test::fileBytes(copy()), before);
    EXPECT_EQ(test::fileBytes(backup()), GetParam().backupMade ? before : "an older backup");
    EXPECT_EQ(fs::hard_link_count(toPath(copy())), 1u);
    for (const char* leftover : {".upgrading", ".upgrading-journal", ".bak.new"}) {
        EXPECT_FALSE(fs::exists(toPath(copy() + leftover))) << leftover;
    }
    EXPECT_EQ(learnersPart(copy()), kLearnersPart);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullDisk,
    testing::Values(FullDiskCase{"no_room_for_the_backup",
                                 3,
                                 {"题库未能更新到新版本：无法保存题库备份 ", "Word.mdb.bak：No space left on device",
                                  "本次继续使用原有题库。"},
                                 false},
                    FullDiskCase{"no_room_for_the_upgraded_copy",
                                 5,
                                 {"题库未能更新到新版本：", "No space left on device", "本次继续使用原有题库。"},
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo
