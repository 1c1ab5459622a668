/*
 * Lays out the report's sheets as a grid measured in points (paper plus a gap around each), scales
 * that grid by the zoom and the screen's pixels per point, and moves it with the scroll bars.
 * Setting a report, the zoom or the view mode, a resize and showing all go through relayout. It
 * fits the zoom unless it is Custom, sets the scroll ranges, and then either keeps an anchor point
 * in place or scrolls to the current page, before sending previewChanged. m_scrollingToPage keeps
 * scrollContentsBy from choosing a new current page while the view scrolls itself. m_relayingOut
 * keeps resizeEvent out of a layout already under way.
 */
#include "printing/ReportPreviewView.h"

#include "printing/ReportSheetPainter.h"
#include "printing/TabReport.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>

#include <cmath>

#include <limits>


namespace {

constexpr qreal kPointsPerInch = 72.0;
constexpr qreal kGapOfPaper = 0.04; // the ground between sheets, of the paper's width
constexpr int kShadow = 3;          // pixels

} // namespace

ReportPreviewView::ReportPreviewView(const ReportLayout &layout, const QPageLayout &page, int dotsPerInch,
                                     QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setReport(layout, page, dotsPerInch);
    // Always there, so that fitting the width never makes it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Dark);
    // No automatic fill, because paintEvent fills every exposed part with the dark brush itself.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void ReportPreviewView::setReport(const ReportLayout &layout, const QPageLayout &page, int dotsPerInch)
{
    m_layout = &layout;
    m_page = page;
    // At least 1, because sheetPart divides by it.
    m_dotsPerInch = qMax(1, dotsPerInch);
    m_paperPoints = page.fullRect(QPageLayout::Point).size();
    // An empty paper size would give a zero-wide grid and a division by zero in fittingZoom, so A4
    // is used instead.
    if (m_paperPoints.isEmpty())
        m_paperPoints = QPageSize(QPageSize::A4).size(QPageSize::Point);
    m_gapPoints = m_paperPoints.width() * kGapOfPaper;
    // A new report always starts from its first page, or from 0 when it has none.
    m_currentPage = pageCount() > 0 ? 1 : 0;
    m_sheetsPainted = 0;
    // A hidden view is laid out by showEvent, once the viewport has its real size.
    if (isVisible())
        relayout();
}

int ReportPreviewView::pageCount() const
{
    return int(qMin<qsizetype>(m_layout->pages.size(), std::numeric_limits<int>::max()));
}

int ReportPreviewView::columns() const
{
    switch (m_viewMode) {
    case ViewMode::SinglePage: return 1;
    case ViewMode::FacingPages: return 2;
    // A square-ish grid: 10 pages give ceil(sqrt(10)) = 4 columns. 0 pages give 0, which qMax
    // raises to 1.
    case ViewMode::AllPages: return qMax(1, qCeil(qSqrt(qreal(pageCount()))));
    }
    return 1;
}

QSizeF ReportPreviewView::gridPoints() const
{
    const int cols = columns();
    // In facing mode this counts the empty place before page 1: 5 pages take 6 places, which in 2
    // columns is 3 rows.
    const int places = placeOf(pageCount());
    const int rows = qMax(1, (places + cols - 1) / cols);
    return {cols * m_paperPoints.width() + (cols + 1) * m_gapPoints,
            rows * m_paperPoints.height() + (rows + 1) * m_gapPoints};
}

qreal ReportPreviewView::pixelsPerPoint() const
{
    // At zoom 1 and 96 logical dpi, one point is 96 / 72 = 1.33 pixels.
    return m_zoom * viewport()->logicalDpiX() / kPointsPerInch;
}

qreal ReportPreviewView::fittingZoom() const
{
    const qreal dots = viewport()->logicalDpiX() / kPointsPerInch;
    const QSize room = viewport()->size();
    if (room.isEmpty())
        return m_zoom;
    QSizeF shown = gridPoints();
    // Outside the overview, fitting the page means one row of sheets fills the window, while the
    // rest of the column is reached by scrolling.
    if (m_viewMode != ViewMode::AllPages) // a row of pages, not the whole column
        shown.setHeight(m_paperPoints.height() + 2 * m_gapPoints);
    const qreal byWidth = room.width() / (shown.width() * dots);
    // The overview always fits whole, since setViewMode forces FitInView there.
    if (m_zoomMode == ZoomMode::FitToWidth && m_viewMode != ViewMode::AllPages)
        return byWidth;
    return qMin(byWidth, room.height() / (shown.height() * dots));
}

QPointF ReportPreviewView::gridOrigin(const QSize &room) const
{
    const QSizeF grid = gridPoints() * pixelsPerPoint();
    // A grid smaller than the window stands in its middle.
    return {grid.width() < room.width() ? (room.width() - grid.width()) / 2 : -horizontalScrollBar()->value(),
            grid.height() < room.height() ? (room.height() - grid.height()) / 2 : -verticalScrollBar()->value()};
}

ReportPreviewView::Anchor ReportPreviewView::anchorAt(const QPointF &window) const
{
    // m_laidOutRoom is used so the origin matches the scroll bars as they were last set, not a
    // viewport already resized.
    return {(window - gridOrigin(m_laidOutRoom)) / pixelsPerPoint(), window};
}

ReportPreviewView::Anchor ReportPreviewView::middleAnchor() const
{
    return anchorAt(QRectF(QPointF(0, 0), QSizeF(m_laidOutRoom)).center());
}

QRectF ReportPreviewView::pageRect(int index) const
{
    const qreal scale = pixelsPerPoint();
    const auto [left, top] = gridOrigin(viewport()->size());
    const int cols = columns();
    const int place = placeOf(index);
    // Facing mode, index 0 has place 1: column 1, row 0, so the first sheet stands on the right.
    const qreal x = m_gapPoints + (place % cols) * (m_paperPoints.width() + m_gapPoints);
    const qreal y = m_gapPoints + (place / cols) * (m_paperPoints.height() + m_gapPoints);
    return {left + x * scale, top + y * scale, m_paperPoints.width() * scale, m_paperPoints.height() * scale};
}

void ReportPreviewView::relayout(std::optional<Anchor> anchor)
{
    // A scroll bar that comes or goes with the new ranges resizes the window: laid out again for
    // that size, with the same anchor, and not as a resize by the user.
    m_relayingOut = true;
    // A scroll bar coming or going changes the viewport, so the zoom and ranges are computed
    // again. Three passes are the most it takes, and the loop stops as soon as the size holds.
    for (int pass = 0; pass < 3; ++pass) {
        if (m_zoomMode != ZoomMode::Custom)
            m_zoom = qBound(kSmallestZoom, fittingZoom(), kLargestZoom);
        const QSizeF grid = gridPoints() * pixelsPerPoint();
        const QSize room = viewport()->size();
        // setRange can clamp the value and scroll, which must not choose a new current page here.
        m_scrollingToPage = true;
        horizontalScrollBar()->setRange(0, qMax(0, qCeil(grid.width()) - room.width()));
        horizontalScrollBar()->setPageStep(room.width());
        horizontalScrollBar()->setSingleStep(qMax(1, room.width() / 20));
        verticalScrollBar()->setRange(0, qMax(0, qCeil(grid.height()) - room.height()));
        verticalScrollBar()->setPageStep(room.height());
        verticalScrollBar()->setSingleStep(qMax(1, room.height() / 20));
        m_laidOutRoom = room;
        if (viewport()->size() == room)
            break;
    }
    m_relayingOut = false;
    if (anchor) {
        // The scroll that puts the anchored paper point back under its window point at the new
        // scale.
        const QPointF scroll = anchor->paper * pixelsPerPoint() - anchor->window;
        horizontalScrollBar()->setValue(qRound(scroll.x()));
        verticalScrollBar()->setValue(qRound(scroll.y()));
        m_scrollingToPage = false;
        // The current page stays while any of it is in sight.
        if (m_currentPage > 0 && !viewport()->rect().intersects(pageRect(m_currentPage - 1).toAlignedRect()))
            m_currentPage = pageInSight();
    } else {
        m_scrollingToPage = false;
        if (m_currentPage > 0)
            scrollToPage(m_currentPage - 1);
    }
    viewport()->update();
    emit previewChanged();
}

void ReportPreviewView::scrollToPage(int index)
{
    const QRectF page = pageRect(index);
    m_scrollingToPage = true;
    // The sheet's top edge, with the ground above it, at the window's top.
    const qreal gap = m_gapPoints * pixelsPerPoint();
    // Adds the sheet's offset from the window top, less one gap. A sheet whose top is at 300 px,
    // with a 20 px gap, moves the bar on by 280.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qFloor(page.top() - gap));
    const int width = viewport()->width();
    // It scrolls sideways only when the sheet does not already fit across the window.
    if (page.left() < 0 || page.right() > width)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qFloor(page.left() - gap));
    m_scrollingToPage = false;
}

