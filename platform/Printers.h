#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Installed printers by device name. CUPS may have printers but no default: then the
// first printer is the default; only no printer at all is "no printer".
namespace Printers {
QStringList Installed();
// Empty when there is no printer at all.
QString DefaultPrinter();
bool IsInstalled(const QString &deviceName);

// What the printer system answers in one question: its printers and its default printer,
// which may be empty.
struct PrinterList
{
    QStringList names;
    QString defaultPrinter;
};
// The windows layer installs the system's printer list at start-up; without it there are
// no printers.
struct PrinterListService
{
    std::function<PrinterList()> query;
};
void InstallPrinterListService(PrinterListService service);

// While one lives, the printer system is asked once at most, and every call in between gets
// that answer: a print or a preview asks several times, and each question costs a round
// trip to the scheduler. Scopes may nest.
class OneQuery
{
public:
    OneQuery();
    ~OneQuery();
    OneQuery(const OneQuery &) = delete;
    OneQuery &operator=(const OneQuery &) = delete;
};

// Tests replace the printer list (an empty list: a machine without printers).
void SetForTests(const QStringList &printers, const QString &defaultPrinter = QString());
void ClearTestOverride();
}
