// SPDX-License-Identifier: MIT
// The diagnostic log on POSIX systems: a file descriptor that never blocks, and glibc's
// backtrace() with the names that dladdr() finds.
#include "DiagnosticLogPlatform.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace trajectory::diagnostic_log {
namespace {

int LogFd = -1;

} // namespace

bool Open(const std::string& path) {
    // Non-blocking, so that a named pipe without a reader fails at once rather than waiting,
    // and a full one drops the record rather than stopping the program.
    LogFd =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (LogFd < 0) {
        return false;
    }
    void* warm[1];
    backtrace(warm, 1); // loads the unwinder now, not while an error is being raised
    return true;
}

bool IsOpen() noexcept {
    return LogFd >= 0;
}

void Close() noexcept {
    close(LogFd);
    LogFd = -1;
}

// A pipe whose reader has gone raises SIGPIPE, which would end the program: it is blocked around
// the write and a SIGPIPE this write caused is taken off.
void Write(std::string_view data) noexcept {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    while (!data.empty()) {
        const ssize_t written = write(LogFd, data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }

    if (!wasPending) {
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            sigtimedwait(&pipeSignal, nullptr, &now);
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Not inlined, so that its own frame is the one left out.
[[gnu::noinline]] int CaptureFrames(void** frames, int capacity, int skip) noexcept {
    void* all[MaxFrames + 8];
    if (capacity > MaxFrames) {
        capacity = MaxFrames;
    }
    if (skip < 0 || skip > 7) {
        skip = 7;
    }
    const int drop = skip + 1; // and this function's own frame
    const int count = backtrace(all, capacity + drop) - drop;
    for (int i = 0; i < count; ++i) {
        frames[i] = all[i + drop];
    }
    return count > 0 ? count : 0;
}

// "address file+0xoffset function+0xoffset": the function where the program exports its names,
// the file offset for addr2line otherwise.
std::string Frame(void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::string line = Hex(at, 16);
    Dl_info info{};
    if (dladdr(address, &info) == 0) {
        return line;
    }
    if (info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        line += ' ' + BaseName(info.dli_fname) + '+' +
                Hex(at - reinterpret_cast<std::uintptr_t>(info.dli_fbase), 1);
    }
    if (info.dli_sname != nullptr) {
        int status = -1;
        char* readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        line += ' ';
        line += status == 0 && readable != nullptr ? readable : info.dli_sname;
        std::free(readable);
        line += '+' + Hex(at - reinterpret_cast<std::uintptr_t>(info.dli_saddr), 1);
    }
    return line;
}

} // namespace trajectory::diagnostic_log
