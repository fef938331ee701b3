// SPDX-License-Identifier: MIT
// Error classes of the calculation, and the fault that each carries: what failed, made once where
// the error is raised and read, never taken apart, by every layer that reports it.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace trajectory {

// Called by every Exception as it is raised, when set: the diagnostic log sets it to take the
// stack trace at the place of the fault, and returns a number for that trace. Null unless that
// log is open, so that raising an error otherwise costs the test of a pointer. Must not throw.
using TRaiseHook = unsigned (*)() noexcept;
inline TRaiseHook OnRaise = nullptr;

// The class of the error that a fault comes from.
enum class TErrorKind {
    Unknown,  // not an error object at all (a thrown number): no message
    Standard, // an error of the C++ library or the system (out of memory, a failed call)
    Exception,
    EConvertError,
    EExternal,
    EInterror,
    EDivByZero,
    EMathError,
    EInvalidOp,
    EOverflow,
};

// The field whose text a fault is about: the edit box of V0, S or H.
enum class TField {
    None, // the fault is about no field
    Edit1,
    Edit2,
    Edit3,
};

// What failed.
struct TFault {
    TErrorKind Kind = TErrorKind::Unknown;
    TField Field = TField::None;
    // The message, exactly as the program has always written it (the dialog adds its full stop).
    std::string Message;
    // Where the message holds the user's text, as the raise put it there; npos for a message
    // that holds none.
    std::size_t UserTextAt = std::string::npos;
    std::size_t UserTextSize = 0;
    // The number that OnRaise gave the trace taken at the raise; 0 when none was taken.
    unsigned Trace = 0;

    bool HoldsUserText() const noexcept { return UserTextAt != std::string::npos; }
    // The message in three parts: the fixed words before the user's text, the text, and the
    // fixed words after it. A message that holds no user's text is all in Before.
    std::string_view Before() const noexcept {
        return std::string_view(Message).substr(0, HoldsUserText() ? UserTextAt : Message.size());
    }
    std::string_view UserText() const noexcept {
        return HoldsUserText() ? std::string_view(Message).substr(UserTextAt, UserTextSize)
                               : std::string_view();
    }
    std::string_view After() const noexcept {
        return HoldsUserText() ? std::string_view(Message).substr(UserTextAt + UserTextSize)
                               : std::string_view();
    }
};

// A fault that is shared, not copied: a field's text can be megabytes long, and the guard, the
// press's record and the dialog all read the one that the raise made.
using TFaultPointer = std::shared_ptr<const TFault>;

class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : Exception(TErrorKind::Exception, std::move(message)) {}
    const TFault& Fault() const noexcept { return *Fault_; }
    const TFaultPointer& SharedFault() const noexcept { return Fault_; }
    const std::string& Message() const noexcept { return Fault_->Message; }
    const char* what() const noexcept override { return Fault_->Message.c_str(); }
    unsigned Trace() const noexcept { return Fault_->Trace; }

protected:
    Exception(TErrorKind kind, std::string message, TField field = TField::None,
              std::size_t userTextAt = std::string::npos, std::size_t userTextSize = 0)
        : Fault_(std::make_shared<const TFault>(TFault{kind, field, std::move(message), userTextAt,
                                                       userTextSize,
                                                       OnRaise != nullptr ? OnRaise() : 0})) {}

private:
    TFaultPointer Fault_; // never null
};

// A field's text is not a number.
class EConvertError : public Exception {
public:
    explicit EConvertError(std::string message)
        : Exception(TErrorKind::EConvertError, std::move(message)) {}
    // For the text of a field: the message
    //   "<text>" is an invalid float
    // quotes the text exactly as given.
    EConvertError(std::string_view text, TField field)
        : Exception(TErrorKind::EConvertError, Quoted(text), field, 1, text.size()) {}

private:
    static std::string Quoted(std::string_view text) {
        std::string message;
        message.reserve(text.size() + 22);
        message += '"';
        message += text;
        message += "\" is an invalid float";
        return message;
    }
};

// Faults of the arithmetic: three classes, each raised with a message of its own and the base of
// narrower classes that say what went wrong in words of their own.
template <TErrorKind Kind, class Base> class TErrorClass : public Base {
public:
    explicit TErrorClass(std::string message) : Base(Kind, std::move(message)) {}

protected:
    using Base::Base; // for a narrower class, which gives its own kind
};

using EExternal = TErrorClass<TErrorKind::EExternal, Exception>;
using EInterror = TErrorClass<TErrorKind::EInterror, EExternal>;
using EMathError = TErrorClass<TErrorKind::EMathError, EExternal>;

class EDivByZero : public EInterror {
public:
    EDivByZero() : EInterror(TErrorKind::EDivByZero, "Division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError(TErrorKind::EInvalidOp, "Invalid floating point operation") {}
};

class EOverflow : public EMathError {
public:
    // Of a field's value where it has one: a text whose number leaves the range.
    explicit EOverflow(TField field = TField::None)
        : EMathError(TErrorKind::EOverflow, "Floating point overflow", field) {}
};

// The fault of any error, the one way from a caught exception to what the program reports: an
// error of the calculation gives its own; any other standard error a fault with its what(); any
// other object (or an error whose fault cannot be made, out of memory) a fault of no message.
// Never null.
TFaultPointer FaultOf(const std::exception_ptr& error) noexcept;

} // namespace trajectory
