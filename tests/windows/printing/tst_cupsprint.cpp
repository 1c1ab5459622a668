#include "core/GlobalSettings.h"
#include "document/LabelDocument.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "printing/CurrentPrinter.h"
#include "printing/ReportPreviewDialog.h"
#include "printing/PrintReport.h"
#include "printing/ReportPreviewView.h"
#include "printing/PrintState.h"
#include "printing/PrintTarget.h"
#include "support/CupsQueue.h"
#include "support/DocumentFixture.h"
#include "support/ModalScript.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

#include <csignal>
#include <sys/types.h>

namespace {

// Waits until the queue is empty and a PDF named after the job has appeared; the newest.
QString waitForJobFile(const QString &token)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (ProgramOutput("lpstat", {"-o"}).trimmed().isEmpty()) {
            const QFileInfoList files = QDir(PdfFolder()).entryInfoList({"*" + token + "*.pdf"}, QDir::Files, QDir::Time);
            if (!files.isEmpty() && files.first().size() > 0)
                return files.first().absoluteFilePath();
        }
        QTest::qWait(200);
    }
    return {};
}

// The scheduler's queue "PDF" as the printer, on A4, with 24 labels.
void useTheQueue()
{
    Printers::ClearTestOverride(); // the scheduler's own printers
    SetCurrentPrinter(QString());
    g_sPrinter = "PDF";
    g_sPageSize = "A4";
    g_sStationeryType = "A4";
    FillDocument(24, u"Tab "_qs, u"B"_qs, u"C"_qs);
}

} // namespace

