/*
 * Holds the month and day names of four styles, English and Afrikaans, full and abbreviated. The
 * names are copied into the one-based globals g_asMonthNames and g_asDayNames, which the caption
 * tests then search. ConvertNameCaptions switches tick-box captions between those names and their
 * capitals. GenerateNames cycles the ticked names through an output array.
 */
#include "autorepeat/NameTables.h"
#include "platform/Values.h"

namespace {

// Rows are styles 1 to 4 and columns months 1 to 12, both counted from 0 here; LoadMonthNames
// shifts them to the globals' 1-based indexes.
const char *const kMonthNames[4][12] = {
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
     "November", "December"},
    {"Januarie", "Februarie", "Maart", "April", "Mei", "Junie", "Julie", "Augustus", "September", "Oktober",
     "November", "Desember"},
    {"Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."},
    {"Jan.", "Feb.", "Mrt.", "Apr.", "Mei", "Jun.", "Jul.", "Aug.", "Sep.", "Okt.", "Nov.", "Des."},
};

const char *const kDayNames[4][7] = {
    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
    {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrydag", "Saterdag", "Sondag"},
    {"Mon.", "Tues.", "Wed.", "Thur.", "Fri.", "Sat.", "Sun."},
    {"Ma.", "Di.", "Wo.", "Do.", "Vr.", "Sat.", "Son."},
};

template<typename Visit>
bool anyName(Visit visit)
{
    // Reads the globals rather than the constant tables, so nothing matches until LoadMonthNames
    // and LoadDayNames have run. Stops at the first name the visitor accepts.
    for (int style = 1; style <= 4; ++style) {
        for (int m = 1; m <= 12; ++m)
            if (visit(g_asMonthNames[style][m]))
                return true;
        for (int d = 1; d <= 7; ++d)
            if (visit(g_asDayNames[style][d]))
                return true;
    }
    return false;
}

QString properCase(const QString &caption)
{
    // Lower case with a capital first letter: "MRT." becomes "Mrt." and "VRYDAG" becomes "Vrydag".
    QString text = Trim(caption).toLower();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

void LoadMonthNames()
{
    for (int style = 1; style <= 4; ++style)
        for (int m = 1; m <= 12; ++m)
            g_asMonthNames[style][m] = QString::fromLatin1(kMonthNames[style - 1][m - 1]);
}

void LoadDayNames()
{
    for (int style = 1; style <= 4; ++style)
        for (int d = 1; d <= 7; ++d)
            g_asDayNames[style][d] = QString::fromLatin1(kDayNames[style - 1][d - 1]);
}

QString NameStyleCaption(int16_t style)
{
    switch (style) {
    case 1:
        return QStringLiteral("English Full Word");
    case 2:
        return QStringLiteral("Afrikaans Full Word");
    case 3:
        return QStringLiteral("English Abbreviated");
    case 4:
        return QStringLiteral("Afrikaans Abbreviated");
    default:
        return {};
    }
}

bool IsStoredName(const QString &caption)
{
    return !caption.isEmpty() && anyName([&](const QString &name) { return name == caption; });
}

bool IsUpperCaseName(const QString &caption)
{
    return !caption.isEmpty() && anyName([&](const QString &name) { return name.toUpper() == caption; });
}

int ConvertNameCaptions(QStringList &captions, bool upperCase, int maxConversions)
{
    int converted = 0;
    for (QString &caption : captions) {
        // The cap is checked before each caption, so with maxConversions 0 nothing changes.
        if (converted >= maxConversions)
            break;
        // The stored form is tested first, so "May" counts as stored and only its capitals "MAY"
        // take the second branch.
        if (IsStoredName(caption)) {
            if (upperCase) {
                caption = Trim(caption).toUpper();
                ++converted;
            }
        } else if (IsUpperCaseName(caption)) {
            if (!upperCase) {
                caption = properCase(caption);
                ++converted;
            }
        }
    }
    return converted;
}

bool GenerateNames(const QStringList &tickedNames, int16_t count, TextArray &out)
{
    if (tickedNames.isEmpty())
        return false;
    // The index wraps around the ticked list: with "Mon." and "Wed." ticked and count 3, out gets
    // Mon., Wed., Mon.
    for (int k = 1; k <= count; ++k)
        out[k] = tickedNames[(k - 1) % tickedNames.size()];
    return true;
}
