/*
 * Times laying out 32,760 labels and rendering them to PDF, and the print preview: the time from
 * the print command to the first painted sheet, and the heap memory it takes. OpenPreview starts a
 * zero-interval timer, then calls PrintReport, which returns only once its modal preview closes.
 * The timer polls for the active ReportPreviewDialog; once its view reports a painted sheet, it
 * records the elapsed time, the page count and the sheets painted, and rejects the dialog.
 * PrintingFixture supplies the fields and settings that each case lays out.
 */
#include "bench/Bench.h"
#include "bench/Fixtures.h"

#include "core/GlobalSettings.h"
#include "document/LabelDocument.h"
#include "platform/Printers.h"
#include "printing/CurrentPrinter.h"
#include "core/FieldStyle.h"
#include "printing/ReportPreviewDialog.h"
#include "printing/PrintReport.h"
#include "printing/ReportPreviewView.h"
#include "printing/ReportSheetPainter.h"
#include "printing/TabReport.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

namespace {

using Bench::kLabels;
using Bench::PrintingFixture;

void benchLayoutAndPdf()
{
    PrintingFixture fixture;
    const QString pdf = fixture.dir.filePath(QStringLiteral("labels.pdf"));
    int pages = 0;
    // Pages come from the last layout: 32,760 labels at 24 a sheet give 1365.
    const Bench::Figures layoutOnly = Bench::time(5, [&] { pages = int(fixture.layOut().pages.size()); });
    Bench::report(QStringLiteral("printing: lay out 32,760 labels (%1 sheets)").arg(pages), layoutOnly, 5);
    // Each run makes a new writer on the same file and lays the report out again, so the figure
    // covers layout and rendering together.
    const Bench::Figures whole = Bench::time(3, [&] {
        QPdfWriter writer(pdf);
        RenderReport(fixture.layOut(), writer);
    });
    Bench::report(QStringLiteral("printing: lay out and render %1 sheets to PDF").arg(pages), whole, 3);
    // Bytes divided by 1,048,576 give MB.
    Bench::report(QStringLiteral("printing: PDF size"), QFileInfo(pdf).size() / 1048576.0, QStringLiteral("MB"));
    Bench::report(QStringLiteral("printing: peak memory so far"), Bench::peakMemoryMB(), QStringLiteral("MB"));
}

// The C library's heap in use now, in MB: what the program holds, whatever it keeps for reuse.
double heapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in use in ordinary blocks and hblkhd bytes in mmapped blocks; freed
    // memory the allocator keeps is in neither.
    return double(info.uordblks + info.hblkhd) / 1048576.0;
}

} // namespace

double Bench::OpenPreview(int labels, int &pages, qint64 &sheetsPainted)
{
    QElapsedTimer clock;
    double shownMs = 0;
    QTimer poll;
    // An interval of 0 fires the timer on each pass of the event loop, including the dialog's own
    // loop.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<ReportPreviewDialog *>(QApplication::activeModalWidget());
        // Keeps polling until a preview dialog is up and its view has painted at least one sheet.
        if (!dialog || dialog->findChild<ReportPreviewView *>()->sheetsPainted() == 0)
            return;
        QGuiApplication::sync(); // what the window system does with the paint counts too
        shownMs = clock.nsecsElapsed() / 1e6;
        pages = dialog->pageCount();
        sheetsPainted = dialog->findChild<ReportPreviewView *>()->sheetsPainted();
        poll.stop();
        // The timer is stopped first so that it cannot fire again; reject closes the dialog, which
        // lets PrintReport return.
        dialog->reject();
    });
    poll.start();
    // The clock starts last, immediately before the print command, so the timer's own set-up is
    // not counted.
    clock.start();
    PrintReport(QStringLiteral("bench.csv"), QStringLiteral("VIEW"), 0, labels, 3, 8, 3, false);
    return shownMs;
}

namespace {

// The preview's first sheet on screen, and the memory the preview itself takes on top of the
// laid-out report.
void benchPreview(int sheets)
{
    // 24 labels a sheet: 100 sheets take 2,400 labels.
    const int labels = sheets * 24;
    PrintingFixture fixture(labels);
    int pages = 0;
    qint64 painted = 0;
    // The first preview is counted apart from the timed ones, and the static flag limits its
    // report to the first benchPreview call of the run.
    const double beforeFirst = heapInUseMB();
    Bench::OpenPreview(labels, pages, painted); // the first window of the run sets Qt up
    static bool kept = false;
    if (!kept) {
        // The window and the printer stay for the next preview; the report does not.
        kept = true;
        Bench::report(QStringLiteral("printing: the preview window and printer kept after the first preview "
                                     "(with Qt's own set-up for a first window)"),
                      heapInUseMB() - beforeFirst, QStringLiteral("MB"));
    }
    std::vector<double> ms;
    // Five timed previews; after sorting, the median is the third.
    for (int run = 0; run < 5; ++run)
        ms.push_back(Bench::OpenPreview(labels, pages, painted));
    std::sort(ms.begin(), ms.end());
    Bench::report(QStringLiteral("printing: preview of %1 sheets, first page shown").arg(pages),
                  Bench::Figures {ms[ms.size() / 2], ms.back()}, int(ms.size()));
    Bench::report(QStringLiteral("printing: preview of %1 sheets, sheets painted to show it").arg(pages),
                  double(painted), QString());

    // The layout is made before the memory reading, so the held figure leaves out the laid-out
    // report.
    const ReportLayout layout = fixture.layOut();
    QPrinter printer(QPrinter::HighResolution);
    const double before = heapInUseMB();
    double held = 0;
    // Queued before ShowReportPreview, so it runs inside the preview's own event loop once the
    // dialog is active.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<ReportPreviewDialog *>(QApplication::activeModalWidget())) {
            // Shown at the last sheet and back at the first: whatever the preview keeps is held now.
            dialog->findChild<ReportPreviewView *>()->setCurrentPage(dialog->pageCount());
            QApplication::processEvents();
            dialog->findChild<ReportPreviewView *>()->setCurrentPage(1);
            QApplication::processEvents();
            held = heapInUseMB() - before;
            dialog->reject();
        }
    });
    // The callback passed only returns true.
    ShowReportPreview(layout, printer, QStringLiteral("bench"), [](const ReportLayout &, QPrinter &) { return true; });
    Bench::report(QStringLiteral("printing: preview of %1 sheets, memory it holds while open (beyond its window)").arg(pages), held,
                  QStringLiteral("MB"));
}

const Bench::Register layoutAndPdf(QStringLiteral("printing: pdf"), benchLayoutAndPdf);
const Bench::Register preview(QStringLiteral("printing: preview"), [] {
    // 100 sheets first, then the full 1365-sheet document.
    benchPreview(100);
    benchPreview(kLabels / 24);
});

} // namespace
