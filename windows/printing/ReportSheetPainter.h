#pragma once

#include <QPageLayout>
#include <QtGlobal>

#include <memory>

class QPagedPaintDevice;
class QPainter;
struct ReportLayout;

// The layout's paper and orientation as a full page: the origin is the paper's corner,
// whatever margins the printer keeps. A layout that names no paper keeps `current`'s.
QPageLayout ReportPageLayout(const ReportLayout &layout, const QPageLayout &current);

// Gives the device that page.
void PreparePage(QPagedPaintDevice &device, const ReportLayout &layout);

// Paints single sheets of a layout on a painter whose origin is the sheet's corner, at the
// given resolution: each text clipped to its box and aligned as its field's style says. The
// fonts are made, and on a PDF device the texts shaped, once for all the sheets it paints.
class ReportSheetPainter
{
public:
    ReportSheetPainter(QPainter &painter, const ReportLayout &layout, const QPageLayout &page, double dotsPerInchX,
                       double dotsPerInchY);
    ~ReportSheetPainter();
    ReportSheetPainter(const ReportSheetPainter &) = delete;
    ReportSheetPainter &operator=(const ReportSheetPainter &) = delete;

    // Sheets are counted from 0; one outside the layout paints nothing.
    void paint(qsizetype sheet);

private:
    struct Texts;
    const ReportLayout &m_layout;
    double m_scaleX;
    double m_scaleY;
    std::unique_ptr<Texts> m_texts;
};

// Paints every sheet of the layout on the device (a printer, a PDF writer). False when
// painting could not start; a layout without sheets paints nothing.
bool RenderReport(const ReportLayout &layout, QPagedPaintDevice &device);
