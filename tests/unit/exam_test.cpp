// SPDX-License-Identifier: MIT
// The mock exam: the paper, the clock, the hand-in with its score and key points, the review, the search for
// unanswered questions and a new paper.
#include <gtest/gtest.h>

#include <set>

#include "bank/statements.h"
#include "base/error.h"
#include "core/countdown.h"
#include "core/exam_rules.h"
#include "core/learner_record.h"
#include "core/main_window.h"
#include "tests/support/expect_error.h"
#include "tests/support/started_window.h"

namespace zuvo {
namespace {

using test::choice;
using test::trueFalse;

// `SteadyMs` counts milliseconds; `DateTime` counts days, so an hour is 1/24.
constexpr SteadyMs kSecondMs = 1000;
constexpr DateTime kHour = 1.0 / 24;

// Choice questions answer "A", true/false ones "对". The two kinds alternate in the stored order.
Question examQuestion(std::int64_t id, bool isChoice, const char* types = "C1") {
    // The answers are chosen so that button A is right on either kind of question.
    Question q = isChoice ? choice(id, "选择" + std::to_string(id), {"a", "b", "c", "d"}, "A")
                          : trueFalse(id, "判断" + std::to_string(id), "对");
    q.types = types;
    return q;
}

// While both kinds remain, ids divisible by 3 are true/false and the rest choice; once one kind is
// used up, the other fills the remaining ids. With 70 and 40, ids 1–105 hold 70 choice and 35
// true/false questions, and ids 106–110 hold the last five true/false.
BankSource examBank(int choices, int trueFalses) {
    std::vector<Question> questions;
    std::int64_t id = 1;
    for (int c = 0, t = 0; c < choices || t < trueFalses;) {
        const bool nextIsChoice = c < choices && (t >= trueFalses || id % 3 != 0);
        questions.push_back(examQuestion(id++, nextIsChoice));
        (nextIsChoice ? c : t)++;
    }
    // Another exam type's questions are never drawn.
    questions.push_back(examQuestion(900, true, "A1"));
    // The A1 pair gets ids 900 and 901, above every C1 id, so a test can tell a drawn A1 question
    // by its id.
    questions.push_back(examQuestion(901, false, "A1"));
    return test::sourceWith(questions);
}

class Exam : public test::StartedWindow {
  protected:
    // The default bank has more of both kinds than a full paper needs, so the draw has to limit
    // each kind.
    explicit Exam(const BankSource& source = examBank(70, 40)) : StartedWindow(source) {}

