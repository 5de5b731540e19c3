// SPDX-License-Identifier: MIT
// The learner's record in its own file: what the strip says of made-up records, the hand-in's exam row written with
// its key points, practice counted by class and question, clearing one class, records that cannot be kept, and the
// move of a record out of a bank of the previous version.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bank/schema.h"
#include "bank/statements.h"
#include "base/error.h"
#include "base/paths.h"
#include "core/learner_record.h"
#include "core/main_window.h"
#include "tests/support/started_window.h"

namespace zuvo {
namespace {

using test::choice;
using test::trueFalse;

struct StripCase {
    const char* name;
    RecordFigures figures;
    std::vector<std::string> lines;
};

class Strip : public testing::TestWithParam<StripCase> {};

// The whole vector is compared, so the number and order of the strip's lines matter as much as
// their text.
TEST_P(Strip, SaysHowReadyTheLearnerIs) { EXPECT_EQ(stripLines(GetParam().figures), GetParam().lines); }

// Accuracy is right over answered, rounded: 287/330 = 0.8697 gives 87%, and 1/3 gives 33%. The
// pass mark counts as reached: 95+88+90+91+86 = 450 over 5 is 90.0, which meets 90. The two scores
// 90 and 89 average 89.5, which does not. With nothing answered, no accuracy clause is printed at
// all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Strip,
    testing::Values(
        StripCase{"nothing_yet",
                  {"C1", "小型汽车", 395, 0, 0, 0, 0, {}},
                  {"C1 小型汽车：已练 0/395 题", "重点题 0 道", "尚无模拟考试成绩，合格线 90 分"}},
        // 87 of 100 answers: the accuracy counts answers, not questions.
        StripCase{"accuracy_of_answers_rounded",
                  {"C1", "小型汽车", 395, 312, 287, 330, 12, {92}},
                  {"C1 小型汽车：已练 312/395 题，正确率 87%", "重点题 12 道",
                   "近 1 次成绩 92，平均 92.0 分，已达合格线 90 分"}},
        StripCase{"five_newest_at_the_pass_mark",
                  {"B2", "大型货车", 1399, 1, 1, 1, 0, {95, 88, 90, 91, 86}},
                  {"B2 大型货车：已练 1/1399 题，正确率 100%", "重点题 0 道",
                   "近 5 次成绩 95 88 90 91 86，平均 90.0 分，已达合格线 90 分"}},
        StripCase{"just_below_the_pass_mark",
                  {"D", "普通三轮摩托车", 900, 10, 1, 3, 4, {90, 89}},
                  {"D 普通三轮摩托车：已练 10/900 题，正确率 33%", "重点题 4 道",
                   "近 2 次成绩 90 89，平均 89.5 分，尚未达到合格线 90 分"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument is a count of days with the time of day as its fraction. 1.25 gives 1899-12-31
// 06:00, so day 0 is 1899-12-30. The second case builds 09:30:05 as 34205/86400 of a day.
TEST(RecordTime, IsTheLocalDateAndTimeToTheSecond) {
    EXPECT_EQ(recordTime(46000.5), "2025-12-09 12:00:00");
    EXPECT_EQ(recordTime(46368 + (9 * 3600 + 30 * 60 + 5) / 86400.0), "2026-12-12 09:30:05");
    EXPECT_EQ(recordTime(1.25), "1899-12-31 06:00:00");
}

// Reading the last two numbers as right and answered: 急救 2/3 ≈ 67%, 安全 7/10 = 70%, 信号 9/10 = 90%.
// 法规, with nothing answered, has no accuracy and goes after all of them.
TEST(WeakestFirst, OrdersByAccuracyWithTheUnpractisedLast) {
    const std::vector<CategoryPractice> categories = {
        {"信号", 10, 4, 9, 10}, {"法规", 10, 0, 0, 0}, {"急救", 10, 3, 2, 3}, {"安全", 10, 5, 7, 10}};
    std::vector<std::string> order;
    for (const auto& c : weakestFirst(categories)) order.push_back(c.name);
    EXPECT_EQ(order, (std::vector<std::string>{"急救", "安全", "信号", "法规"}));
}

// C1: 1 to 4 (categories 01: 1, 2; 02: 3, 4); A1: 4 and 5. Question 3 is a key point.
BankSource recordBank() {
    std::vector<Question> questions = {choice(1, "一", {"a", "b", "c", "d"}, "A"), trueFalse(2, "二", "对"),
                                       choice(3, "三", {"a", "b", "c", "d"}, "B"), trueFalse(4, "四", "错"),
                                       choice(5, "五", {"a", "b", "c", "d"}, "C")};
    // The loop runs first so that the two lines after it can override the class of questions 4 and
    // 5.
    for (auto& q : questions) q.types = "C1";
    questions[2].category = questions[3].category = "02";
    // The key-point mark is what the tests later count as zdtm = '1' in the bank's word table, so
    // the bank starts with one key point.
    questions[2].keyPoint = "1";
    questions[3].types = "C1,A1";
    questions[4].types = "A1";
    return test::sourceWith(questions);
}

// Reads and writes the record file beside a bank as the program does: attached to the bank as schema jl.
class RecordProbe {
  public:
    // The connection opens the bank itself; the record file is reached only by attaching it in
    // reach().
    explicit RecordProbe(const test::TestBank& bank) : recordPath(bank.dir() + "/" + kRecordFileName) {
        db_.setPath(bank.path());
    }
    const std::string recordPath;

    // This checks the path without opening anything. Tests call it before any rows() or fill(),
    // because those create the file.
    bool exists() const { return std::filesystem::exists(toPath(recordPath)); }
    // reach() runs first so that the jl schema name in the SQL resolves.
    Rows rows(const std::string& sql) {
        reach();
        return db_.run(Statement{{}, sql, {}});
    }
    // The record's tables made first, then each statement run.
    void fill(const std::vector<std::string>& statements = {}) {
        // The record tables are made before the caller's statements so that their inserts and
        // triggers find them. With no statements, fill() only makes the empty tables.
        reach();
        for (const char* table : schema::kRecordTables) db_.run(Statement{{}, table, {}});
        for (const auto& sql : statements) db_.run(Statement{{}, sql, {}});
    }

  private:
    void reach() {
        if (!db_.attached(schema::kRecordSchema)) {
            // Append mode creates an empty file if none exists and leaves any existing bytes as
            // they are.
            std::ofstream(toPath(recordPath), std::ios::binary | std::ios::app);
            db_.attach(schema::kRecordSchema, statements::attachRecord(recordPath));
        }
    }
    Connection db_;
};

class Record : public test::StartedWindow {
  protected:
    Record() : StartedWindow(recordBank()) {}
    // A fresh connection without the attachment sees only the bank. Unqualified names such as
    // word, ksjl or sqlite_master are therefore the bank's own, which is how the tests show that
    // the record tables are not in it.
    Rows table(const std::string& sql) {
        Connection probe;
        probe.setPath(bank.path());
        return probe.run(Statement{{}, sql, {}});
    }
    // A paper of every C1 question, question n answered right when right(n), handed in by the learner.
    void handInPaper(const std::function<bool(int)>& right) {
        main.xunhuanWord(1);
        main.selTm.BtnKsClick();
        // These 10 units of time are what the exam row later holds as ys = 10.
        platform.advance(10);
        for (int n = 1; n <= main.state.TmCount; ++n) {
            show(n);
            const std::string standard = main.state.standardOf(n);
            // True/false answers are multi-byte in UTF-8, so a one-byte standard answer can only
            // be a choice letter.
            const bool choice = standard.size() == 1;
            std::string answer = standard;
            // A wrong choice answer is B when the standard is A and A otherwise. A wrong
            // true/false answer is the other of the two.
            if (!right(n)) answer = choice ? (standard == "A" ? "B" : "A") : (standard == "对" ? "错" : "对");
            main.procJudRw(answer);
        }
        // Handing in is what writes the exam row and the key points.
        main.BtnExitClick();
    }
    // The stub stands in for the class dialog: it picks list entry type and confirms. Type 0 is C1
    // and type 1 is A1, as the practice test uses it.
    void practise(void (MainWindowLogic::*item)(), int type = 0) {
        main.selTm.runModal = [this, type] {
            main.selTm.form.ComboBoxEx1.itemIndex = type;
            main.selTm.BitBtn3Click();
        };
        (main.*item)();
    }
    // Initialised after the base class, so the started window's bank already exists.
    RecordProbe record{bank};
};

// dd counts right answers and dc wrong ones. C1 has right 3+0 = 3 and answered 3+1+0+2 = 6 over
// questions 1 and 2. C1 has six exams, 80 to 88; the five last inserted, which also have the
// greatest kssj, are listed newest first, and the oldest 80 drops out.
TEST_F(Record, FiguresOfAMadeUpRecord) {
    record.fill(
        {"insert into jl.lxjl(kslx, Id, dd, dc) values ('C1', 1, 3, 1), ('C1', 2, 0, 2), ('A1', 5, 4, 0),"
         "('A1', 4, 9, 9)",
         "insert into jl.ksjl(kssj, kslx, cj) values ('a', 'C1', 80), ('b', 'A1', 99), ('c', 'C1', 91), ('d', 'C1', "
         "95),"
         "('e', 'C1', 70), ('f', 'C1', 92), ('g', 'C1', 88)"});
    const RecordFigures c1 = main.record.figures("C1", "小型汽车");
    EXPECT_EQ(c1.questions, 4);
    EXPECT_EQ(c1.practised, 2) << "question 4 was practised for A1 only";
    EXPECT_EQ(c1.right, 3);
    EXPECT_EQ(c1.answered, 6);
    EXPECT_EQ(c1.keyPoints, 1);
    EXPECT_EQ(c1.lastScores, (std::vector<int>{88, 92, 70, 95, 91})) << "the five newest of C1, newest first";

    // Category 01 holds questions 1 and 2, with all six answers. Category 02 holds 3 and 4;
    // question 4's row belongs to A1, so 02 sorts last.
    const std::vector<CategoryPractice> categories = main.record.categories("C1");
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].name, "道路交通安全法律法规");
    EXPECT_EQ(categories[0].practised, 2);
    EXPECT_EQ(categories[0].answered, 6);
    EXPECT_EQ(categories[1].practised, 0) << "never answered for C1: last";
    EXPECT_EQ(categories[1].questions, 2);
}

// The record is a file anyone may edit: its figures never wrap, overflow or pass junk off as a score.
TEST_F(Record, JunkAndHugeFiguresCountAsNoneOrAsTheirReach) {
    // Each count is capped at 1,000,000, and negatives, text and reals count as 0. Right is
    // 1,000,000 + 0 + 0 + 1 = 1,000,001, and answered is 2,000,000 + 2 + 0 + 1 = 2,000,003.
    // Question 3 (-7 and 1e30) has nothing that counts. Of the scores, only 95 lies in a paper's
    // range.
    record.fill(
        {"insert into jl.lxjl(kslx, Id, dd, dc) values ('C1', 1, 9223372036854775807, 9223372036854775807),"
         "('C1', 2, 'abc', 2), ('C1', 3, -7, 1e30), ('C1', 4, 1, 0)",
         "insert into jl.ksjl(kssj, kslx, cj) values ('a', 'C1', 95), ('b', 'C1', 'x'), ('c', 'C1', 1e30),"
         "('d', 'C1', -5), ('e', 'C1', 500), ('f', 'C1', 9223372036854775807)"});
    const RecordFigures c1 = main.record.figures("C1", "小型汽车");
    EXPECT_EQ(c1.practised, 3) << "question 3 has no answer that counts";
    EXPECT_EQ(c1.right, 1'000'001);
    EXPECT_EQ(c1.answered, 2'000'003);
    EXPECT_EQ(c1.lastScores, std::vector<int>{95}) << "only a score a paper can give";
    main.showRecord();
    // Junk in the file is read around and does not mark the record as not saved.
    EXPECT_EQ(main.form.lbRecord.caption.find(kRecordNotSaved), std::string::npos);
    EXPECT_NE(main.form.lbRecord.caption.find("近 1 次成绩 95，平均 95.0 分，已达合格线"), std::string::npos);
    const std::vector<CategoryPractice> categories = main.record.categories("C1");
    ASSERT_EQ(categories.size(), 2u);
    // The categories apply the same caps, so their answers add up to the same total.
    EXPECT_EQ(categories[0].answered + categories[1].answered, 2'000'003);
}

TEST_F(Record, TheWindowListsTheNewestThousandExamsAndSumsUpTheRest) {
    // Exams e1 to e19000 score 80 and e19001 to e20000 score 90. The newest thousand are therefore
    // exactly the 90s, and the older 19000 average exactly 80.
    record.fill(
        {"with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
         "insert into jl.ksjl(kssj, kslx, cj) select 'e' || i, 'C1', case when i <= 19000 then 80 else 90 end "
         "from n"});
    // An empty stub replaces the modal record window so that the click returns at once.
    main.runRecordModal = [] {};
    main.lbRecordClick();
    const ExamHistory& history = main.recordForm.history;
    ASSERT_EQ(history.newest.size(), 1000u);
    EXPECT_EQ(history.newest.front().when, "e20000");
    EXPECT_EQ(history.newest.back().when, "e19001");
    EXPECT_EQ(history.olderCount, 19000);
    EXPECT_DOUBLE_EQ(history.olderAverage, 80.0);
}

TEST_F(Record, NoFileIsMadeBeforeTheFirstWrite) {
    main.showRecord();
    main.runRecordModal = [] {};
    main.lbRecordClick();
    // All four C1 questions are unpractised in a record that does not exist yet.
    EXPECT_EQ(main.recordForm.neverPractised, 4);
    EXPECT_FALSE(record.exists()) << "reading the record makes nothing";
#ifdef _WIN32
    // No umask and no mode bits: the folder's access list decides who reads it, and the learner must write it.
    practise(&MainWindowLogic::RzGroup1Items1Click);
    main.BtnAClick();
    EXPECT_TRUE(record.exists());
    EXPECT_NE(std::filesystem::status(toPath(record.recordPath)).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
#else
    // With the mask at 0, the file's mode is exactly what the program asks for when it creates the
    // file.
    const mode_t mask = ::umask(0);  // a mask that would leave the file open to every user
    practise(&MainWindowLogic::RzGroup1Items1Click);
    main.BtnAClick();
    ::umask(mask);
    EXPECT_TRUE(record.exists());
    // 0644 means the owner reads and writes while others only read.
    EXPECT_EQ(std::filesystem::status(record.recordPath).permissions(), static_cast<std::filesystem::perms>(0644));
#endif
}

TEST_F(Record, PracticeIsCountedByClassAndQuestionAndChangesNothingInTheBank) {
    const std::string before = test::fileBytes(bank.path());
    // Each press counts: question 1 gets one wrong and one right answer in the same row.
    practise(&MainWindowLogic::RzGroup1Items1Click);
    main.BtnBClick();  // question 1, wrong
    main.BtnAClick();  // right
    main.BtnNextClick();
    main.BtnAClick();  // question 2, right
    // Question 4's answer is stored under A1 only, although C1 shares the question, because rows
    // are kept by class and Id.
    practise(&MainWindowLogic::RzGroup1Items1Click, 1);  // A1: question 4 first, which C1 shares
    main.BtnBClick();
    EXPECT_EQ(record.rows("select kslx, Id, dd, dc from jl.lxjl order by kslx, Id"),
              (Rows{{"A1", "4", "1", "0"}, {"C1", "1", "1", "1"}, {"C1", "2", "1", "0"}}));
    EXPECT_EQ(test::fileBytes(bank.path()), before) << "practice writes nothing into the bank";
    // The A1 practice moved the strip to A1, so it is switched back to C1 before being read.
    main.setRecordType("C1", "小型汽车");
    main.showRecord();
    // C1 has 2 of 4 questions practised and 2 right of 3 answers, which rounds to 67%.
    EXPECT_EQ(main.form.lbRecord.caption.substr(0, main.form.lbRecord.caption.find('\n')),
              "C1 小型汽车：已练 2/4 题，正确率 67%");
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Record, AHandInWritesItsExamRowWithItsKeyPoints) {
    // Only question 1 is wrong: score 3 of 4 questions (dts 4), with ys 10 from the advance in
    // handInPaper. Question 1 joins question 3 as a key point, which makes two.
    handInPaper([](int n) { return n != 1; });
    EXPECT_EQ(record.rows("select kslx, cj, dts, ys, sjd from jl.ksjl"), (Rows{{"C1", "3", "4", "10", "0"}}));
    EXPECT_EQ(table("select count(*) from word where zdtm = '1'"), (Rows{{"2"}}));
    EXPECT_EQ(record.rows("select count(*) from jl.lxjl"), (Rows{{"0"}})) << "exam answers are not practice";
    EXPECT_EQ(table("select count(*) from sqlite_master where name in ('ksjl', 'lxjl')"), (Rows{{"0"}}));
    EXPECT_NE(main.form.lbRecord.caption.find("近 1 次成绩 3，"), std::string::npos);
}

TEST_F(Record, RefusedKeyPointsTakeTheExamRowWithThem) {
    // The record tables are made first so the count below has a table to read, whatever the
    // hand-in leaves.
    record.fill();
    // The trigger makes the key-point update in the bank abort. The exam row then must not stay
    // either, so the count stays 0 and the key points stay at the one from the start.
    bank.exec("create trigger refuse before update on word begin select raise(abort, 'bank is read-only'); end");
    EXPECT_THROW(handInPaper([](int) { return false; }), Error);
    EXPECT_FALSE(main.state.handedIn()) << "the paper is left to be handed in again";
    EXPECT_EQ(record.rows("select count(*) from jl.ksjl"), (Rows{{"0"}}));
    EXPECT_EQ(table("select count(*) from word where zdtm = '1'"), (Rows{{"1"}}));
}

// A record that cannot take the exam's row costs the row, never the key points or the practice.
struct UnkeptCase {
    const char* name;
    // Ruins the record at its path before the first write of the test.
    std::function<void(RecordProbe&)> spoil;
};

class UnkeptRecord : public Record, public testing::WithParamInterface<UnkeptCase> {};

TEST_P(UnkeptRecord, KeepsTheKeyPointsAndPracticeAndSaysSoInTheStrip) {
    GetParam().spoil(record);
    practise(&MainWindowLogic::RzGroup1Items1Click);
    main.BtnAClick();
    // The answer label looks as it does with a working record.
    EXPECT_EQ(main.form.LbDa2.caption, "        A        ") << "the answer is judged as ever";
    EXPECT_NE(main.form.lbRecord.caption.find(kRecordNotSaved), std::string::npos);
    handInPaper([](int) { return false; });
    EXPECT_TRUE(main.state.handedIn());
    // All four C1 questions were answered wrong, so all four become key points in the bank even
    // though the exam row is lost.
    EXPECT_EQ(table("select count(*) from word where zdtm = '1'"), (Rows{{"4"}}));
    EXPECT_NE(main.form.lbRecord.caption.find(kRecordNotSaved), std::string::npos);
    EXPECT_TRUE(platform.messages.empty());
    // The hand-in confirmation and the score are the only boxes; nothing reports the lost row.
    EXPECT_EQ(platform.questions.size(), 2u) << "the hand-in question and the score: no box more";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnkeptRecord,
    testing::Values(
        UnkeptCase{"refusing_trigger",
                   [](RecordProbe& r) {
                       // Triggers in the attached schema abort every insert into both record
                       // tables.
                       r.fill({"create trigger jl.refuse before insert on ksjl begin select raise(abort, 'no'); end",
                               "create trigger jl.refuse2 before insert on lxjl begin select raise(abort, 'no'); end"});
                   }},
        UnkeptCase{"damaged_file", [](RecordProbe& r) { test::writeBytes(r.recordPath, std::string(4096, 'x')); }},
        UnkeptCase{"a_folder_in_its_place",
                   [](RecordProbe& r) { std::filesystem::create_directory(toPath(r.recordPath)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Record, ClearingOneClassAsksByNameAndLeavesEveryOtherClassAsItWas) {
    record.fill(
        {"insert into jl.lxjl(kslx, Id, dd, dc) values ('C1', 1, 1, 0), ('C1', 4, 1, 0), ('A1', 4, 2, 0), ('A1', 5, 1, "
         "0)",
         "insert into jl.ksjl(kssj, kslx, cj) values ('a', 'C1', 80), ('b', 'A1', 99)"});
    main.showRecord();
    // The first confirmation is declined and the second accepted; both ask the same question,
    // naming the class shown on the strip.
    platform.okAnswers = {false, true};
    main.BtnClearRecordClick();
    EXPECT_EQ(record.rows("select count(*) from jl.ksjl"), (Rows{{"2"}})) << "cancelled";
    main.BtnClearRecordClick();
    EXPECT_EQ(platform.questions,
              (std::vector<std::string>{"清除 C1 小型汽车 的全部记录？", "清除 C1 小型汽车 的全部记录？"}));
    // Only C1's rows go: A1's exam and both of its practice rows, including question 4, which C1
    // shares, remain.
    EXPECT_EQ(record.rows("select kslx from jl.ksjl"), (Rows{{"A1"}}));
    EXPECT_EQ(record.rows("select kslx, Id, dd from jl.lxjl order by Id"), (Rows{{"A1", "4", "2"}, {"A1", "5", "1"}}));
    EXPECT_NE(main.form.lbRecord.caption.find("已练 0/4 题"), std::string::npos);
}

TEST_F(Record, TheStripHoldsTheBannerBandOnlyUntilTheAdListsArrive) {
    int opened = 0;
    main.runRecordModal = [&] { ++opened; };
    // Before any ad lists arrive, a click on the strip opens the record window.
    main.lbRecordClick();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(main.form.lbRecord.visible);
    EXPECT_EQ(main.recordForm.typeCode, "C1");

    AdLists lists;
    lists.AdCount = 1;
    // Entry 0 of each list is left empty and entry 1 carries the single ad that AdCount 1 refers
    // to.
    lists.AdUrl = {"", "http://127.0.0.1/ad"};
    lists.AdFile = {"", "1.gif"};
    main.ads.listsArrived(lists);
    EXPECT_FALSE(main.form.lbRecord.visible) << "before the first banner plays";
    main.showRecord();
    EXPECT_FALSE(main.form.lbRecord.visible) << "for good";
    main.lbRecordClick();
    // Once hidden, the strip no longer opens the record window, and the left-button message goes
    // to the banner, which opens the ad's address.
    EXPECT_EQ(opened, 1);
    bool handled = false;
    main.ads.ApplicationEvents1Message(kWmLButtonDown, true, handled);
    EXPECT_EQ(platform.openedUrls, std::vector<std::string>{"http://127.0.0.1/ad"});
}

TEST_F(Record, ARecordFileThatCannotBeReadNeverStopsStartUp) {
    test::writeBytes(record.recordPath, std::string(4096, 'x'));
    bool adStarted = false;
    // A second window on the same folder reads the damaged file during FormCreate.
    test::WindowLogic again(bank.dir());
    again.main.startAdWorker = [&] { adStarted = true; };
    again.main.FormCreate();
    EXPECT_TRUE(adStarted);
    EXPECT_EQ(again.main.form.lbRecord.caption,
              "C1 小型汽车：已练 0/4 题\n重点题 1 道\n尚无模拟考试成绩，合格线 90 分  " + std::string(kRecordNotSaved));
}

// A bank of the previous version kept the record in its own tables; the first start moves them into the record
// file, whole, and drops them from the bank. Question 4 is C1's and A1's: its practice row becomes a row of both.
struct MoveCase {
    const char* name;
    // Whether the old bank has its exam table, its practice table, both or neither before the
    // first start.
    bool exams;
    bool practice;
};

class RecordInTheBank : public testing::TestWithParam<MoveCase> {};

TEST_P(RecordInTheBank, MovesIntoTheRecordFileAtTheFirstStart) {
    const MoveCase& c = GetParam();
    test::TestBank bank(recordBank());
    if (c.exams) {
        bank.exec(
            "create table ksjl (kssj text, kslx text, cj integer, dts integer, ys integer, sjd integer);"
            "insert into ksjl values ('2026-12-01 09:00:00', 'C1', 88, 100, 2000, 0), "
            "('2026-12-02 09:00:00', 'A1', 95, 100, 1800, 1)");
    }
    if (c.practice) {
        bank.exec(
            "create table lxjl (Id integer primary key, dd integer not null default 0, "
            "dc integer not null default 0, zhsj text);"
            "insert into lxjl values (1, 2, 1, 'x'), (4, 1, 1, 'y'), (77, 5, 0, 'z')");
    }
    test::WindowLogic window(bank.dir());
    window.main.FormCreate();
    // The probe is made only after start-up and exists() is asked before rows(), because rows()
    // would create the file.
    RecordProbe record(bank);
    Connection probe;
    probe.setPath(bank.path());
    EXPECT_EQ(probe.run(Statement{{}, "select count(*) from sqlite_master where name in ('ksjl', 'lxjl')", {}}),
              Rows{{"0"}});
    EXPECT_EQ(record.exists(), c.exams || c.practice) << "no record, no file";
    if (c.exams) {
        EXPECT_EQ(record.rows("select kslx, cj, ys, sjd from jl.ksjl order by rowid"),
                  (Rows{{"C1", "88", "2000", "0"}, {"A1", "95", "1800", "1"}}));
    }
    if (c.practice) {
        // The old rows had no class: Id 1 becomes a C1 row, Id 4 becomes one row per class it is
        // in, and Id 77, missing from the bank, gets an empty class. zhsj is carried along.
        EXPECT_EQ(record.rows("select kslx, Id, dd, dc, zhsj from jl.lxjl order by Id, kslx"),
                  (Rows{{"C1", "1", "2", "1", "x"},
                        {"A1", "4", "1", "1", "y"},
                        {"C1", "4", "1", "1", "y"},
                        {"", "77", "5", "0", "z"}}))
            << "a question no longer in the bank keeps its row under no class";
    }
    if (c.exams) {
        // The strip shows C1, so of the two exams it counts only the 88.
        EXPECT_NE(window.main.form.lbRecord.caption.find("近 1 次成绩 88"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordInTheBank,
                         testing::Values(MoveCase{"both_tables", true, true}, MoveCase{"exams_only", true, false},
                                         MoveCase{"practice_only", false, true}, MoveCase{"none", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordInTheBank, ABankThatCannotGiveItUpKeepsItForALaterStart) {
    test::TestBank bank(recordBank());
    bank.exec(
        "create table ksjl (kssj text, kslx text, cj integer, dts integer, ys integer, sjd integer);"
        "insert into ksjl values ('2026-12-01 09:00:00', 'C1', 88, 100, 2000, 0)");
    {
        test::WindowLogic readOnly;
        // With its second argument true, start-up cannot drop the old table, so it stays for the
        // next start below.
        readOnly.data.DataModuleCreate(bank.dir(), true);
        readOnly.main.FormCreate();
    }
    Connection probe;
    probe.setPath(bank.path());
    EXPECT_EQ(probe.run(Statement{{}, "select count(*) from ksjl", {}}), Rows{{"1"}});
    test::WindowLogic window(bank.dir());
    window.main.FormCreate();
    EXPECT_EQ(RecordProbe(bank).rows("select cj from jl.ksjl"), Rows{{"88"}});
}

class ReadOnlyRecord : public testing::Test {
  protected:
    void SetUp() override {
        // The second argument true is the read-only start, so every test here expects the bank's
        // bytes to stay as they were.
        window.data.DataModuleCreate(bank.dir(), true);
        main.FormCreate();
    }
    test::TestBank bank{recordBank()};
    test::WindowLogic window;
    // Declared after window, so the references bind to members already built.
    test::FakePlatform& platform = window.platform;
    MainWindowLogic& main = window.main;
};

TEST_F(ReadOnlyRecord, AnExamIsScoredAndReviewedAndTheBoxNamesTheKeyPointsNotKept) {
    const std::string before = test::fileBytes(bank.path());
    main.xunhuanWord(1);
    main.selTm.BtnKsClick();
    for (int n = 1; n <= main.state.TmCount; ++n) {
        main.state.SeekNo = n;
        // Moves the display to question n through SeekNo before answering it.
        main.procDispWord(kMoveToSeek);
        const std::string standard = main.state.standardOf(n);
        const bool wrong = n == 1 || n == 3;
        // Only questions 1 and 3 are answered wrong, and both are choices, so the simpler A-or-B
        // rule suffices. That gives a score of 2.
        main.procJudRw(wrong ? (standard == "A" ? "B" : "A") : standard);
    }
    main.BtnExitClick();
    EXPECT_TRUE(main.state.handedIn());
    EXPECT_EQ(platform.questions.back(),
              "考试成绩为：2 分！\r\r本次使用随程序安装的题库，回答不正确的第 1、3 题无法加入到重点练习题。");
    // The caption is the one the review mode sets, so handing in leads on to the review.
    EXPECT_EQ(main.form.BtnJclt.caption, kRedrawCaption) << "the review follows";
    EXPECT_TRUE(platform.messages.empty()) << "no box but the hand-in question and the score";
    EXPECT_EQ(test::fileBytes(bank.path()), before);
}

TEST_F(ReadOnlyRecord, PracticeGoesOnAndTheStripSaysTheRecordIsNotKept) {
    const std::string before = test::fileBytes(bank.path());
    // Confirms the dialog's default class without choosing one.
    main.selTm.runModal = [this] { main.selTm.BitBtn3Click(); };
    main.RzGroup1Items1Click();
    main.BtnAClick();
    EXPECT_TRUE(platform.messages.empty()) << "no box interrupts the learner";
    // saving() false is what puts the not-saved mark on the strip.
    EXPECT_FALSE(main.record.saving());
    EXPECT_NE(main.form.lbRecord.caption.find(kRecordNotSaved), std::string::npos);
    EXPECT_NE(main.form.LbDa2.caption.find('A'), std::string::npos) << "the answer is judged as ever";
    EXPECT_EQ(test::fileBytes(bank.path()), before);
}

}  // namespace
}  // namespace zuvo
