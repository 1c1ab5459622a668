#include "printing/PrintReport.h"

#include "core/FieldFonts.h"
#include "core/GlobalSettings.h"
#include "core/OutOfMemory.h"
#include "core/SettingsKeys.h"
#include "core/Stationery.h"
#include "document/LabelDocument.h"
#include "document/PageOperations.h"
#include "document/SheetLayout.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "platform/Values.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintState.h"
#include "printing/PrinterErrors.h"
#include "printing/ReportOutput.h"
#include "printing/TabReport.h"
#include "settings/SettingsStore.h"

#include <cmath>
#include <optional>

namespace {

ReportOutputService &output()
{
    static ReportOutputService installed; // made on first use, whatever the order of static objects
    return installed;
}


QString notValidPrinterMessage(const QString &currentPrinter)
{
    return QStringLiteral("The printer '") + g_sPrinter
        + QStringLiteral("' is not a valid printer on this workstation.\n") + QStringLiteral("The program will use '")
        + currentPrinter + QStringLiteral("' as an alternative.");
}

// Paper in millimetres as the page settings hold it (A4 when the printer keeps its own).
QSizeF paperMillimetres(const ReportPageSettings &page)
{
    QSizeF size = page.PaperSize == PaperSize::DL ? QSizeF(110, 220) : QSizeF(210, 297);
    if (page.Orientation == PaperOrientation::Landscape)
        size.transpose();
    return size;
}

// A margin from the settings in twips; no number counts as 0, and labels are never pushed
// further than the paper is long.
float marginTwips(Setting key, double paperMm)
{
    const std::optional<double> mm = NumericValue(ReadKey(KeyOf(key)));
    if (!mm || std::isnan(*mm))
        return 0;
    return float(qBound(-paperMm, *mm, paperMm) * Twips::PerMillimetre);
}

void printNow(const TabReport &report, const ReportLayout &layout)
{
    if (!PrintLaidOutReport(layout, report.Printer.DeviceName(), report.Caption))
        throw RuntimeError(ErrorNumber::PrinterError, PrinterErrorText());
}

} // namespace

void InstallReportOutput(ReportOutputService service) { output() = std::move(service); }

bool PrintLaidOutReport(const ReportLayout &layout, const QString &deviceName, const QString &caption)
{
    return output().print && output().print(layout, deviceName, caption);
}

bool PreviewLaidOutReport(const ReportLayout &layout, const QString &deviceName, const QString &caption)
{
    return !output().preview || output().preview(layout, deviceName, caption);
}

void SetupPrinter(TabReport &report)
{
    g_bPrinterError = false;
    QString currentPrinter;

    // Runs one step; a trapped error is reported and the next step follows, except a
    // printer error, which ends the set-up.
    bool ended = false;
    auto step = [&](auto &&action) {
        if (ended)
            return;
        try {
            action();
        } catch (const RuntimeError &error) {
            switch (error.number) {
            case ErrorNumber::PrinterError:
                g_bPrinterError = true;
                MsgBox(PrinterErrorMessage(QStringLiteral("SetupPrinter")), Msg::Critical, g_sAppName);
                ended = true;
                break;
            case ErrorNumber::InvalidPrinter:
                // The report keeps the current printer and the print goes on with it.
                MsgBox(notValidPrinterMessage(currentPrinter), Msg::Critical, App::Title());
                break;
            default:
                g_bPrinterError = true;
                MsgBox(ErrorCalledFrom(error.description, QStringLiteral("SetupPrinter")), Msg::Critical, g_sAppName);
                break;
            }
        }
    };

    step([&] {
        currentPrinter = CurrentPrinterName();
        if (currentPrinter.isEmpty())
            throw RuntimeError(ErrorNumber::PrinterError, PrinterErrorText());
    });
    step([&] {
        for (const QString &name : Printers::Installed())
            if (name == g_sPrinter)
                SetCurrentPrinter(name);
    });
    if (g_bPrinterError)
        return;

    ReportPageSettings &page = report.PageSettings;
    step([&] { report.Printer.SetDeviceName(g_sPrinter); });
    // The printer prints at its highest resolution (the print target asks for it).
    step([&] {
        if (g_sPageSize == QLatin1String("A4"))
            page.PaperSize = PaperSize::A4;
        else if (g_sPageSize == QLatin1String("DL"))
            page.PaperSize = PaperSize::DL;
    });
    step([&] {
        page.Orientation = g_sStationeryType == kStationeryA4 || g_sStationeryType == kStationeryDLh
                               ? PaperOrientation::Portrait
                               : PaperOrientation::Landscape;
    });
    const QSizeF paper = paperMillimetres(page);
    step([&] { page.TopMargin = marginTwips(Setting::MarginValueTop, paper.height()); });
    step([&] { page.LeftMargin = marginTwips(Setting::MarginValueLeft, paper.width()); });
}

