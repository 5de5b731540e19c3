// SPDX-License-Identifier: MIT
// The bank that ships beside the program, checked against its source: enough questions of every kind for a
// full paper of every exam type, answers the buttons can give, pictures that are compiled in, texts that decode
// back to what was written, and nothing marked as a key point before the learner's first exam.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "bank/data_module.h"
#include "bank/gbk.h"
#include "bank/schema.h"
#include "bank/scramble.h"
#include "bank/statements.h"
#include "base/paths.h"
#include "core/exam_rules.h"
#include "core/main_window.h"
#include "core/text.h"
#include "resources/resources.h"
#include "tests/support/test_bank.h"
#include "tools/bank_source.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = toPath(ZUVO_SOURCE_DIR);

BankSource shippedSource() { return test::shippedSource(fromPath(kSourceDir)); }

class ShippedBank : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        source_ = new BankSource(shippedSource());
        data_ = new DataModule;
        data_->DataModuleCreate(fromPath(toPath(ZUVO_SHIPPED_BANK).parent_path()));
    }
    static void TearDownTestSuite() {
        delete data_;
        delete source_;
    }

    int count(const Statement& statement) {
        Query& query = data_->ADOQuery1;
        query.setStatement(statement);
        query.open();
        return query.recordCount();
    }

    static BankSource* source_;
    static DataModule* data_;
};

BankSource* ShippedBank::source_ = nullptr;
DataModule* ShippedBank::data_ = nullptr;

TEST_F(ShippedBank, EveryExamTypeHasAFullPaper) {
    Query& types = data_->ADOTmLx;
    types.setStatement(statements::allExamTypes());
    types.open();
    std::set<std::string> codes;
    for (types.first(); !types.eof(); types.next()) codes.insert(trim(types.fieldByName("Dm")));
    EXPECT_TRUE(codes.count("C1"));
    EXPECT_TRUE(codes.count("C2"));
    EXPECT_TRUE(codes.count("A1"));
    EXPECT_TRUE(codes.count("B2"));
    EXPECT_TRUE(codes.count("D"));
    for (const auto& code : codes) {
        SCOPED_TRACE(code);
        // Types are found by "kslx contains the code", so one code inside another would mix two types' papers.
        for (const auto& other : codes) EXPECT_TRUE(other == code || other.find(code) == std::string::npos) << other;
        const int choice = count(statements::questionsOfKind(code, exam::kChoice));
        const int trueFalse = count(statements::questionsOfKind(code, exam::kTrueFalse));
        EXPECT_GE(choice, exam::kChoiceQuestions);
        EXPECT_GE(trueFalse, exam::kTrueFalseQuestions);
        // Mostly choice questions, as the examination is.
        EXPECT_GE(choice * 10, (choice + trueFalse) * 6);
        EXPECT_GE(count(statements::categoriesOfType(code)), 1);
    }
    // A learner of each class meets the breadth of their syllabus: the large vehicles have a subject more.
    const std::map<std::string, int> perType = {{"C1", 1100}, {"C2", 1100}, {"A1", 1200}, {"B2", 1200}, {"D", 900}};
    for (const auto& [code, least] : perType) {
        EXPECT_GE(count(statements::questionsOfType(code)), least) << code;
    }
}

TEST_F(ShippedBank, HoldsNoRecordOfALearner) {
    // The record lives in a file of its own: a bank that held its tables would have them moved at every start.
    EXPECT_EQ(data_->ADOConnection1.run(
                  Statement{{}, "select count(*) from sqlite_master where lower(name) in ('ksjl', 'lxjl')", {}}),
              Rows{{"0"}});
}

TEST_F(ShippedBank, SizeKindsAnswersAndCategories) {
    std::map<std::string, int> answers;
    std::map<std::string, int> perCategory;
    int choice = 0, trueFalse = 0, pictures = 0;
    for (const auto& q : source_->questions) {
        (q.kind == exam::kChoice ? choice : trueFalse) += 1;
        ++answers[q.answer];
        ++perCategory[q.category];
        pictures += !q.image.empty();
    }
    EXPECT_GE(choice, 200);
    EXPECT_GE(trueFalse, 100);
    EXPECT_GE(pictures, 40);
    EXPECT_GE(source_->categories.size(), 5u);
    for (const auto& category : source_->categories) EXPECT_GE(perCategory[category.code], 10) << category.code;
    // Every subject at the breadth of the syllabus.
    const std::map<std::string, int> breadth = {{"01", 420}, {"02", 330}, {"03", 260},
                                                {"04", 200}, {"05", 180}, {"06", 140}};
    for (const auto& [code, least] : breadth) EXPECT_GE(perCategory[code], least) << code;
    // Spread evenly: a learner must not be able to guess a favourite letter or 对.
    for (const char* letter : {"A", "B", "C", "D"}) {
        EXPECT_GE(answers[letter] * 100, choice * 22) << letter;
        EXPECT_LE(answers[letter] * 100, choice * 28) << letter;
    }
    EXPECT_GE(answers["对"] * 100, trueFalse * 42);
    EXPECT_LE(answers["对"] * 100, trueFalse * 58);
}

