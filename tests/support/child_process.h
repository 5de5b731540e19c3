// SPDX-License-Identifier: MIT
// Programs that the tests start, kill and wait for: the crash workers, the bank tool, a process that holds a lock.
// One interface; POSIX spawn and signals on Linux, CreateProcessW and TerminateProcess on Windows.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::test {

// How a child process ended.
struct Ending {
    bool killed = false;  // by a kill: SIGKILL, or TerminateProcess with the code kill() gives
    bool exited = false;  // by itself, with `code`
    int code = 0;
    std::string describe() const;
};

struct ChildStreams {
    // A pipe to the child's standard input and one from its standard output, for receive() and closeInput().
    bool talk = false;
    // A file made anew for the child's standard error; empty: the test's own.
    std::string errorsTo;

    static ChildStreams talking() {
        ChildStreams streams;
        streams.talk = true;
        return streams;
    }
    static ChildStreams errorsInto(std::string file) {
        ChildStreams streams;
        streams.errorsTo = std::move(file);
        return streams;
    }
};

// A running program, started from its path and its arguments (UTF-8, passed to it unchanged whatever they hold).
// Throws std::runtime_error when it cannot be started. Killed and waited for when destroyed, unless waited for.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& command, const ChildStreams& streams = {});
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess& operator=(ChildProcess&&) = delete;

    // Ends it at once, wherever it is, as a crash or a power cut would: nothing of its own runs after. Nothing when
    // it has ended already.
    void kill();
    Ending wait();
    // Nothing when it still runs after `limit`.
    std::optional<Ending> waitFor(std::chrono::milliseconds limit);

    // The next byte of its standard output; 0 once it closed it.
    char receive();
    // Closes its standard input: a child that reads it sees the end.
    void closeInput();

  private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

// Runs body with an ordinary user's rights, for a test of a file that may not be written: here, where this user
// cannot write a read-only file. Root can, so as root body runs in a forked process that gave the folder to user
// nobody and became it; a failure there fails the test. Windows refuses a read-only file to everyone, but Wine run
// by root does not: there the test is skipped.
void asOrdinaryUser(const std::string& dir, const std::function<void()>& body);

}  // namespace zuvo::test
