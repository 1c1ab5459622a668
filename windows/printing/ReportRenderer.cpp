#include "printing/ReportRenderer.h"

#include "core/Alignment.h"
#include "printing/TabReport.h"

#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>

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

// A text shaped once as drawText shapes it (one line, the same font on the same device), with
// what drawText needs to align it in any box. The glyphs are kept as plain arrays, so that the
// texts of a sheet can be drawn together.
struct ShapedText
{
    struct Run
    {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions; // from the line's top left corner
        QGlyphRun::GlyphRunFlags flags;
        QRectF bounds;
    };
    QList<Run> runs;
    // A glyph run draws its own line under or through it, where drawText draws one for the
    // whole text: a text of several runs with such lines is left to drawText.
    bool drawable = true;
    qreal width = 0;   // of the ink's line, for the clip test
    qreal advance = 0; // of the line, for the alignment
    qreal height = 0;
};

// Characters that drawText treats specially (line and tab handling, mnemonics, length
// variants): such a text is left to drawText itself.
bool plain(const QString &text)
{
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == u'&' || c == QChar(0x9c) || c == QChar::LineSeparator)
            return false;
    return !text.isEmpty();
}

ShapedText shape(const QString &text, const QFont &deviceFont)
{
    QTextLayout layout(text, deviceFont);
    // Keeps the glyphs of the layout for glyphRuns(), which would shape the text again.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    ShapedText shaped;
    const QGlyphRun::GlyphRunFlags lines = QGlyphRun::GlyphRunFlags(QGlyphRun::Underline) | QGlyphRun::Overline | QGlyphRun::StrikeOut;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        shaped.runs.append({run.rawFont(), run.glyphIndexes(), run.positions(), run.flags(), run.boundingRect()});
        shaped.drawable = shaped.drawable && !(shaped.runs.size() > 1 && (run.flags() & lines));
    }
    // The line's own height, not QTextLine::height(), which rounds it up.
    shaped.width = line.naturalTextWidth();
    shaped.advance = line.horizontalAdvance();
    shaped.height = line.ascent() + line.descent();
    return shaped;
}

QGlyphRun glyphRun(const QRawFont &font, const QList<quint32> &glyphs, const QList<QPointF> &positions,
                   QGlyphRun::GlyphRunFlags flags = {}, const QRectF &bounds = {})
{
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setFlags(flags);
    run.setBoundingRect(bounds);
    return run;
}

// Draws the texts of the report. Each distinct text of a field is shaped once and drawn from
// its glyphs, which is several times faster than drawText laying every string out again and
// gives the same glyphs at the same places. The texts of a sheet are drawn a field at a time,
// and the glyphs of all its texts that need no clip nor line of their own go to the page in
// one run per font: the PDF engine's cost is mostly per run drawn. A recording device (the
// preview) gets drawText: it stores glyph runs as outlines.
class TextPainter
{
    static constexpr qsizetype kMostShapes = 2048;

public:
    TextPainter(QPainter &painter, const std::array<QFont, 3> &fonts, const std::array<int, 3> &flags)
        : m_painter(painter), m_flags(flags)
    {
        m_shaping = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
        for (int f = 0; f < 3; ++f)
            m_fonts[f] = QFont(fonts[f], painter.device());
    }

    // Boxes in device units.
    void drawSheet(const QList<PlacedText> &texts, double scaleX, double scaleY)
    {
        auto boxOf = [&](const PlacedText &placed) {
            return QRectF(placed.box.x() * scaleX, placed.box.y() * scaleY, placed.box.width() * scaleX,
                          placed.box.height() * scaleY);
        };
        if (!m_shaping) {
            for (const PlacedText &placed : texts) {
                setField(placed.field);
                // Text that does not fit its box is clipped to it by the painter.
                m_painter.drawText(boxOf(placed), m_flags[placed.field], placed.text);
            }
            return;
        }
        // The ink is one colour and the texts are drawn over nothing: the order they are
        // drawn in does not show.
        for (int field = 0; field < 3; ++field) {
            m_merged.clear();
            for (const PlacedText &placed : texts) {
                if (placed.field != field)
                    continue;
                setField(field);
                const ShapedText *shaped = plain(placed.text) ? &shapeOf(field, placed.text) : nullptr;
                if (shaped && shaped->drawable)
                    place(field, boxOf(placed), *shaped);
                else
                    m_painter.drawText(boxOf(placed), m_flags[field], placed.text);
            }
            for (const ShapedText::Run &run : std::as_const(m_merged))
                m_painter.drawGlyphRun(QPointF(0, 0), glyphRun(run.font, run.glyphs, run.positions));
        }
    }

private:
    void setField(int field)
    {
        if (field != m_field) {
            m_field = field;
            m_painter.setFont(m_fonts[field]);
        }
    }

