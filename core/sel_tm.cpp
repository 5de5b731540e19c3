// SPDX-License-Identifier: MIT
#include "core/sel_tm.h"

#include "bank/statements.h"
#include "core/exam_rules.h"
#include "core/main_window.h"
#include "core/random.h"
#include "core/text.h"

namespace zuvo {
namespace {

const std::string kOpen = "〔";
const std::string kClose = "〕";

}  // namespace

ExamTypeCaption parseTypeCaption(const std::string& caption) {
    // Searched by character, not by byte: in GBK the bytes of "〔" can also stand across two other characters.
    const size_t open = caption.find(kOpen);
    if (open == std::string::npos) return {};
    const size_t nameStart = open + kOpen.size();
    const size_t close = caption.find(kClose);
    if (close == std::string::npos || close < nameStart) return {caption.substr(0, open), {}};
    return {caption.substr(0, open), caption.substr(nameStart, close - nameStart)};
}

void SelTmLogic::ShowModal() {
    form.visible = true;
    if (runModal) runModal();
}

bool SelTmLogic::examTypeChosen() {
    if (form.ComboBoxEx1.itemIndex >= 0) return true;
    platform_.showMessage(kNoExamType);
    return false;
}

void SelTmLogic::BitBtn3Click() {
    if (!examTypeChosen()) return;
    if (main_.state.SelType >= modes().size()) return;
    (this->*modeRow(static_cast<Mode>(main_.state.SelType)).setUp)();
}

void SelTmLogic::BitBtn1Click() {
    form.visible = false;
    platform_.repaint();
}

std::string SelTmLogic::selectedCaption() const {
    const ComboBox& types = form.ComboBoxEx1;
    return types.itemIndex >= 0 ? types.items.at(static_cast<size_t>(types.itemIndex)) : std::string();
}

void SelTmLogic::startRun(Mode mode) {
    QuestionSet& state = main_.state;
    state.HandedIn = HandIn::Open;
    state.Running = mode;
    TypeCaption = selectedCaption();
    const ExamTypeCaption type = parseTypeCaption(TypeCaption);
    const char* name = modeRow(mode).name;
    state.KslxDm = shortString(type.code);
    state.KslxMc = shortString("【" + type.name + " " + name + "】");
    state.ModeName = name;
    main_.setRecordType(state.KslxDm, type.name);
}

void SelTmLogic::shuffleSet() {
    Random random(platform_.performanceCounter());
    main_.shuffleSet(random);
}

void SelTmLogic::showQuestionOne(bool restartSearch) {
    main_.ShowTm(RenderForm::SetUp, 1);
    main_.state.CurNo = 1;
    if (restartSearch) main_.state.SeekNo = 1;
}

void SelTmLogic::showRun(Mode mode) {
    const ModeRow& row = modeRow(mode);
    showQuestionOne(row.restartSearch);
    MainForm& f = main_.form;
    f.Image1.visible = !row.exam;
    f.LbPd.visible = row.exam;
    if (row.exam) f.LbPd.caption.clear();
    f.BtnExit.caption = row.exitCaption;
    f.ComboBoxEx1.visible = row.categoryList;
    f.BtnJclt.visible = row.commandCaption != nullptr;
    if (row.commandCaption) f.BtnJclt.caption = row.commandCaption;
    if (row.exam) f.LabTime.caption.clear();
    f.LabTime.visible = f.LabTime2.visible = row.exam;
    f.TimerKs.enabled = row.exam;
    main_.setAnswerButtonsEnabled(true);
    main_.showRecord();

    form.visible = false;
    // Category practice took the start picture away at its start, before it read the categories.
    if (row.categoryList) return platform_.repaint();
    main_.ShowPan(0);
    if (row.exam) platform_.repaint();
}

void SelTmLogic::BtnSxClick() {
    startRun(kSequentialMode);
    main_.openSet(statements::questionsOfType(main_.state.KslxDm));
    showRun(kSequentialMode);
}

void SelTmLogic::BtnLxClick() {
    startRun(kRandomMode);
    main_.openSet(statements::questionsOfType(main_.state.KslxDm));
    shuffleSet();
    main_.state.DrawTime = platform_.steadyNow();
    showRun(kRandomMode);
}

void SelTmLogic::BtnZdClick() {
    startRun(kKeyPointMode);
    main_.openSet(statements::keyPointsOfType(main_.state.KslxDm));
    if (main_.state.TmCount == 0) {
        platform_.showMessage(kNoKeyPoint);
        // From here on the run is random practice in every respect, its redraw command included.
        main_.state.SelType = kRandomMode;
        return BtnLxClick();
    }
    shuffleSet();
    showRun(kKeyPointMode);
}

void SelTmLogic::BtnFlClick() {
    startRun(kCategoryMode);
    main_.ShowPan(0);
    Query& categories = data_.ADOTmfl;
    categories.reopen(statements::categoriesOfType(main_.state.KslxDm));
    std::vector<std::string> names;
    for (categories.first(); !categories.eof(); categories.next()) names.push_back(trim(categories.fieldByName("Mc")));
    main_.form.ComboBoxEx1.setItems(std::move(names));
    main_.openCategory(0);
    showRun(kCategoryMode);
}

std::vector<std::int64_t> SelTmLogic::Get_Random_ID(const std::string& typeCode, const std::string& kind, int count) {
    // The candidates are the rows of the open result; only the drawn ones are read.
    Query& query = data_.ADOQuery1;
    query.reopen(statements::questionsOfKind(typeCode, kind));
    const auto candidates = static_cast<size_t>(query.recordCount());
    // Offsets drawn so far, ascending. Candidate k of those left is found by stepping over them, which picks what
    // removing each drawn candidate from a list would, without moving a list of a million ids a hundred times.
    std::vector<size_t> taken;
    std::vector<std::int64_t> drawn;
    for (int i = 0; i < count && taken.size() < candidates; ++i) {
        // Seeded anew before every single draw.
        Random random(platform_.performanceCounter());
        auto k = static_cast<size_t>(random.below(static_cast<std::int32_t>(candidates - taken.size())));
        auto at = taken.begin();
        for (; at != taken.end() && *at <= k; ++at) ++k;
        taken.insert(at, k);
        query.first();
        query.moveBy(static_cast<int>(k));
        drawn.push_back(toInteger(query.firstField()));
    }
    query.close();
    return drawn;
}

void SelTmLogic::BtnKsClick() {
    const SteadyMs start = platform_.steadyNow();
    // Drawn before anything changes: an exam type without questions leaves the running set as it is.
    const std::string code = shortString(parseTypeCaption(selectedCaption()).code);
    std::vector<std::int64_t> paper = Get_Random_ID(code, exam::kChoice, exam::kChoiceQuestions);
    const std::vector<std::int64_t> trueFalse = Get_Random_ID(code, exam::kTrueFalse, exam::kTrueFalseQuestions);
    paper.insert(paper.end(), trueFalse.begin(), trueFalse.end());
    if (paper.empty()) return platform_.showMessage(kNoExamQuestions);

    startRun(kExamMode);
    main_.state.ExamStart = start;
    main_.openSet(statements::paper(paper));
    main_.notePaper();
    showRun(kExamMode);
}

}  // namespace zuvo
