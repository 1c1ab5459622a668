/*
 * Paints the toolbar pictures at run time. ToolbarIcon turns a button position from 1 to 19 into a
 * 24 by 24 antialiased pixmap, and drawPicture chooses the drawing for that position from shared
 * pieces: a folded page, a printer, arrow triangles and a round badge. Positions 4, 8, 13 and 17,
 * and any position outside 1 to 19, give a null icon. Coordinates ending in .5 put one-pixel
 * strokes on pixel centres so their edges stay sharp.
 */
#include "core/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Side of every pixmap in pixels; all coordinates below assume it.
constexpr int Size = 24;
const QColor Ink(0x30, 0x30, 0x30);

// A sheet of paper with a folded corner.
void drawPage(QPainter &p, const QRectF &r)
{
    // The cut corner is 30% of the width: for the 13-wide sheet of the new-file icon, fold is 3.9.
    const double fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // The crease is drawn after the filled sheet so that the fill does not cover it.
    p.drawPolyline(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                              QPointF(r.right(), r.top() + fold)}));
}

void drawPrinter(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    // Drawn first, so the printer body that follows covers its lower edge from y 9.5.
    p.drawRect(QRectF(6.5, 2.5, 11, 8));   // paper going in
    p.setBrush(QColor(0x9a, 0xa4, 0xb0));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2);
    p.setBrush(Qt::white);
    // Drawn after the body so the sheet overlaps it; cases 5 and 6 then mark this same rectangle.
    p.drawRect(QRectF(6.5, 15.5, 11, 6));  // printed sheet
    p.setBrush(QColor(0x40, 0xb0, 0x40));
    p.drawEllipse(QPointF(18.5, 12.5), 1, 1);
}

void drawTriangle(QPainter &p, double tipX, bool pointsRight)
{
    // The base stands 8 pixels behind the tip and spans y 5 to 19, so every triangle is centred on
    // y 12.
    const double base = pointsRight ? tipX - 8 : tipX + 8;
    p.drawPolygon(QPolygonF({QPointF(tipX, 12), QPointF(base, 5), QPointF(base, 19)}));
}

void drawArrow(QPainter &p, bool right, bool toEnd)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x5c, 0xa8));
    if (right) {
        // For the to-end arrows the tip moves 1 pixel back, which leaves a gap before the bar: the
        // right tip is at 17 with its bar from 18 to 20.5, and the left tip is at 7 with its bar
        // from 3.5 to 6.
        drawTriangle(p, toEnd ? 17 : 18, true);
        if (toEnd)
            p.drawRect(QRectF(18, 5, 2.5, 14));
    } else {
        drawTriangle(p, toEnd ? 7 : 6, false);
        if (toEnd)
            p.drawRect(QRectF(3.5, 5, 2.5, 14));
    }
}

void drawBadge(QPainter &p, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(plus ? QColor(0x2e, 0x9a, 0x2e) : QColor(0xc8, 0x28, 0x28));
    // The badge fills the lower right corner from 12 to 23, centred on 17.5, where the plus
    // strokes cross.
    p.drawEllipse(QRectF(12, 12, 11, 11));
    p.setPen(QPen(Qt::white, 2));
    if (plus) {
        p.drawLine(QPointF(17.5, 14.5), QPointF(17.5, 20.5));
        p.drawLine(QPointF(14.5, 17.5), QPointF(20.5, 17.5));
    } else {
        p.drawLine(QPointF(15, 15), QPointF(20, 20));
        p.drawLine(QPointF(20, 15), QPointF(15, 20));
    }
}

