// SPDX-License-Identifier: MIT
// Every statement the program runs on the bank. Codes and ids are bound as parameters: a code holding a quote,
// "%" or "_" matches only itself. Tables are read in their stored order unless a statement orders them otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bank/store.h"

namespace zuvo::statements {

Statement allExamTypes();                                 // every row of tmlx
Statement allQuestions();                                 // every row of word
Statement questionsOfType(const std::string& typeCode);   // kslx contains the code
Statement categoriesOfType(const std::string& typeCode);  // Tmfl rows whose kslx contains the code
Statement questionsOfCategory(const std::string& typeCode, const std::string& categoryCode);
Statement keyPointsOfType(const std::string& typeCode);                           // ... and zdtm is "1"
Statement questionsOfKind(const std::string& typeCode, const std::string& kind);  // ... and Tmlx is the kind
Statement paper(const std::vector<std::int64_t>& ids);                            // the ids, choice questions first
Statement markKeyPoints(const std::vector<std::int64_t>& ids);                    // zdtm := "1"
Statement clearKeyPoint(std::int64_t id);                                         // zdtm := ""
Statement insertWord();                                                           // parameters :Word and :Mean

// The learner's record (bank/schema.h): tables of the record file, attached as schema jl; each statement written
// out whole for Connection::run.
Statement attachRecord(const std::string& path);
// Whether the bank (schema main) or the record (schema jl) holds the table.
Statement tableExists(const std::string& schemaName, const std::string& table);
Statement recordExam(const std::string& when, const std::string& typeCode, std::int64_t score, std::int64_t answered,
                     std::int64_t seconds, bool byClock);
Statement recordPracticeAnswer(const std::string& typeCode, std::int64_t id, bool right, const std::string& when);
Statement questionCountOfType(const std::string& typeCode);
Statement keyPointCountOfType(const std::string& typeCode);
// The type's practised questions, their right answers and all their answers.
Statement practiceOfType(const std::string& typeCode);
// The type's scores, newest first, at most `count`. A score is a whole number from 0 to `most`, a paper's length: a
// row holding anything else is left out here and everywhere the record is read.
Statement lastScores(const std::string& typeCode, std::int64_t count, std::int64_t most);
// The newest `count` exams of every type, newest first: kssj, kslx, cj, ys, dts.
Statement examHistory(std::int64_t count, std::int64_t most);
// How many exams are older than the newest `count`, and their average score.
Statement examsBeyond(std::int64_t count, std::int64_t most);
// Each category of the type in table order: its name, its questions, how many are practised for the type, their
// right answers and all their answers; without the record (withPractice false), none practised.
Statement categoriesPractice(const std::string& typeCode, bool withPractice);
Statement clearExamsOfType(const std::string& typeCode);
Statement clearPracticeOfType(const std::string& typeCode);
// A bank of version 3 kept the record in its own tables: its exams as they are, and each practice row as a row of
// every exam type whose question it is (the rows cannot say which type was practised); then the bank's tables go.
Statement moveExamsFromBank();
Statement movePracticeFromBank();
Statement dropFromBank(const std::string& table);

// "%code%" for a like with the escape character "\": the code's own "%", "_" and "\" match literally.
std::string containsPattern(const std::string& code);

}  // namespace zuvo::statements
