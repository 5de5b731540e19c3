// SPDX-License-Identifier: MIT
// Choosing a mode: the group bar and the selection dialog, the practice set-ups with their question sets and
// window states, the category switch, and the practice modes' two commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "bank/statements.h"
#include "base/error.h"
#include "core/main_window.h"
#include "core/text.h"
#include "tests/support/started_window.h"

namespace zuvo {
namespace {

using test::choice;
using test::trueFalse;

// Odd ids become four-option choice questions answered "A" and even ids true/false questions
// answered "对", both with the text "题" plus the id; for example, id 4 gives the true/false
// question "题4". An empty keyPoint leaves the question out of key-point practice.
Question question(std::int64_t id, const char* types, const char* category, const char* keyPoint = "") {
    Question q = id % 2 ? choice(id, "题" + std::to_string(id), {"a", "b", "c", "d"}, "A")
                        : trueFalse(id, "题" + std::to_string(id), "对");
    q.types = types;
    q.category = category;
    q.keyPoint = keyPoint;
    return q;
}

// C1 (小型汽车): 1, 2, 4, 5, 7; category 01 of C1: 1, 5, 7; key points of C1: 4, 5. A1 (大型客车): 2, 3, 6, 7.
BankSource mixedTypes() {
    // A types value is a comma-separated list, so question 2 counts for both C1 and A1. Question 6
    // is a key point of A1 only, which lets the tests see that work on C1 key points leaves it
    // alone.
    return test::sourceWith({question(1, "C1", "01"), question(2, "C1,A1", "02"), question(3, "A1", "01"),
                             question(4, "C1", "02", "1"), question(5, "C1", "01", "1"), question(6, "A1", "02", "1"),
                             question(7, "A1,C1", "01")});
}

using Ids = std::vector<std::string>;

class Modes : public test::StartedWindow {
  protected:
    // Every test starts from a window that has already started on the seven-question bank, with no
    // mode chosen yet.
    Modes() : StartedWindow(mixedTypes()) {}

