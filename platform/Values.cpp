/*
 * Tests numeric text, converts it and rounds doubles to integers: IsNumeric checks the form of the
 * trimmed text, NumericValue parses it, toInteger rounds and checks the range, and CInt turns each
 * failure into the error number the handlers expect.
 */
#include "platform/Values.h"
#include "platform/RuntimeError.h"

#include <cmath>
#include <limits>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Index just past a run of digits starting at i.
qsizetype skipDigits(const QString &s, qsizetype i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

} // namespace

bool IsNumeric(const QString &text)
{
    const QString s = Trim(text);
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const qsizetype intStart = i;
    i = skipDigits(s, i);
    qsizetype digits = i - intStart;
    if (i < s.size() && s[i] == u'.') {
        const qsizetype fracStart = ++i;
        i = skipDigits(s, i);
        digits += i - fracStart;
    }
    // Digits before and after the point count together, so ".5" and "5." pass while "+" or "."
    // alone fail.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        const qsizetype expStart = i;
        i = skipDigits(s, i);
        // An exponent needs a digit, so "1e" and "1e+" fail.
        if (i == expStart)
            return false;
    }
    return i == s.size();
}

std::optional<double> NumericValue(const QString &text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    bool ok = false;
    const double v = Trim(text).toDouble(&ok); // QString::toDouble is C locale
    // "1e999" has the numeric form but parses to infinity, so it also gives nullopt.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

template<typename Int>
static std::optional<Int> toInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // 2.5 becomes 2 and 3.5 becomes 4; 32767.5 rounds to 32768, which then fails the int16_t range
    // check below.
    const double r = std::nearbyint(value); // default rounding mode: half to even
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return Int(r);
}

std::optional<int16_t> ToInt16(double value) { return toInteger<int16_t>(value); }
std::optional<int32_t> ToInt32(double value) { return toInteger<int32_t>(value); }

static double numericOrThrow(const QString &text)
{
    const auto v = NumericValue(text);
    if (!v)
        throw RuntimeError(ErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    return *v;
}

int16_t CInt(double value)
{
    const auto r = ToInt16(value);
    if (!r)
        throw RuntimeError(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    return *r;
}

// Text that is not numeric raises Type mismatch (13) before any range check; numeric text out of
// range raises Overflow (6).
int16_t CInt(const QString &text) { return CInt(numericOrThrow(text)); }

QString LTrim(const QString &text)
{
    qsizetype i = 0;
    // Only the space character is trimmed; tabs and other blanks stay, so IsNumeric rejects "\t5".
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString Trim(const QString &text) { return LTrim(RTrim(text)); }
