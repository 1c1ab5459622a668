/*
 * Turns the wizard's boxes into generated texts. ReadWholeNumber checks and rounds the typed
 * numbers. The numbering page builds a format list whose chosen entry NumberWidthOf turns back
 * into a digit width. GenerateNumbering, GenerateNumbers and FormatNumber then fill the output
 * array, and GenerateText repeats one cut text instead.
 */
#include "autorepeat/Sequences.h"
#include "autorepeat/AutoRepeatJob.h"
#include "platform/Values.h"

#include <cmath>
#include <limits>

WholeNumber ReadWholeNumber(const QString &text, int64_t lowest, int64_t highest)
{
    if (!IsNumeric(text))
        return {};
    const auto value = NumericValue(text); // nullopt only for a number beyond a double
    if (!value)
        return {WholeNumber::OutOfRange, 0};
    // Range checks are done in double, so a huge value such as 1e300 is refused rather than
    // overflowing the conversion.
    const double whole = std::nearbyint(*value);
    if (whole < double(lowest) || whole > double(highest))
        return {WholeNumber::OutOfRange, 0};
    return {WholeNumber::InRange, int64_t(whole)};
}

WholeNumber ReadTabCount(const QString &text)
{
    return ReadWholeNumber(text, 1, kMaxAutoRepeatTabs);
}

WholeNumber ReadFirstNumber(const QString &text)
{
    return ReadWholeNumber(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

QStringList NumberFormatEntries()
{
    // One entry without formatting, then widths 2 to 15, giving 15 entries; width 3 shows "eg
    // 001".
    QStringList entries{QStringLiteral("No, I donot require any number formatting.")};
    for (int digits = 2; digits <= 15; ++digits)
        entries << QStringLiteral("Make each number at least %1 digits long - eg %2")
                       .arg(digits)
                       .arg(QString(digits - 1, u'0') + u'1');
    return entries;
}

int NumberWidthOf(const QString &formatText)
{
    const qsizetype at = formatText.indexOf(QStringLiteral("eg"));
    if (at < 0)
        return 0;
    // Counts what follows "eg" less the blank: for "... - eg 001" the result is 6 - 1 - 2 = 3.
    // Entry 0 holds no "eg" and gives 0.
    return int(qMax<qsizetype>(0, formatText.size() - (at + 1) - 2));
}

QString FormatNumber(int64_t n, int width, const QString &before, const QString &after)
{
    // The magnitude of the lowest 32-bit number does not fit in 32 bits; here it is 64.
    const uint64_t magnitude = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    QString digits = QString::number(magnitude);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), u'0'));
    return before + (n < 0 ? QStringLiteral("-") : QString()) + digits + after;
}

void GenerateNumbers(int32_t first, int width, const QString &before, const QString &after, int16_t count,
                     TextArray &out)
{
    // 64 bits: first + count - 1 may pass the 32-bit range.
    for (int k = 1; k <= count; ++k)
        out[k] = FormatNumber(int64_t(first) + k - 1, width, before, after);
}

bool GenerateNumbering(const QString &firstNumberText, const QString &formatText, const QString &before,
                       const QString &after, int16_t count, TextArray &out)
{
    const WholeNumber first = ReadFirstNumber(firstNumberText);
    if (first.kind == WholeNumber::OutOfRange)
        return false;
    // A text that is no number starts the run at 1, while a number outside 32 bits has already
    // been refused above.
    GenerateNumbers(first.kind == WholeNumber::InRange ? int32_t(first.value) : 1, NumberWidthOf(formatText), before,
                    after, count, out);
    return true;
}

void GenerateText(const QString &text, int16_t limit, int16_t count, TextArray &out)
{
    // A negative limit counts as 0 and gives empty texts; "  abc " with limit 2 gives "ab".
    const QString value = Trim(text).left(qMax<int16_t>(0, limit));
    for (int k = 1; k <= count; ++k)
        out[k] = value;
}
