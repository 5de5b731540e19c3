// SPDX-License-Identifier: MIT
// Hands in mock exams over the bank in the folder given, one paper per exam type, forever, until it is killed. The
// exams go into the record file beside the bank.
#include <cstdio>
#include <exception>

#include "bank/data_module.h"
#include "bank/schema.h"
#include "bank/statements.h"
#include "base/error.h"
#include "base/paths.h"
#include "core/main_window.h"
#include "core/text.h"
#include "tests/support/child_process.h"
#include "tests/support/window_logic.h"

namespace {

using namespace zuvo;

// An answer other than the standard one, of the kind the question takes.
std::string wrongAnswer(const std::string& kind, const std::string& standard) {
    if (kind == "pd") return standard == "对" ? "错" : "对";
    return standard == "A" ? "B" : "A";
}

class Worker {
  public:
    explicit Worker(const std::string& folder) : window_(folder) {
        main_.FormCreate();
        main_.xunhuanWord(1);
    }

    [[noreturn]] void run() {
        const ComboBox& types = main_.selTm.form.ComboBoxEx1;
        if (types.items.empty()) throw Error("the bank holds no exam type");
        for (;;) {
            for (size_t i = 0; i < types.items.size(); ++i) {
                // A paper handed in by an earlier, killed run stays handed in: this run goes on after it.
                const std::string code = parseTypeCaption(types.items[i]).code;
                if (!marked(code)) handIn(static_cast<int>(i), code);
            }
            clearAllMarks();
        }
    }

  private:
    bool marked(const std::string& code) {
        Query probe(data_.ADOConnection1);
        probe.reopen(statements::keyPointsOfType(code));
        return probe.recordCount() > 0;
    }

    void handIn(int type, const std::string& code) {
        main_.selTm.form.ComboBoxEx1.itemIndex = type;
        main_.selTm.BtnKsClick();
        // A set-up that draws no paper leaves the last one in place, handed in already.
        if (main_.state.handedIn() || main_.state.KslxDm != code) throw Error("no paper of " + code);
        // Each answer moves the exam on by itself; the last one stays on the last question.
        for (int n = 1; n <= main_.state.TmCount; ++n) {
            main_.procJudRw(wrongAnswer(trim(data_.ADOWord.fieldByName("Tmlx")), main_.form.lbDA.caption));
        }
        main_.BtnExitClick();
        if (!main_.state.handedIn()) throw Error("the paper was not handed in");
        // A notice only comes on a path the worker never means to take.
        if (!platform_.messages.empty()) throw Error(platform_.messages.front());
        // Nobody reads the boxes and pauses: kept for one paper only, the worker runs until it is killed.
        platform_.questions.clear();
        platform_.delays.clear();
    }

    // The key points and the exam record go together, as a hand-in writes them: one transaction over the bank and
    // the record file, which the hand-ins have attached by now.
    void clearAllMarks() {
        Connection& bank = data_.ADOConnection1;
        if (!bank.attached(schema::kRecordSchema)) throw Error("the hand-ins reached no record file");
        bank.transaction([&bank] {
            bank.run(Statement{{}, "update word set zdtm = ''", {}});
            bank.run(Statement{{}, "delete from jl.ksjl", {}});
        });
    }

    // Boxes answer OK at once, and the exam's pause after an answer takes no time; the clock stands still, so the
    // time of a paper never runs out.
    test::WindowLogic window_;
    DataModule& data_ = window_.data;
    test::FakePlatform& platform_ = window_.platform;
    MainWindowLogic& main_ = window_.main;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = commandLine(argc, argv);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: hand_in_worker BANK_FOLDER\n");
        return 2;
    }
    try {
        Worker(args[1]).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hand_in_worker: %s\n", e.what());
        return 1;
    }
}
