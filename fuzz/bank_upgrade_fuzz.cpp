// SPDX-License-Identifier: MIT
// Fuzzes the upgrade of a learner's copy: the input is the old Word.mdb (the damaged banks of bank_file_fuzz serve
// as its seeds), upgraded against a small bundled bank. Either the upgrade fails with Error and writes nothing, or
// it writes a sound bank of the bundled bank's version; and it always ends within its time limit.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bank/bank_upgrade.h"
#include "bank/sqlite_file.h"
#include "base/error.h"
#include "fuzz/scratch_folder.h"
#include "tools/bank_source.h"

namespace {

zuvo::Question question(std::int64_t id, const char* kind, const char* answer) {
    zuvo::Question q;
    q.id = id;
    q.kind = kind;
    q.types = "C1";
    q.category = "01";
    q.text = "题目";
    if (q.kind == "xz") q.options = {"甲", "乙", "丙", "丁"};
    q.answer = answer;
    q.explanation = "解析";
    return q;
}

std::string bundledBank(const zuvo::fuzz::ScratchFolder& folder) {
    zuvo::BankSource source;
    source.types = {{"C1", "小型汽车"}};
    source.categories = {{"01", "道路交通安全法律法规", "C1"}};
    source.questions = {question(1, "xz", "B"), question(2, "pd", "对"), question(3, "xz", "D")};
    const std::string path = folder.dir + "/Word.mdb";
    zuvo::writeBank(source, path);
    return path;
}

}  // namespace

// Input: the bytes of the learner's Word.mdb.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const zuvo::fuzz::ScratchFolder installed("zuvo-fuzz-bundled");
    static const std::string bundled = bundledBank(installed);
    static const zuvo::BankVersion bundledVersion = zuvo::readBankVersion(bundled);
    static const zuvo::fuzz::ScratchFolder folder("zuvo-fuzz-upgrade");
    folder.clear();
    const std::string copy = folder.dir + "/Word.mdb";
    const std::string out = folder.dir + "/Up.mdb";
    std::ofstream(copy, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    try {
        // Well within the fuzzer's time-out for one input.
        zuvo::upgradeBank(copy, bundled, out, std::chrono::seconds(2));
    } catch (const zuvo::Error&) {
        // A refused copy: the expected outcome for most inputs, as long as nothing was written.
        if (std::filesystem::exists(out) || std::filesystem::exists(out + ".upgrading")) std::abort();
        return 0;
    }
    zuvo::SqliteFile result(out, SQLITE_OPEN_READONLY);
    if (result.value("pragma integrity_check") != "ok") std::abort();
    if (zuvo::readBankVersion(out) != bundledVersion) std::abort();
    return 0;
}
