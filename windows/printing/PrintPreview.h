#pragma once

#include <QString>
#include <functional>

class QPrinter;
struct ReportLayout;

// The modal preview of the laid-out report on the printer, captioned with the report's
// caption. Its own print button prints through `print` (on the printer its print dialog
// set), exactly as a print without the preview does. False when that print failed.
bool ShowReportPreview(const ReportLayout &layout, QPrinter &printer, const QString &caption,
                       const std::function<bool(const ReportLayout &, QPrinter &)> &print);
