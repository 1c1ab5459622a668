/*
 * Tests the status bar: UpdateStatusBar writes the values it is given, RefreshStatusBar derives
 * them from the globals or from the settings store, and the refresh also sets the field character
 * limits. Each test starts from init, which makes a fresh environment, view and bar, installs the
 * bar and sets stationery A4, 3 fields and 0 pages. A known stationery makes the refresh use
 * memory, so tests that want the store clear it first. cleanup destroys the bar before the view
 * and the environment.
 */
#include "core/Stationery.h"
#include "core/StatusBar.h"
#include "core/StatusBarPanels.h"
#include "document/LabelDocument.h"
#include "core/FieldLimits.h"
#include "core/FieldStyle.h"
#include "support/FakeDocumentView.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QtTest>

namespace {

// Writes under the "Settings" section of g_sAppName's store, where the tests expect the refresh to
// find OptType, Stationery Type, No Of Fields and No Of Pages.
void storeSetting(const QString &key, const QString &value)
{
    SaveSetting(g_sAppName, QStringLiteral("Settings"), key, value);
}

// The main window as the status bar's refresh sees it: the installed bar, no document.
class StatusBarView : public FakeDocumentView
{
public:
    // Reports a bar only while one is installed, and forwards panel writes to it, so after the bar
    // is destroyed the refresh sees no bar and its writes go nowhere.
    bool hasStatusBar() const override { return InstalledStatusBar() != nullptr; }
    void setStatusPanel(int panel, const QString &text) override
    {
        if (StatusBarPanels *bar = InstalledStatusBar())
            bar->setPanelText(panel, text);
    }
};

// What panel n of the installed bar shows.
QString panel(int n)
{
    // Dereferences the find result unchecked, so call it only while a bar is installed and for a
    // panel label that exists (1 to 9 here).
    return InstalledStatusBar()->findChild<QLabel *>(QStringLiteral("Panel%1").arg(n))->text();
}

} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The environment comes first so that settings stored during the test go to a fresh store.
        env.reset(new TestEnvironment);
        view.reset(new StatusBarView);
        bar.reset(new StatusBarPanels);
        InstallStatusBar(bar.get());
        g_sStationeryType = QStringLiteral("A4");
        g_iNoOfFields = 3;
        g_iNoOfPages = 0;
    }
    void cleanup()
    {
        // The bar goes first; a destroyed bar uninstalls itself, so no installed pointer outlives
        // it.
        bar.reset();
        view.reset();
        env.reset();
    }

    void panelTexts()
    {
        UpdateStatusBar(QStringLiteral("DL_v"), QStringLiteral("8 rows, 3  Columns"), 2, 7, 12, 288);
        QCOMPARE(panel(1), QStringLiteral("Stationery: DL_v"));
        QCOMPARE(panel(2), QStringLiteral("Tab Type: 8 rows, 3  Columns"));
        QCOMPARE(panel(3), QStringLiteral("No of fields: 2"));
        QCOMPARE(panel(4), QStringLiteral("Pg No: 7 of 12"));
        QCOMPARE(panel(5), QStringLiteral("No of tabs: 288"));
        QCOMPARE(panel(6), QStringLiteral("CAPS"));
        QCOMPARE(panel(7), QStringLiteral("NUM"));
        QVERIFY(!panel(8).isEmpty());
        QVERIFY(!panel(9).isEmpty());
        QCOMPARE(bar->objectName(), QStringLiteral("StatusBar1"));
    }

    void tabTypeFromStoredLayout_data()
    {
        // The texts themselves: the model's table (tst_pageoperations).
        QTest::addColumn<QString>("optType");
        QTest::addColumn<QString>("tabType");
        // One row per layout from 0 up to LayoutCount, each expecting that layout's own text; the
        // rows after the loop expect layout 0's text.
        for (int16_t layout = 0; layout < LayoutCount; ++layout)
            QTest::addRow("%d", layout) << QString::number(layout) << TabTypeText(layout);
        QTest::newRow("out of range") << "9" << TabTypeText(0);
        QTest::newRow("not a number") << "x" << TabTypeText(0);
        QTest::newRow("empty") << "" << TabTypeText(0);
    }
    void tabTypeFromStoredLayout()
    {
        QFETCH(QString, optType);
        QFETCH(QString, tabType);
        storeSetting(QStringLiteral("OptType"), optType);
        // Another writer's text is replaced by the caption form.
        UpdateStatusBar(QStringLiteral("A4"), QStringLiteral("9 Rows, 3 Colums"), 3, 0, 0, 0);
        // The refresh must replace the panel 2 text that UpdateStatusBar wrote just before.
        RefreshStatusBar();
        QCOMPARE(panel(2), QStringLiteral("Tab Type: ") + tabType);
    }

    void beforeAnyDocument()
    {
        RefreshStatusBar();
        QCOMPARE(panel(1), QStringLiteral("Stationery: A4"));
        QCOMPARE(panel(3), QStringLiteral("No of fields: 3"));
        QCOMPARE(panel(4), QStringLiteral("Pg No: 0 of 0"));
        QCOMPARE(panel(5), QStringLiteral("No of tabs: 0"));
    }

    // Without stationery in memory the refresh takes it, the fields and the pages from the store.
    void readsStoreWhileStationeryIsUnknown_data()
    {
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("expectedStationery");
        QTest::addColumn<int>("expectedFields");
        QTest::addColumn<int>("expectedPages");

        QTest::newRow("valid") << "DL_h" << "2" << "12" << "DL_h" << 2 << 12;
        QTest::newRow("pages empty, as the main window stores them") << "DL_v" << "1" << "" << "DL_v" << 1 << 0;
        // Lower-case "a4" is not taken and falls back to A4, "4" fields falls back to 1, and "x"
        // pages falls back to 0.
        QTest::newRow("invalid") << "a4" << "4" << "x" << "A4" << 1 << 0;
        QTest::newRow("missing") << QString() << QString() << QString() << "A4" << 1 << 0;
        // Only the bad page count is replaced: 3 fields are kept, while 99999 pages becomes 0.
        QTest::newRow("pages out of range") << "A4" << "3" << "99999" << "A4" << 3 << 0;
    }
    void readsStoreWhileStationeryIsUnknown()
    {
        QFETCH(QString, stationery);
        QFETCH(QString, fields);
        QFETCH(QString, pages);
        QFETCH(QString, expectedStationery);
        QFETCH(int, expectedFields);
        QFETCH(int, expectedPages);
        if (!stationery.isNull()) {
            storeSetting(QStringLiteral("Stationery Type"), stationery);
            storeSetting(QStringLiteral("No Of Fields"), fields);
            storeSetting(QStringLiteral("No Of Pages"), pages);
        }
        // The cleared stationery forces a read from the store; 0 fields and 5 pages show that the
        // stored or default values overwrite memory.
        g_sStationeryType.clear();
        g_iNoOfFields = 0;
        g_iNoOfPages = 5;

        RefreshStatusBar();
        QCOMPARE(g_sStationeryType, expectedStationery);
        QCOMPARE(g_iNoOfFields, expectedFields);
        QCOMPARE(g_iNoOfPages, expectedPages);
        QCOMPARE(panel(1), QStringLiteral("Stationery: ") + expectedStationery);
        QCOMPARE(panel(3), QStringLiteral("No of fields: %1").arg(expectedFields));
        QVERIFY(env->messages.boxes.isEmpty());
    }

    void memoryWinsOnceStationeryIsKnown()
    {
        storeSetting(QStringLiteral("Stationery Type"), QStringLiteral("DL_h"));
        storeSetting(QStringLiteral("No Of Fields"), QStringLiteral("1"));
        storeSetting(QStringLiteral("No Of Pages"), QStringLiteral("9"));
        // Stationery A4 from init is known, so the stored DL_h, 1 field and 9 pages are ignored,
        // and panel 4 reads "3 of 4" from g_iCurrentPage and g_iNoOfPages.
        g_iNoOfPages = 4;
        g_iCurrentPage = 3;
        g_lNoOfTabs = 96;
        RefreshStatusBar();
        QCOMPARE(g_sStationeryType, QStringLiteral("A4"));
        QCOMPARE(g_iNoOfFields, 3);
        QCOMPARE(panel(4), QStringLiteral("Pg No: 3 of 4"));
        QCOMPARE(panel(5), QStringLiteral("No of tabs: 96"));
    }

    // The document window's boxes take as many characters as the fields in force allow.
    void fieldLimits_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QList<int>>("limits");
        QTest::newRow("one field") << 1 << QList<int>{20, 0, 0};
        QTest::newRow("two fields") << 2 << QList<int>{20, 20, 0};
        // With three fields, B and C take 10 each; with one field, B and C get 0.
        QTest::newRow("three fields") << 3 << QList<int>{20, 10, 10};
        QTest::newRow("no valid count keeps them") << 0 << QList<int>{7, 8, 9};
    }
    void fieldLimits()
    {
        QFETCH(int, fields);
        QFETCH(QList<int>, limits);
        // These values show which limits the refresh leaves alone: with 0 fields all three stay 7,
        // 8 and 9. SetFieldLimits returns true only for 1 to 3 fields.
        g_iFieldAMaxChars = 7;
        g_iFieldBMaxChars = 8;
        g_iFieldCMaxChars = 9;
        g_iNoOfFields = int16_t(fields);
        RefreshStatusBar();
        QCOMPARE((QList<int>{g_iFieldAMaxChars, g_iFieldBMaxChars, g_iFieldCMaxChars}), limits);
        QCOMPARE(SetFieldLimits(int16_t(fields)), fields >= 1 && fields <= 3);
    }

    void noOpWithoutABar()
    {
        UpdateStatusBar(QStringLiteral("A4"), QStringLiteral("x"), 1, 1, 1, 24);
        // From here on nothing may change: the stationery stays empty instead of being read from
        // the store, limit A stays 0, and no OptType reaches the INI file.
        bar.reset(); // a destroyed bar uninstalls itself
        QCOMPARE(InstalledStatusBar(), nullptr);
        g_sStationeryType.clear();
        g_iFieldAMaxChars = 0;
        RefreshStatusBar();
        UpdateStatusBar(QStringLiteral("A4"), QStringLiteral("x"), 1, 1, 1, 24);
        SetStatusBarPanel(4, QStringLiteral("Pg No: 1 of 1"));
        QCOMPARE(g_sStationeryType, QString());
        QCOMPARE(g_iFieldAMaxChars, 0);
        QVERIFY(!env->iniText().contains(QStringLiteral("OptType")));
    }

    void panelsWrittenDirectly()
    {
        RefreshStatusBar();
        SetStatusBarPanel(5, QStringLiteral("No of tabs: 50 of 72"));
        // Panel 6 is not written through SetStatusBarPanel and keeps "CAPS", while panel 5 takes
        // the text given.
        SetStatusBarPanel(6, QStringLiteral("not mine"));
        QCOMPARE(panel(5), QStringLiteral("No of tabs: 50 of 72"));
        QCOMPARE(panel(6), QStringLiteral("CAPS"));
    }

private:
    // Held by pointer so that init and cleanup can make and destroy each part around every test in
    // a fixed order.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<StatusBarView> view;
    std::unique_ptr<StatusBarPanels> bar;
};

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