void drawPicture(QPainter &p, int position)
{
    switch (position) {
    case 1: // new file
        drawPage(p, QRectF(5.5, 2.5, 13, 19));
        break;
    case 2: { // open file: a folder
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xe8, 0xc0, 0x50));
        QPainterPath folder;
        folder.moveTo(2.5, 6.5);
        folder.lineTo(9.5, 6.5);
        folder.lineTo(11.5, 8.5);
        folder.lineTo(21.5, 8.5);
        folder.lineTo(21.5, 19.5);
        folder.lineTo(2.5, 19.5);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setBrush(QColor(0xf6, 0xd8, 0x78));
        p.drawPolygon(QPolygonF({QPointF(2.5, 19.5), QPointF(5.5, 11.5), QPointF(23.5, 11.5), QPointF(21.5, 19.5)}));
        break;
    }
    case 3: // save file: a diskette
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0x2f, 0x4f, 0x8f));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawRect(QRectF(7.5, 14.5, 9, 6));
        break;
    case 5: // print the current page
        drawPrinter(p);
        p.setPen(QPen(Ink, 1));
        p.setFont(QFont(QStringLiteral("Sans Serif"), 5, QFont::Bold));
        p.drawText(QRectF(6.5, 15.5, 11, 6), Qt::AlignCenter, QStringLiteral("1"));
        break;
    case 6: // print the file
        drawPrinter(p);
        p.setPen(QPen(Ink, 1));
        p.drawLine(QPointF(8, 17.5), QPointF(16, 17.5));
        p.drawLine(QPointF(8, 19.5), QPointF(16, 19.5));
        break;
    case 7: // preview: a page under a magnifying glass
        drawPage(p, QRectF(3.5, 2.5, 12, 17));
        p.setPen(QPen(Ink, 2.5));
        p.drawLine(QPointF(16, 16), QPointF(21.5, 21.5));
        p.setPen(QPen(Ink, 1.5));
        // Alpha 200 lets the page show faintly through the glass.
        p.setBrush(QColor(0xd8, 0xec, 0xff, 200));
        p.drawEllipse(QPointF(12.5, 12.5), 5, 5);
        break;
    case 9: drawArrow(p, false, true); break;
    case 10: drawArrow(p, false, false); break;
    case 11: drawArrow(p, true, false); break;
    case 12: drawArrow(p, true, true); break;
    case 14: // insert a page
        drawPage(p, QRectF(3.5, 1.5, 13, 18));
        drawBadge(p, true);
        break;
    case 15: // delete the page
        drawPage(p, QRectF(3.5, 1.5, 13, 18));
        drawBadge(p, false);
        break;
    case 16: // stationery: a sheet of labels
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 15, 21));
        p.setBrush(QColor(0xff, 0xf0, 0xa0));
        // Five rows of two labels, with rows 3.8 apart. The last row starts at 18.7 and ends at
        // 21.3, inside the sheet's bottom at 22.5.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(QRectF(6.5 + col * 6, 3.5 + row * 3.8, 5, 2.6));
        break;
    case 18: { // fonts
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x20, 0x5c, 0xa8));
        // The capital fills the left 16 pixels, and the small letter is drawn over its right part
        // from x 12.
        p.drawText(QRectF(0, 0, 16, 24), Qt::AlignCenter, QStringLiteral("A"));
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(Ink);
        p.drawText(QRectF(12, 8, 12, 16), Qt::AlignCenter, QStringLiteral("a"));
        break;
    }
    case 19: // margins: a page with its printing area
        drawPage(p, QRectF(3.5, 1.5, 17, 21));
        // The dashed inner rectangle marks the printing area within the page.
        p.setPen(QPen(QColor(0xc8, 0x28, 0x28), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6.5, 7.5, 11, 12));
        break;
    default:
        break;
    }
}

} // namespace

QIcon ToolbarIcon(int position)
{
    switch (position) {
    // These positions have no picture and get a null icon without any painting.
    case 4: case 8: case 13: case 17:
        return {};
    default:
        if (position < 1 || position > 19)
            return {};
    }
    QPixmap pixmap(Size, Size);
    // The transparent fill means only the drawn shapes show on the toolbar.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawPicture(p, position);
    // The painter is ended before the pixmap is handed to QIcon.
    p.end();
    return QIcon(pixmap);
}
