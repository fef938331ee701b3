// SPDX-License-Identifier: MIT
// The diagnostic log on Windows: a file opened by its UTF-16 name, and the stack walked by
// RtlCaptureStackBackTrace (frame pointers, which the build keeps).
#include "DiagnosticLogPlatform.h"
#include "Unicode.h"

#include <windows.h>

namespace trajectory::diagnostic_log {
namespace {

HANDLE LogFile = INVALID_HANDLE_VALUE;

std::wstring Widened(const std::string& text) {
    const std::u16string wide = Utf16FromUtf8(text);
    return std::wstring(wide.begin(), wide.end());
}

std::string Narrowed(const wchar_t* text) {
    const std::wstring_view wide(text);
    return Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

} // namespace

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

// Not inlined, so that its own frame is the one left out.
[[gnu::noinline]] int CaptureFrames(void** frames, int capacity, int skip) noexcept {
    if (capacity > MaxFrames) {
        capacity = MaxFrames;
    }
    if (capacity <= 0 || skip < 0) {
        return 0;
    }
    return RtlCaptureStackBackTrace(static_cast<DWORD>(skip + 1), static_cast<DWORD>(capacity),
                                    frames, nullptr);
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

} // namespace trajectory::diagnostic_log
