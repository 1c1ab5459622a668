#pragma once

#include <QString>
#include <functional>

// Where a print without a dialog goes: the report's printer, or, while tests set one, a PDF
// file written in its place.
namespace PrintTarget {
void SetPdfFileForTests(const QString &pdfFile);
// True when the scheduler has the queue set to reject jobs (cupsreject) or stopped
// (cupsdisable): a job sent there would not be printed.
bool QueueTakesNoJobs(const QString &deviceName);
// Runs between the checks of the queue and the hand-over of the job, for tests that change
// the scheduler there (an empty function for none).
void SetAfterQueueCheckForTests(std::function<void()> hook);
// Installs the printer and the preview as the output of the tab report.
void Install();
}
