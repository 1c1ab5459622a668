/*
 * Tests PrintReport and SetupPrinter by printing into a PDF file chosen with
 * PrintTarget::SetPdfFileForTests and reading it back through the pdftotext and pdfinfo tools. A
 * TestEnvironment supplies the installed printers and records every message box. Each test calls
 * setUp first, which resets the printer globals and fills a 48-tab document, and Qt Test calls
 * cleanup after each one. Preview runs are checked with watchPreview, which closes the modal
 * dialog from inside its own event loop. Memory shortages are forced either through
 * SetMemoryFaultForTests or under a real address-space limit.
 */
#include "core/GlobalSettings.h"
#include "core/OutOfMemory.h"
#include "document/LabelDocument.h"
#include "document/SheetLayout.h"
#include "files/OpenRoad.h"
#include "printing/CurrentPrinter.h"
#include "printing/ReportPreviewDialog.h"
#include "printing/PageSetupChoices.h"
#include "printing/PrintReport.h"
#include "printing/PrintState.h"
#include "printing/PrintTarget.h"
#include "printing/TabReport.h"
#include "services/SystemPrinters.h"
#include "platform/Allocator.h"
#include "support/AddressSpace.h"
#include "support/DocumentFixture.h"
#include "support/Sanitizers.h"
#include "support/TestEnvironment.h"
#include "support/ThrownThroughQt.h"

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <QTimer>
#include <memory>

