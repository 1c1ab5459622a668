#include "core/Stationery.h"

const std::array<QString, 6> &LayoutOptionCaptions()
{
    // The 8-row captions carry two blanks before "Columns"; the status bar shows them so.
    static const std::array<QString, 6> captions = {
        QStringLiteral("A4 - 8 rows, 3  Columns"), QStringLiteral("A4 - 8 rows, 6  Columns"),
        QStringLiteral("A4 - 9 rows, 3 Columns"),  QStringLiteral("A4 - 9 rows, 6 Columns"),
        QStringLiteral("DL - 3 rows, 7 Columns"),  QStringLiteral("DL - 3 rows, 4 Columns"),
    };
    return captions;
}
