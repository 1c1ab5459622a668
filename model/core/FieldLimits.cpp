#include "core/FieldLimits.h"
#include "core/FieldStyle.h"

int16_t FieldCharLimit(int16_t fieldNo, int16_t noOfFields)
{
    constexpr int16_t Wide = 20, Narrow = 10;
    if (fieldNo == 1)
        return Wide;
    if (fieldNo == 2)
        return noOfFields == 2 ? Wide : Narrow;
    return Narrow;
}

bool SetFieldLimits(int16_t noOfFields)
{
    if (noOfFields < 1 || noOfFields > 3)
        return false;
    // A field not in use takes no text.
    auto limit = [noOfFields](int16_t fieldNo) {
        return fieldNo <= noOfFields ? FieldCharLimit(fieldNo, noOfFields) : int16_t(0);
    };
    g_iFieldAMaxChars = limit(1);
    g_iFieldBMaxChars = limit(2);
    g_iFieldCMaxChars = limit(3);
    return true;
}

std::optional<BoxEdit> FitEditToLimit(const QString &before, const QString &after, int caret, int limit)
{
    const qsizetype room = qMax<qsizetype>(qMax(limit, 0), before.size());
    if (after.size() <= room)
        return std::nullopt;

    // The text after the caret is the end of `before` that the edit left alone. A caret
    // elsewhere (an input method may move it) falls back to the longest common end.
    qsizetype suffix = after.size() - caret;
    if (caret < 0 || suffix < 0 || suffix > before.size() || !before.endsWith(QStringView(after).mid(caret))) {
        suffix = 0;
        while (suffix < before.size() && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
    }
    // Where the edit starts. Were the replaced text and the inserted one to begin alike, the
    // start found lies inside both, and what is kept comes out the same.
    qsizetype prefix = 0;
    while (prefix < before.size() - suffix && before[prefix] == after[prefix])
        ++prefix;

    const qsizetype untouched = prefix + suffix;
    const QStringView inserted = QStringView(after).mid(prefix, after.size() - untouched);
    QStringView kept = inserted.left(room - untouched);
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    if (kept.isEmpty())
        return BoxEdit {before, int(prefix)};
    return BoxEdit {before.left(prefix) + kept.toString() + before.right(suffix), int(prefix + kept.size())};
}
