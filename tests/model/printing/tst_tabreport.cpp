/*
 * Tests the tab-label report: the text each record carries for a print mode and field count, the
 * geometry each of the six stationery layouts writes to shared globals and to the settings file,
 * the field boxes FormatFields lays out, and where LayOutReport places each label on a sheet. Each
 * test fills the document into the global field arrays through fillDocument. It then drives a
 * TabReport in the order the program uses: InitArray, then PrepareTabStyle, then FormatFields,
 * then fetching or laying out. Lengths are in twips, 56.7 to a millimetre, so a 23 mm tab top is
 * 1304.1.
 */
#include "document/LabelDocument.h"
#include "platform/RuntimeError.h"
#include "printing/CurrentPrinter.h"
#include "core/FieldStyle.h"
#include "printing/TabReport.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <QTest>
#include <memory>

using Texts = QList<QStringList>;
Q_DECLARE_METATYPE(Texts)

namespace {

// The document: labels "A1", "B1", "C1" ... up to the count; the page snapshot "pA1" ...
void fillDocument(int labels, int snapshot = 0)
{
    // The field arrays run from 1 to the label count, matching the 1-based loop below, and
    // g_lNoOfTabs is set to that same count.
    for (TextArray *a : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
        a->redim(1, labels);
    for (int n = 1; n <= labels; ++n) {
        g_asFieldA[n] = QStringLiteral("A%1").arg(n);
        g_asFieldB[n] = QStringLiteral("B%1").arg(n);
        g_asFieldC[n] = QStringLiteral("C%1").arg(n);
    }
    g_lNoOfTabs = labels;
    // qMax keeps the page arrays at least one element long when no snapshot is asked for.
    for (TextArray *a : {&g_asPageA, &g_asPageB, &g_asPageC})
        a->redim(1, qMax(1, snapshot));
    for (int n = 1; n <= snapshot; ++n) {
        g_asPageA[n] = QStringLiteral("pA%1").arg(n);
        g_asPageB[n] = QStringLiteral("pB%1").arg(n);
        g_asPageC[n] = QStringLiteral("pC%1").arg(n);
    }
}

QStringList fetchAll(TabReport &report)
{
    QStringList lines;
    // DataInitialize must come before the first fetch. Each fetch then fills Fields until eof is
    // set. Fields 1 to 3 are joined by bars, so one filled field reads "A1||".
    report.ActiveReport_DataInitialize();
    for (;;) {
        bool eof = false;
        report.ActiveReport_FetchData(eof);
        if (eof)
            break;
        lines << QStringList{report.Fields.Value("Field1"), report.Fields.Value("Field2"), report.Fields.Value("Field3")}
                     .join(u'|');
    }
    return lines;
}

QString iniValue(const QString &ini, const QString &key)
{
    // The pattern is anchored with the multiline option, so the key matches only at the start of a
    // line. The capture runs to the line's end, and "<absent>" tells a missing key apart from an
    // empty value.
    const QRegularExpression line(QStringLiteral("^%1=([^\\r\\n]*)").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(ini);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<absent>");
}

struct Geometry
{
    // Per layout: its number, label rows and columns per sheet, the default tab top, the label
    // width and the row pitch. The pitch always equals the tab top plus the 567-twip tab height.
    int layout, rows, cols;
    double tabTop, width, pitch;
};

// The stationery of each layout with the default tab tops.
const Geometry kLayouts[6] = {
    {0, 8, 3, 1304.1, 3402, 1871.1},    {1, 8, 6, 1304.1, 1701, 1871.1},
    {2, 9, 3, 1134, 3402, 1701},        {3, 9, 6, 1134, 1701, 1701},
    {4, 3, 7, 1190.7, 1644.3, 1757.7},  {5, 3, 4, 1190.7, 2891.7, 1757.7},
};

void setFieldStyles()
{
    // Each field gets a different style, so a box that took another field's style fails the
    // checks.
    g_asFontName = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New")};
    g_aiFontSize = {10, 12, 8};
    g_abFontBold = {true, false, false};
    g_abFontItalic = {false, true, false};
    g_abFontUnderline = {false, false, true};
    g_aiHorizontalAlignment = {2, 0, 1};
    g_aiVerticalAlignment = {0, 1, 2};
}

} // namespace

class TestTabReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void init()
    {
        // A fresh environment per test gives each test its own settings file, which iniText and
        // writeIni read and write.
        env = std::make_unique<TestEnvironment>();
        SetCurrentPrinter(QString());
        setFieldStyles();
    }
    void cleanup() { env.reset(); }

    void recordsComeFromTheModeAndSource_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("fields");
        QTest::addColumn<bool>("currentPage");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // TEST prints placeholder texts instead of the document; with two fields the third stays
        // empty.
        QTest::newRow("test texts, two fields") << "TEST" << 24 << 2 << false << "Field 1|Field 2|" << "Field 1|Field 2|";
        QTest::newRow("test texts, three fields") << "TEST" << 21 << 3 << false << "Field 1|Field 2|Field 3"
                                                  << "Field 1|Field 2|Field 3";
        // The mode is matched by case, so lower-case "test" is not TEST and prints the document's
        // labels.
        QTest::newRow("lower-case test prints the document") << "test" << 24 << 3 << false << "A1|B1|C1" << "A24|B24|C24";
        QTest::newRow("one field") << "PRINT" << 48 << 1 << false << "A1||" << "A48||";
        QTest::newRow("current page from the snapshot") << "PrintPage" << 24 << 3 << true << "pA1|pB1|pC1"
                                                        << "pA24|pB24|pC24";
        // Four fields lies outside 1 to 3, so every field reads empty, yet one record still comes
        // per label.
        QTest::newRow("no valid field count") << "PRINT" << 24 << 4 << false << "||" << "||";
        // 72 labels over a 48-label document: the records after the 48th carry empty fields.
        QTest::newRow("count beyond the document reads empty labels") << "PRINT" << 72 << 3 << false << "A1|B1|C1" << "||";
    }
    void recordsComeFromTheModeAndSource()
    {
        QFETCH(QString, mode);
        QFETCH(int, labels);
        QFETCH(int, fields);
        QFETCH(bool, currentPage);
        QFETCH(QString, first);
        QFETCH(QString, last);
        fillDocument(48, 24);
        TabReport report;
        report.InitArray(mode, labels, 8, 3, int16_t(fields), currentPage);
        const QStringList records = fetchAll(report);
        QCOMPARE(records.size(), labels);
        QCOMPARE(records.first(), first);
        QCOMPARE(records.last(), last);
        // Only the 72-label row gets here; index 47 is the 48th record, the last label the
        // document fills.
        if (mode == QLatin1String("PRINT") && fields == 3)
            QCOMPARE(records.at(47), QStringLiteral("A48|B48|C48"));
    }

