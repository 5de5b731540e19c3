// SPDX-License-Identifier: MIT
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <stdexcept>

#include "base/paths.h"
#include "tests/support/child_process.h"

namespace zuvo::test {

namespace {

// The exit code TerminateProcess gives a killed child: none of the programs the tests start exits with it, and it
// is none of the system's codes for a crash.
constexpr UINT kKilledCode = 0x4B494C4C;

std::runtime_error systemError(const std::string& what) {
    return std::runtime_error(what + ": system error " + std::to_string(GetLastError()));
}

void closeHandle(HANDLE& handle) {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

// One argument as the C runtime's parser reads it back: in quotes when it holds a blank or a quote or is empty,
// each quote escaped, and backslashes doubled where they come before a quote.
std::wstring quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    for (auto it = arg.begin();; ++it) {
        size_t backslashes = 0;
        for (; it != arg.end() && *it == L'\\'; ++it) ++backslashes;
        if (it == arg.end()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        out.push_back(*it);
    }
    return out + L'"';
}

// The handles a child gets as its standard streams: each inheritable, and closed here once it started.
struct ChildEnds {
    HANDLE ends[3] = {nullptr, nullptr, nullptr};
    ~ChildEnds() {
        for (HANDLE& end : ends) closeHandle(end);
    }
};

// An inheritable copy of this process's own stream, for a child that shares it.
HANDLE inheritable(DWORD stream) {
    const HANDLE own = GetStdHandle(stream);
    HANDLE copy = nullptr;
    if (own && own != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return copy;
    }
    return nullptr;
}

// A pipe whose `childEnd` (0 the read end, 1 the write end) the child inherits and whose other end stays here.
void makePipe(HANDLE& childEnd, HANDLE& ownEnd, bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) throw systemError("cannot make a pipe");
    childEnd = childReads ? read : write;
    ownEnd = childReads ? write : read;
    SetHandleInformation(ownEnd, HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

struct ChildProcess::Handles {
    HANDLE process = nullptr;
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    std::optional<Ending> ended;

    ~Handles() {
        closeHandle(process);
        closeHandle(input);
        closeHandle(output);
    }
};

std::string Ending::describe() const {
    if (killed) return "was killed";
    return "exited with status " + std::to_string(static_cast<unsigned>(code));
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildStreams& streams)
    : handles_(std::make_unique<Handles>()) {
    std::wstring line;
    for (const std::string& arg : command) line += (line.empty() ? L"" : L" ") + quoted(widen(arg));

    // What a failed start made closes with handles_ and child.
    ChildEnds child;
    if (streams.talk) {
        makePipe(child.ends[0], handles_->input, true);
        makePipe(child.ends[1], handles_->output, false);
    } else {
        child.ends[0] = inheritable(STD_INPUT_HANDLE);
        child.ends[1] = inheritable(STD_OUTPUT_HANDLE);
    }
    if (streams.errorsTo.empty()) {
        child.ends[2] = inheritable(STD_ERROR_HANDLE);
    } else {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        child.ends[2] = CreateFileW(widen(streams.errorsTo).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (child.ends[2] == INVALID_HANDLE_VALUE) throw systemError("cannot make " + streams.errorsTo);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child.ends[0];
    startup.hStdOutput = child.ends[1];
    startup.hStdError = child.ends[2];
    PROCESS_INFORMATION started{};
    // The program by its path, never searched for; the command line is written to by CreateProcessW, so each try
    // gets a fresh copy. Under Wine a start among hundreds now and then fails with ERROR_INTERNAL_ERROR and succeeds
    // when tried again; no other failure is.
    const std::wstring program = widen(command.at(0));
    for (int tries = 1;; ++tries) {
        std::wstring attempt = line;
        if (CreateProcessW(program.c_str(), attempt.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &started)) {
            break;
        }
        if (GetLastError() != ERROR_INTERNAL_ERROR || tries == 3) throw systemError("cannot start " + command.at(0));
        Sleep(50);
    }
    CloseHandle(started.hThread);
    handles_->process = started.hProcess;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept = default;

ChildProcess::~ChildProcess() {
    if (!handles_) return;  // moved from
    kill();
    wait();
}

void ChildProcess::kill() {
    // One that ended already refuses: it keeps the code it ended with.
    if (!handles_->ended) TerminateProcess(handles_->process, kKilledCode);
}

Ending ChildProcess::wait() {
    if (const std::optional<Ending> ended = waitFor(std::chrono::milliseconds(INFINITE))) return *ended;
    throw systemError("lost a child process");
}

std::optional<Ending> ChildProcess::waitFor(std::chrono::milliseconds limit) {
    if (handles_->ended) return handles_->ended;
    const DWORD waited = WaitForSingleObject(handles_->process, static_cast<DWORD>(limit.count()));
    if (waited == WAIT_TIMEOUT) return std::nullopt;
    DWORD code = 0;
    if (waited != WAIT_OBJECT_0 || !GetExitCodeProcess(handles_->process, &code)) {
        throw systemError("lost a child process");
    }
    Ending ending;
    ending.killed = code == kKilledCode;
    ending.exited = !ending.killed;
    ending.code = static_cast<int>(code);
    handles_->ended = ending;
    return ending;
}

char ChildProcess::receive() {
    char byte = 0;
    DWORD got = 0;
    return ReadFile(handles_->output, &byte, 1, &got, nullptr) && got == 1 ? byte : 0;
}

void ChildProcess::closeInput() { closeHandle(handles_->input); }

}  // namespace zuvo::test
