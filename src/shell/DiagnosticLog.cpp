// SPDX-License-Identifier: MIT
#include "DiagnosticLog.h"

#include "errors.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>

#ifdef _WIN32
#include <windows.h>
#else
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#endif

namespace trajectory {
namespace {

constexpr int MaxFrames = 64;

// The trace of the last calculation error raised while the log is open. One thread raises and
// reports every error, so no lock guards it.
struct TRaisedTrace {
    void* Frames[MaxFrames];
    int Count = 0;
    unsigned Number = 0;
};
TRaisedTrace Raised;

int CaptureFrames(void** frames, int capacity) noexcept {
#ifdef _WIN32
    return RtlCaptureStackBackTrace(0, static_cast<DWORD>(capacity), frames, nullptr);
#else
    return backtrace(frames, capacity);
#endif
}

// OnRaise while the log is open: keeps the trace of the error being raised, without its own
// frame.
unsigned TakeRaisedTrace() noexcept {
    void* frames[MaxFrames + 1];
    const int count = CaptureFrames(frames, MaxFrames + 1);
    Raised.Count = count > 0 ? count - 1 : 0;
    for (int i = 0; i < Raised.Count; ++i) {
        Raised.Frames[i] = frames[i + 1];
    }
    if (++Raised.Number == 0) {
        Raised.Number = 1; // 0 means "no trace"
    }
    return Raised.Number;
}

// The trace number of the error being handled, if it is a calculation error; 0 otherwise or
// outside a handler.
unsigned TraceOfCurrentError() noexcept {
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return 0;
    }
    try {
        std::rethrow_exception(current);
    } catch (const Exception& error) {
        return error.Trace();
    } catch (...) {
        return 0;
    }
}

std::string BaseName(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == path.npos ? path : path.substr(slash + 1));
}

std::string Hex(std::uintptr_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*" PRIxPTR, width, value);
    return text;
}

#ifdef _WIN32

HANDLE LogFile = INVALID_HANDLE_VALUE;

std::wstring Widened(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Narrowed(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

bool Open(const std::string& path) {
    LogFile = CreateFileW(Widened(path).c_str(), FILE_APPEND_DATA,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return LogFile != INVALID_HANDLE_VALUE;
}

bool IsOpen() noexcept {
    return LogFile != INVALID_HANDLE_VALUE;
}

void Close() noexcept {
    CloseHandle(LogFile);
    LogFile = INVALID_HANDLE_VALUE;
}

void Write(std::string_view data) noexcept {
    while (!data.empty()) {
        DWORD written = 0;
        if (!WriteFile(LogFile, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) ||
            written == 0) {
            return;
        }
        data.remove_prefix(written);
    }
}

// "module+0xoffset": the offset finds the line with addr2line on the unstripped program.
std::string Frame(void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::string line = Hex(at, 8);
    HMODULE module = nullptr;
    wchar_t name[MAX_PATH];
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(address), &module) &&
        GetModuleFileNameW(module, name, MAX_PATH) > 0) {
        line += ' ' + BaseName(Narrowed(name)) + '+' +
                Hex(at - reinterpret_cast<std::uintptr_t>(module), 1);
    }
    return line;
}

#else

int LogFd = -1;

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

// Writes as much as the file takes. A pipe whose reader has gone raises SIGPIPE, which would
// end the program: it is blocked around the write and a SIGPIPE this write caused is taken off.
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

#endif

bool Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!Continuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string DiagnosticLogVariable(std::string_view title) {
    return std::string(title) + "_debuglog";
}

std::string DiagnosticLogPath(const std::vector<std::string>& arguments,
                              const char* environmentValue) {
    constexpr std::string_view Option = "--debug-log=";
    const std::string* chosen = nullptr;
    for (const std::string& argument : arguments) {
        if (std::string_view(argument).substr(0, Option.size()) == Option) {
            chosen = &argument;
        }
    }
    if (chosen != nullptr) {
        return chosen->substr(Option.size());
    }
    return environmentValue != nullptr ? environmentValue : "";
}

void OpenDiagnosticLog(const std::vector<std::string>& arguments, const char* environmentValue) {
    if (IsOpen()) {
        return;
    }
    const std::string path = DiagnosticLogPath(arguments, environmentValue);
    if (!path.empty() && Open(path)) {
        OnRaise = TakeRaisedTrace;
    }
}

bool DiagnosticLogIsOpen() noexcept {
    return IsOpen();
}

void CloseDiagnosticLog() noexcept {
    if (IsOpen()) {
        OnRaise = nullptr;
        Close();
    }
}

void LogHandledException(std::string_view message) noexcept {
    if (!IsOpen()) {
        return;
    }
    try {
        void* here[MaxFrames];
        void* const* frames = here;
        int count = 0;
        if (const unsigned raised = TraceOfCurrentError(); raised != 0 && raised == Raised.Number) {
            frames = Raised.Frames;
            count = Raised.Count;
        } else {
            count = CaptureFrames(here, MaxFrames);
        }
        std::string record = "TApplication.HandleException " + EscapeLogMessage(message) + '\n';
        for (int i = 0; i < count; ++i) {
            record += "  #" + std::to_string(i) + ' ' + Frame(frames[i]) + '\n';
        }
        Write(record);
    } catch (...) {
        // Out of memory while formatting: the record is lost, the program goes on.
    }
}

std::string EscapeLogMessage(std::string_view message) {
    std::string escaped;
    escaped.reserve(message.size());
    while (!message.empty()) {
        const auto byte = static_cast<unsigned char>(message.front());
        std::size_t taken = 1;
        if (byte == '\\') {
            escaped += "\\\\";
        } else if (byte == '\n') {
            escaped += "\\n";
        } else if (byte == '\r') {
            escaped += "\\r";
        } else if (byte == '\t') {
            escaped += "\\t";
        } else if (byte >= 0x20 && byte < 0x7F) {
            escaped += static_cast<char>(byte);
        } else if (const std::size_t length = byte >= 0x80 ? SequenceLength(message) : 0;
                   length > 0 && !(byte == 0xC2 && static_cast<unsigned char>(message[1]) < 0xA0)) {
            escaped += message.substr(0, length); // U+00A0 and above, C1 controls aside
            taken = length;
        } else {
            static constexpr char Digits[] = "0123456789ABCDEF";
            escaped += "\\x";
            escaped += Digits[byte >> 4];
            escaped += Digits[byte & 0xF];
        }
        message.remove_prefix(taken);
    }
    return escaped;
}

} // namespace trajectory