    // A group item clicked, the exam type in row `type` picked in the dialog and OK pressed.
    void choose(void (MainWindowLogic::*item)(), int type = 0) {
        // The lambda stays in runModal after choose returns, so any later dialog that the code
        // opens is also answered with the same row and OK.
        main.selTm.runModal = [this, type] {
            // The row that the dialog shows when it opens is read before the lambda overwrites it.
            dialogOpenedOn = main.selTm.form.ComboBoxEx1.itemIndex;
            main.selTm.form.ComboBoxEx1.itemIndex = type;
            main.selTm.BitBtn3Click();
        };
        (main.*item)();
    }
    // The ids of questions 1 to TmCount, in question order.
    Ids questionIds() {
        Ids ids;
        // Each question from 1 to TmCount is shown in turn, and the Id of the record then current
        // in ADOWord is read. For an empty set the loop does not run, and the list stays empty.
        for (int n = 1; n <= main.state.TmCount; ++n) {
            show(n);
            ids.push_back(data.ADOWord.fieldByName("Id"));
        }
        return ids;
    }
    Ids sortedIds() {
        // The sort is by string, which orders the set correctly only because every id here is one
        // digit.
        Ids ids = questionIds();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The exam-type list stays open from start-up on: a change to its table shows once it is read again.
    void reopenExamTypes() { data.ADOTmLx.reopen(statements::allExamTypes()); }

    // The value -2 means the dialog never ran, which keeps it apart from -1, the index of a list
    // with no row picked.
    int dialogOpenedOn = -2;
};

// Each case is one group-bar item together with the set and the window state its practice mode
// should produce.
struct PracticeCase {
    const char* name;
    void (MainWindowLogic::*item)();
    Mode mode;
    Ids ids;        // in question order, or sorted where the set is shuffled
    bool shuffled;  // random and key-point practice
    bool categoryList;
    const char* command;  // BtnJclt's caption, or none when it is hidden
};

// Every case runs on a fresh window, built through the Modes fixture.
class PracticeSetUps : public Modes, public testing::WithParamInterface<PracticeCase> {};

TEST_P(PracticeSetUps, OpenTheirSetOnQuestionOneInTheirWindowState) {
    const PracticeCase& c = GetParam();
    // Both controls start in the opposite of the state that is expected, so each check proves the
    // set-up changed them.
    main.form.TimerKs.enabled = true;
    main.form.BtnA.enabled = false;
    choose(c.item);

    // Names come from modeRow, so the caption checks follow that table rather than literal mode
    // names.
    const std::string name = modeRow(c.mode).name;
    EXPECT_EQ(main.state.SelType, c.mode);
    EXPECT_EQ(main.state.ModeName, name);
    EXPECT_EQ(main.state.KslxDm, "C1");
    EXPECT_FALSE(main.state.handedIn());
    // For example, sequential practice of C1 gives "【小型汽车 顺序练习】，第 1 题，共 5 题".
    EXPECT_EQ(main.form.lblWord.caption,
              "【小型汽车 " + name + "】，第 1 题，共 " + std::to_string(c.ids.size()) + " 题");
    EXPECT_EQ(main.form.Edit1.caption, "1");
    EXPECT_EQ(main.state.CurNo, 1);
    EXPECT_EQ(main.selTm.TypeCaption, "C1〔小型汽车〕");

    const MainForm& f = main.form;
    EXPECT_FALSE(main.selTm.form.visible);
    EXPECT_FALSE(f.Panel1.visible) << "the start picture is taken away";
    EXPECT_FALSE(f.Image3.visible) << "the start picture is taken away";
    EXPECT_FALSE(f.TimerKs.enabled);
    EXPECT_TRUE(f.Image1.visible);
    EXPECT_FALSE(f.LbPd.visible);
    EXPECT_FALSE(f.LabTime.visible);
    EXPECT_FALSE(f.LabTime2.visible);
    EXPECT_EQ(f.BtnExit.caption, "结束(7)");
    EXPECT_EQ(f.ComboBoxEx1.visible, c.categoryList);
    EXPECT_EQ(f.BtnJclt.visible, c.command != nullptr);
    if (c.command) {
        EXPECT_EQ(f.BtnJclt.caption, c.command);
    }
    for (const Control* button : {&f.BtnA, &f.BtnB, &f.BtnC, &f.BtnD}) EXPECT_TRUE(button->enabled);

    // The rendered question 1 is the first entry of the order; the state holds what the set-up drew.
    const std::string shownFirst = data.ADOWord.fieldByName("Id");
    EXPECT_EQ(f.lblTm.caption, "题" + shownFirst);
    // A shuffled set can only be compared as a set of ids, so it is sorted first; the other sets
    // must come out in question order.
    EXPECT_EQ(c.shuffled ? sortedIds() : questionIds(), c.ids);
    // TmOrder holds TmCount + 1 entries, and set-up permutes only the first TmCount of them.
    EXPECT_EQ(main.state.TmOrder.back(), main.state.TmCount) << "the last entry keeps its value";
    // The loop includes slots 0 and TmCount, so both arrays must hold at least TmCount + 1
    // entries, and all of them must start cleared.
    for (int n = 0; n <= main.state.TmCount; ++n) {
        EXPECT_EQ(main.state.RightFlag[static_cast<size_t>(n)], 0);
        EXPECT_EQ(main.state.Answer[static_cast<size_t>(n)], "");
    }
}

// Item 3 has no case here, and only random and key-point practice show the BtnJclt command. Only
// category practice shows the category list.
INSTANTIATE_TEST_SUITE_P(
    Practice, PracticeSetUps,
    testing::Values(
        PracticeCase{
            "category", &MainWindowLogic::RzGroup1Items0Click, kCategoryMode, {"1", "5", "7"}, false, true, nullptr},
        PracticeCase{"sequential",
                     &MainWindowLogic::RzGroup1Items1Click,
                     kSequentialMode,
                     {"1", "2", "4", "5", "7"},
                     false,
                     false,
                     nullptr},
        PracticeCase{"random",
                     &MainWindowLogic::RzGroup1Items2Click,
                     kRandomMode,
                     {"1", "2", "4", "5", "7"},
                     true,
                     false,
                     "重新抽题(0)"},
        PracticeCase{
            "key_point", &MainWindowLogic::RzGroup1Items4Click, kKeyPointMode, {"4", "5"}, true, false, "取消重点(0)"}),
    [](const testing::TestParamInfo<PracticeCase>& info) { return std::string(info.param.name); });

TEST_F(Modes, TheDialogListsEveryExamTypeAndAlwaysOpensOnTheFirst) {
    // Row 1 is A1, so the set is questions 2, 3, 6 and 7.
    choose(&MainWindowLogic::RzGroup1Items1Click, 1);
    // The rows follow the order of the exam-type table, each captioned as code〔name〕.
    EXPECT_EQ(main.selTm.form.ComboBoxEx1.items, (std::vector<std::string>{"C1〔小型汽车〕", "A1〔大型客车〕"}));
    EXPECT_EQ(dialogOpenedOn, 0);
    EXPECT_EQ(main.state.KslxDm, "A1");
    EXPECT_EQ(main.form.lblWord.caption, "【大型客车 顺序练习】，第 1 题，共 4 题");
    EXPECT_EQ(questionIds(), (Ids{"2", "3", "6", "7"}));

    // The earlier pick was row 1, yet the second opening reads row 0 again.
    choose(&MainWindowLogic::RzGroup1Items1Click, 1);
    EXPECT_EQ(dialogOpenedOn, 0) << "the choice made last time is not remembered";
}

TEST_F(Modes, CancelLeavesTheStartPictureTheStoppedClockAndTheSet) {
    // A sequential run is left on question 3 before a key-point dialog is opened and cancelled.
    choose(&MainWindowLogic::RzGroup1Items1Click);
    show(3);
    main.form.TimerKs.enabled = true;
    // The checks inside runModal test the window while the dialog is up, not after it closes.
    main.selTm.runModal = [this] {
        EXPECT_TRUE(main.selTm.form.visible);
        EXPECT_FALSE(main.form.TimerKs.enabled) << "stopped before the dialog shows";
        EXPECT_TRUE(main.form.Panel1.visible);
        main.selTm.BitBtn1Click();
    };
    main.RzGroup1Items4Click();

    EXPECT_FALSE(main.selTm.form.visible);
    EXPECT_FALSE(main.form.TimerKs.enabled);
    EXPECT_TRUE(main.form.Panel1.visible);
    EXPECT_TRUE(main.form.Image3.visible);
    // SelType already holds the new mode even though the dialog was cancelled, while ModeName,
    // TmCount and CurNo still describe the sequential run.
    EXPECT_EQ(main.state.SelType, kKeyPointMode);
    EXPECT_EQ(main.state.ModeName, "顺序练习");
    EXPECT_EQ(main.state.TmCount, 5);
    EXPECT_EQ(main.state.CurNo, 3);
}

TEST_F(Modes, OkWithoutAnyExamTypeRunsNoSetUpAndKeepsTheDialogOpen) {
    // With the exam-type table emptied, the dialog has no row to pick, so its index stays -1.
    bank.exec("delete from tmlx");
    reopenExamTypes();
    // OK is pressed without a row being picked.
    main.selTm.runModal = [this] { main.selTm.BitBtn3Click(); };
    main.RzGroup1Items1Click();
    EXPECT_EQ(main.selTm.form.ComboBoxEx1.itemIndex, -1);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kNoExamType});
    EXPECT_TRUE(main.selTm.form.visible);
    EXPECT_TRUE(main.form.Panel1.visible);
    EXPECT_EQ(main.state.ModeName, "");
}

TEST_F(Modes, ARedrawWithoutAnyExamTypeRunsNoSetUp) {
    choose(&MainWindowLogic::RzGroup1Items2Click);
    // The order is kept so the test can show that the refused redraw left it untouched.
    const std::vector<std::int32_t> order = main.state.TmOrder;
    bank.exec("delete from tmlx");
    reopenExamTypes();
    main.xunhuanWord(1);
    // The clock is moved three minutes on, past the two-minute redraw wait, so that only the
    // missing exam type can stop the redraw.
    platform.advance(3 * 60);

    main.allKeyD(kVkNumpad0);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kNoExamType});
    EXPECT_EQ(main.state.ModeName, "随机练习") << "the run goes on as it was";
    EXPECT_EQ(main.state.TmOrder, order);
}

