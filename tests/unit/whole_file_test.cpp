// SPDX-License-Identifier: MIT
// The one way files are written: whole, under a temporary name first, then put in place in one step.
#include "base/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/test_bank.h"

namespace zuvo {
namespace {

namespace fs = std::filesystem;

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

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
    test::TestBank folder;
    const std::string target = folder.dir() + "/target";
    const std::string temporary = target + ".new";
    if (c.before) write(target, c.before);
    if (c.temporaryWritten) write(temporary, "new");

    EXPECT_EQ(placeFile(temporary, target, c.placing), c.placed);
    EXPECT_FALSE(fs::exists(temporary)) << "the temporary name is gone either way";
    if (c.after) {
        EXPECT_EQ(test::fileBytes(target), c.after);
    } else {
        EXPECT_FALSE(fs::exists(target));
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

TEST(ReplaceFile, WritesTheBytesOrNothing) {
    test::TestBank folder;
    const std::string path = folder.dir() + "/banner.txt";
    write(path, "old");
    EXPECT_TRUE(replaceFile(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(test::fileBytes(path), std::string("new\0bytes", 9));
    EXPECT_FALSE(fs::exists(path + ".part"));

    const std::string nowhere = folder.dir() + "/missing/banner.txt";
    EXPECT_FALSE(replaceFile(nowhere, "new"));
    EXPECT_FALSE(fs::exists(nowhere + ".part"));
}

TEST(ReplaceFile, NeverWritesThroughALinkAndKeepsTheLearnersPermissions) {
    test::TestBank folder;
    const std::string path = folder.dir() + "/Setting.ini";
    const std::string outside = folder.dir() + "/outside";
    write(outside, "not ours");
    fs::create_symlink(outside, path + ".part");
    // Whatever the umask allows, a new file is no more open than the learner's own files.
    const mode_t umask = ::umask(0);
    EXPECT_TRUE(replaceFile(path, "new"));
    EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0644));
    // A learner who closed the file to others keeps it closed.
    fs::permissions(path, static_cast<fs::perms>(0600));
    EXPECT_TRUE(replaceFile(path, "newer"));
    ::umask(umask);
    EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0600));
    EXPECT_EQ(test::fileBytes(path), "newer");
    EXPECT_EQ(test::fileBytes(outside), "not ours");
}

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

}  // namespace
}  // namespace zuvo
