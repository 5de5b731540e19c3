// SPDX-License-Identifier: MIT
// The learner's record: what the strip says of made-up records, the hand-in's exam row written with its key points,
// practice answers counted by question, the record window's categories, and banks that will not take a record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/statements.h"
#include "base/error.h"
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

TEST_P(Strip, SaysHowReadyTheLearnerIs) { EXPECT_EQ(stripLines(GetParam().figures), GetParam().lines); }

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

TEST(RecordTime, IsTheLocalDateAndTimeToTheSecond) {
    EXPECT_EQ(recordTime(46000.5), "2025-12-09 12:00:00");
    EXPECT_EQ(recordTime(46368 + (9 * 3600 + 30 * 60 + 5) / 86400.0), "2026-12-12 09:30:05");
    EXPECT_EQ(recordTime(1.25), "1899-12-31 06:00:00");
}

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
    for (auto& q : questions) q.types = "C1";
    questions[2].category = questions[3].category = "02";
    questions[2].keyPoint = "1";
    questions[3].types = "C1,A1";
    questions[4].types = "A1";
    return test::sourceWith(questions);
}

class Record : public test::StartedWindow {
  protected:
    Record() : StartedWindow(recordBank()) {}
    Rows table(const std::string& sql) {
        Connection probe;
        probe.setPath(bank.path());
        return probe.run(Statement{{}, sql, {}});
    }
    // A paper of every C1 question, question n answered right when right(n), handed in by the learner.
    void handInPaper(const std::function<bool(int)>& right) {
        main.xunhuanWord(1);
        main.selTm.BtnKsClick();
        platform.advance(10);
        for (int n = 1; n <= main.state.TmCount; ++n) {
            show(n);
            const std::string standard = main.state.standardOf(n);
            const bool choice = standard.size() == 1;
            std::string answer = standard;
            if (!right(n)) answer = choice ? (standard == "A" ? "B" : "A") : (standard == "对" ? "错" : "对");
            main.procJudRw(answer);
        }
        main.BtnExitClick();
    }
};

TEST_F(Record, FiguresOfAMadeUpRecord) {
    bank.exec(
        "insert into lxjl(Id, dd, dc) values (1, 3, 1), (2, 0, 2), (5, 4, 0);"
        "insert into ksjl(kssj, kslx, cj) values ('a', 'C1', 80), ('b', 'A1', 99), ('c', 'C1', 91), ('d', 'C1', 95),"
        "('e', 'C1', 70), ('f', 'C1', 92), ('g', 'C1', 88)");
    const RecordFigures c1 = main.record.figures("C1", "小型汽车");
    EXPECT_EQ(c1.questions, 4);
    EXPECT_EQ(c1.practised, 2) << "question 5 is A1's";
    EXPECT_EQ(c1.right, 3);
    EXPECT_EQ(c1.answered, 6);
    EXPECT_EQ(c1.keyPoints, 1);
    EXPECT_EQ(c1.lastScores, (std::vector<int>{88, 92, 70, 95, 91})) << "the five newest of C1, newest first";

    const std::vector<CategoryPractice> categories = main.record.categories("C1");
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].name, "道路交通安全法律法规");
    EXPECT_EQ(categories[0].practised, 2);
    EXPECT_EQ(categories[0].answered, 6);
    EXPECT_EQ(categories[1].practised, 0) << "never answered: last";
    EXPECT_EQ(categories[1].questions, 2);
}

TEST_F(Record, PracticeAnswersAreCountedByQuestionAndMoveTheStrip) {
    main.selTm.runModal = [this] { main.selTm.BitBtn3Click(); };
    main.RzGroup1Items1Click();
    main.BtnBClick();  // question 1, wrong
    main.BtnAClick();  // right
    main.BtnNextClick();
    main.BtnAClick();  // question 2, right
    EXPECT_EQ(table("select Id, dd, dc from lxjl order by Id"), (Rows{{"1", "1", "1"}, {"2", "1", "0"}}));
    EXPECT_EQ(main.form.lbRecord.caption.substr(0, main.form.lbRecord.caption.find('\n')),
              "C1 小型汽车：已练 2/4 题，正确率 67%");
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Record, AHandInWritesItsExamRowWithItsKeyPoints) {
    handInPaper([](int n) { return n != 1; });
    EXPECT_EQ(table("select kslx, cj, dts, ys, sjd from ksjl"), (Rows{{"C1", "3", "4", "10", "0"}}));
    EXPECT_EQ(table("select count(*) from word where zdtm = '1'"), (Rows{{"2"}}));
    EXPECT_EQ(table("select count(*) from lxjl"), (Rows{{"0"}})) << "exam answers are not practice";
    EXPECT_NE(main.form.lbRecord.caption.find("近 1 次成绩 3，"), std::string::npos);
}