class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QPrinterInfo::availablePrinterNames().contains("PDF"))
            QFAIL("the CUPS queue \"PDF\" is not available");
    }

    void printsOnTheQueue_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QSizeF>("points"); // shorter and longer side of the paper
        QTest::newRow("A4 8 x 3") << 0 << "A4" << "A4" << 48 << 2 << QSizeF(595, 842);
        QTest::newRow("A4 9 x 6") << 3 << "A4" << "A4" << 54 << 1 << QSizeF(595, 842);
        QTest::newRow("DL 3 x 7 fed upright") << 4 << "DL" << "DL_v" << 63 << 3 << QSizeF(312, 624);
        QTest::newRow("DL 3 x 4 fed across") << 5 << "DL" << "DL_h" << 24 << 2 << QSizeF(312, 624);
    }
    void printsOnTheQueue()
    {
        QFETCH(int, layout);
        QFETCH(QString, pageSize);
        QFETCH(QString, stationery);
        QFETCH(int, labels);
        QFETCH(int, pages);
        QFETCH(QSizeF, points);

        TestEnvironment env;
        Printers::ClearTestOverride(); // the scheduler's own printers
        SetCurrentPrinter(QString());
        env.writeIni("[Settings]\nMargin Value Left=5\nMargin Value Top=-2\n");
        g_sPrinter = "PDF";
        g_sPageSize = pageSize;
        g_sStationeryType = stationery;
        FillDocument(labels, u"Tab "_qs, u"B"_qs, u"C"_qs);
        static const int rows[6] = {8, 8, 9, 9, 3, 3};
        static const int cols[6] = {3, 6, 3, 6, 7, 4};

        const QString token = QStringLiteral("cupsprint%1x%2").arg(QCoreApplication::applicationPid()).arg(layout);
        QVERIFY(PrintReport(token, "PRINT", int16_t(layout), labels, 3, int16_t(rows[layout]), int16_t(cols[layout]), false));
        QVERIFY(!g_bPrinterError);
        QVERIFY(env.messages.boxes.isEmpty());

        const QString file = waitForJobFile(token);
        QVERIFY2(!file.isEmpty(), qPrintable("no PDF for " + token + " in " + PdfFolder()));
        const QString info = ProgramOutput("pdfinfo", {file});
        const QRegularExpressionMatch count = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        QVERIFY2(count.hasMatch(), qPrintable(info));
        QCOMPARE(count.captured(1).toInt(), pages);
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // The queue's paper is the sheet as fed: a landscape print comes back turned onto it.
        const double shorter = qMin(size.captured(1).toDouble(), size.captured(2).toDouble());
        const double longer = qMax(size.captured(1).toDouble(), size.captured(2).toDouble());
        QVERIFY2(qAbs(shorter - points.width()) < 2 && qAbs(longer - points.height()) < 2, qPrintable(info));
        QFile::remove(file);
    }

    // A queue that rejects jobs or is stopped takes nothing: the print is a printer error,
    // never done, from File, Print and from the preview's own print button alike; a queue
    // that works prints from the preview too.
    void queueThatTakesNoJobs_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("stop");  // the command that stops the queue taking jobs
        QTest::addColumn<QString>("start"); // and the one that undoes it
        for (const char *mode : {"PRINT", "VIEW", "PrintPage"}) {
            QTest::addRow("%s, rejecting", mode) << mode << "cupsreject" << "cupsaccept";
            QTest::addRow("%s, stopped", mode) << mode << "cupsdisable" << "cupsenable";
        }
        QTest::newRow("VIEW, working") << "VIEW" << QString() << QString();
        QTest::newRow("PrintPage, working") << "PrintPage" << QString() << QString();
    }
    void queueThatTakesNoJobs()
    {
        QFETCH(QString, mode);
        QFETCH(QString, stop);
        QFETCH(QString, start);
        TestEnvironment env;
        useTheQueue();
        for (TextArray *a : {&g_asPageA, &g_asPageB, &g_asPageC})
            a->redim(1, 24);
        for (int n = 1; n <= 24; ++n)
            g_asPageA[n] = QStringLiteral("page%1").arg(n);
        struct Restart
        {
            QString command;
            ~Restart()
            {
                if (!command.isEmpty())
                    QProcess::execute(command, {"PDF"});
            }
        } restartAfter {start};
        if (!stop.isEmpty()) {
            QCOMPARE(QProcess::execute(stop, {"PDF"}), 0);
            QTRY_VERIFY(PrintTarget::QueueTakesNoJobs("PDF"));
        }

        // The preview's print button (pressed once the step has returned, so that the print
        // dialog it opens gets the next step), and then its print dialog's OK.
        ModalScript script({[](QDialog &preview) {
                                const QList<QAction *> actions = preview.findChildren<QAction *>();
                                const auto print = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
                                    return action->text() == u"Print"_qs;
                                });
                                QVERIFY(print != actions.end());
                                QTimer::singleShot(0, *print, &QAction::trigger);
                            },
                            [](QDialog &printDialog) { printDialog.accept(); }});
        QString token = QStringLiteral("cupsqueue%1x%2").arg(QCoreApplication::applicationPid()).arg(QTest::currentDataTag());
        token.remove(QRegularExpression("[^A-Za-z0-9]"));
        const bool printed = PrintReport(token, mode, 0, 24, 3, 8, 3, mode == u"PrintPage"_qs);
        if (mode != u"PRINT"_qs)
            QCOMPARE(script.met.size(), 2); // the preview and its print dialog
        if (stop.isEmpty()) {
            QVERIFY(printed);
            QVERIFY(!g_bPrinterError);
            QVERIFY(env.messages.boxes.isEmpty());
            const QString file = waitForJobFile(token);
            QVERIFY2(!file.isEmpty(), qPrintable("no PDF for " + token + " in " + PdfFolder()));
            // cups-pdf rewrites the job, so only its pages are read back: 24 labels, one sheet.
            const QString info = ProgramOutput("pdfinfo", {file});
            QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
            QFile::remove(file);
            return;
        }
        QVERIFY(!printed);
        QVERIFY(g_bPrinterError);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt,
                 QStringLiteral("Printer error.  Please check the printer.\nCalled from Function: PrintReport"));
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        QVERIFY(ProgramOutput("lpstat", {"-o"}).trimmed().isEmpty()); // no job waits in the queue

        QCOMPARE(QProcess::execute(start, {"PDF"}), 0);
        QVERIFY(!PrintTarget::QueueTakesNoJobs("PDF"));
    }

    // The preview's print dialog prints the range chosen in it, and only that: the job holds
    // those sheets in order, whichever of the dialog's ways the range was given.
    void previewPrintsTheChosenRange_data()
    {
        QTest::addColumn<QString>("option"); // the dialog's radio button
        QTest::addColumn<QString>("typed");  // "from-to" or the list of pages
        QTest::addColumn<QList<int>>("sheets");
        QTest::newRow("all") << "printAll" << QString() << QList<int> {1, 2, 3};
        QTest::newRow("from 2 to 3") << "printRange" << "2-3" << QList<int> {2, 3};
        QTest::newRow("from 1 to 1") << "printRange" << "1-1" << QList<int> {1};
        QTest::newRow("pages 2-3") << "pagesRadioButton" << "2-3" << QList<int> {2, 3};
        QTest::newRow("pages 2") << "pagesRadioButton" << "2" << QList<int> {2};
        QTest::newRow("pages 1,3") << "pagesRadioButton" << "1,3" << QList<int> {1, 3};
        QTest::newRow("current page") << "printCurrentPage" << QString() << QList<int> {2};
    }
    void previewPrintsTheChosenRange()
    {
        QFETCH(QString, option);
        QFETCH(QString, typed);
        QFETCH(QList<int>, sheets);
        TestEnvironment env;
        useTheQueue();
        // Three sheets told apart by what they hold, since cups-pdf's rewrite loses the letters:
        // sheet s holds s labels of two words each.
        FillDocument(72, u"Tab "_qs);
        for (int n = 1; n <= 72; ++n) {
            g_asFieldB[n].clear();
            g_asFieldC[n].clear();
            if ((n - 1) % 24 >= (n - 1) / 24 + 1)
                g_asFieldA[n].clear();
        }
        ModalScript script({[](QDialog &preview) {
                                auto *dialog = qobject_cast<ReportPreviewDialog *>(&preview);
                                QVERIFY(dialog);
                                QCOMPARE(dialog->pageCount(), 3);
                                dialog->findChild<ReportPreviewView *>()->setCurrentPage(2);
                                for (QAction *action : preview.findChildren<QAction *>())
                                    if (action->text() == u"Print"_qs)
                                        QTimer::singleShot(0, action, &QAction::trigger);
                            },
                            [&](QDialog &printDialog) {
                                Child<QRadioButton>(printDialog, option)->setChecked(true);
                                if (option == u"printRange"_qs) {
                                    QCOMPARE(Child<QSpinBox>(printDialog, "to")->maximum(), 3);
                                    Child<QSpinBox>(printDialog, "from")->setValue(typed.section(u'-', 0, 0).toInt());
                                    Child<QSpinBox>(printDialog, "to")->setValue(typed.section(u'-', 1, 1).toInt());
                                } else if (option == u"pagesRadioButton"_qs) {
                                    Child<QLineEdit>(printDialog, "pagesLineEdit")->setText(typed);
                                }
                                printDialog.accept();
                            }});
        QString token = QStringLiteral("cupsrange%1x%2").arg(QCoreApplication::applicationPid()).arg(QTest::currentDataTag());
        token.remove(QRegularExpression("[^A-Za-z0-9]"));
        QVERIFY(PrintReport(token, "VIEW", 0, 72, 3, 8, 3, false));
        QCOMPARE(script.met.size(), 2); // the preview and its print dialog, no box refusing the range
        QVERIFY(env.messages.boxes.isEmpty());

        const QString file = waitForJobFile(token);
        QVERIFY2(!file.isEmpty(), qPrintable("no PDF for " + token + " in " + PdfFolder()));
        const QString info = ProgramOutput("pdfinfo", {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(sheets.size()))), qPrintable(info));
        const QStringList pages = ProgramOutput("pdftotext", {file, "-"}).split(u'\f');
        QList<int> printed;
        for (qsizetype n = 0; n < sheets.size(); ++n)
            printed.append(int(pages.value(n).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size() / 2));
        QCOMPARE(printed, sheets);
        QFile::remove(file);
    }

    // A list of pages that names a sheet the document does not have prints nothing: the user is
    // told how many pages there are, and the print dialog stays open with the list as typed.
    void previewRefusesPagesTheDocumentLacks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("printed"); // sheets in the job; 0: refused
        QTest::newRow("2,1400") << "2,1400" << 0;
        QTest::newRow("1400") << "1400" << 0;
        QTest::newRow("1-1400") << "1-1400" << 0;
        QTest::newRow("1366") << "1366" << 0;
        QTest::newRow("2,1365") << "2,1365" << 2;
    }
    void previewRefusesPagesTheDocumentLacks()
    {
        QFETCH(QString, typed);
        QFETCH(int, printed);
        TestEnvironment env;
        useTheQueue();
        FillDocument(1365 * 24, u"Tab "_qs); // 1,365 sheets of 8 x 3
        bool stayedOpen = false;
        QString listAfter;
        ModalScript script({[](QDialog &preview) {
                                for (QAction *action : preview.findChildren<QAction *>())
                                    if (action->text() == u"Print"_qs)
                                        QTimer::singleShot(0, action, &QAction::trigger);
                            },
                            [&](QDialog &printDialog) {
                                Child<QRadioButton>(printDialog, "pagesRadioButton")->setChecked(true);
                                Child<QLineEdit>(printDialog, "pagesLineEdit")->setText(typed);
                                // Pressed once the step has returned, so that a box of Qt's own
                                // meets the script and is closed.
                                QDialog *dialog = &printDialog;
                                QTimer::singleShot(0, dialog, [&, dialog] {
                                    dialog->accept();
                                    stayedOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
                                    listAfter = Child<QLineEdit>(*dialog, "pagesLineEdit")->text();
                                    if (stayedOpen)
                                        dialog->reject();
                                });
                            }});
        QString token = QStringLiteral("cupslacks%1x%2").arg(QCoreApplication::applicationPid()).arg(QTest::currentDataTag());
        token.remove(QRegularExpression("[^A-Za-z0-9]"));
        QVERIFY(PrintReport(token, "VIEW", 0, 1365 * 24, 3, 8, 3, false));

        if (printed == 0) {
            QVERIFY(stayedOpen);
            QCOMPARE(listAfter, typed);
            // The preview comes back and is closed by the script: nothing was printed.
            QCOMPARE(script.met.size(), 3);
            QCOMPARE(env.messages.boxes.size(), 1);
            QCOMPARE(env.messages.boxes[0].prompt, QStringLiteral("This document has 1,365 pages."));
            QCOMPARE(env.messages.boxes[0].style, int(Msg::Information));
            QTest::qWait(1000);
            QVERIFY(ProgramOutput("lpstat", {"-o"}).trimmed().isEmpty());
            QVERIFY(QDir(PdfFolder()).entryList({"*" + token + "*.pdf"}, QDir::Files).isEmpty());
            return;
        }
        QVERIFY(!stayedOpen);
        QCOMPARE(script.met.size(), 2);
        QVERIFY(env.messages.boxes.isEmpty());
        const QString file = waitForJobFile(token);
        QVERIFY2(!file.isEmpty(), qPrintable("no PDF for " + token + " in " + PdfFolder()));
        const QString info = ProgramOutput("pdfinfo", {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(printed))), qPrintable(info));
        QFile::remove(file);
    }

    // The scheduler dies between the check of the queue and the hand-over of the job: the job
    // never arrives, and the print is a printer error. It ends the scheduler, so it runs last.
    void schedulerGoneAfterTheQueueCheck()
    {
        bool ok = false;
        const qint64 scheduler = qEnvironmentVariableIntValue("WITH_CUPS_PID", &ok);
        if (!ok)
            QSKIP("the scheduler's process is not known");
        TestEnvironment env;
        useTheQueue();
        bool killed = false;
        PrintTarget::SetAfterQueueCheckForTests([&] {
            killed = ::kill(pid_t(scheduler), SIGTERM) == 0;
            QElapsedTimer waited;
            waited.start();
            while (::kill(pid_t(scheduler), 0) == 0 && waited.elapsed() < 30000)
                QTest::qSleep(50);
        });
        const bool printed = PrintReport(u"gone"_qs, "PRINT", 0, 24, 3, 8, 3, false);
        PrintTarget::SetAfterQueueCheckForTests({});
        QVERIFY(killed);
        QVERIFY(!printed);
        QVERIFY(g_bPrinterError);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt,
                 QStringLiteral("Printer error.  Please check the printer.\nCalled from Function: PrintReport"));
    }
};

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