bool PrintReport(QString title, const QString &mode, int16_t layoutType, int32_t labelCount, int16_t noOfFields,
                 int16_t rowsPerPage, int16_t colsPerPage, bool currentPageFlag)
{
    g_bPrinterError = false;
    // The checks below ask for the printer list five times; the scheduler is asked once. The
    // preview and the print dialogs it opens ask again for themselves.
    std::optional<Printers::OneQuery> oneQuery(std::in_place);

    try {
        MemoryCheckpoint(MemoryUse::PrintingStart);
        if (CurrentPrinterName().isEmpty()) {
            // Without a printer only this print stops; the program and its document stay.
            g_bPrinterError = true;
            MsgBox(QStringLiteral("You must have access to a printer before you can run the printer."),
                   Msg::Critical, g_sAppName);
            return false;
        }

        TabReport report;
        SetupPrinter(report);
        if (g_bPrinterError) {
            MsgBox(PrinterInfoProblemMessage(QStringLiteral("PrintReport")), Msg::Critical, g_sAppName);
            return false;
        }

        LoadFontSettings();
        report.Caption = g_sAppName + QStringLiteral(" [") + title + QStringLiteral("]");
        report.InitArray(mode, labelCount, rowsPerPage, colsPerPage, noOfFields, currentPageFlag);
        report.PrepareTabStyle(layoutType);
        report.FormatFields(noOfFields, colsPerPage, layoutType);
        const ReportLayout layout = LayOutReport(report);
        MemoryCheckpoint(MemoryUse::Printing);
        oneQuery.reset();

        if (mode == QLatin1String("PRINT") || mode == QLatin1String("TEST"))
            printNow(report, layout);
        else if (!PreviewLaidOutReport(layout, report.Printer.DeviceName(), report.Caption))
            throw RuntimeError(ErrorNumber::PrinterError, PrinterErrorText()); // the preview's own print failed
        return true;
    } catch (const RuntimeError &error) {
        // A report that could not be set up or drawn is not printed half.
        g_bPrinterError = true;
        const QString text = error.number == ErrorNumber::PrinterError ? PrinterErrorText() : error.description;
        MsgBox(text + QStringLiteral("\nCalled from Function: PrintReport"), Msg::Critical, g_sAppName);
        return false;
    } catch (const std::bad_alloc &) {
        // Nothing half printed; the document is not touched by printing.
        g_bPrinterError = true;
        ShowNotEnoughMemory();
        return false;
    }
}

bool PrintDocumentCommand(const QString &mode, bool currentPageFlag)
{
    SaveLabels(g_documentWindow, g_iCurrentPage, g_iLabelsPerPage, currentPageFlag);
    const int32_t labelCount = currentPageFlag ? int32_t(g_iLabelsPerPage) : g_lNoOfTabs;
    return PrintReport(g_sFileName, mode, g_iOptType, labelCount, g_iNoOfFields, g_iNoOfRows, g_iNoOfCols,
                       currentPageFlag);
}
