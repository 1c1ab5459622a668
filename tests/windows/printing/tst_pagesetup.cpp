/*
 * Qt Test cases for the page setup dialog. store() writes a settings file, and constructing a
 * PageSetupDialog loads the layout, stationery and field count from it into the program's globals.
 * Clicking options changes those globals at once but stores nothing. OK stores the choices and
 * unloads and reloads the open document in the new grid. Cancel or the close box puts the stored
 * values back. The tests cover the picture and caption of each layout, how a layout click sets the
 * stationery, the field preview and character limits, the restore on leaving, the relayout on OK,
 * a missing picture, and RestoreStoredPageSetup without a window.
 */
#include "core/GlobalSettings.h"
#include "core/Stationery.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "document/SheetLayout.h"
#include "platform/Screen.h"
#include "core/FieldStyle.h"
#include "printing/PageSetupChoices.h"
#include "printing/PageSetupDialog.h"
#include "support/FakeDocumentView.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QString Pictures = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");

QPoint twipsPoint(int left, int top) { return QPoint(Twips::ToPixelsX(left), Twips::ToPixelsY(top)); }

// qFatal aborts the whole test run when a named child is missing, instead of failing just the one
// test.
template<typename T> T *child(QWidget &window, const QString &name)
{
    T *widget = window.findChild<T *>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// The six layout options are named "optPgsize(0)" to "optPgsize(5)".
QRadioButton *layoutOption(QWidget &window, int layout)
{
    return child<QRadioButton>(window, QStringLiteral("optPgsize(%1)").arg(layout));
}

// The settings a test starts from; the rest takes its defaults.
void store(TestEnvironment &env, int layout, int fields, const QString &stationery = QStringLiteral("A4"))
{
    // Field alignments 2, 1 and 0 are stored for fields 1 to 3.
    // fieldOptionsShapeThePreviewAndTheLimits expects them shown as centred, right and left.
    env.writeIni(QStringLiteral("[Settings]\nStationery Type=%1\nOptType=%2\nNo Of Fields=%3\n"
                                "[Font Settings]\nHorizontal Alignment 1=2\nHorizontal Alignment 2=1\n"
                                "Horizontal Alignment 3=0\n")
                     .arg(stationery)
                     .arg(layout)
                     .arg(fields));
    g_sImagesPath = Pictures;
    // Clearing the code makes a row that expects "" (DL on its side kept) independent of an
    // earlier test.
    g_sStationeryCode.clear();
}

// A missing key reads as "?".
QString stored(const QString &key) { return ReadSetting("Vandrels", "Settings", key, "?"); }


} // namespace

