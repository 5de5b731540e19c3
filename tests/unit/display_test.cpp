// SPDX-License-Identifier: MIT
// The render of the current question in its forms, and the moves of procDispWord.
#include <gtest/gtest.h>

#include "bank/data_module.h"
#include "bank/scramble.h"
#include "bank/statements.h"
#include "core/main_window.h"
#include "resources/resources.h"
#include "tests/support/expect_error.h"
#include "tests/support/started_window.h"
#include "tests/support/test_bank.h"

namespace zuvo {
namespace {

using test::choice;
using test::trueFalse;

// Any question picture compiled in, by its number.
std::string somePictureNumber() {
    // Walks the compiled resource table and returns the first JPEG other than the start picture,
    // without its three-character resource prefix; the display tests check `"JPG"` plus this
    // number as the picture name, so `"JPG12345"` gives `"12345"`.
    for (size_t i = 0; i < detail::kResourceCount; ++i) {
        const std::string name = detail::kResources[i].name;
        if (std::string(detail::kResources[i].type) == "JPEG" && name != kStartPicture) return name.substr(3);
    }
    return {};
}

// Seven questions, each aimed at one render rule. Question 1 has a picture and question 2 an empty
// option C. Questions 4 to 6 put the kind field in blanks, in capitals and empty. Question 7 has
// blanks around its answer and a picture name made only of blanks.
BankSource displaySource() {
    Question blankType = choice(4, "类型空白", {"a", "b", "c", "d"}, "A");
    blankType.kind = " xz ";
    Question capitals = choice(5, "类型大写", {"a", "b", "c", "d"}, "A");
    capitals.kind = "XZ";
    Question noType = choice(6, "类型为空", {"a", "b", "c", "d"}, "A");
    noType.kind = "";
    Question blankAnswer = trueFalse(7, "答案带空格", " 错 ", "   ");
    return test::sourceWith({
        choice(1, "第一题", {"甲", "乙", "丙", "丁"}, "B", somePictureNumber() + ".jpg"),
        choice(2, "第二题", {"子", "丑", "", "卯"}, "C"),
        trueFalse(3, "第三题", "错"),
        blankType,
        capitals,
        noType,
        blankAnswer,
    });
}

// Each test starts the window on this bank, so question 1 is already on screen in its start-up
// form before the test body runs.
class Display : public test::StartedWindow {
  protected:
    Display() : StartedWindow(displaySource()) {}

