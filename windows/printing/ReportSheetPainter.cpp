#include "printing/ReportSheetPainter.h"

#include "core/Alignment.h"
#include "core/OutOfMemory.h"
#include "printing/TabReport.h"

#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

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
// what drawText needs to align it in any box. The glyphs are kept as plain arrays, their font
// as its place in the field's list of fonts, so that the texts of a sheet can be drawn
// together and a shape can be made on another thread.
struct ShapedText
{
    struct Run
    {
        int font = 0;
        QList<quint32> glyphs;
        QList<QPointF> positions; // from the line's top left corner
        QGlyphRun::GlyphRunFlags flags;
        QRectF bounds;
    };
    QList<Run> runs;
    // False when a run is in a font that has no place in the list, or the text was not
    // shaped: it is then shaped where its fonts are, or drawn with drawText.
    bool complete = true;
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

// `fontIndex` gives a run's font its place in the field's list, or -1 when the text is to be
// shaped elsewhere.
ShapedText shape(const QString &text, const QFont &deviceFont, const std::function<int(const QRawFont &)> &fontIndex)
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
    const QGlyphRun::GlyphRunFlags lines =
        QGlyphRun::GlyphRunFlags(QGlyphRun::Underline) | QGlyphRun::Overline | QGlyphRun::StrikeOut;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const int font = fontIndex(run.rawFont());
        if (font < 0)
            return {{}, false};
        shaped.runs.append({font, run.glyphIndexes(), run.positions(), run.flags(), run.boundingRect()});
        shaped.drawable = shaped.drawable && !(shaped.runs.size() > 1 && (run.flags() & lines));
    }
    // The line's own height, not QTextLine::height(), which rounds it up.
    shaped.width = line.naturalTextWidth();
    shaped.advance = line.horizontalAdvance();
    shaped.height = line.ascent() + line.descent();
    return shaped;
}

// Shapes by text, a bounded number: a long run of distinct texts would keep every shape to the
// end.
class Shapes
{
    static constexpr qsizetype kMost = 2048;

public:
    template<class Make>
    const ShapedText &of(const QString &text, Make make)
    {
        auto found = m_shapes.constFind(text);
        if (found == m_shapes.constEnd()) {
            if (m_shapes.size() >= kMost)
                m_shapes.clear();
            found = m_shapes.insert(text, make());
        }
        return *found;
    }

private:
    QHash<QString, ShapedText> m_shapes;
};

// A copy of a font that shares nothing with it, for another thread: fonts keep the glyph
// caches of the thread that uses them.
QFont unshared(const QFont &font, const QPaintDevice *device)
{
    QFont all = font;
    all.setResolveMask(QFont::AllPropertiesResolved);
    // Resolving against a different font copies the font's data and, every property being
    // its own, takes nothing from the other.
    return QFont(all.resolve(QFont()), device);
}

// Shapes the texts of the sheets after the one being painted on a thread of its own, so that
// painting a PDF mostly draws. It takes the texts drawn in the field's own font; the few that
// need another one are shaped by the painter.
class ShapingAhead
{
    static constexpr qsizetype kSheetsAhead = 16;
    using SheetShapes = QList<ShapedText>;

    struct State
    {
        State(const ReportLayout &layout, std::array<QFont, 3> &handed, qsizetype first) : layout(layout), first(first)
        {
            // Swapped, not copied: a copy would share the font's data with the painter's thread.
            for (int f = 0; f < 3; ++f)
                fonts[f].swap(handed[f]);
        }
        const ReportLayout &layout;
        std::array<QFont, 3> fonts; // handed to the thread
        qsizetype first;
        std::mutex mutex;
        std::condition_variable shaped;
        std::condition_variable taken;
        std::deque<SheetShapes> ready;
        bool stop = false;
        bool done = false;
    };

public:
    // Takes the fonts, which no other font may share data with.
    ShapingAhead(const ReportLayout &layout, std::array<QFont, 3> &fonts, qsizetype first)
        : m_state(std::make_shared<State>(layout, fonts, first)), m_next(first)
    {
        m_thread.reset(QThread::create([state = m_state] {
            try {
                shapeAll(*state);
            } catch (const std::bad_alloc &) {
                // Nothing more is shaped ahead: the painter shapes the rest itself, and meets
                // the shortage there if it lasts.
            }
            std::lock_guard lock(state->mutex);
            state->done = true;
            state->shaped.notify_one();
        }));
        try {
            MemoryCheckpoint(MemoryUse::PrintingThread);
            m_thread->start();
        } catch (const std::bad_alloc &) {
        }
        // A thread the system could not make (short of memory or of threads) is neither
        // running nor finished and never will be: nothing is shaped ahead, and nothing waits.
        if (!m_thread->isRunning() && !m_thread->isFinished())
            m_thread.reset();
    }
    ~ShapingAhead() { stop(); }