    void noLabelsGiveEndOfDataAtOnce()
    {
        fillDocument(24);
        TabReport report;
        // With zero labels the first fetch already reports eof, and the layout has no pages.
        report.InitArray("PRINT", 0, 8, 3, 3, false);
        QVERIFY(fetchAll(report).isEmpty());
        QVERIFY(LayOutReport(report).pages.isEmpty());
    }

    void largestDocumentIsFetchedToTheEnd()
    {
        fillDocument(32766);
        TabReport report;
        // The document's 32766 labels all come back, each with only field A filled.
        report.InitArray("PRINT", 32766, 3, 7, 1, false);
        const QStringList records = fetchAll(report);
        QCOMPARE(records.size(), 32766);
        QCOMPARE(records.last(), QStringLiteral("A32766||"));
    }

    void impossibleGeometryIsRefused_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("layout");
        QTest::newRow("no rows") << 0 << 3 << 0;
        QTest::newRow("no columns") << 8 << 0 << 0;
        QTest::newRow("layout above 5") << 8 << 3 << 6;
        QTest::newRow("negative layout") << 8 << 3 << -1;
    }
    void impossibleGeometryIsRefused()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, layout);
        fillDocument(24);
        TabReport previous;
        // Layout 2 leaves a detail height of 1701 and a width of 3402 in the globals; the refused
        // print must not change them.
        previous.PrepareTabStyle(2);
        TabReport report;
        bool refused = false;
        // The refusal may come from any of the three calls, so all three run inside one try.
        try {
            report.InitArray("PRINT", 24, int16_t(rows), int16_t(cols), 1, false);
            report.PrepareTabStyle(int16_t(layout));
            report.FormatFields(1, int16_t(cols), int16_t(layout));
        } catch (const RuntimeError &) {
            refused = true;
        }
        QVERIFY(refused);
        // The previous print's geometry stays as it was, never half changed.
        QCOMPARE(g_dDetailHeight, 1701.0);
        QCOMPARE(g_dTabWidth, 3402.0);
    }

    void tabStyleOfEachLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("tabTop");
        QTest::addColumn<double>("detailHeight");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("gap");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // The stored value is in millimetres: 23 × 56.7 = 1304.1, and the detail height is 1304.1
        // + 567 = 1871.1.
        QTest::newRow("0") << 0 << 1304.1 << 1871.1 << 3402.0 << 0.0 << "Tab Top A4_1" << "23";
        QTest::newRow("1") << 1 << 1304.1 << 1871.1 << 1701.0 << 0.0 << "Tab Top A4_1" << "23";
        QTest::newRow("2") << 2 << 1134.0 << 1701.0 << 3402.0 << 0.0 << "Tab Top A4_1" << "20";
        QTest::newRow("3") << 3 << 1134.0 << 1701.0 << 1701.0 << 0.0 << "Tab Top A4_1" << "20";
        // Widths are compared exactly, so the expected values keep the floating error the report's
        // arithmetic gives.
        QTest::newRow("4") << 4 << 1190.7 << 1757.7 << 1644.3000000000002 << 0.0 << "Tab Top DL_1" << "21";
        // Only layout 5 has a field C gap, 113.4 twips or 2 mm, and only it reads and writes the
        // DL_2 key.
        QTest::newRow("5") << 5 << 1190.7 << 1757.7 << 2891.7000000000003 << 113.4 << "Tab Top DL_2" << "21";
    }
    void tabStyleOfEachLayout()
    {
        QFETCH(int, layout);
        QFETCH(double, tabTop);
        QFETCH(double, detailHeight);
        QFETCH(double, width);
        QFETCH(double, gap);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        TabReport report;
        report.PrepareTabStyle(int16_t(layout));
        QCOMPARE(g_dTabTop, tabTop);
        QCOMPARE(g_dDetailHeight, detailHeight);
        QCOMPARE(g_dTabWidth, width);
        QCOMPARE(g_dFieldCGap, gap);
        QCOMPARE(g_dTabHeight, 567.0);
        QCOMPARE(g_dTabLeft, 0.0);
        // PrepareTabStyle writes the tab top it used to the settings file under the layout's key.
        QCOMPARE(iniValue(env->iniText(), key), stored);
    }

    void tabTopSetting_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("firstLayout");
        QTest::addColumn<int>("secondLayout");
        QTest::addColumn<double>("secondDetailHeight");
        // Layout 0 stores its default 23 under A4_1, and layout 2 then reads it: 23 × 56.7 + 567 =
        // 1871.1 rather than layout 2's own 1701.
        QTest::newRow("8-row default stays for 9 rows") << "" << 0 << 2 << 1871.1;
        QTest::newRow("9-row default stays for 8 rows") << "" << 3 << 1 << 1701.0;
        QTest::newRow("stored 25 for all A4") << "[Settings]\nTab Top A4_1=25\n" << 0 << 2 << 25 * 56.7 + 567;
        QTest::newRow("fraction") << "[Settings]\nTab Top A4_1=22.5\n" << 2 << 3 << 22.5 * 56.7 + 567;
        // With an unreadable value, layout 0 falls back to its own 23 mm default, not the 20 mm of
        // layout 2 run before it.
        QTest::newRow("no number uses the default") << "[Settings]\nTab Top A4_1=abc\n" << 2 << 0 << 1871.1;
        // Layout 4 reads DL_1, but layout 5 reads DL_2. That key is absent, so layout 5 gets its
        // 21 mm default: 21 × 56.7 + 567 = 1757.7.
        QTest::newRow("DL keys apart") << "[Settings]\nTab Top DL_1=30\n" << 4 << 5 << 1757.7;
        QTest::newRow("DL_1 read") << "[Settings]\nTab Top DL_1=30\n" << 5 << 4 << 30 * 56.7 + 567;
    }
    void tabTopSetting()
    {
        QFETCH(QString, ini);
        QFETCH(int, firstLayout);
        QFETCH(int, secondLayout);
        QFETCH(double, secondDetailHeight);
        env->writeIni(ini);
        TabReport().PrepareTabStyle(int16_t(firstLayout));
        TabReport().PrepareTabStyle(int16_t(secondLayout));
        QCOMPARE(g_dDetailHeight, secondDetailHeight);
    }

    void fieldBoxesOfEachLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QRectF>("a"); // left, top, width, height
        QTest::addColumn<QRectF>("b");
        QTest::addColumn<QRectF>("c");
        QTest::addColumn<double>("printWidth");
        const QRectF none;
        // Field B's width and C's start and width in three-field labels, per layout.
        const double bWidth[6] = {1701, 850.5, 1701, 850.5, 822.15, 1332.45};
        const double cWidth[6] = {1701, 850.5, 1701, 850.5, 822.15, 1445.85};
        // The print width is columns × label width, e.g. 4 × 2891.7 = 11566.8.
        const double printWidth[6] = {10206, 10206, 10206, 10206, 11510.1, 11566.8};
        for (const Geometry &g : kLayouts) {
            const double t = g.tabTop, w = g.width;
            const int l = g.layout;
            // One field takes the full 567 height. Two fields stack in 283.5 halves. Three put A
            // on top and B and C side by side below it.
            QTest::addRow("layout %d, 1 field", l) << l << 1 << QRectF(0, t, w, 567) << none << none << printWidth[l];
            QTest::addRow("layout %d, 2 fields", l)
                << l << 2 << QRectF(0, t, w, 283.5) << QRectF(0, t + 283.5, w, 283.5) << none << printWidth[l];
            QTest::addRow("layout %d, 3 fields", l)
                << l << 3 << QRectF(0, t, w, 283.5) << QRectF(0, t + 283.5, bWidth[l], 283.5)
                << QRectF(bWidth[l], t + 283.5, cWidth[l], 283.5) << printWidth[l];
        }
    }
    void fieldBoxesOfEachLayout()
    {
        QFETCH(int, layout);
        QFETCH(int, fields);
        QFETCH(QRectF, a);
        QFETCH(QRectF, b);
        QFETCH(QRectF, c);
        QFETCH(double, printWidth);
        const Geometry &g = kLayouts[layout];
        TabReport report;
        // Boxes left from a designed state are cleared by the layout.
        report.fldField3 = ReportTextBox{1, 2, 3, 4, 0, 0, "x", 9, false, false, false, true};
        report.PrepareTabStyle(int16_t(layout));
        report.FormatFields(int16_t(fields), int16_t(g.cols), int16_t(layout));

        QCOMPARE(report.PrintWidth, float(printWidth));
        QCOMPARE(report.Detail.Height, float(g.pitch));
        QCOMPARE(report.Detail.ColumnCount, int16_t(g.cols));
        const std::array<QRectF, 3> expected{a, b, c};
        const auto boxes = report.TextBoxes();
        for (int f = 0; f < 3; ++f) {
            const ReportTextBox &box = *boxes[f];
            const QRectF rect(box.Left, box.Top, box.Width, box.Height);
            // Box coordinates are floats, so positions match within 0.01 twip.
            QVERIFY2(qAbs(rect.left() - expected[f].left()) < 0.01 && qAbs(rect.top() - expected[f].top()) < 0.01
                         && qAbs(rect.width() - expected[f].width()) < 0.01
                         && qAbs(rect.height() - expected[f].height()) < 0.01,
                     qPrintable(QStringLiteral("field %1: %2 %3 %4 %5").arg(f).arg(rect.left()).arg(rect.top())
                                    .arg(rect.width()).arg(rect.height())));
            // A null expected rectangle marks a field that must be hidden.
            QCOMPARE(box.Visible, !expected[f].isNull());
        }
    }

    void visibleFieldsTakeTheirOwnStyle()
    {
        TabReport report;
        report.PrepareTabStyle(5);
        report.FormatFields(3, 4, 5);
        const auto boxes = report.TextBoxes();
        for (int f = 0; f < 3; ++f) {
            QCOMPARE(boxes[f]->Alignment, g_aiHorizontalAlignment[f]);
            QCOMPARE(boxes[f]->VerticalAlignment, g_aiVerticalAlignment[f]);
            QCOMPARE(boxes[f]->FontName, g_asFontName[f]);
            QCOMPARE(boxes[f]->FontSize, float(g_aiFontSize[f]));
            QCOMPARE(boxes[f]->FontBold, g_abFontBold[f]);
            QCOMPARE(boxes[f]->FontItalic, g_abFontItalic[f]);
            QCOMPARE(boxes[f]->FontUnderline, g_abFontUnderline[f]);
        }
        // Field C ends 2 mm before the column's right edge.
        QCOMPARE(report.fldField3.Left + report.fldField3.Width, float(2891.7 - 113.4));
    }

    void labelsAreLaidOnSheets_data()
    {
        QTest::addColumn<int>("layout");
        for (const Geometry &g : kLayouts)
            QTest::addRow("layout %d", g.layout) << g.layout;
    }
    void labelsAreLaidOnSheets()
    {
        QFETCH(int, layout);
        const Geometry &g = kLayouts[layout];
        const int perSheet = g.rows * g.cols;
        fillDocument(2 * perSheet);
        TabReport report;
        // A 10 mm left margin (567) and a -5 mm top margin (-283.5) shift every box; the negative
        // top moves labels upward.
        report.PageSettings.LeftMargin = float(10 * 56.7);
        report.PageSettings.TopMargin = float(-5 * 56.7);
        report.InitArray("PRINT", 2 * perSheet, int16_t(g.rows), int16_t(g.cols), 1, false);
        report.PrepareTabStyle(int16_t(layout));
        report.FormatFields(1, int16_t(g.cols), int16_t(layout));
        const ReportLayout laid = LayOutReport(report);

        QCOMPARE(laid.pages.size(), 2);
        for (int sheet = 0; sheet < 2; ++sheet) {
            const QList<PlacedText> &page = laid.pages[sheet];
            QCOMPARE(page.size(), perSheet);
            for (int k = 0; k < perSheet; ++k) {
                const PlacedText &placed = page[k];
                // Labels fill each sheet row by row. For layout 0, k = 4 is row 1, column 1: left
                // 567 + 3402 = 3969, top -283.5 + 1871.1 + 1304.1 = 2891.7.
                const int row = k / g.cols, col = k % g.cols;
                const QRectF expected(567 + col * g.width, -283.5 + row * g.pitch + g.tabTop, g.width, 567);
                QCOMPARE(placed.text, QStringLiteral("A%1").arg(sheet * perSheet + k + 1));
                QVERIFY2(qAbs(placed.box.left() - expected.left()) < 0.01 && qAbs(placed.box.top() - expected.top()) < 0.01
                             && qAbs(placed.box.width() - expected.width()) < 0.01,
                         qPrintable(QStringLiteral("label %1 at %2,%3").arg(k + 1).arg(placed.box.left()).arg(placed.box.top())));
            }
        }
    }

    void emptyLabelsKeepTheirSlot()
    {
        fillDocument(24);
        // Label 2 is emptied whole and label 3 loses field B. The four empty fields place no text,
        // so 24 × 3 - 4 = 68 remain.
        g_asFieldA[2].clear();
        g_asFieldB[2].clear();
        g_asFieldC[2].clear();
        g_asFieldB[3].clear();
        TabReport report;
        report.InitArray("PRINT", 24, 8, 3, 3, false);
        report.PrepareTabStyle(0);
        report.FormatFields(3, 3, 0);
        const ReportLayout laid = LayOutReport(report);
        QCOMPARE(laid.pages.size(), 1);
        const QList<PlacedText> &page = laid.pages.first();
        QCOMPARE(page.size(), 24 * 3 - 4);
        // Label 3 sits in the third column, field C beside its empty field B.
        const PlacedText &a3 = page[3];
        // Label 1 takes indices 0 to 2 and label 2 adds none, so label 3's A is at index 3 and its
        // C at 4. Field numbers count from 0, so C is 2, and it starts 1701 into the column, where
        // B's width ends.
        const PlacedText &c3 = page[4];
        QCOMPARE(a3.text, QStringLiteral("A3"));
        QCOMPARE(a3.box.left(), 2 * 3402.0);
        QCOMPARE(c3.text, QStringLiteral("C3"));
        QCOMPARE(c3.field, int16_t(2));
        QCOMPARE(c3.box.left(), 2 * 3402.0 + 1701);
    }
};

QTEST_GUILESS_MAIN(TestTabReport)
#include "tst_tabreport.moc"
