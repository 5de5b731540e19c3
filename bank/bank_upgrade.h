// SPDX-License-Identifier: MIT
// A learner's bank across versions of the bundled one: the versions a bank file carries, and a new copy of the
// bundled bank that keeps what the learner earned in the old one.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/error.h"

namespace zuvo {

struct BankVersion {
    int schema = 0;       // 0 for a bank from before versions
    std::string content;  // empty for a bank from before versions

    bool operator==(const BankVersion&) const = default;
};

// True for a bank written by a newer release of the program, at a schema version this one does not know: such a
// bank is read as far as it can be and never rewritten, since a rewrite drops what the older program cannot see.
bool newerThanProgram(const BankVersion& version);

// The refusal to upgrade a bank from a newer release; what() names both versions and the bank.
class NewerBankError : public Error {
  public:
    NewerBankError(int bankSchema, const std::string& path);
    int bankSchema() const { return bankSchema_; }

  private:
    int bankSchema_;
};

// The versions of the bank at path. Throws Error with the engine's message and the path when the file is no
// readable bank. A hot journal left by a crash is rolled back first, as any connection would.
BankVersion readBankVersion(const std::string& path);

class SqliteFile;

// The content version a bank's builder writes: a digest of every value of the tables the question source makes, in
// row order. Two builds of one source agree; any change of what the bank holds, in any column, gives another.
std::string contentVersionOf(SqliteFile& bank);

// Reads every page of the bank at path; throws Error with the path when any is damaged or cannot be read.
void checkBank(const std::string& path);

// What of the old bank's own the new copy does not hold. Views and triggers are the old file's SQL, which the
// upgrade never runs; a table is left when its rows cannot be read (a full-text table of a module this engine
// lacks) or it has no column to carry.
struct LeftBehind {
    enum class Kind { View, Trigger, Table };
    Kind kind;
    std::string name;
    std::string why;  // for a table, the engine's message; empty for a view or a trigger
};

struct UpgradeReport {
    std::vector<LeftBehind> leftBehind;  // tables, then views, then triggers, each by name
};

// How long an upgrade may work before it gives up: far beyond any real bank's, short enough that a file made to
// keep the engine busy costs one wait and a message, not a program that never starts.
inline constexpr std::chrono::milliseconds kUpgradeTimeLimit = std::chrono::seconds(20);

// Writes at out a copy of the bundled bank that carries over from the old bank what is the learner's: the
// key-point flag of every question still in the bundled bank (of a question the old bank holds twice, a key point
// if either is), the rows the learner added (no exam type, no kind), and every table the question source does not
// make, rows and all. A question the bundled bank dropped takes its key point with it. What the bundled bank holds
// of the learner's own is replaced by the old bank's, so that an upgrade run twice, or from a bank onto itself,
// doubles nothing. Out appears whole or not at all and may be old itself; old is only read, and nothing of it runs
// as SQL: each table is made anew from its column names and declared types, without its constraints and indexes.
//
// Throws Error naming the file at fault, with nothing written at out: a damaged old bank, one in which word, tmlx
// or Tmfl is not a table, one of a newer release (NewerBankError), an upgrade that takes longer than limit. Works
// through out + ".upgrading", made anew for every upgrade: one upgrade of a file at a time.
UpgradeReport upgradeBank(const std::string& oldPath, const std::string& bundledPath, const std::string& outPath,
                          std::chrono::milliseconds limit = kUpgradeTimeLimit);

}  // namespace zuvo
