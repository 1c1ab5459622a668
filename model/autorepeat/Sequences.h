#pragma once

#include "platform/TextArray.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// A number typed into a wizard box: not a number, a whole number outside the allowed
// range, or one inside it. The text is rounded to the nearest whole number, a half to
// the even neighbour, and compared wide enough that no input overflows.
struct WholeNumber
{
    enum Kind { NotNumeric, OutOfRange, InRange };
    Kind kind = NotNumeric;
    int64_t value = 0; // meaningful only InRange
};
WholeNumber ReadWholeNumber(const QString &text, int64_t lowest, int64_t highest);

// The count box of the count page: 1 to kMaxAutoRepeatTabs.
WholeNumber ReadTabCount(const QString &text);

// The numbering page's first number: any 32-bit whole number.
WholeNumber ReadFirstNumber(const QString &text);

// The 15 entries of the numbering page's format list, entry 0 first.
QStringList NumberFormatEntries();

// The least number of digits that a format entry's text asks for: the characters after
// its first "eg", less the blank; 0 when the text holds no "eg".
int NumberWidthOf(const QString &formatText);

// n with at least width digits (zeros on the left; a minus sign before them) between
// before and after; a width of 0 adds no zeros.
QString FormatNumber(int64_t n, int width, const QString &before, const QString &after);

// Elements 1 to count of out: first, first + 1, ... as FormatNumber writes them.
void GenerateNumbers(int32_t first, int width, const QString &before, const QString &after, int16_t count,
                     TextArray &out);

// The numbering page's run: the first number from its text (1 when the text is not a
// number), the width from the chosen format entry, then GenerateNumbers. Returns false,
// and writes nothing, when the first number is a whole number outside 32 bits.
bool GenerateNumbering(const QString &firstNumberText, const QString &formatText, const QString &before,
                       const QString &after, int16_t count, TextArray &out);

// Elements 1 to count of out: the text without its outer blanks, cut to limit characters.
void GenerateText(const QString &text, int16_t limit, int16_t count, TextArray &out);