namespace {

// Redims all three page arrays to 1..labels but fills only g_asPageA, with "page1" to "pageN".
// Current-page prints read these arrays rather than the field arrays, so a test can tell the two
// sources apart by their text.
void fillSnapshot(int labels)
{
    for (TextArray *a : {&g_asPageA, &g_asPageB, &g_asPageC})
        a->redim(1, labels);
    for (int n = 1; n <= labels; ++n)
        g_asPageA[n] = QStringLiteral("page%1").arg(n);
}

// Runs pdftotext with "-" as output so the text arrives on stdout, and waits up to 60 seconds. If
// the tool is missing, fails or times out, the result is whatever stdout held, which may be empty.
QString pdfText(const QString &file)
{
    QProcess process;
    process.start("pdftotext", {file, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A value of pdfinfo's report ("Pages", "Page size"); "" when missing.
QString pdfInfo(const QString &file, const QString &key)
{
    QProcess process;
    process.start("pdfinfo", {file});
    process.waitForFinished(60000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    // Takes the first "key:" anywhere in the report. For example, "Pages:           2" gives the
    // rest after the colon, cut at the newline and trimmed, which is "2".
    const qsizetype at = info.indexOf(key + u':');
    return at < 0 ? QString() : info.mid(at + key.size() + 1).section(u'\n', 0, 0).trimmed();
}

// Returns -1 when pdfinfo reports no page count, as for a missing or unfinished file. This lets
// tests tell "begun but never finished" apart from a real count; a non-numeric value would give 0
// from toInt.
int pdfPages(const QString &file)
{
    const QString pages = pdfInfo(file, QStringLiteral("Pages"));
    return pages.isEmpty() ? -1 : pages.toInt();
}

// What the modal preview showed while it was open.
struct PreviewSeen
{
    // Stays false when no modal preview was active when the timer fired, which is how tests detect
    // that a mode printed instead of previewing.
    bool shown = false;
    QString caption;
    int pages = 0;
};

// Closes the next modal preview as soon as it shows, noting what it held.
void watchPreview(PreviewSeen &seen)
{
    // A zero-delay single shot runs on the next event-loop pass. A modal preview runs its own
    // loop, so the lambda fires while the dialog is up, records it and rejects it, which lets
    // PrintReport return. With no dialog the timer fires at the test's later processEvents call
    // and finds nothing. The captured reference therefore must outlive that call.
    QTimer::singleShot(0, [&seen] {
        auto *dialog = qobject_cast<ReportPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.shown = true;
        seen.caption = dialog->windowTitle();
        seen.pages = dialog->pageCount();
        dialog->reject();
    });
}

} // namespace

// Lets QTest::addColumn<MemoryUse> and QFETCH carry the enum through data rows.
Q_DECLARE_METATYPE(MemoryUse)

class TestPrintReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // One temporary directory for the whole object, so every test's PDF is removed when the test
    // object is destroyed.
    QTemporaryDir dir;
    QString pdf;

    // Must run at the start of each test. It clears the current printer and stores the first
    // listed printer, or an empty name when the list is empty, since QStringList::value defaults.
    // The PDF path is named after the test function and deleted first, so existence checks only
    // see this run's output. Later tests rely on the 48 tabs, for example g_asFieldA[48] being
    // "a48".
    void setUp(const QStringList &printers)
    {
        env = std::make_unique<TestEnvironment>(printers);
        SetCurrentPrinter(QString());
        g_sPrinter = printers.value(0);
        g_sPageSize = "A4";
        g_sStationeryType = "A4";
        pdf = dir.filePath(QStringLiteral("out-%1.pdf").arg(QTest::currentTestFunction()));
        QFile::remove(pdf);
        PrintTarget::SetPdfFileForTests(pdf);
        FillDocument(48);
    }

private slots:
    // Called after every test function and every data row; the PDF target is cleared before the
    // environment is destroyed.
    void cleanup()
    {
        PrintTarget::SetPdfFileForTests({});
        env.reset();
    }

    // ProgramEnded is caught so that an ending program fails the test instead of escaping it. With
    // no printers, only this print stops: one OK-only critical box, no file, and the document
    // unchanged.
    void noPrinterStopsThePrintOnly()
    {
        setUp({});
        bool result = true;
        try {
            result = PrintReport("Tabs.csv", "PRINT", 0, 48, 3, 8, 3, false);
        } catch (const ProgramEnded &) {
            QFAIL("the program ended");
        }
        QVERIFY(!result);
        QVERIFY(g_bPrinterError);
        QCOMPARE(env->messages.boxes.size(), 1);
        const MsgBoxRecord &box = env->messages.boxes.first();
        // The program carries on, so the box does not say that it ends.
        QCOMPARE(box.prompt, QStringLiteral("You must have access to a printer before you can run the printer."));
        QCOMPARE(box.style, int(Msg::Critical | Msg::OKOnly));
        QCOMPARE(box.title, QStringLiteral("Vandrels"));
        QVERIFY(!QFile::exists(pdf));
        // The document stays as it was.
        QCOMPARE(g_lNoOfTabs, 48);
        QCOMPARE(g_asFieldA[48], QStringLiteral("a48"));
    }

    // SetupPrinter on its own also reports through a box whose text names the calling sub.
    void setUpWithoutPrinterIsAPrinterError()
    {
        setUp({});
        TabReport report;
        SetupPrinter(report);
        QVERIFY(g_bPrinterError);
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(env->messages.boxes.first().prompt,
                 QStringLiteral("Printer error.  Please check the printer.\nCalled from Sub: SetupPrinter"));
        QCOMPARE(env->messages.boxes.first().title, QStringLiteral("Vandrels"));
    }

    // A stored printer missing from the list falls back to the first one, "PDF". The print still
    // succeeds, and its box title carries the version. In these tests 48 labels fill two pages and
    // 24 fill one.
    void printerNotInstalledPrintsOnTheCurrentPrinter()
    {
        setUp({"PDF", "Office"});
        g_sPrinter = "Gone";
        QVERIFY(PrintReport("Tabs.csv", "PRINT", 0, 48, 3, 8, 3, false));
        QVERIFY(!g_bPrinterError);
        QCOMPARE(env->messages.boxes.size(), 1);
        const MsgBoxRecord &box = env->messages.boxes.first();
        QCOMPARE(box.prompt, QStringLiteral("The printer 'Gone' is not a valid printer on this workstation.\n"
                                            "The program will use 'PDF' as an alternative."));
        QCOMPARE(box.style, int(Msg::Critical));
        QCOMPARE(box.title, QStringLiteral("Vandrels [Version 8.0.13]"));
        QCOMPARE(pdfPages(pdf), 2);
    }

    // The report starts on the current printer "PDF", and SetupPrinter moves both the report and
    // the current printer to the stored "Office" without a box.
    void storedPrinterBecomesCurrent()
    {
        setUp({"PDF", "Office"});
        g_sPrinter = "Office";
        TabReport report;
        QCOMPARE(report.Printer.DeviceName(), QStringLiteral("PDF"));
        SetupPrinter(report);
        QCOMPARE(report.Printer.DeviceName(), QStringLiteral("Office"));
        QCOMPARE(CurrentPrinterName(), QStringLiteral("Office"));
        QVERIFY(env->messages.boxes.isEmpty());
    }

    // Each question for the printer list is a round trip to the scheduler: a print or a
    // preview asks once, whether the current printer is known yet or not, and the next one
    // asks again (a printer added or removed in between counts).
    void printerSystemAskedOncePerPrint_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("currentPage");
        QTest::addColumn<QString>("stored");
        QTest::newRow("preview") << "VIEW" << false << "PDF";
        QTest::newRow("print") << "PRINT" << false << "PDF";
        QTest::newRow("current page") << "PrintPage" << true << "PDF";
        QTest::newRow("stored printer gone") << "VIEW" << false << "Gone";
    }
    // The scope guard reinstalls the system printer service even when a QVERIFY returns early.
    // Each pass prints once, so the counter must equal the pass number: 1 after the first print
    // and 2 after the second, whether or not the stored printer exists.
    void printerSystemAskedOncePerPrint()
    {
        QFETCH(QString, mode);
        QFETCH(bool, currentPage);
        QFETCH(QString, stored);
        setUp({"PDF"});
        // Only the "current page" row reads this snapshot, with 24 labels.
        fillSnapshot(24);
        Printers::ClearTestOverride();
        const auto systemAgain = qScopeGuard([] { InstallSystemPrinters(); });
        int questions = 0;
        Printers::InstallPrinterListService({[&questions] {
            ++questions;
            return Printers::PrinterList {{QStringLiteral("Office"), QStringLiteral("PDF")}, QStringLiteral("PDF")};
        }});
        g_sPrinter = stored;
        for (int print = 1; print <= 2; ++print) {
            PreviewSeen seen;
            watchPreview(seen);
            QVERIFY(PrintReport("Tabs.csv", mode, 0, currentPage ? 24 : 48, 3, 8, 3, currentPage));
            QApplication::processEvents();
            QCOMPARE(seen.shown, mode != "PRINT");
            QCOMPARE(questions, print);
        }
    }

    // Each margin value from the ini is scaled by 56.7: 12 gives 680.4, 5 gives 283.5, 2.5 gives
    // 141.75 and -3 gives -170.1. Text that is not a number gives 0. Values past the page are held
    // to its size times 56.7: 297 by 210 for A4, and for DL landscape 110 down and 220 across. The
    // "B5" row expects paper 0, because the printer's own size is kept.
    void paperOrientationAndMargins_data()
    {
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        const QString margins = "[Settings]\nMargin Value Top=%1\nMargin Value Left=%2\n";
        QTest::newRow("A4 portrait") << "A4" << "A4" << margins.arg("12", "5") << 9 << 1 << 680.4 << 283.5;
        QTest::newRow("DL_v landscape") << "DL" << "DL_v" << margins.arg("2.5", "-3") << 27 << 2 << 141.75 << -170.1;
        QTest::newRow("DL_h portrait") << "DL" << "DL_h" << margins.arg("0", "0") << 27 << 1 << 0.0 << 0.0;
        QTest::newRow("other stationery landscape") << "A4" << "Letter" << "" << 9 << 2 << 0.0 << 0.0;
        QTest::newRow("other paper keeps the printer's") << "B5" << "A4" << "" << 0 << 1 << 0.0 << 0.0;
        QTest::newRow("margins no numbers") << "A4" << "A4" << margins.arg("abc", "") << 9 << 1 << 0.0 << 0.0;
        QTest::newRow("margins beyond A4") << "A4" << "A4" << margins.arg("900", "-400") << 9 << 1 << 297 * 56.7
                                           << -210 * 56.7;
        QTest::newRow("margins beyond DL landscape") << "DL" << "DL_v" << margins.arg("1e300", "250") << 27 << 2
                                                     << 110 * 56.7 << 220 * 56.7;
    }
    // The expected doubles are cast to float to match the report's float fields, and QCOMPARE
    // compares floats fuzzily.
    void paperOrientationAndMargins()
    {
        QFETCH(QString, pageSize);
        QFETCH(QString, stationery);
        QFETCH(QString, ini);
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(double, top);
        QFETCH(double, left);
        setUp({"PDF"});
        env->writeIni(ini);
        g_sPageSize = pageSize;
        g_sStationeryType = stationery;
        TabReport report;
        SetupPrinter(report);
        QVERIFY(!g_bPrinterError);
        QCOMPARE(report.PageSettings.PaperSize, int16_t(paper));
        QCOMPARE(report.PageSettings.Orientation, int16_t(orientation));
        QCOMPARE(report.PageSettings.TopMargin, float(top));
        QCOMPARE(report.PageSettings.LeftMargin, float(left));
    }

    // Only the exact "PRINT" and "TEST" rows write the file. "PDF_EXPORT", lower-case "print",
    // "VIEW" and the current page open a preview captioned "Vandrels [title]", even when the title
    // is empty.
    void modesPrintOrPreview_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("labels");
        QTest::addColumn<bool>("currentPage");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("print") << "PRINT" << "Tabs.csv" << 48 << false << false << 2 << "" << "a48";
        QTest::newRow("test page") << "TEST" << "TestPage" << 24 << false << false << 1 << "" << "Field 3";
        QTest::newRow("preview") << "VIEW" << "/home/u/Tabs.csv" << 48 << false << true << 2
                                 << "Vandrels [/home/u/Tabs.csv]" << "";
        QTest::newRow("untitled preview") << "VIEW" << "" << 48 << false << true << 2 << "Vandrels []" << "";
        QTest::newRow("current page") << "PrintPage" << "Tabs.csv" << 24 << true << true << 1 << "Vandrels [Tabs.csv]"
                                      << "";
        QTest::newRow("export word previews") << "PDF_EXPORT" << "x" << 24 << false << true << 1 << "Vandrels [x]" << "";
        QTest::newRow("lower-case print previews") << "print" << "x" << 48 << false << true << 2 << "Vandrels [x]" << "";
    }
    void modesPrintOrPreview()
    {
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(int, labels);
        QFETCH(bool, currentPage);
        QFETCH(bool, preview);
        QFETCH(int, pages);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        setUp({"PDF"});
        // Needed by the "current page" row, whose 24 labels come from the snapshot.
        fillSnapshot(24);
        PreviewSeen seen;
        watchPreview(seen);
        QVERIFY(PrintReport(title, mode, 0, labels, 3, 8, 3, currentPage));
        QApplication::processEvents();
        QVERIFY(env->messages.boxes.isEmpty());
        QCOMPARE(seen.shown, preview);
        if (preview) {
            QCOMPARE(seen.caption, caption);
            QCOMPARE(seen.pages, pages);
            // A preview must leave no PDF behind.
            QVERIFY(!QFile::exists(pdf));
        } else {
            QCOMPARE(pdfPages(pdf), pages);
            const QString printed = pdfText(pdf);
            QVERIFY(printed.contains(text));
            if (mode == "TEST")
                QCOMPARE(printed.count("Field 1"), 24);
        }
    }

    // The page set-up chose DL paper; an A4 document opened afterwards prints on A4, every
    // label's text on its sheet.
    void openedDocumentPrintsOnItsPaper()
    {
        // ChooseLayout(4) with three fields sets DL paper, and SaveGlobals and LoadNewGridLayout
        // apply it. A document whose header names A4 is then opened on top of that setting.
        setUp({"PDF"});
        g_iNoOfFields = 3;
        QVERIFY(ChooseLayout(4));
        SaveGlobals();
        LoadNewGridLayout();
        QCOMPARE(g_sPageSize, QStringLiteral("DL"));

        // A version-8 file with a printer and paper line, a margin line, three font lines and 30
        // rows, each holding one label text and two empty fields.
        QByteArray bytes = "Version 8\r\nPDF,A4,0,1\r\n2.5,1\r\n"
                           "Arial,12,False,False,False,0,0\r\n"
                           "Arial,10,False,False,False,0,0\r\n"
                           "Arial,10,False,False,False,0,0\r\n";
        for (int n = 1; n <= 30; ++n)
            bytes += QStringLiteral("label%1,,\r\n").arg(n).toUtf8();
        const QString document = dir.filePath(QStringLiteral("a4.csv"));
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        OpenFile(document, nullptr, false, false, false, false, true);
        QVERIFY(!g_bError);
        QCOMPARE(int(g_iOptType), 0);
        QCOMPARE(int(g_iNoOfCols), 3);

        g_bCanSaveLabels = false; // no document window to copy back
        QVERIFY(PrintDocumentCommand(QStringLiteral("PRINT"), false));
        // value(0) yields an empty record when there is no box, so the failure message is empty
        // rather than out of range.
        QVERIFY2(env->messages.boxes.isEmpty(), qPrintable(env->messages.boxes.value(0).prompt));
        QCOMPARE(pdfPages(pdf), 2);
        QVERIFY2(pdfInfo(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")),
                 qPrintable(pdfInfo(pdf, QStringLiteral("Page size"))));
        // Splitting into words makes contains an exact match, so "label1" cannot be satisfied by
        // "label10".
        const QStringList words = pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (int n = 1; n <= 30; ++n)
            QVERIFY2(words.contains(QStringLiteral("label%1").arg(n)), qPrintable(QString::number(n)));
    }

    void currentPagePrintsTheSnapshot()
    {
        setUp({"PDF"});
        fillSnapshot(24);
        // Printed at once here to read it back; the menu previews the same report.
        QVERIFY(PrintReport("Tabs.csv", "PRINT", 0, 24, 1, 8, 3, true));
        const QString printed = pdfText(pdf);
        QVERIFY(printed.contains("page1") && printed.contains("page24"));
        // No field text such as "a1" may appear, which shows the snapshot was printed instead of
        // the document.
        QVERIFY(!printed.contains("a1"));
    }

    // Layout 6 is out of range, and a PDF path inside a folder that does not exist makes the
    // printer fail. Both boxes name the calling function and use the bare "Vandrels" title.
    void failuresReportAndPrintNothing_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("message");
        QTest::newRow("layout out of range") << 6 << true
                                             << "Invalid procedure call or argument\nCalled from Function: PrintReport";
        QTest::newRow("printer fails") << 0 << false << "Printer error.  Please check the printer.\nCalled from Function: PrintReport";
    }
    void failuresReportAndPrintNothing()
    {
        QFETCH(int, layout);
        QFETCH(bool, writable);
        QFETCH(QString, message);
        setUp({"PDF"});
        if (!writable)
            PrintTarget::SetPdfFileForTests(dir.filePath("no/such/folder/out.pdf"));
        QVERIFY(!PrintReport("Tabs.csv", "PRINT", int16_t(layout), 48, 3, 8, 3, false));
        QVERIFY(g_bPrinterError);
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(env->messages.boxes.first().prompt, message);
        QCOMPARE(env->messages.boxes.first().title, QStringLiteral("Vandrels"));
        QVERIFY(!QFile::exists(pdf));
    }

    // Not enough memory for the report, or where the job is written out at the painter's end:
    // its message, nothing printed (no finished job), no preview opened, and the program and
    // the document go on as they were.
    void notEnoughMemoryPrintsNothing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<MemoryUse>("use");
        QTest::newRow("print") << "PRINT" << MemoryUse::Printing;
        QTest::newRow("preview") << "VIEW" << MemoryUse::Printing;
        QTest::newRow("test page") << "TEST" << MemoryUse::Printing;
        QTest::newRow("print, at the painter's end") << "PRINT" << MemoryUse::PrintingEnd;
        QTest::newRow("test page, at the painter's end") << "TEST" << MemoryUse::PrintingEnd;
    }
    void notEnoughMemoryPrintsNothing()
    {
        QFETCH(QString, mode);
        QFETCH(MemoryUse, use);
        setUp({"PDF"});
        // The predicate fails only the MemoryUse point named by the row.
        SetMemoryFaultForTests([use](MemoryUse at) { return at == use; });
        // A job let go unfinished skips the engine's own clean-up, as a shortage thrown
        // through the engine does.
        std::optional<ThrownThroughQt> lostInQt;
        // Emplaced only for the painter's-end rows and reset straight after the print, so it
        // covers just that one call.
        if (use == MemoryUse::PrintingEnd)
            lostInQt.emplace();
        const bool printed = PrintReport("Tabs.csv", mode, 0, 48, 3, 8, 3, false);
        lostInQt.reset();
        SetMemoryFaultForTests({});
        QVERIFY(!printed);
        QVERIFY(g_bPrinterError);
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(env->messages.boxes.first().prompt, NotEnoughMemoryMessage());
        QCOMPARE(env->messages.boxes.first().style, int(Msg::Critical));
        if (use == MemoryUse::Printing)
            QVERIFY(!QFile::exists(pdf));
        else
            QCOMPARE(pdfPages(pdf), -1); // begun, never finished
        QCOMPARE(g_lNoOfTabs, 48);
        QCOMPARE(g_asFieldA[48], QStringLiteral("a48"));
        // A preview writes no PDF, so only the document checks apply to it.
        if (mode == QLatin1String("VIEW"))
            return;
        // The next print, with memory enough, is whole.
        env->messages.boxes.clear();
        // Shows that a failed run leaves nothing behind that spoils the next print.
        QVERIFY(PrintReport("Tabs.csv", mode, 0, 48, 3, 8, 3, false));
        QCOMPARE(pdfPages(pdf), 2);
        QVERIFY(env->messages.boxes.isEmpty());
    }

