// SPDX-License-Identifier: MIT
#include "DiagnosticLog.h"

#include "DiagnosticLogPlatform.h"
#include "Errors.h"
#include "Unicode.h"

#include <cinttypes>
#include <cstdio>

namespace trajectory {

namespace diagnostic_log {

// A path without a separator comes back whole, and one that ends in a separator gives an empty
// name. Both kinds of slash count on every platform, so "a/b\c.dll" gives "c.dll".
std::string BaseName(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == path.npos ? path : path.substr(slash + 1));
}

// The width counts digits only, not the "0x", and is a minimum: Hex(0x1f, 4) gives "0x001f", while
// Hex(0x12345, 4) keeps all five digits.
std::string Hex(std::uintptr_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*" PRIxPTR, width, value);
    return text;
}

} // namespace diagnostic_log

using namespace diagnostic_log; // the platform half

namespace {

// The trace of the last calculation error raised while the log is open. One thread raises and
// reports every error, so no lock guards it.
struct TRaisedTrace {
    // Only the first Count entries hold frames of the current trace.
    void* Frames[MaxFrames];
    int Count = 0;
    unsigned Number = 0;
};
TRaisedTrace Raised;

// OnRaise while the log is open: keeps the trace of the error being raised, without its own
// frame.
unsigned TakeRaisedTrace() noexcept {
    // Skipping one frame leaves out this function, so the trace begins with its caller.
    Raised.Count = CaptureFrames(Raised.Frames, MaxFrames, 1);
    if (++Raised.Number == 0) {
        Raised.Number = 1; // 0 means "no trace"
    }
    return Raised.Number;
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
        // substr stops at the argument's end, so a shorter argument simply compares unequal. The
        // loop runs on after a match, which lets the last such option win.
        if (std::string_view(argument).substr(0, Option.size()) == Option) {
            chosen = &argument;
        }
    }
    if (chosen != nullptr) {
        // An option with nothing after "=" yields an empty path. The environment is not consulted
        // then, so the option also turns off a log that the variable asks for.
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
        // Set only once the file is open, so no stack is captured on a raise while the log is off.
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

void LogHandledException(std::string_view message, unsigned trace) noexcept {
    if (!IsOpen()) {
        return;
    }
    // Building the record allocates, and an exception leaving this noexcept function would end the
    // program.
    try {
        void* here[MaxFrames];
        void* const* frames = here;
        int count = 0;
        // Raised holds one trace only: if errors 3 and 4 were raised in turn, a report of 3 no
        // longer matches and takes the stack here instead.
        if (trace != 0 && trace == Raised.Number) {
            frames = Raised.Frames;
            count = Raised.Count;
        } else {
            count = CaptureFrames(here, MaxFrames, 0);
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
        // Unsigned, so that bytes from 0x80 up compare as large values and shift down to a valid
        // index into Digits.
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
        } else if (const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(message) : 0;
                   length > 0 && !(byte == 0xC2 && static_cast<unsigned char>(message[1]) < 0xA0)) {
            // U+0085 is the bytes C2 85: the test on the second byte sends it to the branch below,
            // one byte at a time, giving "\xC2\x85".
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
