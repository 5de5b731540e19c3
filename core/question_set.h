// SPDX-License-Identifier: MIT
// The state of the question set the main window works on. Every set-up replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/modes.h"
#include "core/platform.h"
#include "core/random.h"

namespace zuvo {

// HandedIn's three states. It is never set when the bank could not be opened at start-up: no set was ever built,
// and the commands that test it for either state then do nothing.
enum class HandIn : std::uint8_t { Unset, Open, Done };

struct QuestionSet {
    std::string KslxDm;    // code of the chosen exam type
    std::string KslxMc;    // prefix of the heading line, "【name mode】"
    std::string ModeName;  // the running mode's name
    // The mode of the run on screen, none before the first set-up. The one source of "the mock exam runs": the
    // dialog's choice (SelType) may differ from it once the dialog was cancelled.
    std::optional<Mode> Running;
    HandIn HandedIn = HandIn::Unset;  // Done once the mock exam's paper is handed in: answers close, the review shows
    std::uint8_t SelType = 0;  // the mode the selection dialog sets up
    // TmOrder[n - 1]: offset of question n's row from the first row. RightFlag[n], Answer[n], Standard[n] and
    // Id[n] belong to question n; entry 0 is unused. All hold TmCount + 1 entries once a set is built, none before.
    std::vector<std::int32_t> TmOrder;
    std::vector<std::int32_t> RightFlag;
    std::vector<std::string> Answer;
    // The standard answer and the Id of question n, kept when it is shown: a question is answered, judged and
    // handed in as it was shown, whatever row the bank's cursor stands on by then.
    std::vector<std::string> Standard;
    std::vector<std::int64_t> Id;
    std::int32_t TmCount = 0;
    std::int32_t CurNo = 0;
    std::int32_t SeekNo = 0;
    std::int32_t ExamMinutes = 0;
    // Steady stamps: the exam's clock and the redraw wait measure spans, which a new time of day must not move.
    SteadyMs ExamStart = 0;
    // None before the first random draw, which no wait holds up: the steady clock may read little after a boot.
    std::optional<SteadyMs> DrawTime;

    bool examRunning() const { return Running == kExamMode; }
    bool handedIn() const { return HandedIn == HandIn::Done; }
    // Sizes and refills all three arrays for a set of count questions, in the stored order.
    void reset(std::int32_t count);
    // Puts questions 1 to TmCount in a random order, every order equally likely; the last entry keeps TmCount.
    void shuffle(Random& random);
    // True when question n has entries in the arrays: never after a failed opening of the bank.
    bool holds(std::int32_t n) const { return n >= 1 && static_cast<size_t>(n) < Answer.size(); }
    // The answer given to question n, empty for an unanswered question or one the arrays do not hold.
    const std::string& answerOf(std::int32_t n) const;
    // The standard answer of question n as it was last shown; empty when it never was.
    const std::string& standardOf(std::int32_t n) const;
    // The row offset of question n; throws Error when the arrays do not hold it.
    std::int32_t offsetOf(std::int32_t n) const;
};

}  // namespace zuvo
