#include "printing/PrintTarget.h"
#include "printing/PrintPreview.h"
#include "printing/ReportOutput.h"
#include "printing/ReportRenderer.h"

#include <QPrinter>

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
    return RenderReport(layout, printer);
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
void SetPdfFileForTests(const QString &pdfFile) { g_pdfFileForTests = pdfFile; }
QString PdfFileForTests() { return g_pdfFileForTests; }
void Install() { InstallReportOutput({printNow, preview}); }
}