TEST_F(ShippedBank, EveryRowReadsBackAsWrittenAndFitsTheWindow) {
    std::map<std::int64_t, const Question*> byId;
    for (const auto& q : source_->questions) byId[q.id] = &q;
    Query& word = data_->ADOWord;
    word.setStatement(statements::allQuestions());
    word.open();
    ASSERT_EQ(word.recordCount(), static_cast<int>(byId.size()));
    for (word.first(); !word.eof(); word.next()) {
        const auto found = byId.find(std::stoll(word.firstField()));
        ASSERT_NE(found, byId.end()) << word.firstField();
        const Question& q = *found->second;
        SCOPED_TRACE("question " + std::to_string(q.id));
        // The scrambled columns hold the question's text, then its four options, then its explanation.
        std::vector<std::string> texts{q.text};
        for (size_t i = 0; i < 4; ++i) texts.push_back(i < q.options.size() ? q.options[i] : "");
        texts.push_back(q.explanation);
        EXPECT_FALSE(q.explanation.empty()) << "every question explains its answer";
        ASSERT_EQ(std::size(schema::kScrambledColumns), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(decodedField(word, schema::kScrambledColumns[i]), texts[i]) << schema::kScrambledColumns[i];
        }
        // The standard answer must be a value a button gives for this kind of question.
        const std::string kind = trim(word.fieldByName("Tmlx"));
        const std::string answer = trim(word.fieldByName("DA"));
        const std::set<std::string> buttons =
            kind == exam::kChoice ? std::set<std::string>{"A", "B", "C", "D"} : std::set<std::string>{"对", "错"};
        EXPECT_TRUE(buttons.count(answer)) << kind << " " << answer;
        EXPECT_EQ(word.fieldByName("zdtm"), "") << "shipped as a key point";

        const std::string image = trim(word.fieldByName("image"));
        if (!image.empty()) {
            EXPECT_TRUE(hasResource("JPEG", exam::pictureResourceOf(image))) << image;
        }

        // The question label holds three lines of about forty glyphs, an option label two of about eighteen.
        EXPECT_LE(characterCount(q.text), 120u);
        for (const auto& option : q.options) EXPECT_LE(characterCount(option), 36u) << option;
    }
}

TEST_F(ShippedBank, EveryQuestionPictureIsUsedAndFitsItsBox) {
    std::set<std::string> used;
    for (const auto& q : source_->questions) {
        if (!q.image.empty()) used.insert(exam::pictureResourceOf(q.image));
    }
    for (const auto& entry : fs::directory_iterator(kSourceDir / "resources/pictures")) {
        if (entry.path().extension() != ".jpg") continue;
        const std::string name = fromPath(entry.path().stem());
        if (name == kStartPicture) continue;
        EXPECT_TRUE(used.count(name)) << name << " is compiled in but no question shows it";
        ASSERT_TRUE(hasResource("JPEG", name)) << name;
        const auto picture = loadPicture("JPEG", name);
        EXPECT_LE(picture->width, 217) << name;
        EXPECT_LE(picture->height, 153) << name;
        EXPECT_EQ(loadPicture("JPEG", name), picture) << name << " is decoded again when shown again";
    }
    // A picture drawn as SVG is shown from its rendering, which is committed beside it.
    for (const auto& entry : fs::directory_iterator(kSourceDir / "resources/pictures/svg")) {
        const std::string number = fromPath(entry.path().stem());
        EXPECT_TRUE(fs::exists(kSourceDir / "resources/pictures" / ("JPG" + number + ".jpg")))
            << entry.path() << " was never rendered (scripts/render-svg.sh)";
    }
}

// Neighbouring characters of a text that carry meaning, and the figures in it.
struct Wording {
    std::set<std::string> pairs;
    std::multiset<std::string> figures;
};

Wording wordingOf(const std::string& text) {
    static const std::set<std::string> kMarks = {" ", "，", "。", "？", "、", "：", "；", "“", "”", "（", "）", "！"};
    std::vector<std::string> characters;
    Wording wording;
    std::string figure;
    for (size_t i = 0; i < text.size();) {
        const size_t length = std::max<size_t>(1, utf8CharacterLength(std::string_view(text).substr(i)));
        const std::string c = text.substr(i, length);
        i += length;
        if (c.size() == 1 && ((c[0] >= '0' && c[0] <= '9') || (c[0] == '.' && !figure.empty()))) {
            figure += c;
        } else if (!figure.empty()) {
            wording.figures.insert(figure);
            figure.clear();
        }
        if (!kMarks.count(c)) characters.push_back(c);
    }
    if (!figure.empty()) wording.figures.insert(figure);
    for (size_t i = 0; i + 1 < characters.size(); ++i) wording.pairs.insert(characters[i] + characters[i + 1]);
    return wording;
}

