// SPDX-License-Identifier: MIT
// Error classes of the calculation. Each carries one message; the window's error guard shows it.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace trajectory {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message_(std::move(message)) {}
    const std::string& Message() const noexcept { return Message_; }
    const char* what() const noexcept override { return Message_.c_str(); }

private:
    std::string Message_;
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
