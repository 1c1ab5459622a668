#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The most characters field 1, 2 or 3 (A, B, C) takes among noOfFields: field A 20, field
// B 20 beside A alone and 10 beside C, field C 10.
int16_t FieldCharLimit(int16_t fieldNo, int16_t noOfFields);

// Sets FieldLimits (g_iFieldAMaxChars, g_iFieldBMaxChars, g_iFieldCMaxChars) for a number
// of fields: 20/0/0, 20/20/0 or 20/10/10. Any other number leaves them as they are and
// answers false.
bool SetFieldLimits(int16_t noOfFields);

// A box's text and caret after an edit.
struct BoxEdit
{
    QString text;
    int caret = 0;
};

// What a box that takes `limit` characters keeps of an edit that turned `before` into
// `after`, with the caret at `caret` afterwards (the end of what the edit put in); nothing
// when `after` stands. The box's own text is never cut: of what the edit put in, as much
// as fits is kept, the room of what it replaced counted; when none of it fits the edit is
// refused and `before` comes back with the caret where the edit went in. A text longer
// than the limit (a stored one) stays whole but takes nothing more. A character of two
// UTF-16 units is kept whole or not at all.
std::optional<BoxEdit> FitEditToLimit(const QString &before, const QString &after, int caret, int limit);
