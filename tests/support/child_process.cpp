// SPDX-License-Identifier: MIT
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zuvo::test {

namespace {

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

struct ChildProcess::Handles {
    pid_t pid = -1;
    int input = -1;   // the write end of the child's standard input
    int output = -1;  // the read end of its standard output
    std::optional<Ending> ended;

    ~Handles() {
        closeFd(input);
        closeFd(output);
    }
};

namespace {

Ending endingOf(int status) {
    Ending ending;
    ending.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ending.exited = WIFEXITED(status);
    ending.code = ending.exited ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : status;
    return ending;
}

// Closes what a failed start leaves open, and keeps the first error.
class Spawn {
  public:
    Spawn() { posix_spawn_file_actions_init(&actions); }
    ~Spawn() {
        posix_spawn_file_actions_destroy(&actions);
        for (int& fd : childEnds) closeFd(fd);
    }
    posix_spawn_file_actions_t actions;
    int childEnds[2] = {-1, -1};
};

}  // namespace

std::string Ending::describe() const {
    if (killed) return "was killed";
    if (exited) return "exited by itself with status " + std::to_string(code);
    return "died of signal " + std::to_string(code);
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildStreams& streams)
    : handles_(std::make_unique<Handles>()) {
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Spawn spawn;
    if (streams.talk) {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
        spawn.childEnds[0] = in[0];
        handles_->input = in[1];
        if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
        spawn.childEnds[1] = out[1];
        handles_->output = out[0];
        // dup2 leaves the copy open across exec; the originals close with it.
        posix_spawn_file_actions_adddup2(&spawn.actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&spawn.actions, out[1], STDOUT_FILENO);
    }
    if (!streams.errorsTo.empty()) {
        posix_spawn_file_actions_addopen(&spawn.actions, STDERR_FILENO, streams.errorsTo.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const int failed = posix_spawn(&handles_->pid, argv[0], &spawn.actions, nullptr, argv.data(), environ);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + command.at(0) + ": " + std::strerror(failed));
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept = default;

ChildProcess::~ChildProcess() {
    if (!handles_) return;  // moved from
    kill();
    wait();
}

void ChildProcess::kill() {
    if (!handles_->ended) ::kill(handles_->pid, SIGKILL);
}

Ending ChildProcess::wait() {
    while (!handles_->ended) {
        int status = 0;
        const pid_t got = waitpid(handles_->pid, &status, 0);
        if (got == handles_->pid) {
            handles_->ended = endingOf(status);
        } else if (got == -1 && errno != EINTR) {
            throw std::runtime_error(std::string("lost a child process: ") + std::strerror(errno));
        }
    }
    return *handles_->ended;
}

std::optional<Ending> ChildProcess::waitFor(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!handles_->ended) {
        int status = 0;
        const pid_t got = waitpid(handles_->pid, &status, WNOHANG);
        if (got == handles_->pid) {
            handles_->ended = endingOf(status);
        } else if (got == -1 && errno != EINTR) {
            throw std::runtime_error(std::string("lost a child process: ") + std::strerror(errno));
        } else if (std::chrono::steady_clock::now() >= until) {
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return handles_->ended;
}

char ChildProcess::receive() {
    char byte = 0;
    ssize_t got = 0;
    do {
        got = ::read(handles_->output, &byte, 1);
    } while (got == -1 && errno == EINTR);
    return got == 1 ? byte : 0;
}

void ChildProcess::closeInput() { closeFd(handles_->input); }

}  // namespace zuvo::test
