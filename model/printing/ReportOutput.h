#pragma once

#include <QString>
#include <functional>

struct ReportLayout;

// Where a laid-out report goes: at once to the printer, or into the modal preview, whose own
// print button prints on that printer. The windows layer installs both; without them nothing
// is printed and printing fails.
struct ReportOutputService
{
    // False when the printer did not take the pages.
    std::function<bool(const ReportLayout &layout, const QString &deviceName, const QString &caption)> print;
    // False when the preview's own print button printed and the printer did not take the pages.
    std::function<bool(const ReportLayout &layout, const QString &deviceName, const QString &caption)> preview;
};
void InstallReportOutput(ReportOutputService service);

bool PrintLaidOutReport(const ReportLayout &layout, const QString &deviceName, const QString &caption);
bool PreviewLaidOutReport(const ReportLayout &layout, const QString &deviceName, const QString &caption);