int ReportPreviewView::pageInSight() const
{
    const int count = pageCount();
    if (count == 0)
        return 0;
    const qreal scale = pixelsPerPoint();
    const qreal top = pageRect(0).top() - m_gapPoints * scale; // the grid's top
    const qreal middle = (viewport()->height() / 2.0 - top) / scale;
    // The row under the window's middle. Half a gap is taken off so that the gap above a row
    // counts with the row before it.
    const int row = qMax(0, qFloor((middle - m_gapPoints / 2) / (m_paperPoints.height() + m_gapPoints)));
    const int cols = columns();
    // The first page of that row. In facing mode row 0 starts with the empty place, so it is
    // clamped to page index 0. Row 1 starts at index 2 - 1 = 1, which is page 2.
    const int first = qMax(0, row * cols - (placeOf(0)));
    return qMin(count, first + 1);
}

void ReportPreviewView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    // Out of range is clamped: 99 of 10 pages shows page 10.
    page = qBound(1, page, pageCount());
    m_currentPage = page;
    scrollToPage(page - 1);
    emit previewChanged();
}

void ReportPreviewView::setZoomFactor(qreal zoom)
{
    // The anchor is taken before the zoom changes, because it converts window pixels at the old
    // scale.
    const Anchor middle = middleAnchor();
    m_zoomMode = ZoomMode::Custom;
    m_zoom = qBound(kSmallestZoom, zoom, kLargestZoom);
    relayout(middle);
}

