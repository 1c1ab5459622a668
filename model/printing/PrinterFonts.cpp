#include "printing/PrinterFonts.h"
#include "core/FieldFonts.h"
#include "platform/RuntimeError.h"
#include "printing/CurrentPrinter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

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
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            names << family;
    for (const QString &stored : storedNames) {
        if (stored.isEmpty() || names.contains(stored) || !IsKnownFont(stored))
            continue;
        const auto place = std::find_if(names.begin(), names.end(), [&](const QString &name) {
            return QString::compare(name, stored, Qt::CaseInsensitive) > 0;
        });
        names.insert(place, stored);
    }
    return names;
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
