#pragma once

#include <QAbstractScrollArea>
#include <QPageLayout>
#include <QSizeF>

#include <optional>

struct ReportLayout;

// The sheets of a laid-out report on screen, paper on a dark ground, one under the other, two side
// by side or all at once. A sheet is painted only while it is in sight and nothing is kept of it
// afterwards, so opening costs the same for 1 sheet or 10,000 and memory does not grow with the
// report.
class ReportPreviewView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ViewMode { SinglePage, FacingPages, AllPages };
    enum class ZoomMode { Custom, FitToWidth, FitInView };

    static constexpr qreal kSmallestZoom = 0.01;
    static constexpr qreal kLargestZoom = 8.0;

    // `page` is the paper the report is printed on, at the printer's `dotsPerInch`.
    ReportPreviewView(const ReportLayout &layout, const QPageLayout &page, int dotsPerInch,
                      QWidget *parent = nullptr);
    // Shows another report from its first page, as a new view would; the zoom and the way of
    // showing the pages stay.
    void setReport(const ReportLayout &layout, const QPageLayout &page, int dotsPerInch);

    int pageCount() const;
    // Counted from 1; 0 when there is no page.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);

    // 1 shows the paper at its real size.
    qreal zoomFactor() const { return m_zoom; }
    // Keeps the point of the paper in the middle of the window where it is.
    void setZoomFactor(qreal zoom);
    // Keeps the point of the paper at `at` (in the window) where it is.
    void zoomAt(qreal factor, const QPointF &at);
    void zoomIn(qreal factor = 1.1) { setZoomFactor(m_zoom * factor); }
    void zoomOut(qreal factor = 1.1) { setZoomFactor(m_zoom / factor); }
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);

    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);

    // How many sheets have been painted since the view was made: what showing them cost.
    qint64 sheetsPainted() const { return m_sheetsPainted; }

    // Where a sheet (counted from 0) stands in the window, in the window's pixels.
    QRectF pageRect(int index) const;

signals:
    // The current page, the zoom or the way of showing the pages changed.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int columns() const;
    // A page's place in the grid: facing pages start on the right, as a book's first page does.
    int placeOf(int index) const { return m_viewMode == ViewMode::FacingPages ? index + 1 : index; }
    QSizeF gridPoints() const;
    // The grid's top left corner in a window of `room` at the present zoom and scroll.
    QPointF gridOrigin(const QSize &room) const;
    // A point of the paper (in the grid's points) and where in the window it is to stay.
    struct Anchor
    {
        QPointF paper;
        QPointF window;
    };
    Anchor anchorAt(const QPointF &window) const;
    Anchor middleAnchor() const;
    qreal pixelsPerPoint() const;
    qreal fittingZoom() const;
    // The part of a sheet that the window shows there, painted as the printer would.
    QImage sheetPart(int index, const QRectF &paper, const QRect &part) const;
    // Fits the zoom and the scroll bars to the window and scrolls so that the anchor stays where
    // it was, or, without one, so that the current page is shown from its top; tells of the change.
    void relayout(std::optional<Anchor> anchor = std::nullopt);
    void scrollToPage(int index);
    int pageInSight() const;

    const ReportLayout *m_layout;
    QPageLayout m_page;
    int m_dotsPerInch;
    QSizeF m_paperPoints;
    qreal m_gapPoints;
    ViewMode m_viewMode = ViewMode::SinglePage;
    ZoomMode m_zoomMode = ZoomMode::FitInView;
    qreal m_zoom = 1.0;
    int m_currentPage = 0;
    bool m_scrollingToPage = false;
    bool m_relayingOut = false;
    QSize m_laidOutRoom; // the window's size when it was last laid out
    qint64 m_sheetsPainted = 0;
};
