#include "printing/PrintTarget.h"
#include "printing/PrintPreview.h"
#include "printing/ReportOutput.h"
#include "printing/ReportRenderer.h"

#include <QPrinter>

#include <cups/cups.h>

namespace {

QString g_pdfFileForTests;

bool printNow(const ReportLayout &layout, const QString &deviceName, const QString &caption)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!g_pdfFileForTests.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_pdfFileForTests);
    } else {
        printer.setPrinterName(deviceName);
    }
    printer.setDocName(caption);
    if (g_pdfFileForTests.isEmpty() && PrintTarget::QueueRefusesJobs(deviceName))
        return false;
    // Qt's CUPS engine reports a job it could not hand over only through the printer's state.
    return RenderReport(layout, printer) && printer.printerState() != QPrinter::Error;
}

void preview(const ReportLayout &layout, const QString &deviceName, const QString &caption)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(deviceName);
    printer.setDocName(caption);
    ShowReportPreview(layout, printer, caption);
}

} // namespace

namespace PrintTarget {
bool QueueRefusesJobs(const QString &deviceName)
{
    // Qt hands a job to a queue that rejects jobs and reports success; the scheduler knows.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, deviceName.toUtf8().constData(), nullptr);
    if (!dest)
        return false; // not a queue this scheduler knows: the print itself tells
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return refuses;
}
void SetPdfFileForTests(const QString &pdfFile) { g_pdfFileForTests = pdfFile; }
QString PdfFileForTests() { return g_pdfFileForTests; }
void Install() { InstallReportOutput({printNow, preview}); }
}
