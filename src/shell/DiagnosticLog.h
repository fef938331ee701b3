// SPDX-License-Identifier: MIT
// The diagnostic log: off unless asked for, at start, by "--debug-log=FILE" or by the environment
// variable "<title>_debuglog". Once open, every error that reaches the error dialog is written
// there, with a stack trace, before the dialog opens.
//
// A record is one line "TApplication.HandleException " followed by the message escaped with
// EscapeLogMessage, so that the message ends where its line ends, then one line per frame of
// the stack trace, each beginning with two blanks:
//
//     TApplication.HandleException "x\ny" is an invalid float
//       #0 0x000055d6922d86be trajectory+0xd6be
//       #1 0x000055d6922e11f7 trajectory+0x161f7 trajectory::AngleScan(...)+0x27
//       ...
//
// The trace is the one taken where the error was raised, for the calculation's own errors, and
// otherwise the one at the guard that caught the error. A frame shows its address, the file it
// lies in with the offset into it (for addr2line) and, where the build exports them (Linux,
// ENABLE_EXPORTS), the function and the offset into it; at most 64 frames. A log that cannot be
// opened or written is ignored: nothing is reported, the program goes on unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trajectory {

// The name of the environment variable that names the log: "trajectory_debuglog" for the title
// "trajectory".
std::string DiagnosticLogVariable(std::string_view title);

// The log file asked for: the value of the last argument beginning with "--debug-log=", or else
// environmentValue (the value of DiagnosticLogVariable, null when it is not set). Empty when
// neither names a file.
std::string DiagnosticLogPath(const std::vector<std::string>& arguments,
                              const char* environmentValue);

// Opens the log named by DiagnosticLogPath(arguments, environmentValue), for appending, created
// if missing, when its folder exists; otherwise the log stays off. arguments are the command
// line in UTF-8 without the program's name; on Windows the path is opened as UTF-16. Call once
// at start, before the window exists.
void OpenDiagnosticLog(const std::vector<std::string>& arguments, const char* environmentValue);

// Whether the log is open.
bool DiagnosticLogIsOpen() noexcept;

// Writes the record of an error that reached the error dialog, when the log is open; message is
// exactly the dialog's message (UTF-8, any bytes). trace is the error's Exception::Trace(), 0 for
// an error of another kind: the record shows the trace taken where that error was raised, when
// it is the last one taken, and otherwise the stack of the caller. Never throws, never waits on
// a reader.
void LogHandledException(std::string_view message, unsigned trace) noexcept;

// Closes the log; the program does not need it (the log lives as long as the process), tests
// do.
void CloseDiagnosticLog() noexcept;

// The message as written in the log: bytes 0x20 to 0x7E and well-formed UTF-8 sequences of
// U+00A0 and above stand for themselves, except "\" which becomes "\\"; line feed, carriage
// return and tab become "\n", "\r" and "\t"; every other byte (other controls, zero, DEL, C1
// controls and bytes that are not well-formed UTF-8) becomes "\x" and two upper-case hex digits.
// The result holds no line break, so the line's end is the message's end.
std::string EscapeLogMessage(std::string_view message);

} // namespace trajectory
