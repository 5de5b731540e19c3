// SPDX-License-Identifier: MIT
#include "core/learner_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "bank/schema.h"
#include "bank/statements.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/whole_file.h"
#include "core/exam_rules.h"

namespace zuvo {
namespace {

// A figure as the record gives it, which may be anything an edited file holds: what is no number counts as 0, and
// what lies outside 0..INT_MAX as the nearer end, never as a wrapped value.
int number(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

std::string recordTime(DateTime when) {
    // Day 0 is 1899-12-30; whole seconds, rounded, so that 09:30:05 is not shown as 09:30:04.
    const auto seconds = static_cast<std::int64_t>(std::llround(when * 86400.0));
    std::int64_t days = seconds / 86400;
    std::int64_t inDay = seconds % 86400;
    if (inDay < 0) {
        inDay += 86400;
        --days;
    }
    // The civil date of a day count from 1970-01-01, in the proleptic Gregorian calendar.
    const std::int64_t z = days - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(inDay / 3600),
                  static_cast<long long>(inDay / 60 % 60), static_cast<long long>(inDay % 60));
    return text;
}

int accuracyPercent(int right, int answered) {
    if (answered <= 0) return -1;
    return static_cast<int>(std::lround(100.0 * right / answered));
}

std::vector<std::string> stripLines(const RecordFigures& f) {
    std::string practice = f.typeCode + " " + f.typeName + "：已练 " + std::to_string(f.practised) + "/" +
                           std::to_string(f.questions) + " 题";
    if (const int accuracy = accuracyPercent(f.right, f.answered); accuracy >= 0) {
        practice += "，正确率 " + std::to_string(accuracy) + "%";
    }
    const std::string keyPoints = "重点题 " + std::to_string(f.keyPoints) + " 道";
    const std::string passMark = std::to_string(exam::kPassMark) + " 分";
    if (f.lastScores.empty()) return {practice, keyPoints, "尚无模拟考试成绩，合格线 " + passMark};

    std::string scores;
    int sum = 0;
    for (const int score : f.lastScores) {
        scores += (scores.empty() ? "" : " ") + std::to_string(score);
        sum += score;
    }
    const double average = static_cast<double>(sum) / static_cast<double>(f.lastScores.size());
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.1f", average);
    const bool ready = average >= exam::kPassMark;
    return {practice, keyPoints,
            "近 " + std::to_string(f.lastScores.size()) + " 次成绩 " + scores + "，平均 " + shown + " 分，" +
                (ready ? "已达合格线 " : "尚未达到合格线 ") + passMark};
}

std::vector<CategoryPractice> weakestFirst(std::vector<CategoryPractice> categories) {
    std::stable_sort(categories.begin(), categories.end(), [](const CategoryPractice& a, const CategoryPractice& b) {
        const int left = accuracyPercent(a.right, a.answered);
        const int right = accuracyPercent(b.right, b.answered);
        // Never answered: after every category there is something to say of.
        if ((left < 0) != (right < 0)) return right < 0;
        // Compared exactly, not by the rounded percentages.
        return static_cast<std::int64_t>(a.right) * b.answered < static_cast<std::int64_t>(b.right) * a.answered;
    });
    return categories;
}

std::string clearRecordQuestion(const std::string& typeCode, const std::string& typeName) {
    return "清除 " + typeCode + " " + typeName + " 的全部记录？";
}

std::string LearnerRecord::file() const {
    if (!file_.empty()) return file_;
    return fromPath(toPath(data_.ADOConnection1.path()).parent_path() / kRecordFileName);
}

bool LearnerRecord::reach(bool create) {
    Connection& bank = data_.ADOConnection1;
    if (bank.attached(schema::kRecordSchema)) return true;
    std::error_code missing;
    if (!std::filesystem::exists(toPath(file()), missing)) {
        // Made on the first write, never by a read. An empty file is an empty database, and the bank's connection
        // is not one that makes files: a missing bank must fail, not appear empty.
        if (!create) return false;
        if (!createIfAbsent(file())) {
            saving_ = false;
            return false;
        }
    }
    try {
        bank.attach(schema::kRecordSchema, statements::attachRecord(file()));
        return true;
    } catch (const Error&) {
        saving_ = false;
        return false;
    }
}

bool LearnerRecord::holds(const char* schemaName, const char* table) {
    return count(statements::tableExists(schemaName, table)) > 0;
}

void LearnerRecord::makeTables() {
    if (tablesMade_) return;
    for (const char* table : schema::kRecordTables) data_.ADOConnection1.run(Statement{{}, table, {}});
    tablesMade_ = true;
}

int LearnerRecord::count(const Statement& statement) {
    const Rows rows = data_.ADOConnection1.run(statement);
    return rows.empty() || rows.front().empty() ? 0 : number(rows.front().front());
}

void LearnerRecord::open() {
    reach(false);
    moveFromBank();
}

void LearnerRecord::moveFromBank() {
    const bool exams = holds("main", "ksjl");
    const bool practice = holds("main", "lxjl");
    if (!exams && !practice) return;
    if (!reach(true)) return;
    Connection& bank = data_.ADOConnection1;
    try {
        // One transaction over both files: a kill at any moment leaves the rows in the bank or in the record file,
        // never in both or neither.
        bank.transaction([&] {
            makeTables();
            if (exams) bank.run(statements::moveExamsFromBank());
            if (practice) bank.run(statements::movePracticeFromBank());
            if (exams) bank.run(statements::dropFromBank("ksjl"));
            if (practice) bank.run(statements::dropFromBank("lxjl"));
        });
    } catch (const Error&) {
        // A bank that cannot give them up (read-only, locked, tables of another shape) keeps them as they are, and
        // the next start tries again.
        tablesMade_ = false;
    }
}

void LearnerRecord::write(const Statement& row) {
    try {
        if (!reach(true)) return;
        makeTables();
        data_.ADOConnection1.run(row);
        saving_ = true;
    } catch (const Error&) {
        tablesMade_ = false;
        saving_ = false;
    }
}

bool LearnerRecord::practiceAnswer(const std::string& typeCode, std::int64_t id, bool right) {
    write(statements::recordPracticeAnswer(typeCode, id, right, recordTime(platform_.now())));
    return saving_;
}

bool LearnerRecord::handIn(const ExamRecord& exam, const std::function<void()>& keyPoints) {
    const Statement row =
        statements::recordExam(exam.when, exam.typeCode, exam.score, exam.answered, exam.seconds, exam.byClock);
    if (!keyPoints) {
        write(row);
        return saving_;
    }
    Connection& bank = data_.ADOConnection1;
    if (reach(true)) {
        try {
            bank.transaction([&] {
                keyPoints();
                makeTables();
                bank.run(row);
            });
            saving_ = true;
            return true;
        } catch (const Error&) {
            // The tables made inside the transaction went with it.
            tablesMade_ = false;
        }
    }
    // Either file may have refused: the key points alone tell which. A bank that refuses them refuses the hand-in.
    bank.transaction(keyPoints);
    saving_ = false;
    return false;
}

RecordFigures LearnerRecord::figures(const std::string& typeCode, const std::string& typeName) {
    RecordFigures f;
    f.typeCode = typeCode;
    f.typeName = typeName;
    auto counted = questionsOfType_.find(typeCode);
    if (counted == questionsOfType_.end()) {
        counted = questionsOfType_.emplace(typeCode, count(statements::questionCountOfType(typeCode))).first;
    }
    f.questions = counted->second;
    f.keyPoints = count(statements::keyPointCountOfType(typeCode));
    if (!reach(false)) return f;
    if (holds(schema::kRecordSchema, "lxjl")) {
        const Rows practice = data_.ADOConnection1.run(statements::practiceOfType(typeCode));
        if (!practice.empty() && practice.front().size() == 3) {
            f.practised = number(practice.front()[0]);
            f.right = number(practice.front()[1]);
            f.answered = number(practice.front()[2]);
        }
    }
    if (holds(schema::kRecordSchema, "ksjl")) {
        for (const auto& row :
             data_.ADOConnection1.run(statements::lastScores(typeCode, kRecentExams, exam::kPaperQuestions))) {
            f.lastScores.push_back(number(row.at(0)));
        }
    }
    return f;
}

ExamHistory LearnerRecord::history() {
    ExamHistory history;
    if (!reach(false) || !holds(schema::kRecordSchema, "ksjl")) return history;
    const Rows older = data_.ADOConnection1.run(statements::examsBeyond(kExamsListed, exam::kPaperQuestions));
    if (!older.empty() && older.front().size() == 2) {
        history.olderCount = number(older.front()[0]);
        history.olderAverage = std::strtod(older.front()[1].c_str(), nullptr);
    }
    std::vector<ExamRecord>& exams = history.newest;
    for (const auto& row : data_.ADOConnection1.run(statements::examHistory(kExamsListed, exam::kPaperQuestions))) {
        ExamRecord e;
        e.when = row.at(0);
        e.typeCode = row.at(1);
        e.score = number(row.at(2));
        e.seconds = number(row.at(3));
        e.answered = number(row.at(4));
        exams.push_back(e);
    }
    return history;
}

std::vector<CategoryPractice> LearnerRecord::categories(const std::string& typeCode) {
    const bool practised = reach(false) && holds(schema::kRecordSchema, "lxjl");
    std::vector<CategoryPractice> result;
    for (const auto& row : data_.ADOConnection1.run(statements::categoriesPractice(typeCode, practised))) {
        result.push_back({row.at(0), number(row.at(1)), number(row.at(2)), number(row.at(3)), number(row.at(4))});
    }
    return weakestFirst(std::move(result));
}

void LearnerRecord::clear(const std::string& typeCode) {
    if (!reach(false)) return;
    Connection& bank = data_.ADOConnection1;
    const bool exams = holds(schema::kRecordSchema, "ksjl");
    const bool practice = holds(schema::kRecordSchema, "lxjl");
    bank.transaction([&] {
        if (exams) bank.run(statements::clearExamsOfType(typeCode));
        if (practice) bank.run(statements::clearPracticeOfType(typeCode));
    });
}

}  // namespace zuvo
