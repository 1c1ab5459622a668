#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The one numeric-text test of the program: optional blanks, sign, digits, optional "."
// and digits, optional exponent; C locale. Never "nan", "inf", hex or a decimal comma.
bool IsNumeric(const QString &text);

// The value of a numeric text (IsNumeric must hold), else nullopt.
std::optional<double> NumericValue(const QString &text);

// Conversions to 16 and 32 bits round to the nearest integer, a half to the even
// neighbour. Out of range is an overflow (nullopt here, RuntimeError 6 in the CInt form).
std::optional<int16_t> ToInt16(double value);
std::optional<int32_t> ToInt32(double value);

// Numeric text or number to a 16-bit integer; throws RuntimeError 13 (not numeric) or
// 6 (overflow), as the conversions of the old program raised.
int16_t CInt(const QString &text);
int16_t CInt(double value);

// Blanks (spaces) only, not all white space.
QString Trim(const QString &text);
QString LTrim(const QString &text);
QString RTrim(const QString &text);

// "True"/"False" words of the settings store.
inline QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