void ReportPreviewView::zoomAt(qreal factor, const QPointF &at)
{
    const Anchor anchor = anchorAt(at);
    m_zoomMode = ZoomMode::Custom;
    m_zoom = qBound(kSmallestZoom, m_zoom * factor, kLargestZoom);
    relayout(anchor);
}

void ReportPreviewView::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    // A fitted page is shown whole; a fitted width keeps the place on it.
    if (mode == ZoomMode::FitToWidth)
        relayout(middleAnchor());
    else
        relayout();
}

void ReportPreviewView::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    if (mode == ViewMode::AllPages)
        m_zoomMode = ZoomMode::FitInView;
    relayout();
}

void ReportPreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize caused by relayout's own scroll bars is handled by its passes.
    if (m_relayingOut)
        return;
    // On the first layout, or when the page is fitted, the current page is shown from its top
    // again.
    if (m_laidOutRoom.isEmpty() || m_zoomMode == ZoomMode::FitInView) {
        relayout();
        return;
    }
    // What was in the middle of the window stays in its middle.
    Anchor middle = middleAnchor();
    // The paper point was taken at the old window's middle and is put at the new one's.
    middle.window = QRectF(viewport()->rect()).center();
    relayout(middle);
}

void ReportPreviewView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One notch of the wheel is one step of the zoom buttons.
    const int eighths = event->angleDelta().y();
    if (eighths != 0)
        zoomAt(std::pow(1.1, eighths / 120.0), event->position());
    // Accepted even with no vertical turn, so that Ctrl with the wheel never scrolls.
    event->accept();
}

void ReportPreviewView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
}

void ReportPreviewView::scrollContentsBy(int dx, int dy)
{
    // What stays in sight is moved, not painted again.
    viewport()->scroll(dx, dy);
    // A scroll made by the view itself keeps the current page it chose.
    if (m_scrollingToPage)
        return;
    const int page = pageInSight();
    if (page != m_currentPage) {
        m_currentPage = page;
        emit previewChanged();
    }
}

QImage ReportPreviewView::sheetPart(int index, const QRectF &paper, const QRect &part) const
{
    // An image that claims the printer's resolution, so that the fonts are sized and the texts
    // laid out exactly as on paper, and drawn down to the window's pixels.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels, so that high-density screens get sharp sheets.
    QImage image(part.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // For example, 600 dpi gives 23622 dots per meter.
    const int dotsPerMeter = qRound(m_dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRect(paper.translated(-part.topLeft()));
    // The sheet's width in pixels over the printer's dots across the paper. An A4 sheet (595.3 pt,
    // 4961 dots at 600 dpi) shown 794 px wide gives 0.16.
    const qreal pixelsPerDot = paper.width() / (m_paperPoints.width() / kPointsPerInch * m_dotsPerInch);
    painter.translate(paper.left() - part.left(), paper.top() - part.top());
    painter.scale(pixelsPerDot, pixelsPerDot);
    // From here the painter draws in printer dots.
    ReportSheetPainter(painter, *m_layout, m_page, m_dotsPerInch, m_dotsPerInch).paint(index);
    return image;
}

void ReportPreviewView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().brush(QPalette::Dark));
    const int count = pageCount();
    if (count == 0)
        return;

    // Only the rows that the exposed part of the window crosses.
    const qreal scale = pixelsPerPoint();
    const qreal gridTop = pageRect(0).top() - m_gapPoints * scale;
    const qreal rowHeight = (m_paperPoints.height() + m_gapPoints) * scale;
    const int cols = columns();
    // One row earlier as well, so that the shadow reaching below a sheet into the exposed part is
    // painted.
    const int firstRow = qMax(0, qFloor((exposed.top() - gridTop) / rowHeight) - 1);
    const int lastRow = qFloor((exposed.bottom() - gridTop) / rowHeight);
    const int firstPlace = firstRow * cols;
    const int lastPlace = (lastRow + 1) * cols - 1;

    for (int place = firstPlace; place <= lastPlace; ++place) {
        // Turns a grid place back into a sheet index. In facing mode place 0 is the empty place
        // and is skipped.
        const int index = place - placeOf(0);
        if (index < 0)
            continue;
        if (index >= count)
            break;
        const QRectF paper = pageRect(index);
        // The shadow counts as part of the sheet, so exposing only the shadow still paints it.
        if (!paper.adjusted(0, 0, kShadow, kShadow).intersects(exposed))
            continue;
        painter.fillRect(paper.translated(kShadow, kShadow), palette().shadow());
        painter.fillRect(paper, Qt::white);
        // Only the exposed pixels of the sheet are rendered, so a small repaint costs a small
        // image.
        const QRect part = paper.toAlignedRect() & exposed;
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), sheetPart(index, paper, part));
        // Counts every sheet touched by a paint, which is what sheetsPainted reports.
        ++m_sheetsPainted;
    }
}