TEST_F(Record, RefusedKeyPointsTakeTheExamRowWithThem) {
    bank.exec("create trigger refuse before update on word begin select raise(abort, 'bank is read-only'); end");
    EXPECT_THROW(handInPaper([](int) { return false; }), Error);
    EXPECT_FALSE(main.state.HandedIn);
    EXPECT_EQ(table("select count(*) from ksjl"), (Rows{{"0"}}));
}

TEST_F(Record, ARefusedExamRowLeavesTheKeyPointsAndSaysSoInTheStrip) {
    bank.exec("create trigger refuse before insert on ksjl begin select raise(abort, 'no record'); end");
    handInPaper([](int) { return false; });
    EXPECT_TRUE(main.state.HandedIn);
    EXPECT_EQ(table("select count(*) from word where zdtm = '1'"), (Rows{{"4"}}));
    EXPECT_EQ(table("select count(*) from ksjl"), (Rows{{"0"}}));
    EXPECT_NE(main.form.lbRecord.caption.find(kRecordNotSaved), std::string::npos);
    EXPECT_EQ(platform.questions.size(), 2u) << "the hand-in question and the score: no box more";
}

TEST_F(Record, ABankBuiltBeforeTheRecordGainsItsTablesAtTheFirstWrite) {
    bank.exec("drop table ksjl; drop table lxjl");
    main.showRecord();
    EXPECT_EQ(main.form.lbRecord.caption, "C1 小型汽车：已练 0/4 题\n重点题 1 道\n尚无模拟考试成绩，合格线 90 分");
    EXPECT_EQ(main.record.categories("C1").size(), 2u);
    EXPECT_TRUE(main.record.practiceAnswer(1, true));
    EXPECT_EQ(table("select Id, dd, dc from lxjl"), (Rows{{"1", "1", "0"}}));
}

TEST_F(Record, ClearingAsksAndEmptiesOnlyTheTypesRecord) {
    bank.exec(
        "insert into lxjl(Id, dd, dc) values (1, 1, 0), (5, 1, 0);"
        "insert into ksjl(kssj, kslx, cj) values ('a', 'C1', 80), ('b', 'A1', 99)");
    main.showRecord();
    platform.okAnswers = {false, true};
    main.BtnClearRecordClick();
    EXPECT_EQ(table("select count(*) from ksjl"), (Rows{{"2"}})) << "cancelled";
    main.BtnClearRecordClick();
    EXPECT_EQ(platform.questions, (std::vector<std::string>{kClearRecordQuestion, kClearRecordQuestion}));
    EXPECT_EQ(table("select kslx from ksjl"), (Rows{{"A1"}}));
    EXPECT_EQ(table("select Id from lxjl"), (Rows{{"5"}}));
    EXPECT_NE(main.form.lbRecord.caption.find("已练 0/4 题"), std::string::npos);
}

TEST_F(Record, TheStripIsTheBannersPlaceAndOpensTheWindowOnlyWhileNoBannerPlays) {
    int opened = 0;
    main.runRecordModal = [&] { ++opened; };
    main.form.ShockwaveFlash1.playing = true;
    main.lbRecordClick();
    EXPECT_EQ(opened, 0);
    main.form.ShockwaveFlash1.playing = false;
    main.lbRecordClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(main.recordForm.typeCode, "C1");
    EXPECT_EQ(main.recordForm.neverPractised, 4);
}

class ReadOnlyRecord : public testing::Test {
  protected:
    void SetUp() override {
        window.data.DataModuleCreate(bank.dir(), true);
        main.FormCreate();
    }
    test::TestBank bank{recordBank()};
    test::WindowLogic window;
    test::FakePlatform& platform = window.platform;
    MainWindowLogic& main = window.main;
};

TEST_F(ReadOnlyRecord, PracticeGoesOnAndTheStripSaysTheRecordIsNotKept) {
    const std::string before = test::fileBytes(bank.path());
    main.BtnAClick();
    EXPECT_TRUE(platform.messages.empty()) << "no box interrupts the learner";
    EXPECT_FALSE(main.record.saving());
    EXPECT_NE(main.form.lbRecord.caption.find(kRecordNotSaved), std::string::npos);
    EXPECT_NE(main.form.LbDa2.caption.find('A'), std::string::npos) << "the answer is judged as ever";
    EXPECT_EQ(test::fileBytes(bank.path()), before);
}

}  // namespace
}  // namespace zuvo
