// SPDX-License-Identifier: MIT
// Error classes of the calculation. Each carries one message; the window's error guard shows it.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace trajectory {

// Called by every Exception as it is raised, when set: the diagnostic log sets it to take the
// stack trace at the place of the fault, and returns a number for that trace. Null unless that
// log is open, so that raising an error otherwise costs the test of a pointer. Must not throw.
using TRaiseHook = unsigned (*)() noexcept;
inline TRaiseHook OnRaise = nullptr;

class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : Message_(std::move(message)), Trace_(OnRaise != nullptr ? OnRaise() : 0) {}
    const std::string& Message() const noexcept { return Message_; }
    const char* what() const noexcept override { return Message_.c_str(); }
    // The number OnRaise gave this error's trace; 0 when no trace was taken.
    unsigned Trace() const noexcept { return Trace_; }

private:
    std::string Message_;
    unsigned Trace_;
};

// A field's text is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Faults of the arithmetic.
class EExternal : public Exception {
public:
    using Exception::Exception;
};

class EInterror : public EExternal {
public:
    using EExternal::EExternal;
};

class EDivByZero : public EInterror {
public:
    EDivByZero() : EInterror("Division by zero") {}
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

} // namespace trajectory
