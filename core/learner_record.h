// SPDX-License-Identifier: MIT
// The learner's record: the mock exams handed in and the questions answered in practice for each licence class, and
// the figures that tell the learner how ready they are. It is this program's own addition and lives in a file of its
// own (kRecordFileName) where Setting.ini lives, so that the bank changes only by its key points and word list. A
// record that cannot be kept (the file damaged, unwritable, locked) costs the learner nothing but the record:
// practice and exams go on, and no box interrupts them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bank/data_module.h"
#include "core/platform.h"

namespace zuvo {

// "2026-12-13 09:30:05" of a local date-time.
std::string recordTime(DateTime when);

// One handed-in mock exam.
struct ExamRecord {
    std::string when;      // recordTime of the hand-in
    std::string typeCode;  // the exam type
    int score = 0;
    int answered = 0;  // questions answered
    int seconds = 0;   // time used
    bool byClock = false;
};

// What the strip says of one exam type.
struct RecordFigures {
    std::string typeCode;
    std::string typeName;
    int questions = 0;  // of the type
    int practised = 0;  // of them, answered in practice at least once
    int right = 0;      // practice answers to them, right
    int answered = 0;   // practice answers to them, all
    int keyPoints = 0;
    std::vector<int> lastScores;  // newest first, at most kRecentExams
};

inline constexpr int kRecentExams = 5;
// The record window lists this many of the newest exams; the older ones it sums up.
inline constexpr int kExamsListed = 1000;

// The exams the record window shows: the newest listed, newest first, and the rest summed up.
struct ExamHistory {
    std::vector<ExamRecord> newest;
    int olderCount = 0;
    double olderAverage = 0;
};

// A category of the type, as the record window's chart shows it.
struct CategoryPractice {
    std::string name;
    int questions = 0;
    int practised = 0;
    int right = 0;
    int answered = 0;
};

// Right answers as a whole percentage of all answers, rounded; -1 without any answer.
int accuracyPercent(int right, int answered);
// The strip's lines for the figures: practice, key points, recent exams against the pass mark.
std::vector<std::string> stripLines(const RecordFigures& figures);
// The categories weakest first: the lowest accuracy first, the ones never answered after all others.
std::vector<CategoryPractice> weakestFirst(std::vector<CategoryPractice> categories);

inline constexpr const char* kRecordFileName = "Record.db";
inline constexpr const char* kRecordNotSaved = "学习记录无法保存，本次练习和考试不会记录。";
// The question before clearing, naming the class: "清除 C1 小型汽车 的全部记录？".
std::string clearRecordQuestion(const std::string& typeCode, const std::string& typeName);

class LearnerRecord {
  public:
    LearnerRecord(DataModule& data, Platform& platform) : data_(data), platform_(platform) {}

    // The record file. Until it is set, kRecordFileName beside the bank.
    void setFile(std::string path) { file_ = std::move(path); }
    std::string file() const;

    // After the bank has opened: reaches an existing record file, and moves a record the bank still holds (a bank of
    // schema version 3) into it, whole or not at all. Reads and makes nothing when there is no record anywhere.
    void open();
    // Tells the strip the record cannot be kept, as a refused write does.
    void refuse() { saving_ = false; }

    // A judged practice answer to the question with this id, for the exam type. False when it was not kept.
    bool practiceAnswer(const std::string& typeCode, std::int64_t id, bool right);
    // The hand-in of a paper: keyPoints marks its wrongly answered questions in the bank (and throws, with nothing
    // written, when the bank refuses them); the exam's row goes into the record file with them in one transaction
    // over both files. Empty when the paper has no wrong answer. A record that will not take the row costs only
    // the row: the key points are written alone, and false tells the record is not kept.
    bool handIn(const ExamRecord& exam, const std::function<void()>& keyPoints);
    // Whether the last write was taken and the file could be read; true before any.
    bool saving() const { return saving_; }

    RecordFigures figures(const std::string& typeCode, const std::string& typeName);
    ExamHistory history();
    std::vector<CategoryPractice> categories(const std::string& typeCode);
    // Empties the exams of the type and its practice; every other type's record stays as it was.
    void clear(const std::string& typeCode);

  private:
    // Attaches the record file to the bank's connection, making it only when create: false when there is none, or
    // when it cannot be reached (which the strip then says).
    bool reach(bool create);
    bool holds(const char* schemaName, const char* table);
    // Makes the record's tables the file lacks; inside the caller's transaction when there is one.
    void makeTables();
    // Moves the record tables of a version-3 bank into the record file.
    void moveFromBank();
    // Writes one row of the record, the tables made first; a refusal only clears saving().
    void write(const Statement& row);
    int count(const Statement& statement);

    DataModule& data_;
    Platform& platform_;
    std::string file_;
    bool saving_ = true;
    bool tablesMade_ = false;
    // A type's question count needs a pass over every question: counted once, questions change only with the bank.
    std::map<std::string, int> questionsOfType_;
};

}  // namespace zuvo