// The group bar sets the dialog's mode before the dialog shows; once it is cancelled, keypad 0 acts by that mode,
// whatever run is still on screen behind the start picture.
struct CancelledCase {
    const char* name;
    // This item starts the run that stays on screen.
    void (MainWindowLogic::*running)();
    // This item's dialog is opened and cancelled; it sets the mode that keypad 0 then follows.
    void (MainWindowLogic::*cancelled)();
    const char* modeAfter;   // ModeName after keypad 0
    bool keyPointCancelled;  // the shown question's mark taken away
};

class CancelledDialog : public Modes, public testing::WithParamInterface<CancelledCase> {};

TEST_P(CancelledDialog, KeypadZeroActsByTheModeTheDialogWasOpenedFor) {
    const CancelledCase& c = GetParam();
    choose(c.running);
    const std::string shownId = data.ADOWord.fieldByName("Id");
    // Every later dialog in this test is cancelled at once.
    main.selTm.runModal = [this] { main.selTm.BitBtn1Click(); };
    (main.*c.cancelled)();
    // Every question is marked as a key point, so a key-point cancel always has a mark to remove,
    // and its absence is visible in the flag check.
    bank.exec("update word set zdtm = '1'");
    // Messages from the start-up and the first set-up are cleared, so only keypad 0's message is
    // compared.
    platform.messages.clear();

    main.allKeyD(kVkNumpad0);
    EXPECT_EQ(main.state.ModeName, c.modeAfter);
    EXPECT_EQ(keyPointFlag(shownId), c.keyPointCancelled ? "" : "1");
    EXPECT_EQ(platform.messages,
              c.keyPointCancelled ? std::vector<std::string>{kKeyPointCancelled} : std::vector<std::string>{});
}

