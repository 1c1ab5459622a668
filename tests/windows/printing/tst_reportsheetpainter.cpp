/*
 * Checks that painting a laid-out report into a PDF puts each label's text where the stationery
 * says, on paper of the right size, with the field's font, alignment and clipping. Each test fills
 * the document with FillDocument and either lays out a report with layOut or builds a ReportLayout
 * by hand. It then renders through RenderReport or ReportSheetPainter into a QPdfWriter in a
 * temporary directory, and reads the result back by running pdftotext, pdftoppm and pdffonts as
 * child processes. readPdf turns the bounding-box output into pages and words in points, which the
 * tests compare with boxes worked out from the layout in twips. Some tests inject memory faults,
 * through SetMemoryFaultForTests or a QIODevice that throws, and check that a shortage is handled
 * as expected. init resets the global font and alignment settings and makes a fresh
 * TestEnvironment before every test, and cleanup drops it.
 */
#include "document/LabelDocument.h"
#include "printing/CurrentPrinter.h"
#include "core/FieldStyle.h"
#include "printing/ReportSheetPainter.h"
#include "printing/TabReport.h"
#include "support/DocumentFixture.h"
#include "support/TestEnvironment.h"
#include "support/ThrownThroughQt.h"

#include "core/Alignment.h"
#include "core/OutOfMemory.h"
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>

namespace {

// A word as pdftotext reports it; page is the zero-based page index, and -1 marks a failed find.
struct Word
{
    int page;
    QRectF box; // points
    QString text;
};

// Page sizes and words of one PDF in reading order; each Word's page indexes into pages.
struct PdfText
{
    QList<QSizeF> pages;
    QList<Word> words;
    // Returns the first word with exactly this text, so a text that appears twice always yields
    // its earliest occurrence; with no match the page is -1 and the box is empty, which callers
    // test through page.
    Word find(const QString &text) const
    {
        for (const Word &w : words)
            if (w.text == text)
                return w;
        return {-1, {}, {}};
    }
};

// Returns the program's standard output as UTF-8, waiting at most 60 seconds; if the program fails
// to start or runs longer, whatever output exists, possibly none, comes back with no error
// reported.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One regular expression with two alternatives matches either a page tag (groups 1 and 2) or a
// word tag (groups 3 to 7). Each word belongs to the last page seen, so its index is pages.size()
// - 1 at that moment. Corner pairs become x, y, width and height: xMin 10 and xMax 25 give width
// 15.
PdfText readPdf(const QString &file)
{
    PdfText result;
    const QString html = run("pdftotext", {"-bbox", file, "-"});
    // Static, so the pattern is compiled once for all calls; the word text is taken as it stands
    // between the tags, with no unescaping.
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only the page alternative sets group 1; a word match leaves it empty.
        if (!m.captured(1).isEmpty()) {
            result.pages.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
        } else {
            const double x0 = m.captured(3).toDouble(), y0 = m.captured(4).toDouble();
            result.words.append({int(result.pages.size()) - 1,
                                 QRectF(x0, y0, m.captured(5).toDouble() - x0, m.captured(6).toDouble() - y0),
                                 m.captured(7)});
        }
    }
    return result;
}

// What layOut needs from a stationery: the layout index for PrepareTabStyle and FormatFields, rows
// and columns per sheet, and the paper size and orientation codes.
struct Sheet
{
    int16_t layout, rows, cols, paper, orientation;
};
// pagesHaveThePaperOfTheStationery indexes these four in this order.
const Sheet kA4_8x3{0, 8, 3, PaperSize::A4, PaperOrientation::Portrait};
const Sheet kA4_9x6{3, 9, 6, PaperSize::A4, PaperOrientation::Portrait};
const Sheet kDL_3x7{4, 3, 7, PaperSize::DL, PaperOrientation::Landscape};
const Sheet kDL_3x4{5, 3, 4, PaperSize::DL, PaperOrientation::Portrait};

