// SPDX-License-Identifier: MIT
#include "tests/support/test_bank.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "base/paths.h"

namespace zuvo::test {

Question choice(std::int64_t id, std::string text, std::vector<std::string> options, std::string answer,
                std::string image) {
    Question q;
    q.id = id;
    q.kind = "xz";
    q.types = "C1";
    q.category = "01";
    q.text = std::move(text);
    q.options = std::move(options);
    q.answer = std::move(answer);
    q.image = std::move(image);
    return q;
}

Question trueFalse(std::int64_t id, std::string text, std::string answer, std::string image) {
    Question q = choice(id, std::move(text), {}, std::move(answer), std::move(image));
    q.kind = "pd";
    return q;
}

BankSource shippedSource(const std::string& projectDir) {
    const std::filesystem::path dir = toPath(projectDir);
    std::vector<std::string> questionFiles;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data/questions")) {
        if (entry.path().extension() == ".yaml") questionFiles.push_back(fromPath(entry.path()));
    }
    std::sort(questionFiles.begin(), questionFiles.end());
    questionFiles.insert(questionFiles.begin(), fromPath(dir / "data/bank.yaml"));
    return readBankSource(questionFiles);
}

BankSource sourceWith(std::vector<Question> questions) {
    BankSource source;
    source.types = {{"C1", "小型汽车"}, {"A1", "大型客车"}};
    source.categories = {{"01", "道路交通安全法律法规", "C1,A1"}, {"02", "道路交通信号", "C1,A1"}};
    source.questions = std::move(questions);
    return source;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(toPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(toPath(path), std::ios::binary) << bytes;
}

// The folder's name is Chinese, so every test that keeps its files here also shows that a path beyond ASCII reaches
// the system intact, as a learner's data folder under a Chinese user name must.
TestBank::TestBank() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir = temporary / toPath("zuvo-test-题库-" + std::to_string(random() % 1000000000));
        // Made here and now, never one already there: another test's folder is not ours to fill or remove.
        if (std::filesystem::create_directory(dir)) {
            dir_ = fromPath(dir);
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TestBank::TestBank(const BankSource& source) : TestBank() { writeBank(source, path()); }

TestBank::~TestBank() {
    std::error_code ignored;
    std::filesystem::remove_all(toPath(dir_), ignored);
}

void TestBank::exec(const std::string& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(path().c_str(), &db);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string why = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(why);
}

void TestBank::writeFile(const std::string& bytes) const { writeBytes(path(), bytes); }

}  // namespace zuvo::test
