// SPDX-License-Identifier: MIT
// The one way files are written: whole, under a temporary name first, then put in place in one step.
#include "base/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/paths.h"
#include "tests/support/test_bank.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(toPath(path), std::ios::binary) << bytes;
}

std::string read(const std::string& path) {
    std::ifstream in(toPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PlaceCase {
    const char* name;
    const char* before;  // nullptr: no file at the target
    bool temporaryWritten;
    Placing placing;
    bool placed;
    const char* after;  // nullptr: still no file at the target
};

class PlaceFile : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceFile, PutsTheWholeFileOrLeavesTheTargetAsItWas) {
    const PlaceCase& c = GetParam();
    test::TestBank scratch;
    // A learner whose user name is Chinese has a Chinese folder; the system must be given it as such.
    for (const std::string& folder : {scratch.dir(), scratch.dir() + "/学员"}) {
        SCOPED_TRACE(folder);
        fs::create_directories(toPath(folder));
        const std::string target = folder + "/目标";
        const std::string temporary = target + ".new";
        if (c.before) write(target, c.before);
        if (c.temporaryWritten) write(temporary, "new");

        EXPECT_EQ(placeFile(temporary, target, c.placing), c.placed);
        EXPECT_FALSE(fs::exists(toPath(temporary))) << "the temporary name is gone either way";
        if (c.after) {
            EXPECT_EQ(read(target), c.after);
        } else {
            EXPECT_FALSE(fs::exists(toPath(target)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceFile,
    testing::Values(PlaceCase{"replace_an_older_file", "old", true, Placing::Replace, true, "new"},
                    PlaceCase{"replace_nothing", nullptr, true, Placing::Replace, true, "new"},
                    PlaceCase{"keep_an_existing_file", "old", true, Placing::KeepExisting, true, "old"},
                    PlaceCase{"keep_nothing", nullptr, true, Placing::KeepExisting, true, "new"},
                    PlaceCase{"no_temporary_replaces_nothing", "old", false, Placing::Replace, false, "old"},
                    PlaceCase{"no_temporary_places_nothing", nullptr, false, Placing::KeepExisting, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Replacing, WritesTheBytesOrNothing) {
    test::TestBank folder;
    fs::create_directories(toPath(folder.dir() + "/学员"));
    const std::string path = folder.dir() + "/学员/横幅.txt";
    write(path, "old");
    // Bytes as they are, line ends and a zero byte included: nothing translates them on any system.
    const std::string bytes("new\0\r\nbytes\n", 13);
    EXPECT_TRUE(replaceFile(path, bytes));
    EXPECT_EQ(read(path), bytes);
    EXPECT_FALSE(fs::exists(toPath(path + ".part")));

    const std::string nowhere = folder.dir() + "/missing/banner.txt";
    EXPECT_FALSE(replaceFile(nowhere, "new"));
    EXPECT_EQ(errno, ENOENT) << "the reason stays readable";
    EXPECT_FALSE(fs::exists(toPath(nowhere + ".part")));
}

TEST(CreateNew, RemovesWhatIsThereAndMakesTheFileAnew) {
    test::TestBank folder;
    const std::string path = folder.dir() + "/Word.mdb.bak.new";
    write(path, "a leftover of a killed start");
    const int fd = createNew(path, kLearnerFileMode);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_TRUE(writeAll(fd, "fresh", 5));
    OpenFile(fd).close();
    EXPECT_EQ(read(path), "fresh");

    EXPECT_TRUE(createIfAbsent(path));
    EXPECT_EQ(read(path), "fresh") << "a file already there stays as it is";
    EXPECT_TRUE(createIfAbsent(folder.dir() + "/Record.db"));
    EXPECT_TRUE(fs::is_regular_file(toPath(folder.dir() + "/Record.db")));
    EXPECT_FALSE(createIfAbsent(folder.dir() + "/missing/Record.db"));
}

TEST(OpenToRead, ReadsAFileAndSaysWhyNot) {
    test::TestBank folder;
    const std::string path = folder.dir() + "/source";
    const std::string bytes = std::string(200000, 'x') + "end";
    write(path, bytes);
    std::string pattern = folder.dir() + "/copy.XXXXXX";
    OpenFile from(openToRead(path));
    OpenFile to(createUnique(pattern));
    ASSERT_GE(from.get(), 0);
    ASSERT_GE(to.get(), 0);
    std::string other = folder.dir() + "/copy.XXXXXX";
    OpenFile second(createUnique(other));
    EXPECT_NE(other, pattern) << "two unique files, two names";
    EXPECT_EQ(copyAll(from.get(), to.get()), Copied::All);
    EXPECT_TRUE(to.close());
    EXPECT_EQ(read(pattern), bytes);

    EXPECT_EQ(openToRead(folder.dir() + "/missing"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(removeFile(folder.dir() + "/missing"));
    EXPECT_TRUE(removeFile(pattern));
    EXPECT_FALSE(fs::exists(toPath(pattern)));
}

#ifndef _WIN32
TEST(Replacing, NeverWritesThroughALinkAndKeepsTheLearnersPermissions) {
    test::TestBank folder;
    const std::string path = folder.dir() + "/Setting.ini";
    const std::string outside = folder.dir() + "/outside";
    write(outside, "not ours");
    fs::create_symlink(toPath(outside), path + ".part");
    // Whatever the umask allows, a new file is no more open than the learner's own files.
    const mode_t umask = ::umask(0);
    EXPECT_TRUE(replaceFile(path, "new"));
    EXPECT_EQ(fs::status(toPath(path)).permissions(), static_cast<fs::perms>(0644));
    // A learner who closed the file to others keeps it closed.
    fs::permissions(toPath(path), static_cast<fs::perms>(0600));
    EXPECT_TRUE(replaceFile(path, "newer"));
    ::umask(umask);
    EXPECT_EQ(fs::status(toPath(path)).permissions(), static_cast<fs::perms>(0600));
    EXPECT_EQ(test::fileBytes(path), "newer");
    EXPECT_EQ(test::fileBytes(outside), "not ours");
}
#else
// Windows keeps one bit of a mode, read-only, and refuses to replace such a file where the user's rights are
// checked (an administrator's Wine replaces it): either way the file is the old one or the new one, still read-only.
TEST(Replacing, KeepsAReadOnlyFileReadOnlyAndWhole) {
    test::TestBank folder;
    const std::string path = folder.dir() + "/Setting.ini";
    write(path, "old");
    fs::permissions(toPath(path), fs::perms::owner_write, fs::perm_options::remove);
    const bool replaced = replaceFile(path, "new");
    EXPECT_EQ(read(path), replaced ? "new" : "old");
    EXPECT_EQ(fs::status(toPath(path)).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_FALSE(fs::exists(toPath(path + ".part")));
    fs::permissions(toPath(path), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(replaceFile(path, "newer"));
    EXPECT_EQ(read(path), "newer");
}
#endif

TEST(FolderLock, ManyShareItOneHoldsItAloneAndAWaitingShareFollowsTheOne) {
    test::TestBank folder;
    {
        FolderLock first(folder.dir());
        FolderLock second(folder.dir());
        first.share();
        second.share();
        EXPECT_FALSE(FolderLock(folder.dir()).tryAlone()) << "two holders share it";
        first = FolderLock();
        EXPECT_FALSE(FolderLock(folder.dir()).tryAlone()) << "one holder still shares it";
    }
    FolderLock alone(folder.dir());
    ASSERT_TRUE(alone.tryAlone()) << "the holders are gone";
    EXPECT_FALSE(FolderLock(folder.dir()).tryAlone());

    std::atomic<bool> shared = false;
    std::thread waiting([&] {
        FolderLock lock(folder.dir());
        lock.share();
        shared = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(shared) << "shared while another holds it alone";
    alone.share();
    waiting.join();
    EXPECT_TRUE(shared);
}

// Another process holding a folder, shared or alone, until it is killed.
class Holder {
  public:
    Holder(const std::string& folder, bool alone);
    ~Holder() { kill(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    // Whether it got the folder the way it asked for.
    bool held() const { return answer_ == 'y'; }
    void kill();

  private:
    char answer_ = 0;
#ifdef _WIN32
    PROCESS_INFORMATION process_{};
#else
    pid_t pid_ = -1;
#endif
};

#ifdef _WIN32

constexpr const wchar_t* kHoldFolder = L"ZUVO_TEST_HOLD_FOLDER";
constexpr const wchar_t* kHoldAlone = L"ZUVO_TEST_HOLD_ALONE";

// The holder is this program again, started with the folder in its environment: it holds the folder before any test
// runs, says how on its output, and waits to be killed.
const bool kHolding = [] {
    const wchar_t* folder = ::_wgetenv(kHoldFolder);
    if (!folder || !*folder) return false;
    FolderLock lock(narrow(folder));
    const wchar_t* alone = ::_wgetenv(kHoldAlone);
    const bool held = alone && *alone ? lock.tryAlone() : (lock.share(), true);
    std::fputc(held ? 'y' : 'n', stdout);
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return true;
}();

Holder::Holder(const std::string& folder, bool alone) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    wchar_t program[MAX_PATH];
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    ::_wputenv_s(kHoldFolder, widen(folder).c_str());
    ::_wputenv_s(kHoldAlone, alone ? L"1" : L"");
    const bool started =
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process_);
    ::_wputenv_s(kHoldFolder, L"");
    ::CloseHandle(writeEnd);
    DWORD got = 0;
    if (started) ::ReadFile(readEnd, &answer_, 1, &got, nullptr);
    ::CloseHandle(readEnd);
}

void Holder::kill() {
    if (!process_.hProcess) return;
    ::TerminateProcess(process_.hProcess, 1);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
    process_ = {};
}

#else

Holder::Holder(const std::string& folder, bool alone) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        FolderLock lock(folder);
        const bool held = alone ? lock.tryAlone() : (lock.share(), true);
        const char answer = held ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) == 1) ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    if (pid_ > 0 && ::read(ready[0], &answer_, 1) != 1) answer_ = 0;
    ::close(ready[0]);
}

void Holder::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

#endif

TEST(FolderLock, AnotherProcessHoldsItUntilItEndsKilledOrNot) {
    test::TestBank folder;
    {
        Holder sharing(folder.dir(), false);
        ASSERT_TRUE(sharing.held());
        FolderLock mine(folder.dir());
        EXPECT_FALSE(mine.tryAlone()) << "shared by another process";
        mine.share();
        EXPECT_FALSE(Holder(folder.dir(), true).held()) << "shared by two processes";
        sharing.kill();
        EXPECT_FALSE(Holder(folder.dir(), true).held()) << "still shared by this one";
    }
    Holder alone(folder.dir(), true);
    ASSERT_TRUE(alone.held()) << "nobody holds it any more";
    EXPECT_FALSE(FolderLock(folder.dir()).tryAlone());
    alone.kill();
    EXPECT_TRUE(FolderLock(folder.dir()).tryAlone()) << "a killed holder lets it go";
}

}  // namespace
}  // namespace zuvo
