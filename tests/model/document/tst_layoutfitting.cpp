/*
 * Checks how SetGridLayout fits the global label arrays into whole pages of the layout chosen in
 * g_iOptType, and that the per-layout lookups agree with it. Each test starts from a fresh
 * TestEnvironment with three fields, A4 stationery and layout 0. fillLabels and verifyLabels build
 * and check the three field arrays directly, so any slot SetGridLayout adds or drops shows up as a
 * wrong text or a wrong upper bound. The stored "Settings" values are read back to show that
 * fitting also writes the page count and the layout.
 */
#include "core/GlobalSettings.h"
#include "core/Stationery.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "document/SheetLayout.h"
#include "support/TestEnvironment.h"

#include <QtTest>

namespace {

// Reads a value from the "Settings" section; the "?" default makes a key that was never written
// fail any comparison with an expected number.
QString storedSetting(const QString &key)
{
    return ReadSetting(g_sAppName, QStringLiteral("Settings"), key, QStringLiteral("?"));
}

// Labels 1 to count hold "a<n>", "b<n>", "c<n>"; the document has exactly count slots.
void fillLabels(int count)
{
    g_lNoOfTabs = count;
    for (TextArray *a : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
        a->redim(1, count);
    for (int n = 1; n <= count; ++n) {
        g_asFieldA[n] = QStringLiteral("a%1").arg(n);
        g_asFieldB[n] = QStringLiteral("b%1").arg(n);
        g_asFieldC[n] = QStringLiteral("c%1").arg(n);
    }
}

// Passes only if labels 1 to count kept their texts in order and every slot SetGridLayout added
// after them is empty in fields A and C; field B of the padding is not checked.
void verifyLabels(int count)
{
    for (int n = 1; n <= count; ++n) {
        QCOMPARE(g_asFieldA[n], QStringLiteral("a%1").arg(n));
        QCOMPARE(g_asFieldB[n], QStringLiteral("b%1").arg(n));
        QCOMPARE(g_asFieldC[n], QStringLiteral("c%1").arg(n));
    }
    for (int n = count + 1; n <= g_lNoOfTabs; ++n) {
        QCOMPARE(g_asFieldA[n], QString());
        QCOMPARE(g_asFieldC[n], QString());
    }
}

} // namespace

class TestLayoutFitting : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new environment per test keeps messages, beeps and stored settings of one test out of
        // the next; cleanup drops it again.
        env.reset(new TestEnvironment);
        g_iNoOfFields = 3;
        g_sStationeryType = QStringLiteral("A4");
        g_sPageSize = QStringLiteral("A4");
        g_sPrinter = QStringLiteral("PDF");
        g_iOptType = 0;
    }
    void cleanup() { env.reset(); }

    // A new document gets one empty page in the geometry of its layout.
    void newDocumentPerLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("widthA");
        QTest::addColumn<int>("widthB");
        QTest::addColumn<int>("rowPitch");
        QTest::addColumn<int>("fieldHeight");
        QTest::addColumn<QString>("pageSize");

        // Labels per page is rows times columns in each row, e.g. layout 2 gives 9 x 3 = 27;
        // layouts 4 and 5 are the only ones on DL paper.
        QTest::newRow("0") << 0 << 8 << 3 << 24 << 3660 << 1825 << 830 << 370 << "A4";
        QTest::newRow("1") << 1 << 8 << 6 << 48 << 1810 << 900 << 830 << 370 << "A4";
        QTest::newRow("2") << 2 << 9 << 3 << 27 << 3660 << 1825 << 750 << 325 << "A4";
        QTest::newRow("3") << 3 << 9 << 6 << 54 << 1810 << 900 << 750 << 325 << "A4";
        QTest::newRow("4") << 4 << 3 << 7 << 21 << 1545 << 765 << 850 << 380 << "DL";
        QTest::newRow("5") << 5 << 3 << 4 << 12 << 2735 << 1360 << 850 << 380 << "DL";
    }
    void newDocumentPerLayout()
    {
        QFETCH(int, layout);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, perPage);
        QFETCH(int, widthA);
        QFETCH(int, widthB);
        QFETCH(int, rowPitch);
        QFETCH(int, fieldHeight);
        QFETCH(QString, pageSize);

        g_iOptType = int16_t(layout);
        // A page size no layout has, so the check below passes only if SetGridLayout writes the
        // paper of the layout instead of keeping the old value.
        g_sPageSize = QStringLiteral("kept");
        SetGridLayout();
        QCOMPARE(g_iNoOfRows, rows);
        QCOMPARE(g_iNoOfCols, cols);
        QCOMPARE(g_iLabelsPerPage, perPage);
        QCOMPARE(g_iWidthA, widthA);
        QCOMPARE(g_iWidthB, widthB);
        QCOMPARE(g_iRowPitch, rowPitch);
        QCOMPARE(g_iFieldHeight, fieldHeight);
        QCOMPARE(g_sPageSize, pageSize); // the paper follows the layout
        QCOMPARE(g_iNoOfPages, 1);
        QCOMPARE(g_iCurrentPage, 1);
        QCOMPARE(g_lNoOfTabs, perPage);
        QCOMPARE(g_asFieldB.upper(), perPage);
        QCOMPARE(g_asFieldC[perPage], QString());
        QCOMPARE(storedSetting(QStringLiteral("No Of Pages")), QStringLiteral("1"));
        QCOMPARE(storedSetting(QStringLiteral("OptType")), QString::number(layout)); // global settings stored

        // The lookups of the printer wizard and the page set-up give the same table.
        int32_t lookedUp = -1;
        GetLabelsPerPage(int16_t(layout), lookedUp);
        QCOMPARE(lookedUp, perPage);
        // Rows and columns are zeroed first so the checks below can only pass if SetPageRows and
        // SetPageCols write them from the table.
        g_iNoOfRows = g_iNoOfCols = 0;
        SetPageRows(int16_t(layout));
        SetPageCols(int16_t(layout));
        QCOMPARE(g_iNoOfRows, rows);
        QCOMPARE(g_iNoOfCols, cols);
        QCOMPARE(g_sPageSize, pageSize);
        g_sPageSize.clear();
        SetPageSize(int16_t(layout));
        QCOMPARE(g_sPageSize, pageSize);
        g_iLabelsPerPage = 0;
        SetLabelsPerPage();
        QCOMPARE(g_iLabelsPerPage, perPage);
    }

    // Layout numbers -1, 6 and 9 lie outside the six table rows: rows, columns, page size and the
    // labels-per-page output all stay as they were, except SetPageSize, which falls back to A4;
    // that is why the page size is put back to DL before each pass.
    void lookupsOutsideTheTable()
    {
        g_iNoOfRows = 7;
        g_iNoOfCols = 5;
        g_sPageSize = QStringLiteral("DL");
        int32_t perPage = 99;
        for (int16_t layout : {int16_t(-1), int16_t(6), int16_t(9)}) {
            SetPageRows(layout);
            SetPageCols(layout);
            GetLabelsPerPage(layout, perPage);
            QCOMPARE(g_iNoOfRows, 7);
            QCOMPARE(g_iNoOfCols, 5);
            QCOMPARE(g_sPageSize, QStringLiteral("DL"));
            QCOMPARE(perPage, 99);
            SetPageSize(layout);
            QCOMPARE(g_sPageSize, QStringLiteral("A4"));
            g_sPageSize = QStringLiteral("DL");
        }
        g_iOptType = 9;
        g_iLabelsPerPage = 48;
        SetLabelsPerPage();
        QCOMPARE(g_iLabelsPerPage, 48);
    }

    // Re-cutting the same labels into the pages of another layout loses none.
    void refit_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("toLayout");
        QTest::addColumn<int>("pages");

        // Pages are the label count divided by labels per page, rounded up: 25 of 24 need 2 pages,
        // 27 into layout 5's 12 need 3 (36 slots), 54 into layout 4's 21 need 3 (63 slots), and
        // 32760 into 24 fill exactly 1365.
        QTest::newRow("25 labels of 24") << 25 << 0 << 2;
        QTest::newRow("24 of layout 0 to 1") << 24 << 1 << 1;
        QTest::newRow("48 of layout 1 to 0") << 48 << 0 << 2;
        QTest::newRow("27 of layout 2 to 5") << 27 << 5 << 3;
        QTest::newRow("54 of layout 3 to 4") << 54 << 4 << 3;
        QTest::newRow("one label") << 1 << 3 << 1;
        QTest::newRow("largest DL document to A4 8x3") << 32760 << 0 << 1365;
    }
    void refit()
    {
        QFETCH(int, labels);
        QFETCH(int, toLayout);
        QFETCH(int, pages);

        fillLabels(labels);
        g_iOptType = int16_t(toLayout);
        SetGridLayout();
        QCOMPARE(g_iNoOfPages, pages);
        // The document grows to whole pages, so the slot count and the arrays' upper bound both
        // equal pages times labels per page, e.g. 3 x 12 = 36 for 27 labels in layout 5.
        QCOMPARE(g_lNoOfTabs, pages * g_iLabelsPerPage);
        QCOMPARE(g_asFieldA.upper(), g_lNoOfTabs);
        QCOMPARE(storedSetting(QStringLiteral("No Of Pages")), QString::number(pages));
        verifyLabels(labels);
    }

    void roundTripThroughEveryLayout()
    {
        fillLabels(100);
        // The order mixes A4 and DL and small and large pages, so each pass refits the padding
        // left by the previous one; the 100 texts must survive all six passes.
        for (int16_t layout : {1, 4, 3, 5, 2, 0}) {
            g_iOptType = layout;
            SetGridLayout();
            QVERIFY(g_lNoOfTabs % g_iLabelsPerPage == 0);
            QCOMPARE(g_iNoOfPages * g_iLabelsPerPage, g_lNoOfTabs);
        }
        verifyLabels(100);
    }

    void wholePagesAreLeftUntouched()
    {
        // 48 labels in layout 0 are exactly two pages of 24, so no padding slot may be added.
        fillLabels(48);
        SetGridLayout();
        QCOMPARE(g_lNoOfTabs, 48);
        verifyLabels(48);
    }

    void currentPageKeptInside_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // With 48 labels there are two pages: a current page of 5 is pulled back to the last page,
        // 2, and 0 is raised to 1.
        QTest::newRow("beyond the last page") << 5 << 2;
        QTest::newRow("no page yet") << 0 << 1;
        QTest::newRow("inside") << 2 << 2;
    }
    void currentPageKeptInside()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        fillLabels(48);
        g_iCurrentPage = int16_t(before);
        SetGridLayout();
        QCOMPARE(g_iCurrentPage, after);
    }

    // Whole pages of the new layout may pass the label limit: empty slots at the end give
    // way, labels with text never do.
    void labelLimitOnLayoutChange_data()
    {
        QTest::addColumn<int>("lastText");
        QTest::addColumn<bool>("taken");
        // 32760 labels fill 1365 pages of 24. Layout 1 holds 48 a page; 683 pages would need 32784
        // slots, so only 682 pages, 32736 slots, are made. With the text ending at 32736 the empty
        // slots beyond are dropped; text in label 32737 gets the change refused.
        QTest::newRow("empty tail") << 32736 << true;
        QTest::newRow("text beyond the new limit") << 32737 << false;
    }
    void labelLimitOnLayoutChange()
    {
        QFETCH(int, lastText);
        QFETCH(bool, taken);
        fillLabels(32760);
        g_iOptType = 0;
        SetGridLayout();
        for (int n = lastText + 1; n <= 32760; ++n)
            g_asFieldA[n] = g_asFieldB[n] = g_asFieldC[n] = QString();
        // Focus and page are set to the very end so the checks show them pulled back: label 32760
        // becomes 32737, the first slot past the 32736 kept, and page 1365 becomes 682.
        g_iCurrentLabelNo = 32760;
        g_iCurrentPage = 1365;

        g_iOptType = 1;
        g_sPageSize = QStringLiteral("A4");
        SetGridLayout();
        if (taken) {
            QCOMPARE(g_iLabelsPerPage, 48);
            QCOMPARE(g_iNoOfPages, 682);
            QCOMPARE(g_lNoOfTabs, 32736);
            QCOMPARE(g_iCurrentPage, 682);
            QCOMPARE(g_iCurrentLabelNo, 32737);
            QVERIFY(env->messages.boxes.isEmpty());
        } else {
            // A refused change puts the layout back to 0 with all 1365 pages and the stored
            // OptType unchanged, and tells the user with one beep and one box naming 682 pages.
            QCOMPARE(g_iOptType, 0);
            QCOMPARE(g_iLabelsPerPage, 24);
            QCOMPARE(g_iNoOfPages, 1365);
            QCOMPARE(g_lNoOfTabs, 32760);
            QCOMPARE(g_iCurrentLabelNo, 32760);
            QCOMPARE(storedSetting(QStringLiteral("OptType")), QStringLiteral("0"));
            QCOMPARE(env->messages.beeps, 1);
            QCOMPARE(env->messages.boxes.size(), 1);
            QCOMPARE(env->messages.boxes.first().prompt,
                     QStringLiteral("The maximum number of pages for this type on label is:682"));
        }
        verifyLabels(lastText);
    }

    void limitOnLayoutChangeKeepsDlStationery()
    {
        // 32760 labels fill 1560 DL pages of 21 exactly. Layout 2 would need 1214 pages of 27,
        // 32778 slots, and every label holds text, so the change must be refused and the DL
        // layout, page size and stationery restored, although the globals were switched to A4
        // first.
        fillLabels(32760);
        g_iOptType = 4;
        g_sStationeryType = QStringLiteral("DL_h");
        g_sPageSize = QStringLiteral("DL");
        SetGridLayout();

        g_iOptType = 2; // as the page set-up chooses it
        g_sStationeryType = QStringLiteral("A4");
        g_sPageSize = QStringLiteral("A4");
        SetGridLayout();
        QCOMPARE(g_iOptType, 4);
        QCOMPARE(g_sPageSize, QStringLiteral("DL"));
        QVERIFY(g_sStationeryType.startsWith(QStringLiteral("DL")));
        QCOMPARE(g_lNoOfTabs, 32760);
        verifyLabels(32760);
    }

private:
    std::unique_ptr<TestEnvironment> env;
};

QTEST_MAIN(TestLayoutFitting)
#include "tst_layoutfitting.moc"