// In the exam-then-random case, keypad 0 draws a new random set, and ModeName becomes 随机练习. In
// both key-point cases, ModeName stays that of the run on screen. After a cancelled sequential
// dialog, keypad 0 does nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CancelledDialog,
    testing::Values(CancelledCase{"exam_then_random_draws_a_random_set", &MainWindowLogic::RzGroup1Items3Click,
                                  &MainWindowLogic::RzGroup1Items2Click, "随机练习", false},
                    CancelledCase{"exam_then_key_point_cancels_the_shown_mark", &MainWindowLogic::RzGroup1Items3Click,
                                  &MainWindowLogic::RzGroup1Items4Click, "模拟考试", true},
                    CancelledCase{"random_then_key_point_cancels_the_shown_mark", &MainWindowLogic::RzGroup1Items2Click,
                                  &MainWindowLogic::RzGroup1Items4Click, "随机练习", true},
                    CancelledCase{"exam_then_sequential_does_nothing", &MainWindowLogic::RzGroup1Items3Click,
                                  &MainWindowLogic::RzGroup1Items1Click, "模拟考试", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Modes, AStoreErrorStopsTheSetUpWithTheDialogStillOpen) {
    // Without the word table, the set-up's read fails partway through.
    bank.exec("drop table word");
    // The Error must come out of OK itself, and the dialog and start picture must still be showing
    // afterwards.
    main.selTm.runModal = [this] { EXPECT_THROW(main.selTm.BitBtn3Click(), Error); };
    main.RzGroup1Items1Click();
    EXPECT_TRUE(main.selTm.form.visible);
    EXPECT_TRUE(main.form.Panel1.visible);
}

TEST_F(Modes, AnExamTypeWithoutQuestionsGivesAnEmptySetThatTakesNoAnswer) {
    // The new type is third in the list, so it is row 2, and no question names it.
    bank.exec("insert into tmlx values ('D', '城市公交车')");
    reopenExamTypes();
    choose(&MainWindowLogic::RzGroup1Items1Click, 2);
    const MainForm& f = main.form;
    EXPECT_EQ(f.lblWord.caption, "【城市公交车 顺序练习】，第 1 题，共 0 题");
    EXPECT_EQ(f.lblTm.caption, "");
    // An empty set still gets the true/false button layout, with A captioned 对〔键1〕 and C and D
    // hidden.
    EXPECT_EQ(f.BtnA.caption, "对〔键1〕");
    EXPECT_FALSE(f.BtnC.visible);
    EXPECT_FALSE(f.BtnD.visible);
    main.BtnAClick();
    // Clicking A on the empty set leaves the answer line at its blank width of 17 spaces.
    EXPECT_EQ(f.LbDa2.caption, std::string(17, ' '));
}

TEST_F(Modes, KeyPointPracticeWithoutKeyPointsBecomesRandomPractice) {
    // Clearing zdtm on every question leaves no key point in any exam type.
    bank.exec("update word set zdtm = ''");
    choose(&MainWindowLogic::RzGroup1Items4Click);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kNoKeyPoint});
    EXPECT_EQ(main.state.SelType, kRandomMode);
    EXPECT_EQ(main.state.ModeName, "随机练习");
    EXPECT_EQ(main.form.lblWord.caption, "【小型汽车 随机练习】，第 1 题，共 5 题");
    EXPECT_EQ(main.form.BtnJclt.caption, "重新抽题(0)");
    // The fallback counts as a fresh random draw, so DrawTime is set, and an immediate BtnJclt is
    // refused by the two-minute rule.
    EXPECT_EQ(main.state.DrawTime, platform.steady);
    EXPECT_FALSE(main.selTm.form.visible);

    main.BtnJcltClick();
    EXPECT_EQ(platform.messages.back(), kRedrawTooSoon) << "its command follows the redraw rule";
}