    // The shapes of the sheet's texts in their order, when the sheet is the next one shaped;
    // nothing (and no more shaping ahead) when the sheets are painted in another order.
    std::optional<SheetShapes> take(qsizetype sheet)
    {
        if (!m_thread)
            return std::nullopt;
        if (sheet != m_next) {
            stop();
            return std::nullopt;
        }
        std::unique_lock lock(m_state->mutex);
        m_state->shaped.wait(lock, [&] { return !m_state->ready.empty() || m_state->done; });
        if (m_state->ready.empty())
            return std::nullopt;
        SheetShapes shapes = std::move(m_state->ready.front());
        m_state->ready.pop_front();
        ++m_next;
        m_state->taken.notify_one();
        return shapes;
    }

private:
    void stop()
    {
        if (!m_thread)
            return;
        {
            std::lock_guard lock(m_state->mutex);
            m_state->stop = true;
        }
        m_state->taken.notify_one();
        m_thread->wait();
        m_thread.reset();
    }

    static void shapeAll(State &state)
    {
        // Made, used and dropped on this thread only.
        std::array<QFont, 3> fonts;
        {
            std::lock_guard lock(state.mutex);
            for (int f = 0; f < 3; ++f)
                fonts[f].swap(state.fonts[f]);
        }
        std::array<QRawFont, 3> own;
        for (int f = 0; f < 3; ++f)
            own[f] = QRawFont::fromFont(fonts[f]);
        std::array<Shapes, 3> cache;
        const QList<QList<PlacedText>> &pages = state.layout.pages;
        for (qsizetype sheet = state.first; sheet < pages.size(); ++sheet) {
            SheetShapes shapes;
            shapes.reserve(pages[sheet].size());
            MemoryCheckpoint(MemoryUse::Printing);
            for (const PlacedText &placed : pages[sheet]) {
                if (!plain(placed.text)) {
                    shapes.append({{}, false});
                    continue;
                }
                const QRawFont &font = own[placed.field];
                shapes.append(cache[placed.field].of(placed.text, [&] {
                    return shape(placed.text, fonts[placed.field],
                                 [&](const QRawFont &raw) { return raw == font ? 0 : -1; });
                }));
            }
            std::unique_lock lock(state.mutex);
            state.taken.wait(lock, [&] { return state.stop || qsizetype(state.ready.size()) < kSheetsAhead; });
            if (state.stop)
                break;
            state.ready.push_back(std::move(shapes));
            state.shaped.notify_one();
        }
    }

    std::shared_ptr<State> m_state;
    std::unique_ptr<QThread> m_thread;
    qsizetype m_next;
};

// Draws the texts of the report. Each distinct text of a field is shaped once and drawn from
// its glyphs, which is several times faster than drawText laying every string out again and
// gives the same glyphs at the same places. The texts of a sheet are drawn a field at a time,
// and the glyphs of all its texts that need no clip nor line of their own go to the page in
// one run per font: the PDF engine's cost is mostly per run drawn. A recording device (the
// preview) gets drawText: it stores glyph runs as outlines.
class TextPainter
{
public:
    TextPainter(QPainter &painter, const std::array<QFont, 3> &fonts, const std::array<int, 3> &flags)
        : m_painter(painter), m_flags(flags)
    {
        m_shaping = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
        for (int f = 0; f < 3; ++f) {
            m_fonts[f] = QFont(fonts[f], painter.device());
            if (!m_shaping)
                continue;
            setField(f);
            // The font of the field's own glyphs, first of the fonts its texts are drawn in.
            m_rawFonts[f] = {QRawFont::fromFont(m_painter.font())};
            m_aheadFonts[f] = unshared(m_painter.font(), painter.device());
            m_shapingAhead = m_shapingAhead && m_aheadFonts[f] == m_painter.font()
                && !m_aheadFonts[f].isCopyOf(m_painter.font());
        }
        m_shapingAhead = m_shapingAhead && m_shaping;
    }

