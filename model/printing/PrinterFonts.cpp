#include "printing/PrinterFonts.h"
#include "core/FieldFonts.h"
#include "platform/RuntimeError.h"
#include "printing/CurrentPrinter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSet>

namespace {

void requirePrinter()
{
    if (CurrentPrinterName().isEmpty())
        throw RuntimeError(ErrorNumber::PrinterError, QStringLiteral("Printer error"));
}

} // namespace

QStringList PrinterFontNames(const QStringList &storedNames)
{
    requirePrinter();
    QStringList names;
    QSet<QString> listed;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        // A family that several foundries make is listed once, where it first comes.
        const QString plain = PlainFamilyName(family);
        if (!listed.contains(plain)) {
            listed.insert(plain);
            names << plain;
        }
    }
    for (const QString &storedName : storedNames) {
        const QString stored = PlainFamilyName(storedName);
        if (stored.isEmpty() || names.contains(stored) || !IsKnownFont(stored))
            continue;
        const auto place = std::find_if(names.begin(), names.end(), [&](const QString &name) {
            return QString::compare(name, stored, Qt::CaseInsensitive) > 0;
        });
        names.insert(place, stored);
    }
    return names;
}

QString PlainFamilyName(const QString &family)
{
    // The platform writes "family [foundry]" and reads a name up to its first bracket.
    const qsizetype open = family.indexOf(u'[');
    if (open <= 0 || !family.endsWith(u']'))
        return family;
    return family.left(open).trimmed();
}

QString PrinterFontName()
{
    requirePrinter();
    // A painter on the printer starts with the application's font.
    return QFontInfo(QGuiApplication::font()).family();
}

int16_t PrinterFontSize()
{
    requirePrinter();
    return int16_t(QFontInfo(QGuiApplication::font()).pointSize());
}
