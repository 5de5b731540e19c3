// SPDX-License-Identifier: MIT
// The explanation of the shown question: where the learner has earned it, and where it stands in the box.
#include <gtest/gtest.h>

#include <functional>

#include "bank/statements.h"
#include "core/main_window.h"
#include "resources/resources.h"
#include "tests/support/started_window.h"

namespace zuvo {
namespace {

// Any question picture compiled in, by its number.
std::string somePictureNumber() {
    // Walks the compiled-in resource table in order and takes the first JPEG entry whose name
    // differs from kStartPicture, returning that name without its first three characters; an empty
    // result means no such entry was found.
    for (size_t i = 0; i < detail::kResourceCount; ++i) {
        const std::string name = detail::kResources[i].name;
        if (std::string(detail::kResources[i].type) == "JPEG" && name != kStartPicture) return name.substr(3);
    }
    return {};
}

// The question arrives by value, so only this copy gets the explanation before it is returned into
// the bank source.
Question explained(Question q, const char* explanation) {
    q.explanation = explanation;
    return q;
}

// A choice question and a true/false one, each without and with a picture.
BankSource explainedSource() {
    // Questions 3 and 4 share this one picture, so the only difference between each pair is the
    // question kind.
    const std::string picture = somePictureNumber() + ".jpg";
    return test::sourceWith({
        explained(test::choice(1, "选择题", {"甲", "乙", "丙", "丁"}, "B"), "乙是对的。（第一条）"),
        explained(test::trueFalse(2, "判断题", "错"), "规则与此相反。（第二条）"),
        explained(test::choice(3, "带图的选择题", {"甲", "乙", "丙", "丁"}, "C", picture), "图中是丙。（第三条）"),
        explained(test::trueFalse(4, "带图的判断题", "对", picture), "图与题意相符。（第四条）"),
    });
}

// Each test starts the main window on the four explained questions.
class Explanations : public test::StartedWindow {
  protected:
    Explanations() : StartedWindow(explainedSource()) {}
};

// One visibility case: its name becomes the test's name, act drives the window, and shown is the
// label's expected visibility.
struct ShownCase {
    const char* name;
    std::function<void(MainWindowLogic&)> act;  // ends on question 1
    bool shown;
};

class ExplanationShown : public Explanations, public testing::WithParamInterface<ShownCase> {};

TEST_P(ExplanationShown, OnlyWhereTheLearnerHasEarnedIt) {
    GetParam().act(main);
    // The caption checked below belongs to question 1, so a case that ended elsewhere would make
    // that check meaningless; ASSERT stops the test here instead.
    ASSERT_EQ(main.state.CurNo, 1);
    EXPECT_EQ(main.form.lbJx.visible, GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(main.form.lbJx.caption, "解析：乙是对的。（第一条）");
    }
}

// Question 1's answer is B, so BtnBClick answers it right and BtnAClick wrong; the last answer
// decides, so wrong then right shows the explanation and right then wrong hides it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExplanationShown,
    testing::Values(ShownCase{"unanswered", [](MainWindowLogic&) {}, false},
                    ShownCase{"answered_right", [](MainWindowLogic& m) { m.BtnBClick(); }, true},
                    ShownCase{"answered_wrong", [](MainWindowLogic& m) { m.BtnAClick(); }, false},
                    ShownCase{"wrong_then_right", [](MainWindowLogic& m) { m.BtnAClick(), m.BtnBClick(); }, true},
                    ShownCase{"right_then_wrong", [](MainWindowLogic& m) { m.BtnBClick(), m.BtnAClick(); }, false},
                    ShownCase{"right_then_away_and_back",
                              [](MainWindowLogic& m) { m.BtnBClick(), m.BtnNextClick(), m.BtnPerClick(); }, true},
                    ShownCase{"right_then_jumped_to_by_number",
                              [](MainWindowLogic& m) {
                                  // Answered right, then reached again by typing its number and
                                  // pressing Return; unlike moving away and back with the next and
                                  // previous buttons, this hides the explanation.
                                  m.BtnBClick(), m.BtnTurnClick();
                                  m.form.Edit1.caption = "1";
                                  m.Edit1KeyDown(kVkReturn);
                              },
                              false},
                    ShownCase{"right_in_a_running_exam",
                              [](MainWindowLogic& m) {
                                  // Exam mode is set straight in the state, with no set-up dialog.
                                  m.state.Running = kExamMode;
                                  m.state.CurNo = m.state.TmCount;  // the last question: no move after the pause
                                  m.BtnBClick();
                                  // The label is read after this redisplay, so the case checks
                                  // what exam mode shows rather than what the click left.
                                  m.procDispWord(kMoveToSeek);
                              },
                              false},
                    ShownCase{"unanswered_in_review",
                              [](MainWindowLogic& m) {
                                  // Handed in while in exam mode counts as review, where the
                                  // explanation shows even though question 1 was never answered.
                                  m.state.Running = kExamMode;
                                  m.state.HandedIn = HandIn::Done;
                                  m.procDispWord(kMoveToSeek);
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected places by question: 1 (choice, no picture) uses the picture column, 2 (true/false, no
// picture) the option rows and the column, 3 (choice with picture) the row under the answer, 4
// (true/false with picture) the option rows.
TEST_F(Explanations, StandWhereTheQuestionLeavesRoom) {
    const ExplanationPlace places[] = {ExplanationPlace::PictureColumn, ExplanationPlace::OptionRowsAndColumn,
                                       ExplanationPlace::UnderAnswerRow, ExplanationPlace::OptionRows};
    for (int n = 1; n <= 4; ++n) {
        show(n);
        EXPECT_EQ(main.form.lbJxPlace, places[n - 1]) << "question " << n;
    }
}

// A bank built before explanations runs as before and shows none.
TEST_F(Explanations, ABankWithoutThemShowsNone) {
    // Dropping jx makes a bank without the explanation column; the word query is reopened so the
    // window reads the altered table.
    bank.exec("alter table word drop column jx");
    data.ADOWord.reopen(statements::allQuestions());
    show(1);
    main.BtnBClick();
    // The answer row is 17 characters wide, with B between eight spaces on each side.
    EXPECT_EQ(main.form.LbDa2.caption, "        B        ");
    EXPECT_FALSE(main.form.lbJx.visible);
    EXPECT_EQ(main.form.lbJx.caption, "");
}

TEST_F(Explanations, OneThatCannotBeDecodedIsNotShownAndTheSetUpGoesOn) {
    // A one-byte blob replaces question 1's explanation text.
    bank.exec("update word set jx = x'00' where Id = 1");
    // The selection dialog closes at once through BitBtn3 instead of waiting for a learner.
    main.selTm.runModal = [this] { main.selTm.BitBtn3Click(); };
    main.RzGroup1Items1Click();
    EXPECT_FALSE(main.selTm.form.visible) << "the set-up ran to its end";
    EXPECT_FALSE(main.form.Panel1.visible);
    EXPECT_EQ(main.form.lbHD4.caption, "D：丁");
    // Before an answer the answer row is 17 spaces, the same width as an answered row.
    EXPECT_EQ(main.form.LbDa2.caption, std::string(17, ' '));
    main.BtnBClick();
    EXPECT_EQ(main.form.LbDa2.caption, "        B        ");
    EXPECT_FALSE(main.form.lbJx.visible);
}

TEST_F(Explanations, AppearOnTheRightAnswerAndGoOnTheWrongOne) {
    // A true/false question follows the same rule as the choice question: B shows its explanation,
    // and A then hides it.
    show(2);
    main.BtnBClick();
    EXPECT_TRUE(main.form.lbJx.visible);
    EXPECT_EQ(main.form.lbJx.caption, "解析：规则与此相反。（第二条）");
    main.BtnAClick();
    EXPECT_FALSE(main.form.lbJx.visible);
}

}  // namespace
}  // namespace zuvo
