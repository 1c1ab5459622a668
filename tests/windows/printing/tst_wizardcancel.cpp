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
#include <QLineEdit>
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

        const ModalScript::Step end = closeBox ? ModalScript::Step([](QDialog &page) { page.close(); })
                                               : press("cmdCancel");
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

    // Finish leaves the program as a document opened on the chosen layout would be: layout,
    // rows and columns, labels per page, paper, status bar and the window's boxes; the label
    // typed on screen before the wizard is kept, and the next preview and print lay out every
    // label on the new layout's sheets. Where Finish's margin question is answered No, the
    // choices are stored there, and a Cancel or close box after it keeps them.
    void finishTakesTheNewLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("labelType"); // the label-type picture clicked on page 4; -1 none
        QTest::addColumn<QString>("afterNo");
        QTest::addColumn<int>("newLayout");
        QTest::addColumn<QString>("newStationery");
        QTest::addColumn<int>("sheets");
        QTest::newRow("DL 3x7, A4") << 4 << "DL_v" << 21 << 0 << -1 << "" << 0 << "A4" << 1;
        QTest::newRow("DL 3x7, DL upright") << 4 << "DL_v" << 21 << 1 << -1 << "" << 4 << "DL_v" << 1;
        QTest::newRow("DL 3x7, DL on its side") << 4 << "DL_v" << 21 << 2 << -1 << "" << 4 << "DL_h" << 1;
        QTest::newRow("DL 3x7, A4, 9x6") << 4 << "DL_v" << 21 << 0 << 3 << "" << 3 << "A4" << 1;
        QTest::newRow("A4 8x3, A4") << 0 << "A4" << 72 << 0 << -1 << "" << 0 << "A4" << 3;
        QTest::newRow("A4 8x3, A4, 8x6") << 0 << "A4" << 72 << 0 << 1 << "" << 1 << "A4" << 2;
        QTest::newRow("A4 8x3, DL upright") << 0 << "A4" << 72 << 1 << -1 << "" << 5 << "DL_v" << 6;
        QTest::newRow("A4 8x3, DL on its side") << 0 << "A4" << 72 << 2 << -1 << "" << 5 << "DL_h" << 6;
        QTest::newRow("A4 8x3, DL upright, 3x7") << 0 << "A4" << 72 << 1 << 0 << "" << 4 << "DL_v" << 4;
        QTest::newRow("A4 8x3, DL upright, No, Cancel")
            << 0 << "A4" << 72 << 1 << -1 << "Cancel" << 5 << "DL_v" << 6;
        QTest::newRow("DL 3x7, A4, No, close box") << 4 << "DL_v" << 21 << 0 << -1 << "close box" << 0 << "A4" << 1;
    }
    void finishTakesTheNewLayout()
    {
        QFETCH(int, layout);
        QFETCH(QString, stationery);
        QFETCH(int, labels);
        QFETCH(int, chosen);
        QFETCH(int, labelType);
        QFETCH(QString, afterNo);
        QFETCH(int, newLayout);
        QFETCH(QString, newStationery);
        QFETCH(int, sheets);

        openDocument(layout, stationery, labels);
        // Typed at the end of label 2's box, not yet copied back.
        QTest::keyClick(documentWindow()->box(1, 2), Qt::Key_End);
        QTest::keyClicks(documentWindow()->box(1, 2), QStringLiteral("X"));

        // Finish is clicked once the step is over: the margin set-up it may open needs a step
        // of its own.
        const ModalScript::Step finish = [](QDialog &page) {
            QMetaObject::invokeMethod(Child<QPushButton>(page, u"cmdFinish"_qs), &QPushButton::click,
                                      Qt::QueuedConnection);
        };
        QList<ModalScript::Step> steps;
        if (labelType >= 0) {
            steps = wizardTo(chosen, 4, [labelType](QDialog &page) {
                QTest::mouseClick(Child<QLabel>(page, QStringLiteral("Image%1").arg(labelType)), Qt::LeftButton);
                Child<QPushButton>(page, u"cmdNext"_qs)->click();
            });
            steps.append(finish);
        } else {
            steps = wizardTo(chosen, 5, finish);
        }
        env.messages.boxes.clear();
        if (afterNo.isEmpty()) {
            env.messages.queue(Msg::Yes);
        } else {
            // The margin set-up opens over page 5 and is closed; page 5 then ends the wizard.
            env.messages.queue(Msg::No);
            steps.append([](QDialog &margins) { margins.reject(); });
            if (afterNo == u"Cancel"_qs) {
                env.messages.queue(Msg::Yes);
                steps.append(press("cmdCancel"));
            } else {
                steps.append([](QDialog &page) { page.close(); });
            }
        }
        ModalScript script(steps);
        command("mnuPrinterSetup");
        QCOMPARE(script.met.last(), PrinterWizardPage::ObjectName(5));
        QVERIFY(env.messages.boxes.size() >= 1);
        QCOMPARE(g_iOptType, newLayout);
        QCOMPARE(g_sStationeryType, newStationery);
        const QStringList after = state();
        const QList<ReportLayout> printed = previewAndPrint();

        // The same document opened on the new layout.
        openDocument(newLayout, newStationery, labels);
        QCOMPARE(after, state());
        const QList<ReportLayout> reference = previewAndPrint();

        QStringList all;
        for (int n = 1; n <= labels; ++n)
            all.append(QStringLiteral("a%1").arg(n));
        all[1] += u'X';
        QCOMPARE(printed.size(), 2);
        QCOMPARE(reference.size(), 2);
        for (const ReportLayout &report : printed) {
            QCOMPARE(printedLabels(report), all);
            QCOMPARE(report.pages.size(), sheets);
            QCOMPARE(report.paperSize, reference[0].paperSize);
            QCOMPARE(report.orientation, reference[0].orientation);
        }
        for (const ReportLayout &report : reference)
            QCOMPARE(report.pages.size(), sheets);
    }
};

QTEST_MAIN(TestWizardCancel)
#include "tst_wizardcancel.moc"