    // Boxes in device units.
    void drawSheet(const ReportLayout &layout, qsizetype sheet, double scaleX, double scaleY)
    {
        const QList<PlacedText> &texts = layout.pages[sheet];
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
        if (m_shapingAhead && sheet + 1 < layout.pages.size()) {
            m_shapingAhead = false;
            try {
                m_ahead = std::make_unique<ShapingAhead>(layout, m_aheadFonts, sheet);
            } catch (const std::bad_alloc &) {
                // Without room for the shaping thread the texts are shaped here, as they are drawn.
            }
        }
        const auto shapedAhead = m_ahead ? m_ahead->take(sheet) : std::nullopt;
        // The ink is one colour and the texts are drawn over nothing: the order they are
        // drawn in does not show.
        for (int field = 0; field < 3; ++field) {
            for (Glyphs &merged : m_merged) {
                merged.glyphs.clear();
                merged.positions.clear();
            }
            for (qsizetype t = 0; t < texts.size(); ++t) {
                const PlacedText &placed = texts[t];
                if (placed.field != field)
                    continue;
                setField(field);
                const ShapedText *shaped = nullptr;
                if (shapedAhead && (*shapedAhead)[t].complete)
                    shaped = &(*shapedAhead)[t];
                else if (plain(placed.text))
                    shaped = &shapeOf(field, placed.text);
                if (shaped && shaped->drawable)
                    place(field, boxOf(placed), *shaped);
                else
                    m_painter.drawText(boxOf(placed), m_flags[field], placed.text);
            }
            for (qsizetype f = 0; f < m_merged.size(); ++f)
                if (!m_merged[f].glyphs.isEmpty())
                    m_painter.drawGlyphRun(QPointF(0, 0),
                                           glyphRun(field, f, m_merged[f].glyphs, m_merged[f].positions));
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

    QGlyphRun glyphRun(int field, qsizetype font, const QList<quint32> &glyphs, const QList<QPointF> &positions,
                       QGlyphRun::GlyphRunFlags flags = {}, const QRectF &bounds = {}) const
    {
        QGlyphRun run;
        run.setRawFont(m_rawFonts[field][font]);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setFlags(flags);
        run.setBoundingRect(bounds);
        return run;
    }

    // The field's font must be the painter's.
    const ShapedText &shapeOf(int field, const QString &text)
    {
        return m_shaped[field].of(text, [&] {
            QList<QRawFont> &fonts = m_rawFonts[field];
            return shape(text, m_painter.font(), [&](const QRawFont &raw) {
                qsizetype index = fonts.indexOf(raw);
                if (index < 0) {
                    index = fonts.size();
                    fonts.append(raw);
                }
                return int(index);
            });
        });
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
                m_painter.drawGlyphRun(origin,
                                       glyphRun(field, run.font, run.glyphs, run.positions, run.flags, run.bounds));
            if (clip)
                m_painter.restore();
            return;
        }
        for (const ShapedText::Run &run : shaped.runs) {
            if (m_merged.size() <= run.font)
                m_merged.resize(run.font + 1);
            Glyphs &merged = m_merged[run.font];
            merged.glyphs.append(run.glyphs);
            // The sum drawGlyphRun would make of the origin and each position, so each glyph
            // lands on the same device point.
            for (const QPointF &position : run.positions)
                merged.positions.append(origin + position);
        }
    }

    struct Glyphs
    {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    QPainter &m_painter;
    std::array<QFont, 3> m_fonts;
    const std::array<int, 3> m_flags;
    std::array<QList<QRawFont>, 3> m_rawFonts;
    std::array<Shapes, 3> m_shaped;
    QList<Glyphs> m_merged; // by font
    bool m_shaping = false;
    bool m_shapingAhead = true;
    std::array<QFont, 3> m_aheadFonts;
    std::unique_ptr<ShapingAhead> m_ahead;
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
    m_texts->painter.drawSheet(m_layout, sheet, m_scaleX, m_scaleY);
}

bool RenderReport(const ReportLayout &layout, QPagedPaintDevice &device)
{
    if (layout.pages.isEmpty())
        return true;
    PreparePage(device, layout);

    // Painting is ended here, never by ~QPainter: a shortage while the engine writes out the
    // job would be thrown from a destructor there and abort the program. Here it reaches the
    // print road, with the job let go unfinished (a half report is never handed over).
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    try {
        bool painted = true;
        {
            ReportSheetPainter sheets(painter, layout, device.pageLayout(), device.logicalDpiX(),
                                      device.logicalDpiY());
            for (qsizetype sheet = 0; sheet < layout.pages.size() && painted; ++sheet) {
                painted = sheet == 0 || device.newPage();
                if (painted)
                    sheets.paint(sheet);
            }
        }
        MemoryCheckpoint(MemoryUse::PrintingEnd);
        return painter.end() && painted;
    } catch (const std::bad_alloc &) {
        // The engine is told it is done, so that ending the painter frees it without writing.
        if (QPaintEngine *engine = painter.paintEngine())
            engine->setActive(false);
        painter.end();
        throw;
    }
}