TEST_F(Modes, ARandomSetIsRedrawnOnlyTwoMinutesAfterItsDraw) {
    // SteadyMs counts milliseconds.
    constexpr SteadyMs kSecond = 1000;
    choose(&MainWindowLogic::RzGroup1Items2Click);
    const SteadyMs drawn = platform.steady;
    EXPECT_EQ(main.state.DrawTime, drawn);
    // Question 2 is answered so the test can see whether a redraw clears answers.
    show(2);
    main.BtnAClick();
    const std::vector<std::int32_t> order = main.state.TmOrder;

    // At 119 seconds the redraw is refused: the order, the position and question 2's answer all
    // stay.
    platform.steady = drawn + 119 * kSecond;
    main.allKeyD(kVkNumpad0);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kRedrawTooSoon});
    EXPECT_EQ(main.state.TmOrder, order);
    EXPECT_EQ(main.state.CurNo, 2);
    EXPECT_NE(main.state.Answer[2], "");

    // At 121 seconds the redraw runs: no new message, DrawTime moves to now, the run goes back to
    // question 1 and the answers are cleared. The exact 120-second boundary is not tested.
    platform.steady = drawn + 121 * kSecond;
    main.allKeyD(kVkNumpad0);
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(main.state.DrawTime, platform.steady);
    EXPECT_EQ(main.state.CurNo, 1);
    EXPECT_EQ(main.state.Answer[2], "");
    EXPECT_EQ(sortedIds(), (Ids{"1", "2", "4", "5", "7"}));

    // The set was just redrawn, so a click 60 seconds later is refused again.
    platform.advance(60);
    main.BtnJcltClick();
    EXPECT_EQ(platform.messages.size(), 2u) << "the two minutes start again at the redraw";
}

TEST_F(Modes, TheRedrawWaitIgnoresTheTimeOfDay) {
    // DateTime counts days, so 1/24 is an hour.
    constexpr DateTime kHour = 1.0 / 24;
    choose(&MainWindowLogic::RzGroup1Items2Click);
    // Only the wall clock moves here; the steady clock stays at the draw time.
    platform.clock += kHour;
    main.allKeyD(kVkNumpad0);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kRedrawTooSoon}) << "set forth: still too soon";

    platform.advance(121);
    // The steady clock is 121 seconds on while the wall clock is an hour behind the draw, so the
    // wait must be measured on platform.steady.
    platform.clock -= 2 * kHour;
    main.allKeyD(kVkNumpad0);
    EXPECT_EQ(platform.messages.size(), 1u) << "set back: two minutes have passed all the same";
    EXPECT_EQ(main.state.DrawTime, platform.steady);
}

