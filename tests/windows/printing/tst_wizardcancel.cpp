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
    static DocumentWindow *documentWindow() { return main()->findChild<DocumentWindow *>(); }
    static void command(const char *name) { main()->findChild<QAction *>(QLatin1String(name))->trigger(); }
    static QString panel(int n)
    {
        return InstalledStatusBar()->findChild<QLabel *>(QStringLiteral("Panel%1").arg(n))->text();
    }

    // A document of `labels` labels ("a1" ...) on the stored layout, shown on page 1.
    void openDocument(int layout, const QString &stationery, int labels)
    {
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
    }

    // Layout, sheet, paper, status bar and the window's boxes.
    static QStringList state()
    {
        return QStringList{QString::number(g_iOptType), QString::number(g_iNoOfRows), QString::number(g_iNoOfCols),
                           QString::number(g_iLabelsPerPage), g_sPageSize, g_sStationeryType, g_sStationeryCode,
                           QString::number(g_iNoOfPages), QString::number(g_lNoOfTabs),
                           panel(1), panel(2), panel(3), panel(4),
                           QString::number(documentWindow()->labelBoxIndexes().size())};
    }

    // What the preview and the print commands lay out next: field A's texts and the paper of
    // each, and the sheets.
    static QList<ReportLayout> previewAndPrint()
    {
        g_printed.clear();
        command("mnuPreview");
        command("mnuPrint");
        return g_printed;
    }

    // The steps that go forward to page 3, click the stationery picture `chosen` and go on or
    // back to page `endOn`, where `end` ends the wizard.
    static QList<ModalScript::Step> wizardTo(int chosen, int endOn, const ModalScript::Step &end)
    {
        QList<ModalScript::Step> steps{press("cmdNext"), press("cmdNext")};
        const auto towards = [endOn](QDialog &page) {
            Child<QPushButton>(page, endOn < 3 ? u"cmdPrevious"_qs : u"cmdNext"_qs)->click();
        };
        steps.append([chosen, endOn, end, towards](QDialog &page) {
            QTest::mouseClick(Child<QLabel>(page, QStringLiteral("Image%1").arg(chosen)), Qt::LeftButton);
            if (endOn == 3)
                end(page);
            else
                towards(page);
        });
        for (int page = 2; page >= endOn; --page)
            steps.append(page == endOn ? end : towards);
        for (int page = 4; page <= endOn; ++page)
            steps.append(page == endOn ? end : towards);
        return steps;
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

    // Whatever the pages chose, Cancel answered Yes, or a page's close box, leaves the layout,
    // its rows and columns, the paper, the status bar and the window as they were when the
    // wizard opened, and the next preview and print lay out every label on the document's
    // sheets. The close box asks nothing.
    void cancelLeavesEverything_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("chosen"); // the stationery picture clicked on page 3
        QTest::addColumn<int>("endOn");
        QTest::addColumn<bool>("closeBox");
        const char *pictures[] = {"A4", "DL upright", "DL on its side"};
        for (const bool closeBox : {false, true})
            for (int chosen = 0; chosen < 3; ++chosen)
                for (int page = 1; page <= 5; ++page) {
                    const char *end = closeBox ? "close box" : "Cancel";
                    QTest::addRow("DL 3x7, %s, %s on page %d", pictures[chosen], end, page)
                        << 4 << "DL_v" << 21 << 1 << chosen << page << closeBox;
                    QTest::addRow("A4 8x3, %s, %s on page %d", pictures[chosen], end, page)
                        << 0 << "A4" << 72 << 3 << chosen << page << closeBox;
                }
    }
    void cancelLeavesEverything()
    {
        QFETCH(int, layout);
        QFETCH(QString, stationery);
        QFETCH(int, labels);
        QFETCH(int, sheets);
        QFETCH(int, chosen);
        QFETCH(int, endOn);
        QFETCH(bool, closeBox);

        openDocument(layout, stationery, labels);
        const QStringList before = state();

        const ModalScript::Step end = closeBox ? ModalScript::Step([](QDialog &page) { page.close(); }) : press("cmdCancel");
        ModalScript script(wizardTo(chosen, endOn, end));
        env.messages.boxes.clear();
        if (!closeBox)
            env.messages.queue(Msg::Yes);
        command("mnuPrinterSetup");
        QCOMPARE(script.met.size(), endOn < 3 ? 5 - endOn + 1 : endOn);
        QCOMPARE(script.met.last(), PrinterWizardPage::ObjectName(endOn));
        QCOMPARE(env.messages.boxes.size(), closeBox ? 0 : 1);

        QCOMPARE(state(), before);
        QVERIFY2(!g_bDirty, "a cancelled wizard changes nothing that Save writes");

        const QList<ReportLayout> printed = previewAndPrint();
        QCOMPARE(printed.size(), 2);
        QStringList all;
        for (int n = 1; n <= labels; ++n)
            all.append(QStringLiteral("a%1").arg(n));
        for (const ReportLayout &report : printed) {
            QCOMPARE(printedLabels(report), all);
            QCOMPARE(report.pages.size(), sheets);
        }
    }
};

QTEST_MAIN(TestWizardCancel)
#include "tst_wizardcancel.moc"