double likeness(const Wording& a, const Wording& b) {
    size_t shared = 0;
    for (const auto& pair : a.pairs) shared += b.pairs.count(pair);
    const size_t either = a.pairs.size() + b.pairs.size() - shared;
    return either == 0 ? 0 : static_cast<double>(shared) / static_cast<double>(either);
}

// The option a choice question counts right; the answer itself for a true/false one.
std::string rightAnswer(const Question& q) {
    if (q.kind != exam::kChoice || q.answer.size() != 1 || q.answer[0] < 'A' || q.answer[0] > 'D') return q.answer;
    const auto at = static_cast<size_t>(q.answer[0] - 'A');
    return at < q.options.size() ? q.options[at] : "";
}

// Two questions that show the same picture (or none), share most of their text and right answer, and name the
// same figures teach one fact twice: a learner who meets both learns nothing more from the second. Two choice
// questions whose right options differ teach different facts, however alike their stems.
TEST_F(ShippedBank, NoTwoQuestionsTeachTheSameFact) {
    // Pairs alike in wording on purpose: the two halves of one rule, one limit in two situations, or two offences
    // with the same points.
    const std::set<std::pair<std::int64_t, std::int64_t>> deliberate = {
        {1032, 1547},  // 12 points: drink driving, and another vehicle's plates
        {1044, 1045},  // the 5-year ban after drunk driving, and after drink driving of a commercial vehicle
        {1068, 1069},  // 30 km/h on bends, narrow roads and bridges; and when towing
        {1080, 1081},  // who goes first on a narrow slope, before and after the downhill vehicle is halfway
        {1084, 1085},  // right of way at an uncontrolled junction: straight on, and turning across
        {1085, 2550},  // turning vehicles' order without signals, and with round lights only
        {1113, 6001},  // 100 km/h on expressways: light trucks, and large vehicles
        {1136, 4004},  // no reversing on steep slopes, and in one-way roads and tunnels
        {1168, 3004},  // 80 km/h on expressways: school buses, and motorcycles
        {1533, 1534},  // the second and the third time at 12 points
        {3030, 3050},  // 30 km/h on ice and snow, and at level crossings
        {5010, 5011},  // two different reasons to report a property-damage accident
    };
    constexpr double kSameFact = 0.45;
    constexpr double kSameAnswer = 0.5;
    struct Taught {
        const Question* question;
        Wording fact;    // text and right answer
        Wording answer;  // right answer alone
    };
    std::vector<Taught> taught;
    for (const auto& q : source_->questions) {
        taught.push_back({&q, wordingOf(q.text + "|" + rightAnswer(q)), wordingOf(rightAnswer(q))});
    }
    std::vector<std::string> copies;
    for (size_t i = 0; i < taught.size(); ++i) {
        for (size_t j = i + 1; j < taught.size(); ++j) {
            const Taught& a = taught[i];
            const Taught& b = taught[j];
            if (a.question->image != b.question->image || a.fact.figures != b.fact.figures) continue;
            const bool bothChoice = a.question->kind == exam::kChoice && b.question->kind == exam::kChoice;
            if (bothChoice && rightAnswer(*a.question) != rightAnswer(*b.question) &&
                likeness(a.answer, b.answer) < kSameAnswer) {
                continue;
            }
            if (likeness(a.fact, b.fact) < kSameFact) continue;
            const auto ids = std::minmax(a.question->id, b.question->id);
            if (deliberate.count({ids.first, ids.second})) continue;
            copies.push_back(std::to_string(ids.first) + " and " + std::to_string(ids.second));
        }
    }
    EXPECT_TRUE(copies.empty()) << testing::PrintToString(copies);
}

TEST(ShippedPictures, WindowPicturesHaveTheirDesignSizes) {
    struct Expected {
        const char* type;
        const char* name;
        int width, height;
    };
    for (const Expected& e :
         {Expected{"JPEG", kStartPicture, 641, 529}, Expected{"BMP", kRightBitmap, 22, 22},
          Expected{"BMP", kWrongBitmap, 22, 22}, Expected{"BMP", "GROUP0", 68, 68}, Expected{"BMP", "GROUP1", 68, 68},
          Expected{"BMP", "GROUP2", 68, 68}, Expected{"BMP", "GROUP3", 68, 68}, Expected{"BMP", "GROUP4", 68, 68}}) {
        const auto picture = loadPicture(e.type, e.name);
        EXPECT_EQ(picture->width, e.width) << e.name;
        EXPECT_EQ(picture->height, e.height) << e.name;
    }
}

}  // namespace
}  // namespace zuvo