TEST_F(Modes, CancellingAKeyPointTakesEffectAtTheNextKeyPointPractice) {
    choose(&MainWindowLogic::RzGroup1Items4Click);
    // Question 2 of the shuffled key-point set is either question 4 or question 5.
    show(2);
    const std::string cancelled = data.ADOWord.fieldByName("Id");
    main.allKeyD(kVkNumpad0);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kKeyPointCancelled});
    EXPECT_EQ(keyPointFlag(cancelled), "");
    EXPECT_EQ(main.state.TmCount, 2) << "the question stays in this run";
    EXPECT_EQ(sortedIds(), (Ids{"4", "5"}));

    choose(&MainWindowLogic::RzGroup1Items4Click);
    // The new key-point set holds only whichever of questions 4 and 5 was not cancelled.
    EXPECT_EQ(questionIds(), (Ids{cancelled == "4" ? "5" : "4"}));
    EXPECT_EQ(keyPointFlag("6"), "1") << "another exam type's key point is untouched";
}

TEST_F(Modes, PracticeChangesNothingInTheBankAndRecordsTheAnswersBesideIt) {
    const std::string before = test::fileBytes(bank.path());
    // Category, sequential and random practice each get the same steps: B on question 1, a move to
    // question 2, A there, then the end button.
    for (auto item : {&MainWindowLogic::RzGroup1Items0Click, &MainWindowLogic::RzGroup1Items1Click,
                      &MainWindowLogic::RzGroup1Items2Click}) {
        choose(item);
        main.BtnBClick();
        main.BtnNextClick();
        main.BtnAClick();
        main.BtnExitClick();
    }
    // The category switch is also tried before the bank file is compared.
    main.form.ComboBoxEx1.itemIndex = 1;
    main.ComboBoxEx1Change();
    EXPECT_EQ(test::fileBytes(bank.path()), before) << "not a byte of the bank changed";
    // Two answers on each of the three set-ups, none of them an exam.
    Connection probe;
    probe.setPath(bank.dir() + "/" + kRecordFileName);
    // The sum is 6 for the six answers, so each answer adds one to dd + dc.
    EXPECT_EQ(probe.run(Statement{{}, "select sum(dd + dc) from lxjl", {}}), Rows{{"6"}});
    EXPECT_EQ(probe.run(Statement{{}, "select count(*) from ksjl", {}}), Rows{{"0"}});
}

TEST_F(Modes, TheCategorySwitchOpensThePickedCategoryOnQuestionOne) {
    choose(&MainWindowLogic::RzGroup1Items0Click);
    // The list holds the category names of C1, for categories 01 and 02 in that order, and it
    // opens on the first.
    EXPECT_EQ(main.form.ComboBoxEx1.items, (std::vector<std::string>{"道路交通安全法律法规", "道路交通信号"}));
    EXPECT_EQ(main.form.ComboBoxEx1.itemIndex, 0);
    show(2);
    main.BtnBClick();
    // ASSERT makes sure question 2 has a picture, so the later empty check proves the switch
    // cleared it.
    ASSERT_FALSE(main.form.Image1.picture.empty());

    main.form.ComboBoxEx1.itemIndex = 1;
    // Category 02 of C1 holds questions 2 and 4.
    main.ComboBoxEx1Change();
    EXPECT_EQ(main.state.CurNo, 1);
    EXPECT_EQ(main.form.lblWord.caption, "【小型汽车 分类练习】，第 1 题，共 2 题");
    EXPECT_EQ(main.form.Edit1.caption, "1");
    EXPECT_TRUE(main.form.Image1.picture.empty());
    EXPECT_EQ(main.form.LbDa2.caption, std::string(17, ' '));
    EXPECT_EQ(main.state.Answer[2], "");
    EXPECT_EQ(main.state.ModeName, "分类练习");
    EXPECT_EQ(questionIds(), (Ids{"2", "4"}));
}

