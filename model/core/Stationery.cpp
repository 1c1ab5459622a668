/*
 * Holds the constant table of the six label layouts and answers lookups on it. It gives a layout's
 * row, the paper a type uses, the layout a paper falls back to or a wizard button picks, and the
 * stationery key of the margin settings. SetPageSize writes g_sPageSize, and TakeStationeryOf
 * writes g_sStationeryCode and g_sStationeryType, from a layout's row. Each function that takes a
 * layout checks its range and gives nullptr, nullopt or a fixed fallback for a value outside 0 to
 * 5.
 */
#include "core/Stationery.h"
#include "core/ProgramState.h"
#include "platform/Screen.h"

namespace {

// The DL rows give their tab widths and gaps in millimetres, and this turns them into twips.
constexpr double Mm = Twips::PerMillimetre;

// The 8-row captions carry two blanks before "Columns"; the status bar shows them so. The
// four A4 layouts share one tab-top key, but the 8-row and the 9-row ones have their own
// default.
constexpr Stationery kStationery[LayoutCount] = {
    {8, 3, 24, "A4", "A4_8", 3660, 1825, 830, 370, "A4 - 8 rows, 3  Columns", "A4_alpha.gif", 300,
     "Tab Top A4_1", "23", 3402, 0, 0, "A4 Alpha ", "A4_alphaC.gif", true},
    {8, 6, 48, "A4", "A4_8", 1810, 900, 830, 370, "A4 - 8 rows, 6  Columns", "A4_num.gif", 300, "Tab Top A4_1",
     "23", 1701, 0, 1, "A4 Numeric ", "A4_numC.gif", false},
    {9, 3, 27, "A4", "A4_9", 3660, 1825, 750, 325, "A4 - 9 rows, 3 Columns", "A4_alpha_new.gif", 300,
     "Tab Top A4_1", "20", 3402, 0, 2, "A4 Alpha ", "A4_alpha_newC.gif", false},
    {9, 6, 54, "A4", "A4_9", 1810, 900, 750, 325, "A4 - 9 rows, 6 Columns", "A4_num_new.gif", 300, "Tab Top A4_1",
     "20", 1701, 0, 3, "A4 Numeric ", "A4_num_newC.gif", false},
    {3, 7, 21, "DL", nullptr, 1545, 765, 850, 380, "DL - 3 rows, 7 Columns", "DL1a_num.gif", 1200, "Tab Top DL_1",
     "21", 29 * Mm, 0, 0, "DL Numeric ", "dl1a_numC.gif", false},
    {3, 4, 12, "DL", nullptr, 2735, 1360, 850, 380, "DL - 3 rows, 4 Columns", "DL1a_alpha.gif", 1200,
     "Tab Top DL_2", "21", 51 * Mm, 2 * Mm, 2, "DL Alpha ", "dl1a_alphaC.gif", true},
};

} // namespace

const Stationery *StationeryOf(int16_t layout)
{
    // int16_t can be negative, so both ends of the range are checked.
    return layout >= 0 && layout < LayoutCount ? &kStationery[layout] : nullptr;
}

int StationeryTypeIndex(const QString &text)
{
    // The match is exact and case-sensitive, so "a4" gives -1.
    for (size_t i = 0; i < kStationeryTypes.size(); ++i)
        if (text == kStationeryTypes[i])
            return int(i);
    return -1;
}

QString PaperOfStationeryType(const QString &stationeryType)
{
    // Only the exact text "A4" maps to A4. Any other text, an empty one included, gives "DL".
    return stationeryType == kStationeryA4 ? QStringLiteral("A4") : QStringLiteral("DL");
}

namespace {
template<typename Test>
int16_t firstLayoutOfPaper(const QString &pageSize, Test test)
{
    // The first matching row in table order wins. "DL" with button 2 gives layout 5, and with
    // button 1 it gives -1.
    for (int16_t layout = 0; layout < LayoutCount; ++layout)
        if (pageSize == QLatin1String(kStationery[layout].pageSize) && test(kStationery[layout]))
            return layout;
    return -1;
}
} // namespace

int16_t FallbackLayoutOfPaper(const QString &pageSize)
{
    // Rows 0 and 5 carry the flag, so "A4" gives 0 and "DL" gives 5.
    return firstLayoutOfPaper(pageSize, [](const Stationery &s) { return s.paperFallback; });
}

int16_t LayoutOfLabelTypeButton(const QString &pageSize, int button)
{
    return firstLayoutOfPaper(pageSize, [button](const Stationery &s) { return s.labelTypeButton == button; });
}

std::optional<QString> StationeryKey(const QString &stationeryType, int16_t layout)
{
    const Stationery *stationery = StationeryOf(layout);
    if (!stationery)
        return std::nullopt;
    // A4 rows carry their own code, so the stationery type is not consulted for them.
    if (stationery->stationeryCode)
        return QString::fromLatin1(stationery->stationeryCode);
    // DL rows have no code, so the chosen DL type is the key: layout 4 with "DL_h" gives "DL_h",
    // and with "A4" gives nothing.
    if (stationeryType == kStationeryDLv || stationeryType == kStationeryDLh)
        return stationeryType;
    return std::nullopt;
}

const std::array<QString, LayoutCount> &LayoutOptionCaptions()
{
    // Built once, from the table's captions, on the first call. Later calls return the same array.
    static const std::array<QString, LayoutCount> captions = [] {
        std::array<QString, LayoutCount> texts;
        for (int16_t layout = 0; layout < LayoutCount; ++layout)
            texts[size_t(layout)] = QString::fromLatin1(kStationery[layout].caption);
        return texts;
    }();
    return captions;
}

void SetPageSize(int16_t layout)
{
    const Stationery *stationery = StationeryOf(layout);
    // A layout outside the table sets "A4" rather than leaving the page size as it was.
    g_sPageSize = QString::fromLatin1(stationery ? stationery->pageSize : "A4");
}

void TakeStationeryOf(int16_t layout)
{
    const Stationery *stationery = StationeryOf(layout);
    if (!stationery)
        return;
    // An A4 layout sets the type to "A4" along with its code.
    if (stationery->stationeryCode) {
        g_sStationeryCode = QString::fromLatin1(stationery->stationeryCode);
        g_sStationeryType = kStationeryA4;
    } else if (!g_sStationeryType.startsWith(QLatin1String("DL"))) {
        g_sStationeryCode = kStationeryDLv;
        g_sStationeryType = kStationeryDLv;
    }
}
