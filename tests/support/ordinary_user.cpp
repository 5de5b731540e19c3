// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/paths.h"
#include "tests/support/child_process.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zuvo::test {

namespace fs = std::filesystem;

namespace {

// Whether this user writes a file that is read-only.
bool writesReadOnlyFiles(const std::string& dir) {
    const fs::path probe = toPath(dir) / "read-only-probe";
    std::ofstream(probe).put('x');
    fs::permissions(probe, fs::perms::owner_read);
    const bool written = std::ofstream(probe, std::ios::app).put('x').flush().good();
    fs::permissions(probe, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(probe);
    return written;
}

}  // namespace

void asOrdinaryUser(const std::string& dir, const std::function<void()>& body) {
    if (!writesReadOnlyFiles(dir)) return body();
#ifdef _WIN32
    // Windows refuses a read-only file to everyone; Wine run by root does not, and has no other user to become.
    GTEST_SKIP() << "this user writes read-only files, which Windows lets no one do";
#else
    constexpr uid_t kNobody = 65534;
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    for (const auto& entry : fs::directory_iterator(dir)) ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
    // The body is code of this test, not a program: it runs in a copy of this process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
        if (dropped) body();
        _exit(!dropped || testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the ordinary user's part failed, see above";
#endif
}

}  // namespace zuvo::test
