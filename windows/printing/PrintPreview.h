#pragma once

#include <QString>

class QPrinter;
struct ReportLayout;

// The modal preview of the laid-out report on the printer, captioned with the report's
// caption; its own print button prints on that printer.
void ShowReportPreview(const ReportLayout &layout, QPrinter &printer, const QString &caption);
