// SPDX-License-Identifier: MIT
#include "bank/statements.h"

#include "bank/schema.h"

namespace zuvo::statements {
namespace {

// An id list travels as one JSON array parameter, so the statement text stays the same for every paper.
std::string idArray(const std::vector<std::int64_t>& ids) {
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out + "]";
}

constexpr const char* kOfType = "kslx like :type escape '\\'";

Statement select(std::string table, std::string sql, std::vector<std::pair<std::string, Param>> params = {}) {
    return Statement{std::move(table), std::move(sql), std::move(params)};
}

}  // namespace

std::string containsPattern(const std::string& code) {
    std::string out = "%";
    for (char c : code) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

Statement allExamTypes() { return select("tmlx", "order by rowid"); }

Statement allQuestions() { return select("word", "order by rowid"); }

Statement questionsOfType(const std::string& typeCode) {
    return select("word", std::string("where ") + kOfType + " order by rowid", {{":type", containsPattern(typeCode)}});
}

Statement categoriesOfType(const std::string& typeCode) {
    return select("Tmfl", std::string("where ") + kOfType + " order by rowid", {{":type", containsPattern(typeCode)}});
}

Statement questionsOfCategory(const std::string& typeCode, const std::string& categoryCode) {
    return select("word", std::string("where ") + kOfType + " and tmfldm = :category order by rowid",
                  {{":type", containsPattern(typeCode)}, {":category", categoryCode}});
}

Statement keyPointsOfType(const std::string& typeCode) {
    return select("word", std::string("where (") + kOfType + ") and (zdtm = '1') order by rowid",
                  {{":type", containsPattern(typeCode)}});
}

Statement questionsOfKind(const std::string& typeCode, const std::string& kind) {
    return select("word", std::string("where ") + kOfType + " and Tmlx = :kind order by rowid",
                  {{":type", containsPattern(typeCode)}, {":kind", kind}});
}

Statement paper(const std::vector<std::int64_t>& ids) {
    // Descending type puts "xz" before "pd"; within a type the stored order holds.
    return select("word", "where id in (select value from json_each(:ids)) order by tmlx desc, rowid",
                  {{":ids", idArray(ids)}});
}

Statement markKeyPoints(const std::vector<std::int64_t>& ids) {
    return Statement{
        {}, "update word set zdtm = '1' where id in (select value from json_each(:ids))", {{":ids", idArray(ids)}}};
}

Statement clearKeyPoint(std::int64_t id) {
    return Statement{{}, "update word set zdtm = '' where id = :id", {{":id", id}}};
}

Statement attachRecord(const std::string& path) {
    return Statement{{}, std::string("attach database :path as ") + schema::kRecordSchema, {{":path", path}}};
}

Statement tableExists(const std::string& schemaName, const std::string& table) {
    // The schema is one of two names of this program's own, never the learner's text.
    return Statement{{},
                     "select count(*) from " + schemaName +
                         ".sqlite_master where type = 'table' and lower(name) = lower(:name)",
                     {{":name", table}}};
}

Statement recordExam(const std::string& when, const std::string& typeCode, std::int64_t score, std::int64_t answered,
                     std::int64_t seconds, bool byClock) {
    return Statement{{},
                     "insert into jl.ksjl(kssj, kslx, cj, dts, ys, sjd) values(:when, :type, :score, :answered, "
                     ":seconds, :clock)",
                     {{":when", when},
                      {":type", typeCode},
                      {":score", score},
                      {":answered", answered},
                      {":seconds", seconds},
                      {":clock", std::int64_t{byClock ? 1 : 0}}}};
}

Statement recordPracticeAnswer(const std::string& typeCode, std::int64_t id, bool right, const std::string& when) {
    return Statement{{},
                     "insert into jl.lxjl(kslx, Id, dd, dc, zhsj) values(:type, :id, :right, :wrong, :when) "
                     "on conflict(kslx, Id) do update set dd = dd + excluded.dd, dc = dc + excluded.dc, "
                     "zhsj = excluded.zhsj",
                     {{":type", typeCode},
                      {":id", id},
                      {":right", std::int64_t{right ? 1 : 0}},
                      {":wrong", std::int64_t{right ? 0 : 1}},
                      {":when", when}}};
}

Statement questionCountOfType(const std::string& typeCode) {
    return Statement{{}, std::string("select count(*) from word where ") + kOfType, {{":type", containsPattern(typeCode)}}};
}

Statement keyPointCountOfType(const std::string& typeCode) {
    return Statement{{},
                     std::string("select count(*) from word where zdtm = '1' and (") + kOfType + ")",
                     {{":type", containsPattern(typeCode)}}};
}

// A question's right or wrong answers as the record's figures count them: the record is a file anyone may edit, so
// a count that is no whole number, or one past any learner's reach, counts as none or as that reach, and no sum of a
// million of them overflows.
std::string answerCount(const std::string& column) {
    const std::string c = "p." + column;
    return "(case when typeof(" + c + ") = 'integer' and " + c + " > 0 then min(" + c + ", 1000000) else 0 end)";
}
const std::string kRight = answerCount("dd");
const std::string kAnswers = kRight + " + " + answerCount("dc");

// An exam's score as a paper can give it: a whole number from 0 to :most.
constexpr const char* kSoundScore = "typeof(cj) = 'integer' and cj between 0 and :most";

Statement practiceOfType(const std::string& typeCode) {
    return Statement{{},
                     "select count(*), coalesce(sum(" + kRight + "), 0), coalesce(sum(" + kAnswers +
                         "), 0) from jl.lxjl p join word on word.Id = p.Id where p.kslx = :code and " + kAnswers +
                         " > 0 and word." + kOfType,
                     {{":code", typeCode}, {":type", containsPattern(typeCode)}}};
}

Statement lastScores(const std::string& typeCode, std::int64_t count, std::int64_t most) {
    return Statement{{},
                     std::string("select cj from jl.ksjl where kslx = :code and ") + kSoundScore +
                         " order by rowid desc limit :count",
                     {{":code", typeCode}, {":count", count}, {":most", most}}};
}

Statement examHistory(std::int64_t count, std::int64_t most) {
    return Statement{{},
                     std::string("select kssj, kslx, cj, ys, dts from jl.ksjl where ") + kSoundScore +
                         " order by rowid desc limit :count",
                     {{":count", count}, {":most", most}}};
}

Statement examsBeyond(std::int64_t count, std::int64_t most) {
    return Statement{{},
                     std::string("select count(*), coalesce(avg(cj), 0) from (select cj from jl.ksjl where ") +
                         kSoundScore + " order by rowid desc limit -1 offset :count)",
                     {{":count", count}, {":most", most}}};
}

Statement categoriesPractice(const std::string& typeCode, bool withPractice) {
    const std::string practice =
        withPractice ? "count(p.Id), coalesce(sum(" + kRight + "), 0), coalesce(sum(" + kAnswers + "), 0)" : "0, 0, 0";
    const std::string joined =
        withPractice ? " left join jl.lxjl p on p.kslx = :code and p.Id = word.Id and " + kAnswers + " > 0"
                     : std::string();
    std::vector<std::pair<std::string, Param>> params = {{":type", containsPattern(typeCode)}};
    if (withPractice) params.emplace_back(":code", typeCode);
    return Statement{{},
                     "select Tmfl.Mc, count(word.Id), " + practice +
                         " from Tmfl join word on word.tmfldm = Tmfl.Dm and word." + kOfType + joined + " where Tmfl." +
                         kOfType + " group by Tmfl.rowid order by Tmfl.rowid",
                     std::move(params)};
}

Statement clearExamsOfType(const std::string& typeCode) {
    return Statement{{}, "delete from jl.ksjl where kslx = :code", {{":code", typeCode}}};
}

Statement clearPracticeOfType(const std::string& typeCode) {
    return Statement{{}, "delete from jl.lxjl where kslx = :code", {{":code", typeCode}}};
}

Statement moveExamsFromBank() {
    return Statement{{},
                     "insert into jl.ksjl(kssj, kslx, cj, dts, ys, sjd) "
                     "select kssj, kslx, cj, dts, ys, sjd from main.ksjl order by rowid",
                     {}};
}

Statement movePracticeFromBank() {
    // A type's code matches as the sets match it: anywhere in kslx, its own "%", "_" and "\" literally. A question
    // no type claims (or no longer in the bank) keeps its row under the empty code: nothing is lost, nothing shows.
    return Statement{{},
                     R"sql(insert into jl.lxjl(kslx, Id, dd, dc, zhsj)
select coalesce(t.Dm, ''), p.Id, p.dd, p.dc, p.zhsj
from main.lxjl p
left join main.word w on w.Id = p.Id
left join (select distinct trim(Dm) as Dm from main.tmlx where trim(Dm) <> '') t
  on w.kslx like '%' || replace(replace(replace(t.Dm, '\', '\\'), '%', '\%'), '_', '\_') || '%' escape '\'
where true
on conflict(kslx, Id) do update set dd = dd + excluded.dd, dc = dc + excluded.dc,
  zhsj = max(coalesce(zhsj, ''), coalesce(excluded.zhsj, '')))sql",
                     {}};
}

Statement dropFromBank(const std::string& table) {
    // One of the record's two names, never the learner's text.
    return Statement{{}, "drop table main." + table, {}};
}

Statement insertWord() { return Statement{{}, "insert into word(word, Tm) values(:Word, :Mean)", {}}; }

}  // namespace zuvo::statements
