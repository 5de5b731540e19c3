// SPDX-License-Identifier: MIT
#include "tools/bank_source.h"

#include <sqlite3.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string_view>

#include "bank/bank_upgrade.h"
#include "bank/gbk.h"
#include "bank/schema.h"
#include "bank/scramble.h"
#include "bank/sqlite_file.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/whole_file.h"
#include "core/exam_rules.h"

namespace zuvo {
namespace {

std::string text(const YAML::Node& node, const char* key, bool required = true) {
    const YAML::Node value = node[key];
    if (!value || value.IsNull()) {
        if (required) throw Error("line " + std::to_string(node.Mark().line + 1) + ": missing '" + key + "'");
        return {};
    }
    if (!value.IsScalar())
        throw Error("line " + std::to_string(value.Mark().line + 1) + ": '" + key + "' must be text");
    return value.Scalar();
}

// The entries of one of the source's lists, each a map of fields; a missing list has none. Checked before any
// field is read: the YAML reader fails without a line on a field of anything but a map.
std::vector<YAML::Node> entriesOf(const YAML::Node& root, const char* key) {
    const YAML::Node list = root[key];
    if (!list || list.IsNull()) return {};
    if (!list.IsSequence())
        throw Error("line " + std::to_string(list.Mark().line + 1) + ": '" + key + "' must be a list");
    std::vector<YAML::Node> entries;
    for (const auto& entry : list) {
        if (!entry.IsMap()) {
            throw Error("line " + std::to_string(entry.Mark().line + 1) + ": each entry of '" + key +
                        "' must be a map of fields");
        }
        entries.push_back(entry);
    }
    return entries;
}

// A key the reader does not know is most often a misspelt field, which would otherwise build as an empty one.
// entry names the map in the message, or is empty for a file's top level.
void refuseUnknownKeys(const YAML::Node& map, std::span<const std::string_view> known, const std::string& entry) {
    for (const auto& field : map) {
        const YAML::Node& key = field.first;
        if (key.IsScalar() && std::find(known.begin(), known.end(), key.Scalar()) != known.end()) continue;
        YAML::Emitter written;
        written << YAML::Flow << key;
        throw Error((entry.empty() ? "" : entry + ": ") + "unknown key '" +
                    (key.IsScalar() ? key.Scalar() : std::string(written.c_str())) + "'");
    }
}

std::set<std::string> splitCodes(const std::string& codes) {
    std::set<std::string> out;
    size_t start = 0;
    while (start <= codes.size()) {
        size_t comma = codes.find(',', start);
        if (comma == std::string::npos) comma = codes.size();
        std::string code = codes.substr(start, comma - start);
        while (!code.empty() && code.front() == ' ') code.erase(0, 1);
        while (!code.empty() && code.back() == ' ') code.pop_back();
        if (!code.empty()) out.insert(code);
        start = comma + 1;
    }
    return out;
}

void checkQuestion(const Question& q, const std::set<std::string>& typeCodes,
                   const std::map<std::string, std::set<std::string>>& categoryTypes) {
    auto fail = [&](const std::string& why) { throw Error("question " + std::to_string(q.id) + ": " + why); };
    if (q.kind == exam::kChoice) {
        if (q.options.size() != 4) fail("a choice question needs four options");
        if (q.answer.size() != 1 || q.answer[0] < 'A' || q.answer[0] > 'D') fail("the answer must be A, B, C or D");
    } else if (q.kind == exam::kTrueFalse) {
        if (!q.options.empty()) fail("a true/false question has no options");
        if (q.answer != "对" && q.answer != "错") fail("the answer must be 对 or 错");
    } else {
        fail("kind must be xz or pd");
    }
    if (q.text.empty()) fail("empty question text");
    const auto types = splitCodes(q.types);
    if (types.empty()) fail("no exam type");
    for (const auto& code : types) {
        if (!typeCodes.count(code)) fail("unknown exam type " + code);
    }
    const auto category = categoryTypes.find(q.category);
    if (category == categoryTypes.end()) fail("unknown category " + q.category);
    for (const auto& code : types) {
        if (!category->second.count(code)) fail("exam type " + code + " is not one of category " + q.category + "'s");
    }
    if (!q.image.empty()) {
        const auto dot = q.image.find('.');
        if (dot == std::string::npos || dot == 0 || q.image.size() - dot != 4 ||
            q.image.find_first_not_of("0123456789") != dot) {
            fail("image must be a picture number and a four-character extension, like 1228.jpg");
        }
    }
}

std::string inFile(const SourceFile& file, const std::string& message) {
    return file.name.empty() ? message : file.name + ": " + message;
}

// basis, the rule an answer rests on, is there for whoever checks the answers; the bank does not hold it.
constexpr std::string_view kQuestionKeys[] = {"id",     "kind",  "types",    "category", "text",       "options",
                                              "answer", "image", "keypoint", "basis",    "explanation"};

Question readQuestion(const YAML::Node& node, std::set<std::int64_t>& ids, const std::set<std::string>& typeCodes,
                      const std::map<std::string, std::set<std::string>>& categoryTypes) {
    Question q;
    try {
        q.id = node["id"].as<std::int64_t>();
    } catch (const YAML::Exception&) {
        throw Error("line " + std::to_string(node.Mark().line + 1) + ": a question needs a whole-number id");
    }
    // Before the fields are read, so that a misspelt one is named as such rather than as missing.
    refuseUnknownKeys(node, kQuestionKeys, "question " + std::to_string(q.id));
    if (q.id < 1 || !ids.insert(q.id).second)
        throw Error("question " + std::to_string(q.id) + ": id not positive or used twice");
    q.kind = text(node, "kind");
    q.types = text(node, "types");
    q.category = text(node, "category");
    q.text = text(node, "text");
    q.answer = text(node, "answer");
    q.image = text(node, "image", false);
    q.keyPoint = text(node, "keypoint", false);
    q.explanation = text(node, "explanation", false);
    if (const YAML::Node options = node["options"]; options && !options.IsNull()) {
        if (!options.IsSequence())
            throw Error("line " + std::to_string(options.Mark().line + 1) + ": 'options' must be a list of texts");
        for (const auto& option : options) {
            if (!option.IsNull() && !option.IsScalar())
                throw Error("line " + std::to_string(option.Mark().line + 1) + ": an option must be text");
            q.options.push_back(option.IsNull() ? std::string() : option.Scalar());
        }
    }
    checkQuestion(q, typeCodes, categoryTypes);
    // Every question teaches why its answer is right.
    if (q.explanation.empty()) throw Error("question " + std::to_string(q.id) + ": no explanation");
    return q;
}

void bindScrambled(SqliteFile::Statement& stmt, int index, const std::string& plain, std::uint8_t seed) {
    stmt.bindBlob(index, scrambleText(utf8ToGbk(plain), seed));
}

std::string buildDate();

void fill(SqliteFile& db, const BankSource& source) {
    db.exec("begin");
    db.exec(schema::kCreateTables);
    SqliteFile::Statement types(db, "insert into tmlx(Dm, Mc) values(?1, ?2)");
    for (const auto& t : source.types) {
        types.bind(1, t.code);
        types.bind(2, t.name);
        types.run();
    }
    SqliteFile::Statement categories(db, "insert into Tmfl(Dm, Mc, kslx) values(?1, ?2, ?3)");
    for (const auto& c : source.categories) {
        categories.bind(1, c.code);
        categories.bind(2, c.name);
        categories.bind(3, c.types);
        categories.run();
    }
    SqliteFile::Statement questions(
        db,
        "insert into word(Id, Tm, Tmlx, kslx, tmfldm, zdtm, HD1, HD2, HD3, HD4, DA, image, jx) "
        "values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    for (const auto& q : source.questions) {
        // The seed only varies the stored form; deriving it from the id keeps builds reproducible.
        auto seed = [&](int column) { return static_cast<std::uint8_t>(q.id * 31 + column * 7); };
        questions.bind(1, q.id);
        bindScrambled(questions, 2, q.text, seed(0));
        questions.bind(3, q.kind);
        questions.bind(4, q.types);
        questions.bind(5, q.category);
        questions.bind(6, q.keyPoint);
        for (int i = 0; i < 4; ++i) {
            const std::string option = i < static_cast<int>(q.options.size()) ? q.options[static_cast<size_t>(i)] : "";
            bindScrambled(questions, 7 + i, option, seed(i + 1));
        }
        questions.bind(11, q.answer);
        questions.bind(12, q.image);
        bindScrambled(questions, 13, q.explanation, seed(5));
        try {
            questions.run();
        } catch (const Error& e) {
            throw Error("question " + std::to_string(q.id) + ": " + e.what());
        }
    }
    db.exec(schema::kCreateIndexes);
    SqliteFile::Statement version(db, "insert into tkbb(nrbb, scrq) values(?1, ?2)");
    version.bind(1, contentVersionOf(db));
    version.bind(2, buildDate());
    version.run();
    db.exec("pragma user_version = " + std::to_string(schema::kSchemaVersion));
    db.exec("commit");
}

// Today, or the day SOURCE_DATE_EPOCH names, so that a package build can be repeated byte for byte.
std::string buildDate() {
    using namespace std::chrono;
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) now = std::strtoll(epoch, nullptr, 10);
    // The calendar of the standard library, which every system has; gmtime_r is not on Windows.
    const year_month_day day{floor<days>(system_clock::from_time_t(now))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

}  // namespace

BankSource parseBankSource(const std::vector<SourceFile>& files) {
    constexpr std::string_view kFileKeys[] = {"types", "categories", "questions"};
    constexpr std::string_view kTypeKeys[] = {"code", "name"};
    constexpr std::string_view kCategoryKeys[] = {"code", "name", "types"};
    std::vector<YAML::Node> roots;
    for (const auto& file : files) {
        try {
            roots.push_back(YAML::Load(file.text));
        } catch (const YAML::Exception& e) {
            throw Error(inFile(file, e.what()));
        }
        if (!roots.back().IsMap() && !roots.back().IsNull()) {
            throw Error(inFile(file, "the source must hold types, categories and questions"));
        }
    }
    BankSource source;
    std::set<std::string> typeCodes;
    std::map<std::string, std::set<std::string>> categoryTypes;
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            // A misspelt list would leave out every one of its entries.
            if (roots[i].IsMap()) refuseUnknownKeys(roots[i], kFileKeys, "");
            for (const auto& node : entriesOf(roots[i], "types")) {
                const std::string code = text(node, "code");
                refuseUnknownKeys(node, kTypeKeys, "exam type " + code);
                source.types.push_back({code, text(node, "name")});
                if (!typeCodes.insert(source.types.back().code).second)
                    throw Error("exam type " + source.types.back().code + " twice");
            }
            for (const auto& node : entriesOf(roots[i], "categories")) {
                const std::string code = text(node, "code");
                refuseUnknownKeys(node, kCategoryKeys, "category " + code);
                source.categories.push_back({code, text(node, "name"), text(node, "types")});
                const Category& category = source.categories.back();
                if (categoryTypes.count(category.code)) throw Error("category " + category.code + " twice");
                categoryTypes[category.code] = splitCodes(category.types);
            }
        } catch (const Error& e) {
            throw Error(inFile(files[i], e.what()));
        }
    }
    std::set<std::int64_t> ids;
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            for (const auto& node : entriesOf(roots[i], "questions"))
                source.questions.push_back(readQuestion(node, ids, typeCodes, categoryTypes));
        } catch (const Error& e) {
            throw Error(inFile(files[i], e.what()));
        }
    }
    if (source.types.empty() || source.questions.empty()) throw Error("the source holds no exam type or no question");
    return source;
}

BankSource readBankSource(const std::vector<std::string>& paths) {
    std::vector<SourceFile> files;
    for (const auto& path : paths) {
        std::ifstream in(toPath(path), std::ios::binary);
        if (!in) throw Error("cannot read " + path);
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({path, text.str()});
    }
    return parseBankSource(files);
}

BankSource parseBankSource(const std::string& yamlText) { return parseBankSource({SourceFile{"", yamlText}}); }

void writeBank(const BankSource& source, const std::string& path) {
    const std::string temporary = path + ".building";
    std::error_code ignored;
    std::filesystem::remove(toPath(temporary), ignored);
    try {
        {
            SqliteFile db(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            fill(db, source);
        }
        if (!placeFile(temporary, path, Placing::Replace)) throw Error("cannot replace " + path);
    } catch (...) {
        std::filesystem::remove(toPath(temporary), ignored);
        throw;
    }
}

}  // namespace zuvo