// Lays out `labels` labels of `fields` fields on the given sheet. Margins are given in millimetres
// and converted to twips at 56.7 per millimetre, so 12 mm becomes 680.4 and -4 mm becomes -226.8.
ReportLayout layOut(const Sheet &sheet, int fields, int labels, double leftMm, double topMm)
{
    TabReport report;
    report.PageSettings.PaperSize = sheet.paper;
    report.PageSettings.Orientation = sheet.orientation;
    report.PageSettings.LeftMargin = float(leftMm * 56.7);
    report.PageSettings.TopMargin = float(topMm * 56.7);
    report.InitArray("PRINT", labels, sheet.rows, sheet.cols, int16_t(fields), false);
    report.PrepareTabStyle(sheet.layout);
    report.FormatFields(int16_t(fields), sheet.cols, sheet.layout);
    return LayOutReport(report);
}

constexpr double kPointsPerTwip = 1.0 / 20;

// The output of a PDF engine that runs out of memory in the write that holds `marker`, as the
// engine's own buffers do when memory is short.
class ShortOutput : public QIODevice
{
public:
    // The device is opened write-only at construction, so it is ready to serve as the writer's
    // output.
    explicit ShortOutput(QByteArray marker) : m_marker(std::move(marker)) { open(QIODevice::WriteOnly); }
    // Every chunk accepted before the marker arrived, in order; the chunk that throws is never
    // appended.
    QByteArray written;

protected:
    // Reading is unsupported; -1 reports an error to QIODevice.
    qint64 readData(char *, qint64) override { return -1; }
    // Each chunk is checked on its own. A chunk containing the marker throws std::bad_alloc before
    // anything from it is stored.
    qint64 writeData(const char *data, qint64 length) override
    {
        if (QByteArrayView(data, length).contains(m_marker))
            throw std::bad_alloc();
        written.append(data, length);
        return length;
    }

private:
    QByteArray m_marker;
};

// Every word of `expected` stands in `actual` at the same place, on the sheet that `sheetOf`
// gives for the actual page it is found on.
void sameWordsAtSamePlaces(const PdfText &expected, const PdfText &actual, const std::function<int(int)> &sheetOf)
{
    // Counts must match first, because each expected word is then looked up by its text alone.
    QCOMPARE(actual.words.size(), expected.words.size());
    for (const Word &word : expected.words) {
        const Word found = actual.find(word.text);
        // A word that is not found has page -1; its text becomes the failure message.
        QVERIFY2(found.page >= 0, qPrintable(word.text));
        // sheetOf maps the actual page back to the sheet it should show; with painting order {0,
        // 2, 3, 1}, actual page 1 holds sheet 2.
        QCOMPARE(sheetOf(found.page), word.page);
        // Only the top-left corner is compared, to within a hundredth of a point.
        QVERIFY2(qAbs(found.box.x() - word.box.x()) < 0.01 && qAbs(found.box.y() - word.box.y()) < 0.01,
                 qPrintable(word.text));
    }
}

} // namespace

// All PDFs go into the single temporary directory `dir`, which lives as long as the test object,
// so files from earlier tests stay there until the run ends.
class TestReportSheetPainter : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QTemporaryDir dir;

    // Returns the path of name.pdf, or an empty string when RenderReport reports failure. readPdf
    // of an empty path finds no pages, so a failed render shows up as a wrong page count.
    QString render(const ReportLayout &layout, const QString &name)
    {
        const QString file = dir.filePath(name + QStringLiteral(".pdf"));
        QPdfWriter writer(file);
        if (!RenderReport(layout, writer))
            return {};
        return file;
    }

