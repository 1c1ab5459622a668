#pragma once

// What several benchmarks set up: a program started as a user starts it, a document to
// print, and the roads they time.

#include "core/GlobalSettings.h"
#include "document/LabelDocument.h"
#include "platform/Printers.h"
#include "printing/CurrentPrinter.h"
#include "core/FieldStyle.h"
#include "printing/TabReport.h"
#include "settings/SettingsStore.h"

#include <QTemporaryDir>

namespace Bench {

inline constexpr int kLabels = 32760; // 1,365 A4 sheets of 8 x 3

// A program folder of its own and a full three-field document on layout 0.
struct PrintingFixture
{
    QTemporaryDir dir;
    int labels;

    explicit PrintingFixture(int labels = kLabels) : labels(labels)
    {
        g_sAppName = QStringLiteral("Vandrels");
        g_sIniFile = dir.filePath(QStringLiteral("Vandrels.ini"));
        g_lSaveMode = 1;
        Printers::SetForTests({QStringLiteral("PDF")});
        SetCurrentPrinter(QString());
        g_sPrinter = QStringLiteral("PDF");
        g_sPageSize = QStringLiteral("A4");
        g_sStationeryType = QStringLiteral("A4");
        for (TextArray *a : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            a->redim(1, labels);
        for (int n = 1; n <= labels; ++n) {
            g_asFieldA[n] = QStringLiteral("Section %1").arg(n);
            g_asFieldB[n] = QStringLiteral("Part %1").arg(n % 97);
            g_asFieldC[n] = QStringLiteral("%1").arg(2000 + n % 30);
        }
        g_lNoOfTabs = labels;
        g_asFontName = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Arial")};
        g_aiFontSize = {10, 9, 9};
        g_abFontBold = {true, false, false};
        g_abFontItalic = {false, true, false};
        g_abFontUnderline = {false, false, false};
        g_aiHorizontalAlignment = {2, 0, 1};
        g_aiVerticalAlignment = {1, 1, 1};
    }
    ~PrintingFixture() { Printers::ClearTestOverride(); }

    ReportLayout layOut() const
    {
        TabReport report;
        report.PageSettings.PaperSize = PaperSize::A4;
        report.PageSettings.Orientation = PaperOrientation::Portrait;
        report.InitArray(QStringLiteral("PRINT"), labels, 8, 3, 3, false);
        report.PrepareTabStyle(0);
        report.FormatFields(3, 3, 0);
        return LayOutReport(report);
    }
};


// The whole start-up sequence to the main window shown, once a run, in a program folder of its
// own that asks nothing.
void StartProgram();

// A document of layout 3 with three fields (162 boxes), every other label holding text, on
// its first page; then one page on or back, in turn.
void PreparePageChange();
void ChangePage();

// Opens the preview of a document of `labels` labels through the print road and closes it as
// soon as its first sheet is painted; milliseconds from the print command to that sheet.
double OpenPreview(int labels, int &pages, qint64 &sheetsPainted);

} // namespace Bench