    void startExam() {
        // The selection dialog confirms its current choice as soon as it opens, so the exam menu
        // item goes straight to a new paper.
        main.selTm.runModal = [this] { main.selTm.BitBtn3Click(); };
        main.RzGroup1Items3Click();
    }
    std::string idOf(int n) {
        // Showing question n first leaves the word cursor on its row, so the field read is that
        // question's.
        show(n);
        return data.ADOWord.fieldByName("Id");
    }
    std::string kindOf(int n) {
        show(n);
        return data.ADOWord.fieldByName("Tmlx");
    }
    // Answers question n, right or wrong, as the learner does: the exam then moves on by itself.
    void answer(int n, bool right) {
        show(n);
        // A visible C button means the question rendered as choice; a wrong answer is D there and
        // B on true/false.
        const bool isChoice = main.form.BtnC.visible;
        right ? main.BtnAClick() : (isChoice ? main.BtnDClick() : main.BtnBClick());
    }
    // Puts the steady clock exactly `kMinutes` minutes after the start, where the remaining time
    // is 0, which already counts as time up.
    void timeUp() { platform.steady = main.state.ExamStart + exam::kMinutes * 60 * kSecondMs; }
    // The newest exam row: its time of day, the seconds used, and whether the clock handed the paper in.
    Rows lastExamRow() {
        // Rowid order finds the last row inserted, whatever the stored time of day says.
        return data.ADOConnection1.run(Statement{{}, "select kssj, ys, sjd from jl.ksjl order by rowid desc limit 1", {}});
    }
    std::string updatedIds() {
        // Reads the first parameter of the last key-point update as a string, such as
        // `"[12,7,30]"`, or `""` when that statement has no parameters.
        const Statement& update = data.ADOWordUpdate.statement();
        return update.params.empty() ? "" : std::get<std::string>(update.params.front().second);
    }
};

// The paper is choice questions first and then true/false. Ids rise within each kind, so only at
// question 66, where the kind changes, may the id fall. The set catches any question drawn twice.
TEST_F(Exam, APaperHas65ChoiceThen35TrueFalseQuestionsOfItsTypeInStoredOrder) {
    startExam();
    ASSERT_EQ(main.state.TmCount, 100);
    EXPECT_EQ(main.form.lblWord.caption, "【小型汽车 模拟考试】，第 1 题，共 100 题");
    std::set<int> ids;
    int previous = 0;
    for (int n = 1; n <= 100; ++n) {
        EXPECT_EQ(kindOf(n), n <= exam::kChoiceQuestions ? exam::kChoice : exam::kTrueFalse) << "question " << n;
        const int id = std::stoi(data.ADOWord.fieldByName("Id"));
        EXPECT_LT(id, 900) << "only the exam type's questions";
        if (n != 66) {
            EXPECT_GT(id, previous) << "within a kind the stored order holds";
        }
        previous = id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100u) << "no question twice";
}

// A single zero byte is written into question 3's text, which the render cannot decode.
TEST_F(Exam, AQuestionWhoseRenderFailedIsHandedInAsItself) {
    startExam();
    const std::string id = idOf(3);
    bank.exec("update word set Tm = x'00' where Id = " + id);
    show(2);
    EXPECT_THROW(main.BtnNextClick(), Error) << "question 3's text cannot be decoded";
    // The failed render still moved the position to 3, so the next answer and the hand-in apply to
    // question 3's id.
    ASSERT_EQ(main.state.CurNo, 3);
    main.BtnBClick();  // wrong on either kind: the standard answers are A and 对
    main.BtnExitClick();
    ASSERT_TRUE(main.state.handedIn());
    EXPECT_EQ(updatedIds(), "[" + id + "]");
    EXPECT_EQ(keyPointFlag(id), "1");
}

// `Image1` is made visible first, so the set-up is seen to hide it.
TEST_F(Exam, TheExamSetUpStartsTheClockInTheExamWindow) {
    main.form.Image1.visible = true;
    startExam();
    const MainForm& f = main.form;
    EXPECT_EQ(main.state.ModeName, "模拟考试");
    EXPECT_EQ(main.state.SelType, kExamMode);
    EXPECT_EQ(main.state.ExamStart, platform.steady);
    EXPECT_EQ(main.state.SeekNo, 1);
    EXPECT_FALSE(f.Image1.visible);
    EXPECT_TRUE(f.LbPd.visible);
    EXPECT_EQ(f.LbPd.caption, "");
    EXPECT_EQ(f.BtnExit.caption, "交卷(7)");
    EXPECT_EQ(f.BtnJclt.caption, "检查漏题(0)");
    EXPECT_TRUE(f.BtnJclt.visible);
    EXPECT_TRUE(f.LabTime.visible);
    EXPECT_TRUE(f.LabTime2.visible);
    EXPECT_TRUE(f.TimerKs.enabled);
    EXPECT_FALSE(f.ComboBoxEx1.visible);
    EXPECT_FALSE(f.Panel1.visible);
    EXPECT_FALSE(main.selTm.form.visible);
    EXPECT_EQ(f.LabTime.caption, "") << "empty until the first tick";

    // One second of steady time after the start, the first tick shows 44:59 left.
    platform.advance(1);
    main.TimerKsTimer();
    EXPECT_EQ(f.LabTime.caption, "00:44:59");
    EXPECT_TRUE(f.TimerKs.enabled);
}

class ShortPaper : public Exam {
  protected:
    // Only 20 true/false questions exist, so the paper takes all of them after its 65 choice
    // questions, 85 in all.
    ShortPaper() : Exam(examBank(70, 20)) {}
};

TEST_F(ShortPaper, TakesAllOfAKindThatHasTooFew) {
    startExam();
    ASSERT_EQ(main.state.TmCount, 85);
    EXPECT_EQ(main.form.lblWord.caption, "【小型汽车 模拟考试】，第 1 题，共 85 题");
    EXPECT_EQ(kindOf(65), "xz");
    EXPECT_EQ(kindOf(66), "pd");
    EXPECT_EQ(kindOf(85), "pd");
}

class OneKindOnly : public Exam {
  protected:
    // With no choice questions the paper is just the five true/false ones.
    OneKindOnly() : Exam(examBank(0, 5)) {}
};

TEST_F(OneKindOnly, APaperOfTheKindThereIsAndNoPaperWithoutQuestions) {
    startExam();
    EXPECT_EQ(main.state.TmCount, 5);
    EXPECT_EQ(kindOf(5), "pd");

    // A1's questions exist, but D has none: the paper in hand stays as it is.
    bank.exec("insert into tmlx values ('D', '城市公交车')");
    // Reloads the type list so the dialog offers the new type; index 2 below picks its third
    // entry.
    data.ADOTmLx.reopen(statements::allExamTypes());
    show(3);
    main.selTm.runModal = [this] {
        main.selTm.form.ComboBoxEx1.itemIndex = 2;
        main.selTm.BitBtn3Click();
    };
    main.RzGroup1Items3Click();
    // The refusal is reported, and the type, count and position of the paper in hand are
    // unchanged.
    EXPECT_EQ(platform.messages, std::vector<std::string>{kNoExamQuestions});
    EXPECT_TRUE(main.selTm.form.visible) << "the dialog stays for another choice";
    EXPECT_EQ(main.state.KslxDm, "C1");
    EXPECT_EQ(main.state.TmCount, 5);
    EXPECT_EQ(main.state.CurNo, 3);
}

TEST_F(OneKindOnly, ANewPaperRefusedFromTheReviewLeavesTheReviewAsItWas) {
    startExam();
    main.BtnExitClick();
    ASSERT_TRUE(main.state.handedIn());
    // The learner looks at the list again, picks a type without questions, and cancels.
    bank.exec("insert into tmlx values ('D', '城市公交车')");
    data.ADOTmLx.reopen(statements::allExamTypes());
    // In the dialog the learner picks the type without questions, is refused, and then cancels.
    main.selTm.runModal = [this] {
        main.selTm.form.ComboBoxEx1.itemIndex = 2;
        main.selTm.BitBtn3Click();
        main.selTm.BitBtn1Click();
    };
    main.RzGroup1Items3Click();

    // Keypad 0 in review asks for a new paper, which is refused with the same message, and the
    // review captions remain.
    main.allKeyD(kVkNumpad0);
    EXPECT_EQ(platform.messages, (std::vector<std::string>{kNoExamQuestions, kNoExamQuestions}));
    EXPECT_TRUE(main.state.handedIn());
    EXPECT_EQ(main.form.BtnJclt.caption, "重新抽题(0)");
    EXPECT_EQ(main.form.BtnExit.caption, "结束(7)");
}

TEST_F(Exam, TheClockHandsInAtZeroWithoutAskingAndScoresOnce) {
    // One right answer and one wrong, so the score the clock reports is 1.
    startExam();
    answer(1, true);
    answer(2, false);
    // One second before the end the clock only counts down; no box is shown yet.
    platform.steady = main.state.ExamStart + (45 * 60 - 1) * kSecondMs;
    main.TimerKsTimer();
    EXPECT_EQ(main.form.LabTime.caption, "00:00:01");
    EXPECT_TRUE(platform.questions.empty());

    timeUp();
    // At zero the paper is handed in without the hand-in question: only the score box appears, and
    // the timer and both time labels are switched off.
    main.TimerKsTimer();
    EXPECT_EQ(main.form.LabTime.caption, "00:00:00");
    EXPECT_EQ(platform.questions, std::vector<std::string>{scoreText(1)});
    EXPECT_FALSE(main.form.TimerKs.enabled);
    EXPECT_FALSE(main.form.LabTime.visible);
    EXPECT_FALSE(main.form.LabTime2.visible);
    EXPECT_TRUE(main.state.handedIn());

    // A later tick or the exit button after that raises no second score box.
    main.TimerKsTimer();
    main.BtnExitClick();
    EXPECT_EQ(platform.questions.size(), 1u) << "no second hand-in once the time is up";
}

// The countdown follows the steady clock, while `platform.clock` is the time of day. Setting it
// back an hour after 10 minutes still shows 35:00 left, and setting it forward two hours after 20
// minutes still shows 25:00.
TEST_F(Exam, SettingTheTimeOfDayBackAndForthMovesNeitherTheClockNorTheTimeOut) {
    startExam();
    answer(1, true);
    platform.advance(10 * 60);
    platform.clock -= kHour;
    main.TimerKsTimer();
    EXPECT_EQ(main.form.LabTime.caption, "00:35:00");

    platform.advance(10 * 60);
    platform.clock += 2 * kHour;
    main.TimerKsTimer();
    EXPECT_EQ(main.form.LabTime.caption, "00:25:00");
    EXPECT_FALSE(main.state.handedIn()) << "the time of day is 80 minutes past the start, the exam 20 minutes in";
    EXPECT_TRUE(platform.questions.empty());

    platform.advance(25 * 60 - 1);
    main.TimerKsTimer();
    EXPECT_EQ(main.form.LabTime.caption, "00:00:01");
    EXPECT_FALSE(main.state.handedIn());

    platform.advance(1);
    main.TimerKsTimer();
    EXPECT_TRUE(main.state.handedIn());
    EXPECT_EQ(platform.questions, std::vector<std::string>{scoreText(1)});
    // The record stores the time of day at the hand-in, 2700 seconds used (the full 45 minutes),
    // and 1 because the clock handed the paper in.
    EXPECT_EQ(lastExamRow(), (Rows{{recordTime(platform.clock), "2700", "1"}})) << "the row shows the time of day";
}

TEST_F(Exam, TheTimeUsedIsTwentyMinutesWhateverTheTimeOfDaySays) {
    // Each pass starts a new paper, runs 20 steady minutes, moves the time of day, and hands in by
    // button. The seconds used are 1200 and the last flag 0 either way.
    for (const DateTime step : {-kHour, kHour}) {
        startExam();
        platform.advance(20 * 60);
        platform.clock += step;
        main.BtnExitClick();
        ASSERT_TRUE(main.state.handedIn());
        EXPECT_EQ(lastExamRow(), (Rows{{recordTime(platform.clock), "1200", "0"}}))
            << (step < 0 ? "set back" : "set forth") << " an hour";
    }
}

TEST_F(Exam, TheScoreCountsRightAnswersAndOnlyWrongOnesBecomeKeyPoints) {
    startExam();
    // Questions 40 and 70 are skipped here: 40 is then answered wrong and 70 left unanswered, so
    // 98 right.
    for (int n = 1; n <= 100; ++n) {
        if (n != 40 && n != 70) answer(n, true);
    }
    answer(40, false);
    const std::string wrongId = idOf(40);
    const std::string unansweredId = idOf(70);
    show(70);
    // Keypad 7 is the hand-in key the exit button's caption names; the question box comes first,
    // then the score box.
    main.allKeyD(kVkNumpad7);

    EXPECT_EQ(platform.questions, (std::vector<std::string>{kHandInQuestion, scoreText(98)}));
    EXPECT_EQ(scoreText(98), "考试成绩为：98 分！\r\r回答不正确的题目将加入到重点练习题！");
    // Only the wrong answer is flagged as a key point; the unanswered question is left unflagged.
    EXPECT_EQ(updatedIds(), "[" + wrongId + "]");
    EXPECT_EQ(keyPointFlag(wrongId), "1");
    EXPECT_EQ(keyPointFlag(unansweredId), "");

    const MainForm& f = main.form;
    EXPECT_EQ(f.LbPd.caption, "错误！标准答案为： 对") << "the shown question is unanswered";
    for (const Control* button : {&f.BtnA, &f.BtnB, &f.BtnC, &f.BtnD}) EXPECT_FALSE(button->enabled);
    EXPECT_EQ(f.BtnJclt.caption, "重新抽题(0)");
    EXPECT_EQ(f.BtnExit.caption, "结束(7)");
    EXPECT_FALSE(f.TimerKs.enabled);

    // Review: every question judged, keypad answers do nothing.
    main.allKeyD(kVkNumpad0 + 1);
    EXPECT_EQ(main.state.answerOf(70), "");
    // Stepping back shows question 69, which was answered right and is judged at once.
    main.procDispWord(kMovePrevious);
    EXPECT_EQ(f.LbPd.caption, "正确！");
    show(40);
    EXPECT_EQ(f.LbPd.caption, "错误！标准答案为： A");
}

class OrderedWrongAnswers : public Exam {
  protected:
    // 12 is a choice question, 7 and 30 true/false ones: the paper puts them in the order 12, 7, 30.
    OrderedWrongAnswers()
        : Exam(test::sourceWith({examQuestion(7, false), examQuestion(12, true), examQuestion(30, false)})) {}
};

TEST_F(OrderedWrongAnswers, AreMarkedInOneUpdateInPaperOrder) {
    startExam();
    ASSERT_EQ(idOf(1) + idOf(2) + idOf(3), "12730");
    for (int n = 1; n <= 3; ++n) answer(n, false);
    main.BtnExitClick();
    // All three ids go in one update, in paper order rather than stored order.
    EXPECT_EQ(updatedIds(), "[12,7,30]");
    for (const char* id : {"7", "12", "30"}) EXPECT_EQ(keyPointFlag(id), "1");
}

TEST_F(OrderedWrongAnswers, ARefusedUpdateLeavesThePaperToBeHandedInAgain) {
    startExam();
    for (int n = 1; n <= 3; ++n) answer(n, false);
    // The trigger aborts every update of the bank, so the key-point update fails during the
    // clock's hand-in.
    bank.exec("create trigger refuse before update on word begin select raise(abort, 'bank is read-only'); end");
    timeUp();
    EXPECT_THROW_MSG(main.TimerKsTimer(), "bank is read-only");
    // The failed hand-in shows no score and flags nothing, so the paper can be handed in again
    // once updates work.
    EXPECT_FALSE(main.form.TimerKs.enabled) << "stopped, so the error is not shown at every tick";
    EXPECT_FALSE(main.state.handedIn());
    EXPECT_TRUE(platform.questions.empty());
    for (const char* id : {"7", "12", "30"}) EXPECT_EQ(keyPointFlag(id), "");

    bank.exec("drop trigger refuse");
    // With the trigger gone, the exit button hands in the same answers: none right, so the score
    // is 0 and all three are flagged.
    main.BtnExitClick();
    EXPECT_TRUE(main.state.handedIn());
    EXPECT_EQ(platform.questions, std::vector<std::string>{scoreText(0)});
    for (const char* id : {"7", "12", "30"}) EXPECT_EQ(keyPointFlag(id), "1");
}

TEST_F(Exam, CancelCoversThePaperAndTheClockRunsOn) {
    startExam();
    // `BtnA` is disabled first, so cancelling is seen to enable it again.
    main.form.BtnA.enabled = false;
    platform.okAnswers = {false};
    main.BtnExitClick();
    EXPECT_EQ(platform.questions, std::vector<std::string>{kHandInQuestion});
    EXPECT_TRUE(main.form.Panel1.visible);
    EXPECT_TRUE(main.form.BtnA.enabled);
    EXPECT_TRUE(main.form.TimerKs.enabled);
    EXPECT_FALSE(main.state.handedIn());

    // Behind the picture the clock still hands the paper in.
    timeUp();
    main.TimerKsTimer();
    EXPECT_TRUE(main.state.handedIn());
}

TEST_F(Exam, TimeRunningOutDuringTheHandInQuestionHandsInOnce) {
    startExam();
    answer(1, true);
    // While a box is open, the clock runs out and ticks, so the tick hands in inside the hand-in
    // question.
    platform.during = [this] {
        timeUp();
        main.TimerKsTimer();
    };
    // The score box closes first, then the learner cancels the question box.
    platform.okAnswers = {true, false};
    main.BtnExitClick();
    EXPECT_EQ(platform.questions, (std::vector<std::string>{kHandInQuestion, scoreText(1)}));
    EXPECT_TRUE(main.state.handedIn());
    EXPECT_TRUE(main.form.Panel1.visible);
    // Only one score box appears. The cancel that follows still shows the panel, but the paper
    // stays handed in with its buttons disabled.
    EXPECT_FALSE(main.form.BtnA.enabled) << "a handed-in paper takes no more answers";
}

TEST_F(Exam, TimeRunningOutDuringTheAnswerPauseMovesOnInReview) {
    startExam();
    show(5);
    // The tick that ends the time falls in the pause after answering question 5, which is right,
    // hence a score of 1.
    platform.during = [this] {
        timeUp();
        main.TimerKsTimer();
    };
    main.BtnAClick();
    EXPECT_TRUE(main.state.handedIn());
    EXPECT_EQ(platform.questions, std::vector<std::string>{scoreText(1)});
    // The move to question 6 still happens, now in review, so unanswered question 6 is judged
    // wrong against its own standard answer.
    EXPECT_EQ(main.state.CurNo, 6);
    EXPECT_EQ(main.form.LbPd.caption, "错误！标准答案为： " + main.form.lbDA.caption);
}

TEST_F(Exam, ANewPaperAfterReviewStartsAFreshRun) {
    startExam();
    answer(1, true);
    main.BtnExitClick();
    ASSERT_TRUE(main.state.handedIn());

    // Long past the time limit, keypad 0 in review draws a new paper, which restarts the clock
    // from the current steady time and clears the answers.
    platform.advance(50 * 60);
    main.allKeyD(kVkNumpad0);
    EXPECT_FALSE(main.state.handedIn());
    EXPECT_EQ(main.state.ExamStart, platform.steady);
    EXPECT_EQ(main.state.answerOf(1), "");
    EXPECT_EQ(main.form.BtnJclt.caption, "检查漏题(0)");
    EXPECT_EQ(main.form.BtnExit.caption, "交卷(7)");
    EXPECT_TRUE(main.form.TimerKs.enabled);
    EXPECT_TRUE(main.form.BtnA.enabled);
    platform.advance(1);
    main.TimerKsTimer();
    EXPECT_EQ(main.form.LabTime.caption, "00:44:59");
}

TEST_F(Exam, InReviewTheEndButtonAsksAgainButChangesNothing) {
    startExam();
    main.BtnExitClick();
    platform.questions.clear();
    // In review the exit button asks the hand-in question again but scores nothing; with the
    // question accepted the panel stays hidden.
    main.BtnExitClick();
    EXPECT_EQ(platform.questions, std::vector<std::string>{kHandInQuestion});
    EXPECT_FALSE(main.form.Panel1.visible);
    timeUp();
    // Once the steady time is past the limit, the button does not ask at all.
    main.BtnExitClick();
    EXPECT_EQ(platform.questions.size(), 1u) << "once the time would be up the button does nothing";
}

class FiveQuestions : public Exam {
  protected:
    FiveQuestions() : Exam(examBank(5, 0)) {}
    // Writes the answers straight into the state by position, without rendering each question.
    void answerAllBut(std::set<int> gaps) {
        for (int n = 1; n <= 5; ++n) {
            if (!gaps.count(n)) main.state.Answer[static_cast<size_t>(n)] = "A";
        }
    }
    // Presses keypad 0 and gives the question shown, or 0 when the shown question did not change.
    int seek() {
        // A keypad 0 press that shows no question does no repaint, which is how a press that
        // changed nothing is told apart from one that showed question 0.
        const int repaints = platform.repaints;
        main.allKeyD(kVkNumpad0);
        return platform.repaints == repaints ? 0 : main.state.CurNo;
    }
};

// Each press searches on from the last question it found. After 4 it wraps past 5 and starts again
// from 1; question 1 is answered, so the search lands on 2.
TEST_F(FiveQuestions, TheSearchVisitsTheGapsAndWrapsPastTheEnd) {
    startExam();
    answerAllBut({2, 4});
    EXPECT_EQ(seek(), 2);
    EXPECT_EQ(seek(), 4);
    EXPECT_EQ(seek(), 2) << "question 1 is answered, so the first gap from 2 on";
    EXPECT_TRUE(platform.messages.empty());
}

// The search starts with `SeekNo` at 1, yet the first press finds 3, so question 1 is reached only
// once the search wraps past 5.
TEST_F(FiveQuestions, TheSearchReachesQuestionOneOnlyAfterTheWrap) {
    startExam();
    answerAllBut({1, 3});
    EXPECT_EQ(seek(), 3);
    EXPECT_EQ(seek(), 1);
    EXPECT_EQ(seek(), 3);
}

// With no gaps, the message is shown, question 4 stays on screen and the search position is back
// at 1.
TEST_F(FiveQuestions, AFullyAnsweredPaperIsReportedAndTheQuestionStays) {
    startExam();
    answerAllBut({});
    show(4);
    EXPECT_EQ(seek(), 0);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kAllAnswered});
    EXPECT_EQ(main.state.CurNo, 4);
    EXPECT_EQ(main.state.SeekNo, 1);
}