private slots:
    // The three-element font and alignment arrays are indexed by field, 0 to 2. Each test starts
    // with 10-point plain Arial for all fields, horizontal code 0 for A and B and 1 for C, and
    // vertical code 1 for all.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        SetCurrentPrinter(QString());
        g_asFontName = {"Arial", "Arial", "Arial"};
        g_aiFontSize = {10, 10, 10};
        g_abFontBold = {false, false, false};
        g_abFontItalic = {false, false, false};
        g_abFontUnderline = {false, false, false};
        g_aiHorizontalAlignment = {0, 0, 1};
        g_aiVerticalAlignment = {1, 1, 1};
    }
    void cleanup() { env.reset(); }

    // The word's letter names the field and its number names the label; the alignment codes apply
    // to that field only.
    void textSitsInItsBoxAsAligned_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QString>("word");
        QTest::newRow("one field, left top") << 1 << 0 << 0 << "a1";
        QTest::newRow("one field, right bottom") << 1 << 1 << 2 << "a5";
        QTest::newRow("one field, centre middle") << 1 << 2 << 1 << "a24";
        QTest::newRow("second sheet") << 1 << 0 << 1 << "a30";
        QTest::newRow("two fields, B right top") << 2 << 1 << 0 << "b7";
        QTest::newRow("three fields, C centre bottom") << 3 << 2 << 2 << "c17";
        QTest::newRow("three fields, B left middle") << 3 << 0 << 1 << "b48";
    }
    void textSitsInItsBoxAsAligned()
    {
        QFETCH(int, fields);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(QString, word);
        // 'a' maps to field 0, 'b' to 1 and 'c' to 2; "b48" is field 1 of label 48.
        const int field = word.at(0).unicode() - 'a';
        g_aiHorizontalAlignment[field] = int16_t(horizontal);
        g_aiVerticalAlignment[field] = int16_t(vertical);
        // 48 labels on an 8 by 3 sheet fill exactly two sheets, hence the two pages expected.
        FillDocument(48);
        // A margin moves every label; a negative one moves them up.
        const ReportLayout layout = layOut(kA4_8x3, fields, 48, 12, -4);
        const PdfText pdf = readPdf(render(layout, QTest::currentDataTag()));
        QCOMPARE(pdf.pages.size(), 2);

        const int label = word.mid(1).toInt();
        // Worked: label 24 gives slot 23, row 7, column 2 on page 0; label 30 gives slot 5, row 1,
        // column 2 on page 1.
        const int slot = (label - 1) % 24, row = slot / 3, col = slot % 3;
        // The label's box from the stationery's own numbers, in points.
        const double tabTop = 23 * 56.7, pitch = 33 * 56.7, width = 60 * 56.7;
        const double left = 12 * 56.7 + col * width, top = -4 * 56.7 + row * pitch + tabTop;
        // One field fills 567 twips of height; with more fields, A takes the upper 283.5 and the
        // others the lower half.
        QRectF box(left, top, width, fields == 1 ? 567 : 283.5);
        if (field >= 1)
            box.translate(0, 283.5);
        // With three fields, B and C share the lower half side by side, B on the left and C on the
        // right.
        if (fields == 3 && field >= 1)
            box.setWidth(width / 2);
        if (fields == 3 && field == 2)
            box.translate(width / 2, 0);
        box = QRectF(box.topLeft() * kPointsPerTwip, box.size() * kPointsPerTwip);

        const Word found = pdf.find(word);
        QCOMPARE(found.page, (label - 1) / 24);
        const QRectF &text = found.box;
        // The text must lie wholly in its box, with a hundredth of a point of slack for rounding.
        QVERIFY2(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(text), qPrintable(QStringLiteral("text %1,%2 %3x%4 box %5,%6 %7x%8")
                                                    .arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())
                                                    .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        // The edge or centre named by the codes must meet the box's within half a point:
        // horizontal 0 left, 1 right, otherwise centre; vertical 0 top, 2 bottom, otherwise
        // middle.
        constexpr double tolerance = 0.5;
        switch (horizontal) {
        case 0: QVERIFY(qAbs(text.left() - box.left()) < tolerance); break;
        case 1: QVERIFY(qAbs(text.right() - box.right()) < tolerance); break;
        default: QVERIFY(qAbs(text.center().x() - box.center().x()) < tolerance); break;
        }
        switch (vertical) {
        case 0: QVERIFY(qAbs(text.top() - box.top()) < tolerance); break;
        case 2: QVERIFY(qAbs(text.bottom() - box.bottom()) < tolerance); break;
        default: QVERIFY(qAbs(text.center().y() - box.center().y()) < tolerance); break;
        }
    }

    // `which` indexes the test's sheet array, and labels fill whole sheets: 108 is 2 × 54 on 9 by
    // 6, 63 is 3 × 21 on 3 by 7, and 12 is 1 × 12 on 3 by 4.
    void pagesHaveThePaperOfTheStationery_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("A4, 9 x 6") << 1 << 108 << 2 << QSizeF(595, 842);
        QTest::newRow("DL landscape, 3 x 7") << 2 << 63 << 3 << QSizeF(624, 312);
        QTest::newRow("DL portrait, 3 x 4") << 3 << 12 << 1 << QSizeF(312, 624);
    }
    void pagesHaveThePaperOfTheStationery()
    {
        QFETCH(int, which);
        QFETCH(int, labels);
        QFETCH(int, pages);
        QFETCH(QSizeF, points);
        const Sheet sheets[4] = {kA4_8x3, kA4_9x6, kDL_3x7, kDL_3x4};
        FillDocument(labels);
        const PdfText pdf = readPdf(render(layOut(sheets[which], 2, labels, 0, 0), QTest::currentDataTag()));
        QCOMPARE(pdf.pages.size(), pages);
        for (const QSizeF &page : pdf.pages) {
            QVERIFY(qAbs(page.width() - points.width()) < 1);
            QVERIFY(qAbs(page.height() - points.height()) < 1);
        }
        // The last sheet begins with its own first label.
        QCOMPARE(pdf.find(QStringLiteral("b%1").arg(labels - labels / pages + 1)).page, pages - 1);
    }

    // One field A text is made far wider than its box and the neighbouring label's is cleared; the
    // first page is then rasterised and its pixels inspected.
    void longTextIsClippedToItsBox()
    {
        g_aiFontSize = {28, 10, 10};
        FillDocument(54);
        g_asFieldA[1] = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        g_asFieldA[2].clear();
        const QString file = render(layOut(kA4_9x6, 2, 54, 0, 0), "clip");
        QVERIFY(!file.isEmpty());
        // One pixel a point.
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", "72", "-gray", "-f", "1", "-l", "1", "-png", file, dir.filePath("clip")}), 0);
        const QImage page(dir.filePath("clip-1.png"));
        QVERIFY(!page.isNull());
        // Field A of label 1: 30 mm wide, 5 mm high, 20 mm from the top.
        const QRectF box(0, 20 * 56.7 / 20, 30 * 56.7 / 20, 5 * 56.7 / 20);
        auto darkIn = [&](const QRect &area) {
            int dark = 0;
            for (int y = qMax(0, area.top()); y <= area.bottom(); ++y)
                for (int x = qMax(0, area.left()); x <= area.right(); ++x)
                    dark += qGray(page.pixel(x, y)) < 128;
            return dark;
        };
        // The box shrunk by one pixel on each side must be at least a tenth dark, which proves the
        // text was drawn.
        const QRect inside = box.toAlignedRect().adjusted(1, 1, -1, -1);
        QVERIFY(darkIn(inside) > inside.width() * inside.height() / 10);
        // Nothing beside the box (label 2 is empty) nor above it.
        const QRect right(qCeil(box.right()) + 1, inside.top(), 60, inside.height());
        const QRect above(0, qFloor(box.top()) - 12, inside.width(), 10);
        QCOMPARE(darkIn(right), 0);
        QCOMPARE(darkIn(above), 0);
    }

    void hugeFontIsKeptToThePage()
    {
        // 32767 is the largest int16_t; even at that size the 24 labels must stay on one page.
        g_aiFontSize = {32767, 10, 10};
        FillDocument(24);
        const PdfText pdf = readPdf(render(layOut(kA4_8x3, 1, 24, 0, 0), "huge"));
        QCOMPARE(pdf.pages.size(), 1);
        // No taller than the sheet (a line is about 1.15 times the size).
        const Word word = pdf.find("a1");
        QVERIFY(word.page == 0);
        // 842 points is the A4 page height; the factor 1.2 leaves room over the 1.15 line height.
        QVERIFY2(word.box.height() < 842 * 1.2, qPrintable(QString::number(word.box.height())));
    }

    // pdffonts lists the fonts embedded in the PDF; each check looks for the face that one field's
    // family, bold and italic settings should produce.
    void fieldFontsReachThePage()
    {
        g_asFontName = {"Arial", "Times New Roman", "Courier New"};
        g_abFontBold = {true, false, false};
        g_abFontItalic = {false, true, false};
        FillDocument(12);
        const QString fonts = run("pdffonts", {render(layOut(kDL_3x4, 3, 12, 0, 0), "fonts")});
        QVERIFY2(fonts.contains("LiberationSans-Bold"), qPrintable(fonts));
        QVERIFY2(fonts.contains("LiberationSerif-Italic"), qPrintable(fonts));
        QVERIFY2(fonts.contains("LiberationMono"), qPrintable(fonts));
    }

    // The texts are drawn from shaped glyph runs: each must sit exactly where drawText puts
    // it, with the same ink, for every alignment, style and kind of text.
    void textsSitWhereDrawTextPutsThem_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QList<int>>("alignments"); // horizontal, vertical of fields A, B, C
        QTest::addColumn<int>("sheets");
        // Between them the rows give every horizontal alignment with every vertical one. The
        // texts of a single sheet are shaped by the painter, those of more sheets ahead of it.
        QTest::newRow("Arial") << "Arial" << false << false << false << QList<int>{0, 0, 1, 2, 2, 1} << 2;
        QTest::newRow("Times New Roman, bold italic underlined")
            << "Times New Roman" << true << true << true << QList<int>{1, 0, 2, 2, 0, 1} << 2;
        QTest::newRow("Courier New, italic") << "Courier New" << false << true << false << QList<int>{2, 0, 0, 2, 1, 1}
                                             << 2;
        QTest::newRow("Arial, one sheet") << "Arial" << false << false << false << QList<int>{0, 0, 1, 2, 2, 1} << 1;
        QTest::newRow("Times New Roman, bold italic underlined, one sheet")
            << "Times New Roman" << true << true << true << QList<int>{1, 0, 2, 2, 0, 1} << 1;
    }
    void textsSitWhereDrawTextPutsThem()
    {
        QFETCH(QString, font);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(QList<int>, alignments);
        QFETCH(int, sheets);
        // Kerned pairs, a ligature, trailing and leading blanks, accents, a text too long for
        // its box, a tab and an ampersand (both left to drawText), one text twice, characters
        // the font lacks (drawn from another font) and a right-to-left text.
        const QStringList texts = {"AVAWAY Ta", "office fluff", "trailing  ", "  leading", "Zoë Ångström",
                                   "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "tab\there", "R&D", "AVAWAY Ta",
                                   "Tab 漢字", "שלום 12"};
        // Built by hand so that every text appears in every field: 11 texts by 3 fields gives 33
        // boxes a sheet.
        ReportLayout layout;
        layout.paperSize = PaperSize::A4;
        layout.orientation = PaperOrientation::Portrait;
        for (int f = 0; f < 3; ++f)
            layout.looks[f] = {font, 11, bold, italic, underline, int16_t(alignments[2 * f]),
                               int16_t(alignments[2 * f + 1])};
        QList<PlacedText> page;
        for (int i = 0; i < texts.size(); ++i)
            for (int16_t field = 0; field < 3; ++field)
                page.append({field, QRectF(600 + field * 3600, 600 + i * 1200, field == 1 ? 2400 : 3400, 300 + field * 200),
                             texts[i]});
        // Every sheet holds the same texts, so page p of both PDFs should match.
        for (int p = 0; p < sheets; ++p)
            layout.pages.append(page);
        const QString rendered = render(layout, "shaped");
        QVERIFY(!rendered.isEmpty());

        // The same boxes drawn with drawText alone.
        const QString reference = dir.filePath("reference.pdf");
        {
            QPdfWriter writer(reference);
            // Both writers go through PreparePage, so the reference gets the same paper.
            PreparePage(writer, layout);
            QPainter painter(&writer);
            // Boxes are in twips, 1440 to the inch; at 1200 dpi, for instance, a 1440-twip width
            // becomes 1200 device units.
            const double scale = writer.logicalDpiX() / 1440.0;
            for (int p = 0; p < sheets; ++p) {
                if (p > 0)
                    writer.newPage();
                for (const PlacedText &placed : page) {
                    const FieldLook &look = layout.looks[placed.field];
                    QFont f(look.fontName);
                    f.setPointSizeF(look.fontSize);
                    f.setBold(look.bold);
                    f.setItalic(look.italic);
                    f.setUnderline(look.underline);
                    painter.setFont(f);
                    // Single line plus the field's alignment mapped through AlignmentOf: the
                    // output the shaped texts must reproduce.
                    painter.drawText(QRectF(placed.box.topLeft() * scale, placed.box.size() * scale),
                                     Qt::TextSingleLine | int(AlignmentOf(look.alignment, look.verticalAlignment)),
                                     placed.text);
                }
            }
        }
        const PdfText shaped = readPdf(rendered), drawn = readPdf(reference);
        // Confirms the shaped PDF holds searchable text on its first page.
        QVERIFY(shaped.find("AVAWAY").page == 0);
        QCOMPARE(shaped.pages, drawn.pages);
        QCOMPARE(shaped.words.size(), drawn.words.size());
        // Glyph positions are rounded a little differently on the way: a thousandth of a point.
        for (qsizetype i = 0; i < shaped.words.size(); ++i) {
            const Word &a = shaped.words[i], &b = drawn.words[i];
            QCOMPARE(a.text, b.text);
            QCOMPARE(a.page, b.page);
            const QRectF d(a.box.topLeft() - b.box.topLeft(), a.box.size() - b.box.size());
            QVERIFY2(qAbs(d.x()) < 0.01 && qAbs(d.y()) < 0.01 && qAbs(d.width()) < 0.01 && qAbs(d.height()) < 0.01,
                     qPrintable(a.text));
        }
        // And the ink: the pages as pictures are the same.
        for (const QString &file : {rendered, reference})
            QCOMPARE(QProcess::execute("pdftoppm", {"-r", "100", "-gray", "-png", file, file}), 0);
        // pdftoppm wrote each page as prefix-N.png, numbered from 1, using each PDF's path as its
        // prefix; pages must match pixel for pixel.
        for (int p = 1; p <= sheets; ++p) {
            const QString n = QString::number(p);
            const QImage shaped(rendered + "-" + n + ".png"), drawn(reference + "-" + n + ".png");
            QVERIFY(!shaped.isNull());
            QCOMPARE(shaped, drawn);
        }
    }

    // Texts are shaped ahead of the sheet being painted; a painter asked for the sheets in
    // another order still paints each with its own texts where RenderReport puts them.
    void sheetsPaintedInAnyOrderKeepTheirTexts()
    {
        FillDocument(24 * 4);
        const ReportLayout layout = layOut(kA4_8x3, 3, 24 * 4, 0, 0);
        // 96 labels at 24 a sheet give four sheets.
        QCOMPARE(layout.pages.size(), 4);
        const PdfText inOrder = readPdf(render(layout, "in order"));
        const QList<qsizetype> order = {0, 2, 3, 1};
        const QString file = dir.filePath("any order.pdf");
        {
            QPdfWriter writer(file);
            PreparePage(writer, layout);
            QPainter painter(&writer);
            // One painter serves every sheet. paint takes an index into layout.pages, and newPage
            // before all but the first keeps one sheet per page.
            ReportSheetPainter sheets(painter, layout, writer.pageLayout(), writer.logicalDpiX(), writer.logicalDpiY());
            for (qsizetype p = 0; p < order.size(); ++p) {
                if (p > 0)
                    writer.newPage();
                sheets.paint(order[p]);
            }
        }
        const PdfText anyOrder = readPdf(file);
        QCOMPARE(anyOrder.pages.size(), 4);
        // Page i of the file holds sheet order[i].
        sameWordsAtSamePlaces(inOrder, anyOrder, [&](int page) { return int(order[page]); });
    }

    // Memory that runs out while the next sheets are shaped ahead stops only the shaping ahead:
    // the sheets are still drawn whole, with the same texts at the same places.
    void shortageWhileShapingAheadLosesNothing()
    {
        FillDocument(24 * 4);
        const ReportLayout layout = layOut(kA4_8x3, 3, 24 * 4, 0, 0);
        const PdfText whole = readPdf(render(layout, "whole"));
        // Printing allocations fail on every thread except the one running the test, so only work
        // done off the main thread runs short.
        SetMemoryFaultForTests([mainThread = QThread::currentThread()](MemoryUse use) {
            return use == MemoryUse::Printing && QThread::currentThread() != mainThread;
        });
        const QString file = render(layout, "shortage");
        // Cleared at once, so reading the file and later tests run with no fault.
        SetMemoryFaultForTests({});
        const PdfText shorted = readPdf(file);
        QCOMPARE(shorted.pages.size(), 4);
        sameWordsAtSamePlaces(whole, shorted, [](int page) { return page; });
    }

    // Memory that runs out inside the engine, where it writes a finished page or the end of
    // the job, reaches the caller of RenderReport (the print road), never a destructor.
    void shortageInsideTheEngineReachesTheCaller_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::newRow("at the end of the job") << QByteArray("trailer");
        QTest::newRow("at a new page") << QByteArray("/Contents");
    }
    void shortageInsideTheEngineReachesTheCaller()
    {
        QFETCH(QByteArray, marker);
        FillDocument(24 * 3);
        const ReportLayout layout = layOut(kA4_8x3, 3, 24 * 3, 0, 0);
        ShortOutput output(marker);
        {
            const ThrownThroughQt lostInQt;
            QPdfWriter writer(&output);
            // RenderReport must let std::bad_alloc escape to this call.
            QVERIFY_THROWS_EXCEPTION(std::bad_alloc, RenderReport(layout, writer));
        }
        // Without "%%EOF" the document's end never reached the output.
        QVERIFY(!output.written.contains("%%EOF"));
        // The renderer goes on working.
        const PdfText whole = readPdf(render(layout, "after"));
        QCOMPARE(whole.pages.size(), 3);
    }

    // A PDF of many sheets keeps every label as text that can be searched and copied.
    void everyLabelIsTextInThePdf()
    {
        g_asFontName = {"Arial", "Times New Roman", "Courier New"};
        g_abFontItalic = {false, true, false};
        // Centred, so that no text touches the next label's and reads as one word with it.
        g_aiHorizontalAlignment = {2, 2, 2};
        // Forty full sheets of 24; every one of Alpha1 to Gamma960 must come out as a separate
        // word.
        const int labels = 24 * 40;
        FillDocument(labels, "Alpha", "Beta", "Gamma");
        const QString file = render(layOut(kA4_8x3, 3, labels, 0, 0), "all");
        QVERIFY(!file.isEmpty());
        // Split on any whitespace; a text fused to its neighbour would be missing from the set.
        const QStringList words = run("pdftotext", {file, "-"}).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        const QSet<QString> found(words.begin(), words.end());
        for (int n = 1; n <= labels; ++n)
            for (const char *prefix : {"Alpha", "Beta", "Gamma"})
                QVERIFY2(found.contains(prefix + QString::number(n)), qPrintable(prefix + QString::number(n)));
    }

    void emptyReportPaintsNothing()
    {
        QPdfWriter writer(dir.filePath("none.pdf"));
        // An empty layout counts as success, and at this point there is either no file or an empty
        // one.
        QVERIFY(RenderReport(ReportLayout{}, writer));
        QVERIFY(!QFile::exists(dir.filePath("none.pdf")) || QFileInfo(dir.filePath("none.pdf")).size() == 0);
    }
};

QTEST_MAIN(TestReportSheetPainter)
#include "tst_reportsheetpainter.moc"