class TestPageSetup : public QObject
{
    Q_OBJECT
private slots:
    void eachLayoutShowsItsPicture_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("stationery");
        // The captions themselves: the model's table (tst_pageoperations).
        const auto &captions = LayoutOptionCaptions();
        QTest::newRow("0") << 0 << captions[0] << "A4_alpha.gif" << 300 << "A4";
        QTest::newRow("1") << 1 << captions[1] << "A4_num.gif" << 300 << "A4";
        QTest::newRow("2") << 2 << captions[2] << "A4_alpha_New.gif" << 300 << "A4";
        QTest::newRow("3") << 3 << captions[3] << "A4_num_new.gif" << 300 << "A4";
        // The DL layouts place their picture at a top of 1200 twips and the A4 ones at 300. Layout
        // 4 is stored as DL_v and layout 5 as DL_h.
        QTest::newRow("4") << 4 << captions[4] << "DL1a_num.gif" << 1200 << "DL_v";
        QTest::newRow("5") << 5 << captions[5] << "DL1a_alpha.gif" << 1200 << "DL_h";
    }
    void eachLayoutShowsItsPicture()
    {
        QFETCH(int, layout);
        QFETCH(QString, caption);
        QFETCH(QString, picture);
        QFETCH(int, top);
        QFETCH(QString, stationery);
        TestEnvironment env;
        store(env, layout, 1, stationery);
        PageSetupDialog window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Page Setup Wizard"));
        QCOMPARE(child<QGroupBox>(window, "fme")->title(), QStringLiteral("Page Size"));
        // Exactly the stored layout's option is checked, and none of the other five.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(layoutOption(window, i)->isChecked(), i == layout);
        QCOMPARE(layoutOption(window, layout)->text(), caption);
        auto *image = child<QLabel>(window, "Image1");
        QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(Pictures + picture).convertToFormat(QImage::Format_ARGB32));
        // The left edge is 425 twips for every layout; only the top differs.
        QCOMPARE(image->pos(), twipsPoint(425, top));
        QCOMPARE(g_sStationeryType, stationery);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void layoutChoiceSetsTheStationery_data()
    {
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<int>("storedLayout");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        // Clicking a DL layout from A4 picks DL_v, and a second DL click keeps it: 5 then 4 ends
        // at 3 x 7. A stored DL_h is kept on a DL click and leaves the code empty. Going back to
        // A4 gives A4_9 (9 x 3) for layout 2 and A4_8 (8 x 6) for layout 1.
        QTest::newRow("A4 to DL") << "A4" << 0 << QList<int> {5} << "DL_v" << "DL_v" << "DL" << 3 << 4;
        QTest::newRow("DL to DL keeps") << "A4" << 0 << QList<int> {5, 4} << "DL_v" << "DL_v" << "DL" << 3 << 7;
        QTest::newRow("DL on its side kept") << "DL_h" << 4 << QList<int> {5} << "" << "DL_h" << "DL" << 3 << 4;
        QTest::newRow("DL to 9 rows") << "DL_v" << 5 << QList<int> {2} << "A4_9" << "A4" << "A4" << 9 << 3;
        QTest::newRow("8 rows") << "A4" << 3 << QList<int> {1} << "A4_8" << "A4" << "A4" << 8 << 6;
    }
    void layoutChoiceSetsTheStationery()
    {
        QFETCH(QString, storedType);
        QFETCH(int, storedLayout);
        QFETCH(QList<int>, clicks);
        TestEnvironment env;
        store(env, storedLayout, 1, storedType);
        PageSetupDialog window;
        window.show();
        for (int layout : clicks)
            layoutOption(window, layout)->click();
        // The last option clicked decides the layout.
        QCOMPARE(int(g_iOptType), clicks.last());
        QTEST(g_sStationeryCode, "code");
        QTEST(g_sStationeryType, "type");
        QTEST(g_sPageSize, "pageSize");
        QTEST(int(g_iNoOfRows), "rows");
        QTEST(int(g_iNoOfCols), "cols");
        // The rows-and-columns caption is built from the same globals the click set.
        QCOMPARE(RowsColumnsText(), QStringLiteral("%1 Rows, %2 Colums").arg(g_iNoOfRows).arg(g_iNoOfCols));
        QCOMPARE(stored("OptType"), QString::number(storedLayout)); // nothing stored before OK
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void fieldOptionsShapeThePreviewAndTheLimits_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QList<int>>("limits");
        QTest::addColumn<QList<int>>("heightA");
        QTest::addColumn<QList<int>>("widthB"); // 0: hidden
        QTest::addColumn<bool>("showC");
        // One field gets a 20-character limit and a 645-twip tall box A with B hidden. Two fields
        // give 20/20 and a B as wide as A (1815). Three fields give 20/10/10, with B narrowed to
        // 885 and C beside it at x 1680.
        QTest::newRow("1 Field") << 1 << QList<int> {20, 0, 0} << QList<int> {645} << QList<int> {0} << false;
        QTest::newRow("2 Fields") << 2 << QList<int> {20, 20, 0} << QList<int> {285} << QList<int> {1815} << false;
        QTest::newRow("3 Fields") << 3 << QList<int> {20, 10, 10} << QList<int> {285} << QList<int> {885} << true;
    }
    void fieldOptionsShapeThePreviewAndTheLimits()
    {
        QFETCH(int, fields);
        QFETCH(QList<int>, limits);
        QFETCH(QList<int>, heightA);
        QFETCH(QList<int>, widthB);
        QFETCH(bool, showC);
        TestEnvironment env;
        store(env, 0, fields == 1 ? 3 : 1); // start from another number
        PageSetupDialog window;
        window.show();
        // The click alone sets the field count and the three limits; nothing is stored.
        child<QRadioButton>(window, QStringLiteral("optField%1").arg(fields))->click();
        QCOMPARE(int(g_iNoOfFields), fields);
        QCOMPARE(QList<int>({g_iFieldAMaxChars, g_iFieldBMaxChars, g_iFieldCMaxChars}), limits);

        auto *a = child<QLineEdit>(window, "txtField1");
        auto *b = child<QLineEdit>(window, "txtField2");
        auto *c = child<QLineEdit>(window, "txtField3");
        // Box A is always at (720, 360) twips and 1815 wide; only its height depends on the field
        // count.
        QCOMPARE(a->geometry(), QRect(twipsPoint(720, 360), QSize(Twips::ToPixelsX(1815), Twips::ToPixelsY(heightA[0]))));
        // The alignments come from the Font Settings that store() wrote.
        QCOMPARE(a->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(b->isVisible(), widthB[0] > 0);
        if (widthB[0] > 0) {
            QCOMPARE(b->geometry(), QRect(twipsPoint(720, 720), QSize(Twips::ToPixelsX(widthB[0]), Twips::ToPixelsY(285))));
            QCOMPARE(b->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
        QCOMPARE(c->isVisible(), showC);
        if (showC) {
            QCOMPARE(c->geometry(), QRect(twipsPoint(1680, 720), QSize(Twips::ToPixelsX(855), Twips::ToPixelsY(285))));
            QCOMPARE(c->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        }
        QCOMPARE(a->text(), QStringLiteral("Field 1"));
    }

    void leavingWithoutOkRestoresTheStoredChoice_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cmdCancel";
        QTest::newRow("close box") << "";
    }
    void leavingWithoutOkRestoresTheStoredChoice()
    {
        QFETCH(QString, how);
        TestEnvironment env;
        store(env, 0, 2);
        const QString before = env.iniText();
        PageSetupDialog window;
        window.show();
        // Both the field count and the layout are changed, so the restore is visible in each.
        child<QRadioButton>(window, "optField3")->click();
        layoutOption(window, 4)->click();
        QCOMPARE(g_sStationeryType, QStringLiteral("DL_v"));
        if (how.isEmpty())
            window.close();
        else
            child<QPushButton>(window, how)->click();
        QVERIFY(!window.isVisible());
        // Leaving without OK puts back the stored layout 0, A4 and two fields, with limits
        // 20/20/0.
        QCOMPARE(int(g_iOptType), 0);
        QCOMPARE(g_sStationeryType, QStringLiteral("A4"));
        QCOMPARE(g_sPageSize, QStringLiteral("A4"));
        QCOMPARE(int(g_iNoOfFields), 2);
        QCOMPARE(QList<int>({g_iFieldAMaxChars, g_iFieldBMaxChars, g_iFieldCMaxChars}), QList<int>({20, 20, 0}));
        QCOMPARE(stored("OptType"), QStringLiteral("0"));
        QCOMPARE(stored("No Of Fields"), QStringLiteral("2"));
        // Even without OK, the settings file gets a "Page Setup Wiz=" entry.
        QVERIFY(env.iniText().contains("Page Setup Wiz="));
        QVERIFY(before.size() > 0);
    }

    void okRelaysTheDocumentKeepingEveryLabel_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("pages");
        // Pages are counted from the 48 tabs, not the 30 filled labels. DL 3 x 4 holds 12 a page,
        // so 48 / 12 = 4 pages; A4 8 x 6 holds 48, so 1 page; A4 9 x 3 holds 27, so 2 pages.
        QTest::newRow("DL 3 x 4") << 5 << 4;
        QTest::newRow("A4 8 x 6") << 1 << 1;
        QTest::newRow("A4 9 x 3") << 2 << 2;
    }
    void okRelaysTheDocumentKeepingEveryLabel()
    {
        QFETCH(int, layout);
        QFETCH(int, pages);
        TestEnvironment env;
        store(env, 0, 1);
        // Starting from no tabs, SetGridLayout fits the empty document before the field arrays are
        // sized with 1 and 48. The 48 tabs are then laid out again.
        LoadGlobals();
        g_lNoOfTabs = 0;
        g_iOptType = 0;
        SetGridLayout();
        for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            field->redim(1, 48);
        g_lNoOfTabs = 48;
        for (int i = 1; i <= 30; ++i)
            g_asFieldA[i] = QStringLiteral("L%1").arg(i);
        SetGridLayout();
        g_sFileName = QStringLiteral("/documents/Tabs.csv");
        // OK sets this back to true, as checked below.
        g_bCanSaveLabels = false;
        // The document window is shown; loading it fits the document, as the real one does.
        FakeDocumentView documentWindow(true);
        // Loading the fake window calls SetGridLayout, which recomputes the pages and tabs for the
        // layout OK stored.
        documentWindow.onLoad = SetGridLayout;

        PageSetupDialog window;
        window.show();
        layoutOption(window, layout)->click();
        child<QPushButton>(window, "cmdOk")->click();

        QVERIFY(!window.isVisible());
        // OK unloads the document window before loading it again, in this order.
        QCOMPARE(documentWindow.calls, QStringList({"unload", "load"}));
        QVERIFY(g_bLoadState);
        QVERIFY(g_bCanSaveLabels);
        QCOMPARE(stored("OptType"), QString::number(layout));
        // Starting from A4, either DL layout stores DL_v (see layoutChoiceSetsTheStationery).
        QCOMPARE(stored("Stationery Type"), layout >= 4 ? QStringLiteral("DL_v") : QStringLiteral("A4"));
        QCOMPARE(stored("Page Size"), layout >= 4 ? QStringLiteral("DL") : QStringLiteral("A4"));
        QCOMPARE(int(g_iNoOfPages), pages);
        // The tab count fills whole pages: 4 * 12 = 48 for DL, 2 * 27 = 54 for A4 9 x 3.
        QCOMPARE(int(g_lNoOfTabs), pages * g_iLabelsPerPage);
        QVERIFY(g_lNoOfTabs >= 30);
        // Labels 1 to 30 keep their texts in place, and every added tab is empty.
        for (int i = 1; i <= g_lNoOfTabs; ++i)
            QCOMPARE(g_asFieldA[i], i <= 30 ? QStringLiteral("L%1").arg(i) : QString());
    }

    void missingPictureIsAskedForOnce()
    {
        TestEnvironment env;
        store(env, 3, 1);
        // The picture folder becomes the program folder, which holds no pictures, so the layout 3
        // picture is missing.
        g_sImagesPath = env.programFolder();
        // No declines the search for the picture.
        env.messages.queue(Msg::No);
        PageSetupDialog window;
        window.show();
        // The three boxes are the search question, the cancel notice and the "could not load"
        // notice, as LoadImageFile shows them.
        QCOMPARE(env.messages.boxes.size(), 3);
        QCOMPARE(env.messages.boxes[2].prompt,
                 "The program could not load the '" + env.programFolder() + "A4_num_new.gif' picture file.");
        QVERIFY(child<QLabel>(window, "Image1")->pixmap().isNull());
        // The dialog still opens, with an empty picture and the stored layout checked.
        QVERIFY(window.isVisible());
        QVERIFY(layoutOption(window, 3)->isChecked());
    }

    void printerWizardButtonFollowsTheWizard()
    {
        TestEnvironment env;
        store(env, 0, 1);
        PageSetupDialog window;
        // The button is enabled straight after construction, before the dialog is shown.
        QVERIFY(child<QPushButton>(window, "cmdPrtWiz")->isEnabled());
    }

    void restoringWithoutTheWindowMatchesItsLoad()
    {
        TestEnvironment env;
        store(env, 2, 3);
        // In-memory values that differ from the file, so the reload shows in each of them.
        g_iOptType = 5;
        g_iNoOfFields = 1;
        g_iFieldCMaxChars = 0;
        RestoreStoredPageSetup();
        QCOMPARE(int(g_iOptType), 2);
        QCOMPARE(g_sStationeryCode, QStringLiteral("A4_9"));
        QCOMPARE(int(g_iNoOfFields), 3);
        // Three stored fields give field C its limit of 10, as the dialog's own load does.
        QCOMPARE(int(g_iFieldCMaxChars), 10);
    }
};

QTEST_MAIN(TestPageSetup)
#include "tst_pagesetup.moc"
