// SPDX-License-Identifier: MIT
// The main window's two mode buttons and the exam clock: the end of practice, the exam's hand-in and its search
// for unanswered questions, redraws, and the cancelling of a key point.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "bank/statements.h"
#include "core/countdown.h"
#include "core/exam_rules.h"
#include "core/main_window.h"
#include "core/text.h"

namespace zuvo {

void MainWindowLogic::TimerKsTimer() {
    form.LabTime.caption = formatCountdown(remainingMs(state.ExamStart, state.ExamMinutes, platform_.steadyNow()));
    if (timeRemains()) return;
    // Off before the hand-in: should the bank refuse the update, its error is shown once, not at every tick.
    // The hand-in button tries again.
    form.TimerKs.enabled = false;
    BtnExitClick();
}

bool MainWindowLogic::timeRemains() {
    return remainingMs(state.ExamStart, state.ExamMinutes, platform_.steadyNow()) > 0;
}

void MainWindowLogic::BtnExitClick() {
    // Practice ends by covering the question area; the set stays as it is behind the start picture.
    if (!state.examRunning()) return ShowPan(1);
    if (timeRemains() && !platform_.askOkCancel(kHandInQuestion)) {
        ShowPan(1);
        // A handed-in paper takes no more answers: they would change its review after the score was given.
        if (!state.handedIn()) setAnswerButtonsEnabled(true);
        return;
    }
    if (state.HandedIn != HandIn::Open) return;
    handIn();
}

void MainWindowLogic::handIn() {
    int score = 0;
    int answered = 0;
    std::vector<std::int64_t> wrong;
    std::vector<std::int32_t> wrongNumbers;
    for (std::int32_t i = 1; i <= state.TmCount; ++i) {
        answered += !state.Answer[static_cast<size_t>(i)].empty();
        if (state.RightFlag[static_cast<size_t>(i)] != 0) {
            score += state.RightFlag[static_cast<size_t>(i)];
        } else if (!state.Answer[static_cast<size_t>(i)].empty()) {
            wrong.push_back(state.Id[static_cast<size_t>(i)]);
            wrongNumbers.push_back(i);
        }
    }
    // A run on the bundled bank, only read because the learner's copy could not be, keeps no key point: the score and
    // the review are the learner's all the same, and the box names what cannot be kept instead of refusing the paper.
    std::vector<std::int32_t> unkept;
    if (data_.ADOConnection1.readOnly()) {
        unkept = std::move(wrongNumbers);
        wrong.clear();
    }
    const DateTime now = platform_.now();
    const auto used = static_cast<int>(std::lround((platform_.steadyNow() - state.ExamStart) / 1000.0));
    const ExamRecord exam{recordTime(now), state.KslxDm, score, answered, std::clamp(used, 0, state.ExamMinutes * 60),
                          !timeRemains()};
    std::function<void()> keyPoints;
    if (!wrong.empty()) keyPoints = [this, &wrong] { changeKeyPoints(statements::markKeyPoints(wrong)); };
    // The key points and the exam's row together, or neither: a refusal leaves the paper to be handed in again.
    record.handIn(exam, keyPoints);
    form.TimerKs.enabled = false;
    form.LabTime.visible = form.LabTime2.visible = false;
    // Handed in before the score box opens: nothing the box lets run may hand the paper in a second time.
    state.HandedIn = HandIn::Done;
    platform_.askOkCancel(scoreText(score, unkept));
    showJudgement();
    showExplanation(true);
    setAnswerButtonsEnabled(false);
    form.BtnJclt.caption = kRedrawCaption;
    form.BtnExit.caption = kEndCaption;
    showRecord();
}

std::string scoreText(int score, const std::vector<std::int32_t>& unkept) {
    const std::string total = "考试成绩为：" + std::to_string(score) + " 分！\r\r";
    if (unkept.empty()) return total + "回答不正确的题目将加入到重点练习题！";
    std::string numbers;
    for (const std::int32_t n : unkept) numbers += (numbers.empty() ? "" : "、") + std::to_string(n);
    return total + "本次使用随程序安装的题库，回答不正确的第 " + numbers + " 题无法加入到重点练习题。";
}

void MainWindowLogic::BtnJcltClick() {
    // The mode the dialog was last opened for, not the run on screen: after a cancelled dialog the button already
    // acts for the mode the learner picked.
    if (state.SelType >= modes().size()) return;
    const auto command = modeRow(static_cast<Mode>(state.SelType)).command;
    if (command) (this->*command)();
}

void MainWindowLogic::seekOrRedrawPaper() {
    if (!state.handedIn()) return seekUnanswered();
    // The draw sets the button's caption itself, and leaves it as it was when it draws nothing.
    if (selTm.examTypeChosen()) selTm.BtnKsClick();
}

void MainWindowLogic::seekUnanswered() {
    const std::int32_t start = state.SeekNo;
    const std::int32_t count = state.TmCount;
    if (start > count) return;
    auto unanswered = [this](std::int32_t n) { return state.answerOf(n).empty(); };
    for (std::int32_t i = start; i <= count; ++i) {
        if (i < count) {
            state.SeekNo = i + 1;
        } else {
            // Past the end: question 1 first, then the first gap from question 2 on.
            state.SeekNo = 1;
            if (!unanswered(1)) {
                std::int32_t gap = 2;
                while (gap <= count && !unanswered(gap)) ++gap;
                if (gap <= count) {
                    state.SeekNo = gap;
                } else {
                    platform_.showMessage(kAllAnswered);
                }
            }
        }
        if (unanswered(state.SeekNo)) {
            procDispWord(kMoveToSeek);
            platform_.repaint();
            return;
        }
    }
}

void MainWindowLogic::redrawRandomSet() {
    constexpr SteadyMs kWait = exam::kRedrawWaitMinutes * 60000;
    if (state.DrawTime && platform_.steadyNow() - *state.DrawTime <= kWait) {
        return platform_.showMessage(kRedrawTooSoon);
    }
    if (selTm.examTypeChosen()) selTm.BtnLxClick();
}

void MainWindowLogic::cancelKeyPoint() {
    if (!state.holds(state.CurNo)) return;
    changeKeyPoints(statements::clearKeyPoint(state.Id[static_cast<size_t>(state.CurNo)]));
    platform_.showMessage(kKeyPointCancelled);
}

void MainWindowLogic::changeKeyPoints(Statement change) {
    Query& update = data_.ADOWordUpdate;
    update.setStatement(std::move(change));
    update.execSql();
}

}  // namespace zuvo