TEST_F(Modes, TheEndButtonOfPracticeCoversTheQuestionAndKeepsTheRun) {
    choose(&MainWindowLogic::RzGroup1Items1Click);
    show(4);
    // Keypad 7 is the end button, captioned 结束(7) in every practice mode.
    main.allKeyD(kVkNumpad7);
    EXPECT_TRUE(main.form.Panel1.visible);
    EXPECT_TRUE(main.form.Image3.visible);
    EXPECT_EQ(main.state.CurNo, 4);
    EXPECT_EQ(main.state.ModeName, "顺序练习");
}

struct CaptionCase {
    const char* name;
    const char* caption;
    const char* code;
    const char* typeName;
};

class TypeCaptions : public testing::TestWithParam<CaptionCase> {};

TEST_P(TypeCaptions, SplitAtTheFirstBrackets) {
    // The text before the first 〔 is the code, and the text between it and the following 〕 is the
    // name. If no 〕 follows the 〔, the name is empty, as "X〕Y〔Z" shows; with no brackets at all,
    // both parts are empty.
    const ExamTypeCaption parsed = parseTypeCaption(GetParam().caption);
    EXPECT_EQ(parsed.code, GetParam().code);
    EXPECT_EQ(parsed.name, GetParam().typeName);
}

INSTANTIATE_TEST_SUITE_P(
    Parse, TypeCaptions,
    testing::Values(CaptionCase{"code_and_name", "C1〔小型汽车〕", "C1", "小型汽车"},
                    CaptionCase{"multibyte_code", "摩托〔二轮摩托车〕", "摩托", "二轮摩托车"},
                    CaptionCase{"empty_name", "D〔〕", "D", ""},
                    CaptionCase{"bracket_in_the_name", "A〔B〔C〕", "A", "B〔C"},
                    CaptionCase{"closing_before_opening", "X〕Y〔Z", "X〕Y", ""},
                    // In GBK 啊 is B0 A1 and 不 is B2 BB: a byte search finds "〔" (A1 B2) across the two.
                    CaptionCase{"gbk_bytes_across_characters", "啊不〔名〕", "啊不", "名"},
                    CaptionCase{"no_brackets", "C1", "", ""}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

TEST(ShortString, KeepsAtMost255GbkBytesCutBetweenCharacters) {
    // The limit is counted in GBK bytes, where 题 takes two.
    EXPECT_EQ(shortString(std::string(300, 'a')), std::string(255, 'a'));
    std::string chinese;
    for (int i = 0; i < 200; ++i) chinese += "题";
    EXPECT_EQ(characterCount(shortString(chinese)), 127u) << "254 bytes: half a character is not kept";
    // With a leading "a", the result is 1 + 127 × 2 = 255 bytes, exactly the limit, so 128
    // characters are kept.
    EXPECT_EQ(characterCount(shortString("a" + chinese)), 128u);
    // A string under the limit comes back unchanged.
    EXPECT_EQ(shortString("【小型汽车 顺序练习】"), "【小型汽车 顺序练习】");
}

TEST(Shuffle, GivesEveryOrderWithTheSameChance) {
    std::map<std::vector<std::int32_t>, int> seen;
    constexpr int kRuns = 6000;
    // Each seed gives one shuffle of a three-question set, and the map counts how often each order
    // of the first three entries appears.
    for (int seed = 0; seed < kRuns; ++seed) {
        QuestionSet set;
        set.reset(3);
        Random random(static_cast<std::uint64_t>(seed));
        set.shuffle(random);
        // Only indices 0 to 2 are permuted; slot 3 keeps its value.
        EXPECT_EQ(set.TmOrder[3], 3);
        ++seen[std::vector<std::int32_t>(set.TmOrder.begin(), set.TmOrder.begin() + 3)];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Each of the six orders expects 1000; a biased shuffle gives some of them 1/27 against 1/6.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, 150);
}

TEST(Shuffle, LeavesASetOfOneOrNoneAsItIs) {
    for (std::int32_t count : {0, 1}) {
        QuestionSet set;
        set.reset(count);
        Random random(7);
        set.shuffle(random);
        // For a count of 0 the expected order is {0}, and for a count of 1 it is {0, 1}: shuffling
        // must leave both as reset made them.
        std::vector<std::int32_t> identity(static_cast<size_t>(count) + 1);
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(set.TmOrder, identity);
    }
}

}  // namespace
}  // namespace zuvo