// A remaining time in milliseconds and the text expected for it.
struct CountdownCase {
    const char* name;
    std::int64_t ms;
    const char* shown;
};

class Countdown : public testing::TestWithParam<CountdownCase> {};

// Only whole seconds of the absolute value count. For example, 59999 ms shows 00:00:59, -1500 ms
// shows 00:00:01, and 3723000 ms is 3723 seconds, shown as 01:02:03.
TEST_P(Countdown, ShowsWholeSecondsOfTheMagnitude) { EXPECT_EQ(formatCountdown(GetParam().ms), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Format, Countdown,
                         testing::Values(CountdownCase{"full", 45 * 60000, "00:45:00"},
                                         CountdownCase{"one_second_in", 45 * 60000 - 1000, "00:44:59"},
                                         CountdownCase{"part_of_a_second_is_cut", 59999, "00:00:59"},
                                         CountdownCase{"zero", 0, "00:00:00"},
                                         CountdownCase{"over_by_a_second", -1500, "00:00:01"},
                                         CountdownCase{"hours", 3723000, "01:02:03"}),
                         [](const testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

TEST(RemainingTime, IsUpExactlyAtTheLastMillisecondAndNegativeAfter) {
    const SteadyMs start = 5'000'000'000;
    // The remaining time is the start plus the minutes times 60000, minus now. It is exactly 0 at
    // the limit and negative after, so 46 minutes in gives -60000.
    EXPECT_EQ(remainingMs(start, 45, start), 45 * 60000);
    EXPECT_EQ(remainingMs(start, 45, start + kSecondMs), 45 * 60000 - 1000);
    EXPECT_EQ(remainingMs(start, 45, start + 45 * 60000 - 1), 1);
    EXPECT_EQ(remainingMs(start, 45, start + 45 * 60000), 0);
    EXPECT_EQ(remainingMs(start, 45, start + 46 * 60000), -60000);
}

}  // namespace
}  // namespace zuvo