    // A print starts only where there is room for all of it: with less, it stops at once with
    // the memory message, before Qt runs short inside (where it cannot stop cleanly); with
    // room, it prints. Under a real address-space limit, just above what the test holds.
    void printStartsOnlyWithRoomForAllOfIt_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("roomMegabytes");
        QTest::addColumn<bool>("prints");
        QTest::newRow("print, little room") << "PRINT" << 16 << false;
        QTest::newRow("preview, little room") << "VIEW" << 16 << false;
        QTest::newRow("test page, little room") << "TEST" << 16 << false;
        QTest::newRow("print, room") << "PRINT" << 96 << true;
    }
    void printStartsOnlyWithRoomForAllOfIt()
    {
        // Decided at compile time, so sanitizer builds skip the test before any limit is set.
        if constexpr (kAddressSanitizer)
            QSKIP("an address-space limit leaves AddressSanitizer no room for its shadow memory");
        QFETCH(QString, mode);
        QFETCH(int, roomMegabytes);
        QFETCH(bool, prints);
        setUp({"PDF"});
        // Called before the limit, so the reserve is held outside the capped room.
        KeepMemoryReserve();
        bool printed = false;
        {
            // Megabytes shifted to bytes: 16 gives 16,777,216 and 96 gives 100,663,296. The block
            // lifts the limit before the checks below start pdfinfo.
            const AddressSpaceLimit limit(size_t(roomMegabytes) << 20);
            printed = PrintReport("Tabs.csv", mode, 0, 48, 3, 8, 3, false);
        }
        QCOMPARE(printed, prints);
        QCOMPARE(g_bPrinterError, !prints);
        if (prints) {
            QVERIFY(env->messages.boxes.isEmpty());
            QCOMPARE(pdfPages(pdf), 2);
            return;
        }
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(env->messages.boxes.first().prompt, NotEnoughMemoryMessage());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(g_lNoOfTabs, 48);
    }

    // A shaping thread that cannot start leaves the painter to shape every text itself: the
    // print is whole and nothing waits for the thread.
    void shapingThreadThatCannotStartPrintsAll()
    {
        setUp({"PDF"});
        // Only the shaping thread's start fails; all other memory uses go through.
        SetMemoryFaultForTests([](MemoryUse use) { return use == MemoryUse::PrintingThread; });
        const bool printed = PrintReport("Tabs.csv", "PRINT", 0, 48, 3, 8, 3, false);
        SetMemoryFaultForTests({});
        QVERIFY(printed);
        QVERIFY(env->messages.boxes.isEmpty());
        QCOMPARE(pdfPages(pdf), 2);
        const QString text = pdfText(pdf);
        for (int n = 1; n <= 48; ++n)
            for (const char *field : {"a", "b", "c"}) {
                // Neighbouring labels' texts may run together in the extracted text ("c1b2").
                const QString label = field + QString::number(n);
                // The lookahead stops "a4" from matching inside "a48", so each of the 144 label
                // texts must appear on its own.
                QVERIFY2(text.contains(QRegularExpression(label + QStringLiteral("(?!\\d)"))), qPrintable(label));
            }
    }
};

// Builds the application object that the preview dialogs need, and runs every private slot as a
// test. The moc include is required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPrintReport)
#include "tst_printreport.moc"
