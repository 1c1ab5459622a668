#pragma once

#include <QString>
#include <exception>

// A run-time error as the program's error handlers see it: a number, a text and the
// procedure that raised it. Handlers trap it and show or pass on its parts.
struct RuntimeError : std::exception
{
    long number = 0;
    QString description;
    QString source;

    RuntimeError(long n, QString text, QString from = {})
        : number(n), description(std::move(text)), source(std::move(from)) {}
    const char *what() const noexcept override { return "RuntimeError"; }
};

// Numbers of the platform errors the handlers single out.
namespace ErrorNumber {
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long FileNotFound = 53;
constexpr long InputPastEndOfFile = 62;
constexpr long ObjectVariableNotSet = 91;
constexpr long ControlArrayElementMissing = 340;
constexpr long InvalidPropertyValue = 380;
constexpr long ObjectRequired = 424;
constexpr long PrinterError = 482;
constexpr long InvalidPrinter = 5707;
constexpr long DialogCancelled = 32755;
constexpr long ObjectErrorBase = -2147221504; // 0x80040000
}
