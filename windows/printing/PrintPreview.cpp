#include "printing/PrintPreview.h"

#include "printing/ReportRenderer.h"
#include "printing/TabReport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

void ShowReportPreview(const ReportLayout &layout, QPrinter &printer, const QString &caption)
{
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog.resize(screen->availableSize() * 0.8);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&layout](QPrinter *target) { RenderReport(layout, *target); });
    dialog.exec();
}
