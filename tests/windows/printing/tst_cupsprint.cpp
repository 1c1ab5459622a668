#include "core/GlobalSettings.h"
#include "document/LabelDocument.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintReport.h"
#include "printing/PrintState.h"
#include "printing/PrintTarget.h"
#include "support/CupsQueue.h"
#include "support/DocumentFixture.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <memory>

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
        ResetCurrentPrinter();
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

    // A queue that rejects jobs takes nothing: the print is a printer error, never done.
    void refusedJobIsAPrinterError()
    {
        TestEnvironment env;
        Printers::ClearTestOverride();
        ResetCurrentPrinter();
        g_sPrinter = "PDF";
        g_sPageSize = "A4";
        g_sStationeryType = "A4";
        FillDocument(24, u"Tab "_qs, u"B"_qs, u"C"_qs);
        QCOMPARE(QProcess::execute("cupsreject", {"PDF"}), 0);
        struct Accept
        {
            ~Accept() { QProcess::execute("cupsaccept", {"PDF"}); }
        } acceptAfter;
        QTRY_VERIFY(PrintTarget::QueueRefusesJobs("PDF"));

        const QString token = QStringLiteral("cupsrefused%1").arg(QCoreApplication::applicationPid());
        QVERIFY(!PrintReport(token, "PRINT", 0, 24, 3, 8, 3, false));
        QVERIFY(g_bPrinterError);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt,
                 QStringLiteral("Printer error.  Please check the printer.\nCalled from Function: PrintReport"));
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        QVERIFY(ProgramOutput("lpstat", {"-o"}).trimmed().isEmpty());

        QCOMPARE(QProcess::execute("cupsaccept", {"PDF"}), 0);
        QVERIFY(!PrintTarget::QueueRefusesJobs("PDF"));
    }
};

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
