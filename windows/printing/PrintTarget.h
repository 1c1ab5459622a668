#pragma once

#include <QString>

// Where a print without a dialog goes: the report's printer, or, while tests set one, a PDF
// file written in its place.
namespace PrintTarget {
void SetPdfFileForTests(const QString &pdfFile);
QString PdfFileForTests();
// True when the scheduler has the queue set to reject jobs (cupsreject).
bool QueueRefusesJobs(const QString &deviceName);
// Installs the printer and the preview as the output of the tab report.
void Install();
}
