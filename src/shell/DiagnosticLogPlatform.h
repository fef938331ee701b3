// SPDX-License-Identifier: MIT
// The diagnostic log's platform half, private to the shell: the one file the log writes to and
// the frames of the stack. Each platform has one file, DiagnosticLog_<platform>.cpp, chosen by
// the build; DiagnosticLog.cpp holds the rest, the same everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trajectory::diagnostic_log {

inline constexpr int MaxFrames = 64; // the most frames a record shows

// Opens the file at path (UTF-8) for appending, created if missing, without waiting on anything;
// false when it cannot be opened. Called only while the file is closed.
bool Open(const std::string& path);
bool IsOpen() noexcept;
// Called only while the file is open.
void Close() noexcept;

// Writes as much of data as the file takes. Never waits on a reader and never ends the program
// (a pipe whose reader has gone included); what cannot be written is lost.
void Write(std::string_view data) noexcept;

// Fills frames with the return addresses on the calling thread's stack, innermost first, and
// returns how many: at most capacity (at most MaxFrames), beginning with the caller of
// CaptureFrames when skip is 0, with the caller's caller when it is 1, and so on.
int CaptureFrames(void** frames, int capacity, int skip) noexcept;

// The text of one frame after its number: the address, then what the platform knows of the
// code there (file and offset, function and offset). May throw std::bad_alloc.
std::string Frame(void* address);

// For the halves' Frame: the last name of a path ("/" or "\" between names), and value in hex,
// "0x" and at least width digits.
std::string BaseName(std::string_view path);
std::string Hex(std::uintptr_t value, int width);

} // namespace trajectory::diagnostic_log
