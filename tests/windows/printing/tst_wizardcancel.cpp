#include "core/MainWindow.h"
#include "core/StatusBarPanels.h"
#include "document/DocumentWindow.h"
#include "document/PageOperations.h"
#include "printing/PrinterWizardPage.h"
#include "printing/ReportOutput.h"
#include "printing/TabReport.h"
#include "support/DocumentFixture.h"
#include "support/ModalScript.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QList<ReportLayout> g_printed; // what the print and preview commands laid out

ModalScript::Step press(const char *button)
{
    return [button](QDialog &page) { Child<QPushButton>(page, QLatin1String(button))->click(); };
}

// The texts of field A the report laid out, and its sheets.
QStringList printedLabels(const ReportLayout &layout)
{
    QStringList texts;
    for (const QList<PlacedText> &sheet : layout.pages)
        for (const PlacedText &placed : sheet)
            if (placed.field == 0 && !placed.text.isEmpty())
                texts.append(placed.text);
    return texts;
}

} // namespace

class TestWizardCancel : public QObject
{
    Q_OBJECT

    TestEnvironment env;

    static MainWindow *main() { return static_cast<MainWindow *>(MainWindowWidget()); }
    static void command(const char *name) { main()->findChild<QAction *>(QLatin1String(name))->trigger(); }
    static QString panel(int n)
    {
        return InstalledStatusBar()->findChild<QLabel *>(QStringLiteral("Panel%1").arg(n))->text();
    }

private slots:
    void initTestCase()
    {
        g_sImagesPath = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");
        LoadGlobals();
        QWidget *window = ShowMainWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const auto capture = [](const ReportLayout &layout, const QString &, const QString &) {
            g_printed.append(layout);
            return true;
        };
        InstallReportOutput({capture, capture});
    }

    // Whatever the pages chose, Cancel answered Yes leaves the layout, its rows and columns,
    // the paper, the status bar and the window as they were when the wizard opened, and the
    // next preview and print lay out every label on the document's sheets.
    void cancelLeavesEverything_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("chosen"); // the stationery picture clicked on page 3
        QTest::addColumn<int>("cancelOn");
        const char *pictures[] = {"A4", "DL upright", "DL on its side"};
        for (int chosen = 0; chosen < 3; ++chosen)
            for (int page = 1; page <= 5; ++page) {
                QTest::addRow("DL 3x7, %s, Cancel on page %d", pictures[chosen], page)
                    << 4 << "DL_v" << 21 << 1 << chosen << page;
                QTest::addRow("A4 8x3, %s, Cancel on page %d", pictures[chosen], page)
                    << 0 << "A4" << 72 << 3 << chosen << page;
            }
    }
    void cancelLeavesEverything()
    {
        QFETCH(int, layout);
        QFETCH(QString, stationery);
        QFETCH(int, labels);
        QFETCH(int, sheets);
        QFETCH(int, chosen);
        QFETCH(int, cancelOn);

        g_bCanSaveLabels = false;
        UnloadDocumentWindow();
        env.writeIni(QStringLiteral("[Settings]\nPrinter=PDF\nStationery Type=%1\nOptType=%2\nNo Of Fields=1\n")
                         .arg(stationery)
                         .arg(layout));
        LoadGlobals();
        FillDocument(labels);
        g_iCurrentPage = 1;
        g_bCanSaveLabels = true;
        LoadDocumentWindow();
        g_bDirty = false;
        const auto state = [] {
            return QStringList{QString::number(g_iOptType), QString::number(g_iNoOfRows), QString::number(g_iNoOfCols),
                               QString::number(g_iLabelsPerPage), g_sPageSize, g_sStationeryType, g_sStationeryCode,
                               panel(1), panel(2), panel(3), panel(4),
                               QString::number(main()->findChild<DocumentWindow *>()->labelBoxIndexes().size())};
        };
        const QStringList before = state();

        // Forward to the page the stationery is chosen on, then on or back to the page
        // Cancel is pressed on.
        QList<ModalScript::Step> steps{press("cmdNext"), press("cmdNext"), [chosen, cancelOn](QDialog &page) {
                                           QTest::mouseClick(Child<QLabel>(page, QStringLiteral("Image%1").arg(chosen)),
                                                             Qt::LeftButton);
                                           Child<QPushButton>(page, cancelOn == 3  ? u"cmdCancel"_qs
                                                                    : cancelOn < 3 ? u"cmdPrevious"_qs
                                                                                   : u"cmdNext"_qs)
                                               ->click();
                                       }};
        if (cancelOn < 3)
            for (int page = 2; page > cancelOn; --page)
                steps.append(press("cmdPrevious"));
        for (int page = 4; page <= cancelOn; ++page)
            steps.append(press(page == cancelOn ? "cmdCancel" : "cmdNext"));
        if (cancelOn < 3)
            steps.append(press("cmdCancel"));
        ModalScript script(steps);
        env.messages.boxes.clear();
        env.messages.queue(Msg::Yes);
        command("mnuPrinterSetup");
        QCOMPARE(script.met.size(), cancelOn < 3 ? 5 - cancelOn + 1 : cancelOn);
        QCOMPARE(script.met.last(), PrinterWizardPage::ObjectName(cancelOn));
        QCOMPARE(env.messages.boxes.size(), 1);

        QCOMPARE(state(), before);
        QVERIFY2(!g_bDirty, "a cancelled wizard changes nothing that Save writes");

        g_printed.clear();
        command("mnuPreview");
        command("mnuPrint");
        QCOMPARE(g_printed.size(), 2);
        QStringList all;
        for (int n = 1; n <= labels; ++n)
            all.append(QStringLiteral("a%1").arg(n));
        for (const ReportLayout &printed : g_printed) {
            QCOMPARE(printedLabels(printed), all);
            QCOMPARE(printed.pages.size(), sheets);
        }
    }
};

QTEST_MAIN(TestWizardCancel)
#include "tst_wizardcancel.moc"