    // Shows question n by the moves a learner makes.
    void goTo(int n) {
        // There is no question before 1 to step from, so this steps back from 2; every other
        // number is reached by stepping on from the one before, so that `procDispWord` does the
        // render rather than a direct call.
        if (n == 1) {
            main.state.CurNo = 2;
            main.procDispWord(kMovePrevious);
        } else {
            main.state.CurNo = n - 1;
            main.procDispWord(kMoveNext);
        }
    }
};

// Start-up uses the heading without the leading comma that later moves add; the picture name is
// the resource prefix plus the number from the bank's image field, and the loaded image is no
// wider than 217.
TEST_F(Display, StartUpShowsTheFirstQuestionWithItsPicture) {
    const MainForm& f = main.form;
    EXPECT_EQ(f.lblWord.caption, "第 1 题，共 7 题");
    EXPECT_EQ(f.lblTm.caption, "第一题");
    EXPECT_EQ(f.lbHD1.caption, "A：甲");
    EXPECT_EQ(f.lbHD4.caption, "D：丁");
    EXPECT_EQ(f.BtnC.caption, "C〔键3〕");
    EXPECT_TRUE(f.BtnC.visible);
    EXPECT_TRUE(f.BtnD.visible);
    EXPECT_EQ(f.Image2.picture.name, "JPG" + somePictureNumber());
    ASSERT_FALSE(f.Image2.picture.empty());
    EXPECT_LE(f.Image2.picture.image->width, 217);
}

// Previous on question 1 keeps `CurNo` at 1 but still renders, now in the move form with the
// comma; Next on 7 likewise stays on 7, and a seek move jumps straight to `SeekNo`.
TEST_F(Display, MovesStopAtBothEnds) {
    main.procDispWord(kMovePrevious);
    EXPECT_EQ(main.state.CurNo, 1);
    EXPECT_EQ(main.form.lblWord.caption, "，第 1 题，共 7 题");
    main.procDispWord(kMoveNext);
    EXPECT_EQ(main.form.lblTm.caption, "第二题");
    EXPECT_EQ(main.form.Edit1.caption, "2");
    goTo(7);
    main.procDispWord(kMoveNext);
    EXPECT_EQ(main.state.CurNo, 7);
    EXPECT_EQ(main.form.lblTm.caption, "答案带空格");
    main.state.SeekNo = 3;
    main.procDispWord(kMoveToSeek);
    EXPECT_EQ(main.form.lblTm.caption, "第三题");
    EXPECT_EQ(main.state.CurNo, 3);
}

// `TmOrder[n - 1]` holds the zero-based bank row shown at position n, so position 1 here shows row
// 2, the third question, while the heading still counts the position.
TEST_F(Display, FollowsTheShuffledOrder) {
    main.state.TmOrder = {2, 0, 1, 3, 4, 5, 6, 7};
    goTo(1);
    EXPECT_EQ(main.form.lblTm.caption, "第三题");
    EXPECT_EQ(main.form.lblWord.caption, "，第 1 题，共 7 题");
}

// Question 2 has no picture, so stepping on from question 1 clears the picture rather than keeping
// it.
TEST_F(Display, EmptyOptionShowsItsLetterAlone) {
    goTo(2);
    EXPECT_EQ(main.form.lbHD3.caption, "C：");
    EXPECT_TRUE(main.form.Image2.picture.empty());
}

// One question of the display bank and whether its kind is expected to render as a choice
// question.
struct TypeCase {
    const char* name;
    int question;
    bool choice;
};

class QuestionTypes : public Display, public testing::WithParamInterface<TypeCase> {};

// Only a kind equal to `"xz"` once its blanks are trimmed gives the four lettered buttons;
// capitals or an empty kind render as true/false, with 对/错 on the first two buttons, C and D
// hidden and the option lines empty.
TEST_P(QuestionTypes, DecideTheButtons) {
    goTo(GetParam().question);
    const MainForm& f = main.form;
    EXPECT_EQ(f.BtnC.visible, GetParam().choice);
    EXPECT_EQ(f.BtnD.visible, GetParam().choice);
    EXPECT_EQ(f.BtnA.caption, GetParam().choice ? "A〔键1〕" : "对〔键1〕");
    EXPECT_EQ(f.BtnB.caption, GetParam().choice ? "B〔键2〕" : "错〔键2〕");
    EXPECT_EQ(f.lbHD1.caption, GetParam().choice ? "A：a" : "");
}

// The test name comes from each case's name field.
INSTANTIATE_TEST_SUITE_P(Tmlx, QuestionTypes,
                         testing::Values(TypeCase{"true_false", 3, false}, TypeCase{"blanks_around_xz", 4, true},
                                         TypeCase{"capitals_are_not_xz", 5, false}, TypeCase{"empty_type", 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// `Answer` is indexed by position from 1. A stored answer is shown centred in 17 characters, eight
// blanks on each side, with the right or wrong bitmap chosen by comparing it with question 1's
// standard answer B. An unanswered question gets 17 blanks and no bitmap.
TEST_F(Display, AnswerRowShowsTheStoredAnswer) {
    main.state.Answer[1] = "B";
    goTo(1);
    EXPECT_EQ(main.form.LbDa2.caption, "        B        ");
    EXPECT_EQ(main.form.Image1.picture.name, kRightBitmap);
    EXPECT_FALSE(main.form.Image1.picture.empty());
    main.state.Answer[1] = "A";
    goTo(1);
    EXPECT_EQ(main.form.LbDa2.caption, "        A        ");
    EXPECT_EQ(main.form.Image1.picture.name, kWrongBitmap);
    goTo(2);
    EXPECT_EQ(main.form.LbDa2.caption, std::string(17, ' '));
    EXPECT_TRUE(main.form.Image1.picture.empty());
    EXPECT_EQ(main.form.LbPd.caption, std::string(18, ' ')) << "no judgement before a hand-in";
}

// Once handed in, each render judges the shown question. An unanswered one is judged wrong and its
// answer row stays blank. Question 7's standard answer `" 错 "` is shown trimmed, and its all-blank
// image name loads no picture.
TEST_F(Display, JudgementLineAfterHandIn) {
    main.state.HandedIn = HandIn::Done;
    main.state.Answer[1] = "B";
    main.state.Answer[3] = "对";
    goTo(1);
    EXPECT_EQ(main.form.LbPd.caption, "正确！");
    goTo(3);
    EXPECT_EQ(main.form.LbPd.caption, "错误！标准答案为： 错");
    goTo(2);
    EXPECT_EQ(main.form.LbPd.caption, "错误！标准答案为： C") << "unanswered counts as wrong";
    EXPECT_EQ(main.form.LbDa2.caption, std::string(17, ' '));
    goTo(7);
    EXPECT_EQ(main.form.lbDA.caption, "错") << "the standard answer is trimmed";
    EXPECT_TRUE(main.form.Image2.picture.empty()) << "an image of blanks is no picture";
    main.procDispWord(kMoveNext);
    EXPECT_EQ(main.form.lblTm.caption, "答案带空格") << "next on the last question after hand-in";
}

// A render form with its question number and the heading, number box and answer row it is expected
// to leave; the text line must be question 3 in every form.
struct FormCase {
    const char* name;
    RenderForm form;
    int number;
    const char* heading;
    const char* numberBox;  // nullptr: left as it was
    const char* answerLine;
};

class RenderForms : public Display, public testing::WithParamInterface<FormCase> {};

// `reset(300)` sets the question count the heading reports. The number box and answer row are
// filled with marker text first, so each case can show whether its form overwrites them or leaves
// them.
TEST_P(RenderForms, DifferOnlyWhereTheyShould) {
    const FormCase& c = GetParam();
    main.state.KslxMc = "【小型汽车 顺序练习】";
    main.state.reset(300);
    // Question c.number is the third row, where auto-advance finds the cursor too.
    main.state.TmOrder[static_cast<size_t>(c.number) - 1] = 2;
    main.state.Answer[3] = "对";
    main.state.CurNo = 3;
    main.form.Edit1.caption = "typed";
    main.form.LbDa2.caption = "before";
    // The word cursor is put on the third row as well, so the case gives the same text whether the
    // form seeks through `TmOrder` or reads at the cursor.
    data.ADOWord.first();
    data.ADOWord.moveBy(2);
    main.ShowTm(c.form, c.number);
    EXPECT_EQ(main.form.lblWord.caption, c.heading);
    EXPECT_EQ(main.form.Edit1.caption, c.numberBox ? c.numberBox : "typed");
    EXPECT_EQ(main.form.LbDa2.caption, c.answerLine);
    EXPECT_EQ(main.form.lblTm.caption, "第三题");
}

// Only `Full` fills the answer row with a stored answer. `StartUp` and `AutoAdvance` keep what was
// there, and the other forms blank it. `StartUp` alone drops the comma after the exam name, and
// `JumpByNumber` alone leaves the typed number box alone.
INSTANTIATE_TEST_SUITE_P(
    ShowTm, RenderForms,
    testing::Values(
        FormCase{"full", RenderForm::Full, 5, "【小型汽车 顺序练习】，第 5 题，共 300 题", "5", "        对        "},
        FormCase{"start_up", RenderForm::StartUp, 1, "【小型汽车 顺序练习】第 1 题，共 300 题", "1", "before"},
        FormCase{"set_up", RenderForm::SetUp, 1, "【小型汽车 顺序练习】，第 1 题，共 300 题", "1", "                 "},
        FormCase{"category_change", RenderForm::CategoryChange, 1, "【小型汽车 顺序练习】，第 1 题，共 300 题", "1",
                 "                 "},
        FormCase{"jump_by_number", RenderForm::JumpByNumber, 12, "【小型汽车 顺序练习】，第 12 题，共 300 题", nullptr,
                 "                 "},
        FormCase{"auto_advance", RenderForm::AutoAdvance, 3, "【小型汽车 顺序练习】，第 3 题，共 300 题", "3",
                 "before"}),
    [](const auto& info) { return std::string(info.param.name); });

// Question 2's second option is overwritten with bytes the render cannot turn into text, so the
// render throws part way through.
TEST_F(Display, BrokenFieldStopsTheRenderWhereItFails) {
    bank.exec("update word set HD2 = x'E5E59B9B' where Id = 2");
    EXPECT_THROW_MSG(goTo(2), "'$zz' is not a valid integer value");
    // The fields filled before the failing one already show question 2, while option B still shows
    // question 1's text.
    EXPECT_EQ(main.form.lblWord.caption, "，第 2 题，共 7 题");
    EXPECT_EQ(main.form.lblTm.caption, "第二题");
    EXPECT_EQ(main.form.lbHD1.caption, "A：子");
    EXPECT_EQ(main.form.lbHD2.caption, "B：乙") << "the earlier question's text stays from here on";
}

// The stored bytes are sound; only their plain text is not GBK. The display goes on and marks what it cannot show.
TEST_F(Display, BytesThatAreNotGbkShowAsReplacementCharacters) {
    // "第", a 0xFF byte, "x", and a lead byte with nothing after it.
    const std::string stored = scrambleText("\xB5\xDA\xFFx\x81", 9);
    // Writes each scrambled byte as two upper-case hex digits, high nibble first, so the bytes can
    // go into SQL as a blob literal; byte `0xB5` becomes `"B5"`.
    std::string hex;
    for (unsigned char byte : stored) {
        hex += "0123456789ABCDEF"[byte >> 4];
        hex += "0123456789ABCDEF"[byte & 15];
    }
    bank.exec("update word set Tm = x'" + hex + "' where Id = 2");
    goTo(2);
    // Each byte sequence that cannot be decoded becomes U+FFFD while the rest decodes, and the
    // other fields of the question are untouched.
    EXPECT_EQ(main.form.lblTm.caption, "第\uFFFDx\uFFFD");
    EXPECT_EQ(main.form.lbHD1.caption, "A：子");
}

// A NULL text field renders as empty, a NULL option still gets its letter prefix, and a NULL image
// loads no picture.
TEST_F(Display, NullFieldsShowAsEmpty) {
    bank.exec("update word set Tm = NULL, HD1 = NULL, image = NULL where Id = 2");
    goTo(2);
    EXPECT_EQ(main.form.lblTm.caption, "");
    EXPECT_EQ(main.form.lbHD1.caption, "A：");
    EXPECT_EQ(main.form.lbHD2.caption, "B：丑");
    EXPECT_TRUE(main.form.Image2.picture.empty());
}

// Question 3's picture is not compiled in, so the render throws after the text and standard answer
// are set. The picture and the answer row keep question 1's values, which shows the picture is
// loaded before the answer row is written.
TEST_F(Display, MissingPictureKeepsThePreviousPictureAndAnswerRow) {
    main.state.Answer[1] = "B";
    goTo(1);
    bank.exec("update word set image = '99999.jpg' where Id = 3");
    EXPECT_THROW_MSG(goTo(3), "Resource JPG99999 not found");
    EXPECT_EQ(main.form.lblTm.caption, "第三题");
    EXPECT_EQ(main.form.lbDA.caption, "错");
    EXPECT_EQ(main.form.Image2.picture.name, "JPG" + somePictureNumber());
    EXPECT_EQ(main.form.LbDa2.caption, "        B        ");
}

// Builds the logic without a started window. The name is cut before the extension and then looked
// up as a resource; a name with no extension ends up as an empty resource name.
TEST(ShowJpg, CutsTheExtensionFromTheName) {
    DataModule data;
    test::FakePlatform platform;
    MainWindowLogic main{data, platform};
    EXPECT_THROW_MSG(main.ShowJpg("JPG99999.jpg"), "Resource JPG99999 not found");
    EXPECT_THROW_MSG(main.ShowJpg("JPG5"), "Resource  not found");
}

}  // namespace
}  // namespace zuvo
