// SPDX-License-Identifier: MIT
// A bank that is damaged, missing parts, read-only or locked by another process: a clear message each time, and
// nothing lost once the bank is usable again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "bank/data_module.h"
#include "base/error.h"
#include "base/paths.h"
#include "core/main_window.h"
#include "tests/support/child_process.h"
#include "tests/support/expect_error.h"
#include "tests/support/test_bank.h"
#include "tests/support/window_logic.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;

BankSource twoQuestions() {
    return test::sourceWith({test::choice(1, "第一题", {"a", "b", "c", "d"}, "A"), test::trueFalse(2, "第二题", "对")});
}

using Started = test::WindowLogic;

struct DamageCase {
    const char* name;
    std::function<void(const test::TestBank&)> damage;
    std::string message;  // what the learner reads at start-up; {path} stands for the bank's path
};

class DamagedBank : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBank, StartUpShowsTheEnginesMessageAndLeavesNoHalfBuiltSet) {
    test::TestBank bank(twoQuestions());
    GetParam().damage(bank);
    std::string expected = GetParam().message;
    if (auto at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, bank.path());

    Started s(bank.dir());
    EXPECT_THROW_MSG(s.main.FormCreate(), expected);
    // Whatever the learner does next is refused with a message or does nothing: never a crash, never an answer
    // recorded for a question that was not shown.
    EXPECT_THROW(s.main.procDispWord(kMoveNext), Error);
    try {
        s.main.BtnAClick();
    } catch (const Error&) {
    }
    EXPECT_EQ(s.main.state.answerOf(1), "");
}

INSTANTIATE_TEST_SUITE_P(
    Banks, DamagedBank,
    testing::Values(
        DamageCase{"not_a_database", [](const test::TestBank& b) { b.writeFile(std::string(8192, 'x')); },
                   "file is not a database"},
        DamageCase{"empty_file", [](const test::TestBank& b) { b.writeFile(""); }, "no such table: tmlx"},
        DamageCase{"a_folder",
                   [](const test::TestBank& b) {
                       fs::remove(toPath(b.path()));
                       fs::create_directory(toPath(b.path()));
                   },
                   "unable to open database file: {path}"},
        DamageCase{
            "cut_in_half",
            [](const test::TestBank& b) { fs::resize_file(toPath(b.path()), fs::file_size(toPath(b.path())) / 2); },
            "database disk image is malformed"},
        DamageCase{"no_question_table", [](const test::TestBank& b) { b.exec("drop table word"); },
                   "no such table: word"},
        DamageCase{"endless_view_for_a_table",
                   [](const test::TestBank& b) {
                       b.exec(
                           "alter table word rename to questions;"
                           "create view word as with recursive n(i) as (select 1 union all select i + 1 from n) "
                           "select questions.* from questions, n");
                   },
                   "'word' is not a table: {path}"},
        DamageCase{"no_type_column",
                   [](const test::TestBank& b) { b.exec("drop index word_kinds; alter table word drop column Tmlx"); },
                   "Field 'Tmlx' not found"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A mock exam of the bank's two questions, both answered wrongly.
void answerPaperWrongly(MainWindowLogic& main) {
    main.xunhuanWord(1);
    main.selTm.form.ComboBoxEx1.itemIndex = 0;
    main.selTm.BtnKsClick();
    main.BtnBClick();  // choice question 1: B, the right one is A
    main.BtnBClick();  // true/false question 2: 错, the right one is 对
}

std::string keyPoints(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string flags;
    sqlite3_exec(
        db, "select zdtm from word order by Id",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "-";
            *static_cast<std::string*>(out) += ',';
            return 0;
        },
        &flags, nullptr);
    sqlite3_close(db);
    return flags;
}

// A hand-in refused while the bank is read-only, or none tried: either way the first hand-in once the file is
// writable again succeeds, though the bank was opened anew, read-only, in between.
TEST(ReadOnlyBank, HandInFailsWithTheEnginesMessageAndSucceedsOnceWritable) {
    for (const bool refusedFirst : {true, false}) {
        SCOPED_TRACE(refusedFirst ? "a hand-in refused first" : "only read while read-only");
        test::TestBank bank(twoQuestions());
        test::asOrdinaryUser(bank.dir(), [&bank, refusedFirst] {
            fs::permissions(toPath(bank.path()),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            Started s(bank.dir());
            s.main.FormCreate();
            answerPaperWrongly(s.main);
            if (refusedFirst) {
                EXPECT_THROW_MSG(s.main.BtnExitClick(), "attempt to write a readonly database");
                EXPECT_FALSE(s.main.state.handedIn()) << "the paper can be handed in again";
                EXPECT_TRUE(s.platform.questions.size() == 1) << "only the hand-in question, no score";
                EXPECT_EQ(keyPoints(bank.path()), ",,");
            }
            s.main.BtnPerClick();
            fs::permissions(toPath(bank.path()), fs::perms::owner_write, fs::perm_options::add);
            s.main.BtnExitClick();
            EXPECT_TRUE(s.main.state.handedIn()) << "the first hand-in once the bank is writable";
            EXPECT_EQ(s.platform.questions.back(), scoreText(0));
            EXPECT_EQ(keyPoints(bank.path()), "1,1,");
        });
    }
}

// Another process holds the bank's write lock until told to let go.
class LockingProcess {
  public:
    explicit LockingProcess(const std::string& path)
        : holder_({ZUVO_SQL_HOLDER, path, "begin exclusive"}, test::ChildStreams::talking()),
          locked_(holder_.receive() == 'R') {}
    ~LockingProcess() { letGo(); }
    bool locked() const { return locked_; }
    void letGo() {
        holder_.closeInput();
        const test::Ending ending = holder_.wait();
        EXPECT_TRUE(ending.exited && ending.code == (locked_ ? 0 : 1)) << "the locking process " << ending.describe();
    }

  private:
    test::ChildProcess holder_;
    bool locked_;
};

TEST(LockedBank, StartUpAndHandInReportTheLockAndWorkOnceItIsGone) {
    test::TestBank bank(twoQuestions());
    {
        LockingProcess other(bank.path());
        ASSERT_TRUE(other.locked());
        Started s(bank.dir());
        EXPECT_THROW_MSG(s.main.FormCreate(), "database is locked");
    }

    Started s(bank.dir());
    s.main.FormCreate();
    answerPaperWrongly(s.main);
    LockingProcess other(bank.path());
    ASSERT_TRUE(other.locked());
    EXPECT_THROW_MSG(s.main.BtnExitClick(), "database is locked");
    EXPECT_FALSE(s.main.state.handedIn());
    other.letGo();
    s.main.BtnExitClick();
    EXPECT_TRUE(s.main.state.handedIn());
    EXPECT_EQ(keyPoints(bank.path()), "1,1,");
}

}  // namespace
}  // namespace zuvo
