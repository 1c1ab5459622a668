#include "printing/ReportRenderer.h"

#include "core/Alignment.h"
#include "printing/TabReport.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr double kTwipsPerInch = 1440.0;

QPageSize pageSizeOf(int16_t paperSize, const QPageSize &current)
{
    switch (paperSize) {
    case PaperSize::A4: return QPageSize(QPageSize::A4);
    case PaperSize::DL: return QPageSize(QPageSize::DLE);
    default: return current;
    }
}

QPageLayout::Orientation orientationOf(int16_t orientation, QPageLayout::Orientation current)
{
    switch (orientation) {
    case PaperOrientation::Portrait: return QPageLayout::Portrait;
    case PaperOrientation::Landscape: return QPageLayout::Landscape;
    default: return current;
    }
}

int alignmentFlags(const FieldLook &look)
{
    return Qt::TextSingleLine | int(AlignmentOf(look.alignment, look.verticalAlignment));
}

QFont fontOf(const FieldLook &look, double largestPoints)
{
    QFont font(look.fontName);
    // No text taller than the sheet: a larger size could only be clipped away.
    font.setPointSizeF(qBound(1.0, double(look.fontSize), largestPoints));
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    return font;
}

} // namespace

void PreparePage(QPagedPaintDevice &device, const ReportLayout &layout)
{
    const QPageLayout current = device.pageLayout();
    QPageLayout page(pageSizeOf(layout.paperSize, current.pageSize()),
                     orientationOf(layout.orientation, current.orientation()), QMarginsF());
    page.setMode(QPageLayout::FullPageMode);
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    device.setPageLayout(page);
}

bool RenderReport(const ReportLayout &layout, QPagedPaintDevice &device)
{
    if (layout.pages.isEmpty())
        return true;
    PreparePage(device, layout);

    QPainter painter;
    if (!painter.begin(&device))
        return false;

    const double scaleX = device.logicalDpiX() / kTwipsPerInch;
    const double scaleY = device.logicalDpiY() / kTwipsPerInch;
    const double largestPoints = qMax(1.0, device.pageLayout().fullRect(QPageLayout::Point).height());

    std::array<QFont, 3> fonts;
    std::array<int, 3> flags {};
    for (int f = 0; f < 3; ++f) {
        fonts[f] = fontOf(layout.looks[f], largestPoints);
        flags[f] = alignmentFlags(layout.looks[f]);
    }
    painter.setPen(Qt::black);

    bool first = true;
    for (const QList<PlacedText> &page : layout.pages) {
        if (!first && !device.newPage()) {
            painter.end();
            return false;
        }
        first = false;
        int currentField = -1;
        for (const PlacedText &placed : page) {
            if (placed.field != currentField) {
                currentField = placed.field;
                painter.setFont(fonts[currentField]);
            }
            const QRectF box(placed.box.x() * scaleX, placed.box.y() * scaleY, placed.box.width() * scaleX,
                             placed.box.height() * scaleY);
            // Text that does not fit its box is clipped to it by the painter.
            painter.drawText(box, flags[currentField], placed.text);
        }
    }
    return painter.end();
}