    // The field's font must be the painter's.
    const ShapedText &shapeOf(int field, const QString &text)
    {
        QHash<QString, ShapedText> &shapes = m_shaped[field];
        auto found = shapes.constFind(text);
        if (found == shapes.constEnd()) {
            // Bounded: a long run of distinct texts would keep every shape to the end.
            if (shapes.size() >= kMostShapes)
                shapes.clear();
            found = shapes.insert(text, shape(text, m_painter.font()));
        }
        return *found;
    }

    // Aligns the text in its box as drawText does; what needs its own clip or draws a line
    // under or through its glyphs is drawn at once, the rest is added to the sheet's runs.
    void place(int field, const QRectF &box, const ShapedText &shaped)
    {
        const int flags = m_flags[field];
        qreal x = 0, y = 0, inkX = 0;
        if (flags & Qt::AlignBottom)
            y = box.height() - shaped.height;
        else if (flags & Qt::AlignVCenter)
            y = (box.height() - shaped.height) / 2;
        if (flags & Qt::AlignRight) {
            x = box.width() - shaped.advance;
            inkX = box.width() - shaped.width;
        } else if (flags & Qt::AlignHCenter) {
            x = (box.width() - shaped.advance) / 2;
            inkX = (box.width() - shaped.width) / 2;
        }
        const QPointF origin(box.x() + x, box.y() + y);
        const bool clip = !box.contains(QRectF(box.x() + inkX, box.y() + y, shaped.width, shaped.height));
        bool drawnAlone = clip;
        for (const ShapedText::Run &run : shaped.runs)
            drawnAlone = drawnAlone || run.flags != QGlyphRun::GlyphRunFlags();
        if (drawnAlone) {
            if (clip) {
                m_painter.save();
                m_painter.setClipRect(box, Qt::IntersectClip);
            }
            for (const ShapedText::Run &run : shaped.runs)
                m_painter.drawGlyphRun(origin, glyphRun(run.font, run.glyphs, run.positions, run.flags, run.bounds));
            if (clip)
                m_painter.restore();
            return;
        }
        for (const ShapedText::Run &run : shaped.runs) {
            auto merged = std::find_if(m_merged.begin(), m_merged.end(),
                                       [&](const ShapedText::Run &m) { return m.font == run.font; });
            if (merged == m_merged.end())
                merged = m_merged.insert(m_merged.end(), ShapedText::Run {run.font, {}, {}, {}, {}});
            merged->glyphs.append(run.glyphs);
            // The sum drawGlyphRun would make of the origin and each position, so each glyph
            // lands on the same device point.
            for (const QPointF &position : run.positions)
                merged->positions.append(origin + position);
        }
    }

    QPainter &m_painter;
    std::array<QFont, 3> m_fonts;
    const std::array<int, 3> m_flags;
    std::array<QHash<QString, ShapedText>, 3> m_shaped;
    QList<ShapedText::Run> m_merged;
    bool m_shaping = false;
    int m_field = -1;
};

} // namespace

QPageLayout ReportPageLayout(const ReportLayout &layout, const QPageLayout &current)
{
    QPageLayout page(pageSizeOf(layout.paperSize, current.pageSize()),
                     orientationOf(layout.orientation, current.orientation()), QMarginsF());
    page.setMode(QPageLayout::FullPageMode);
    return page;
}

void PreparePage(QPagedPaintDevice &device, const ReportLayout &layout)
{
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    device.setPageLayout(ReportPageLayout(layout, device.pageLayout()));
}

struct ReportSheetPainter::Texts
{
    TextPainter painter;
};

ReportSheetPainter::ReportSheetPainter(QPainter &painter, const ReportLayout &layout, const QPageLayout &page,
                                       double dotsPerInchX, double dotsPerInchY)
    : m_layout(layout), m_scaleX(dotsPerInchX / kTwipsPerInch), m_scaleY(dotsPerInchY / kTwipsPerInch)
{
    const double largestPoints = qMax(1.0, page.fullRect(QPageLayout::Point).height());
    std::array<QFont, 3> fonts;
    std::array<int, 3> flags {};
    for (int f = 0; f < 3; ++f) {
        fonts[f] = fontOf(layout.looks[f], largestPoints);
        flags[f] = alignmentFlags(layout.looks[f]);
    }
    painter.setPen(Qt::black);
    m_texts = std::make_unique<Texts>(Texts {TextPainter(painter, fonts, flags)});
}

ReportSheetPainter::~ReportSheetPainter() = default;

void ReportSheetPainter::paint(qsizetype sheet)
{
    if (sheet < 0 || sheet >= m_layout.pages.size())
        return;
    m_texts->painter.drawSheet(m_layout.pages[sheet], m_scaleX, m_scaleY);
}

bool RenderReport(const ReportLayout &layout, QPagedPaintDevice &device)
{
    if (layout.pages.isEmpty())
        return true;
    PreparePage(device, layout);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    ReportSheetPainter sheets(painter, layout, device.pageLayout(), device.logicalDpiX(), device.logicalDpiY());
    for (qsizetype sheet = 0; sheet < layout.pages.size(); ++sheet) {
        if (sheet > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        sheets.paint(sheet);
    }
    return painter.end();
}
