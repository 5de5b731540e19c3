// SPDX-License-Identifier: MIT
// The tables of Word.mdb. Id comes first, since readers take a question's id from the first column. The scrambled
// columns are BLOBs: their bytes are not text in any encoding.
#pragma once

namespace zuvo::schema {

// The columns' roles (the designer's words in pinyin initials; the README's glossary has them all). They are
// kept out of the SQL: the text below is stored in every bank and rewritten by SQLite when a column is dropped.
//   word: one row a question.
//     Id      the question's id from the source; the order of sequential practice
//     word    unused, kept for banks that carry it
//     Tm      题目: the question's text, scrambled
//     Tmlx    题目类型: the kind, xz (choice) or pd (true/false)
//     kslx    考试类型: the exam types it belongs to, codes joined by commas ("C1,C2,A1")
//     tmfldm  题目分类代码: its category's code, a row of Tmfl
//     zdtm    重点题目: "1" once answered wrongly in a mock exam, else empty
//     HD1-4   回答: the options A to D, scrambled; empty on a true/false question
//     DA      答案: the standard answer, A to D or 对/错
//     image   the picture, "1234.jpg" for the compiled-in JPG1234; empty for none
//     jx      解析: the explanation, scrambled
//   tmlx: the exam types (licence classes), code Dm (代码) and name Mc (名称).
//   Tmfl: the categories (题目分类), code Dm, name Mc and the exam types kslx they serve.
//   tkbb: the bank's version (题库版本), see kVersionTable.
inline constexpr const char* kCreateTables = R"sql(
create table word (
    Id integer primary key,
    word text,
    Tm blob,
    Tmlx text,
    kslx text,
    tmfldm text,
    zdtm text default '',
    HD1 blob,
    HD2 blob,
    HD3 blob,
    HD4 blob,
    DA text,
    image text,
    jx blob
);
create table tmlx (Dm text, Mc text);
create table Tmfl (Dm text, Mc text, kslx text);
create table tkbb (nrbb text, scrq text);
)sql";

// The version of the bank's tables and columns, kept in the file's user_version. A bank without one (0) is read as
// the first shipped banks were. The program reads every version up to kSchemaVersion. 2: explanations (jx);
// 3: the learner's record tables, ksjl and lxjl; 4: the record moved out of the bank into a file of its own
// (kRecordTables). A bank that still holds the two tables has them moved there at the program's start.
inline constexpr int kSchemaVersion = 4;

// The learner's record lives in a file of its own beside Setting.ini (core/learner_record.h), never in the bank,
// attached to the bank's connection under this schema name: a hand-in writes both files in one transaction.
inline constexpr const char* kRecordSchema = "jl";
// Its tables, made in the record file at its first write.
//   ksjl (考试记录): one row a handed-in mock exam.
//     kssj  考试时间: when it was handed in, local time, "2026-12-13 09:30:05"
//     kslx  考试类型: the exam type's code
//     cj    成绩: the score
//     dts   答题数: the questions answered
//     ys    用时: the seconds used
//     sjd   时间到: 1 when the clock handed it in, 0 when the learner did
//   lxjl (练习记录): one row a question answered in practice for one exam type (licence class): a question the
//   classes share is practised for each of them apart.
//     kslx    考试类型: the exam type's code
//     Id      the question's Id in the bank
//     dd, dc  答对, 答错: how often it was answered right and wrong
//     zhsj    最后时间: when it was answered last
inline constexpr const char* kRecordTables[] = {
    "create table if not exists jl.ksjl (kssj text, kslx text, cj integer, dts integer, ys integer, sjd integer)",
    "create table if not exists jl.lxjl (kslx text not null, Id integer not null, dd integer not null default 0, "
    "dc integer not null default 0, zhsj text, primary key (kslx, Id))",
};

// tkbb (题库版本) holds one row: nrbb, the content version, which changes with every change of the question source
// and is the same for two builds of one source; and scrq, the build date.
inline constexpr const char* kVersionTable = "tkbb";

// Whatever stands where the program reads a table (word, tmlx, Tmfl, in any case) and is no table, as the engine
// parsed the schema named by ?1: a view there could run any query, an endless one too. The program's open and the
// upgrade refuse a bank that has one, naming it.
inline constexpr const char* kNonTablesInTablesPlace =
    "select name from pragma_table_list where schema = ?1 and type <> 'table' "
    "and lower(name) in ('word', 'tmlx', 'tmfl') order by name";

// The tables whose rows come from the question source. Any other table of a learner's bank is the learner's.
inline constexpr const char* kSourceTables[] = {"word", "tmlx", "Tmfl", "tkbb"};

// Every question set is "the questions whose kslx holds a code", often with one more column equal to a value, in
// id order. The substring match has to look at each candidate's kslx, but through these covering indexes, in id
// order, it reads a few bytes a question instead of every question's texts, and sorts nothing. Made after the rows
// are in, which is faster than keeping them up to date row by row.
inline constexpr const char* kCreateIndexes = R"sql(
create index word_types on word(Id, kslx);
create index word_kinds on word(Tmlx, Id, kslx);
create index word_categories on word(tmfldm, Id, kslx);
create index word_key_points on word(zdtm, Id, kslx);
)sql";

// The columns that hold scrambled text: the question, its four options and its explanation (jx, from schema
// version 2 on; a bank without it shows no explanation).
inline constexpr const char* kScrambledColumns[] = {"Tm", "HD1", "HD2", "HD3", "HD4", "jx"};
inline constexpr const char* kExplanationColumn = "jx";

}  // namespace zuvo::schema
