#include "printing/PrintTarget.h"
#include "printing/ReportPreviewDialog.h"
#include "printing/ReportOutput.h"
#include "printing/ReportSheetPainter.h"

#include <QCoreApplication>
#include <QList>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

#include <cups/cups.h>

namespace {

QString g_pdfFileForTests;
std::function<void()> g_afterQueueCheck;

struct Job
{
    int id;
    ipp_jstate_t state;
    QString title;
};

// This user's jobs on the queue as the scheduler records them; nothing when the scheduler
// cannot be asked.
std::optional<QList<Job>> jobsOf(const QByteArray &queue)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0 || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        cupsFreeJobs(qMax(count, 0), jobs);
        return std::nullopt;
    }
    QList<Job> list;
    for (int i = 0; i < count; ++i)
        list.append({jobs[i].id, jobs[i].state, QString::fromUtf8(jobs[i].title)});
    cupsFreeJobs(count, jobs);
    return list;
}

// The highest job number there (0 for none); -1 when the scheduler cannot be asked.
int lastJob(const QByteArray &queue)
{
    const std::optional<QList<Job>> jobs = jobsOf(queue);
    if (!jobs)
        return -1;
    int last = 0;
    for (const Job &job : *jobs)
        last = qMax(last, job.id);
    return last;
}

// Qt hands the job over without telling whether the scheduler took it: the job made after
// `before` (the one with the print's title, when there are several) must exist and must not
// have been stopped, cancelled or aborted.
bool jobTaken(const QByteArray &queue, const QString &title, int before)
{
    const std::optional<QList<Job>> jobs = jobsOf(queue);
    if (!jobs)
        return false;
    const auto firstNew = [&](bool titled) -> const Job * {
        const Job *first = nullptr;
        for (const Job &job : *jobs)
            if (job.id > before && (!titled || job.title == title) && (!first || job.id < first->id))
                first = &job;
        return first;
    };
    const Job *ours = firstNew(true);
    if (!ours)
        ours = firstNew(false);
    return ours && ours->state != IPP_JSTATE_STOPPED && ours->state != IPP_JSTATE_CANCELED
        && ours->state != IPP_JSTATE_ABORTED;
}

// Renders the report on the printer and checks that the scheduler took the job: a queue
// that rejects jobs or is stopped gets none, and a job that did not arrive or failed at
// once is a failed print.
bool handOver(const ReportLayout &layout, QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return RenderReport(layout, printer) && printer.printerState() != QPrinter::Error;
    const QString queueName = printer.printerName();
    if (PrintTarget::QueueTakesNoJobs(queueName))
        return false;
    const QByteArray queue = queueName.toUtf8();
    const int before = lastJob(queue);
    if (before < 0)
        return false;
    if (g_afterQueueCheck)
        g_afterQueueCheck();
    // Qt's CUPS engine reports a job it could not write only through the printer's state.
    return RenderReport(layout, printer) && printer.printerState() != QPrinter::Error
        && jobTaken(queue, printer.docName(), before);
}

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
    return handOver(layout, printer);
}

// One printer for the previews of a session: making one asks the printer system for the
// queue's details, which is much of what opening the preview costs. Another queue, or a print
// dialog that sent the last print to a file, makes a new one.
// It goes while the application is still there: its print engine needs the printer support
// that ends with it.
QPrinter &previewPrinter(const QString &deviceName)
{
    static QPrinter *printer = nullptr;
    static QString madeFor;
    static QPrinter::OutputFormat madeAs = QPrinter::NativeFormat;
    if (!printer || madeFor != deviceName || printer->outputFormat() != madeAs) {
        if (!printer)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
                delete printer;
                printer = nullptr;
            });
        delete printer;
        // Made for the queue itself: a printer made for none asks the printer system for its
        // default printer first, a question that the print road has answered already.
        printer = new QPrinter(QPrinterInfo::printerInfo(deviceName), QPrinter::HighResolution);
        printer->setPrinterName(deviceName);
        madeFor = deviceName;
        madeAs = printer->outputFormat();
    }
    return *printer;
}

bool preview(const ReportLayout &layout, const QString &deviceName, const QString &caption)
{
    QPrinter &printer = previewPrinter(deviceName);
    printer.setDocName(caption);
    return ShowReportPreview(layout, printer, caption, handOver);
}

} // namespace

namespace PrintTarget {
bool QueueTakesNoJobs(const QString &deviceName)
{
    // Qt hands a job to a queue that rejects jobs, or that is stopped, and reports success;
    // the scheduler knows.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, deviceName.toUtf8().constData(), nullptr);
    if (!dest)
        return false; // not a queue this scheduler knows: the print itself tells
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool refuses = (accepting && qstrcmp(accepting, "false") == 0)
                         || (state && qstrcmp(state, QByteArray::number(int(IPP_PSTATE_STOPPED))) == 0);
    cupsFreeDests(1, dest);
    return refuses;
}
void SetPdfFileForTests(const QString &pdfFile) { g_pdfFileForTests = pdfFile; }
void SetAfterQueueCheckForTests(std::function<void()> hook) { g_afterQueueCheck = std::move(hook); }
void Install() { InstallReportOutput({printNow, preview}); }
}
