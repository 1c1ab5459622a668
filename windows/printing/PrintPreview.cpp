/*
 * Shows the report in Qt's modal print preview and routes each paint request by its target. Pages
 * drawn for the on-screen preview go straight to the renderer, while the dialog's own print button
 * goes through the supplied print function, whose result is returned.
 */
#include "printing/PrintPreview.h"

#include "printing/ReportRenderer.h"
#include "printing/TabReport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

bool ShowReportPreview(const ReportLayout &layout, QPrinter &printer, const QString &caption,
                       const std::function<bool(const ReportLayout &, QPrinter &)> &print)
{
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    // Sized to 80% of the primary screen's free area, e.g. 1920×1040 gives 1536×832; with no
    // screen the dialog keeps its own size.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog.resize(screen->availableSize() * 0.8);
    // Starts true, so closing the preview without printing is no failure; only a print through the
    // button can make it false.
    bool printed = true;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        // The preview draws its pages through a picture engine; the print button draws on the
        // printer itself.
        const QPaintEngine *engine = target->paintEngine();
        // A picture engine means the preview's pages; any other engine is the real printer.
        if (engine && engine->type() == QPaintEngine::Picture)
            RenderReport(layout, *target);
        else
            printed = print(layout, *target);
    });
    dialog.exec();
    return printed;
}
