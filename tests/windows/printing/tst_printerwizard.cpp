/*
 * End-to-end tests of the printer setup wizard against the CUPS queues "PDF" and "Office", which
 * initTestCase requires. A ModalScript step handles each modal page or dialog in the order they
 * open, and env.messages answers the message boxes, either from a queue or through an answerer
 * function. Results are checked in the settings file, the globals and the recorded boxes. The
 * printed test pages are checked in PDFs, found with lpstat and read with pdfinfo and pdftotext.
 */
#include "printing/PrinterSetupWizard.h"
#include "document/LabelDocument.h"
#include "platform/IniFile.h"
#include "printing/CurrentPrinter.h"
#include "printing/MarginSetupDialog.h"
#include "printing/PrintTarget.h"
#include "printing/PrinterWizard.h"
#include "printing/TestResultsPage.h"
#include "platform/Screen.h"
#include "printing/TroubleshootingDialogs.h"
#include "settings/SettingsStore.h"
#include "support/CupsQueue.h"
#include "support/DocumentFixture.h"
#include "support/ModalScript.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

QString wizardPage(int page) { return PrinterWizardPage::ObjectName(page); }

// The PDF cups-pdf made of the wizard's test page ("TestPage" in its name) after `since`.
QString waitForTestPage(const QDateTime &since)
{
    // Polls for up to 60 seconds, every 200 ms. Files are only looked at once lpstat -o lists no
    // pending jobs; the newest file is checked first, and it must be non-empty and no older than
    // since. Returns an empty string on timeout.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (ProgramOutput("lpstat", {"-o"}).trimmed().isEmpty())
            for (const QFileInfo &file : QDir(PdfFolder()).entryInfoList({"*TestPage*.pdf"}, QDir::Files, QDir::Time))
                if (file.lastModified() >= since && file.size() > 0)
                    return file.absoluteFilePath();
        QTest::qWait(200);
    }
    return {};
}

void click(QDialog &page, const QString &button) { Child<QPushButton>(page, button)->click(); }

QImage picture(const char *file)
{
    return QImage(QStringLiteral(VANDREL_SOURCE_DIR "/Images/") + QLatin1String(file)).convertToFormat(QImage::Format_ARGB32);
}
// The button name is captured as a pointer, so it must be a string literal that outlives the step.
ModalScript::Step press(const char *button)
{
    return [button](QDialog &page) { click(page, QLatin1String(button)); };
}

QStringList prompts(const TestEnvironment &env)
{
    QStringList list;
    for (const MsgBoxRecord &box : env.messages.boxes)
        list.append(box.prompt);
    return list;
}

// Left edge, in points, of the first word of a Qt-written PDF.
double firstWordLeft(const QString &pdf, const QString &word)
{
    // pdftotext -bbox writes each word with its box. The pattern takes xMin of the first
    // occurrence of the word, and gives NaN when it is absent, which makes the later tolerance
    // check fail.
    const QString html = ProgramOutput("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression re(QStringLiteral(R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)"[^>]*>%1</word>)re").arg(word));
    const QRegularExpressionMatch m = re.match(html);
    return m.hasMatch() ? m.captured(1).toDouble() : qQNaN();
}

// Same search, taking the yMin capture instead.
double firstWordTop(const QString &pdf, const QString &word)
{
    const QString html = ProgramOutput("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression re(QStringLiteral(R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)"[^>]*>%1</word>)re").arg(word));
    const QRegularExpressionMatch m = re.match(html);
    return m.hasMatch() ? m.captured(2).toDouble() : qQNaN();
}

} // namespace

class TestPrinterWizardWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without both queues, every test function here fails at once.
        const QStringList queues = QPrinterInfo::availablePrinterNames();
        if (!queues.contains("PDF") || !queues.contains("Office"))
            QFAIL("the CUPS queues \"PDF\" and \"Office\" are not available");
    }

    // Through every page to Finish, with the first test page printed on the real queue.
    void walkThroughToFinish()
    {
        TestEnvironment env;
        Printers::ClearTestOverride();
        SetCurrentPrinter(QString());
        g_sImagesPath = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");
        env.writeIni(u"[Settings]\nPrinter=Office\nNo Of Fields=1\nStationery Type=A4\nOptType=2\n"_qs);
        QStringList printers;
        int selected = -1;
        QList<bool> shown;
        QString stationeryText;
        // One step per wizard page, pages 1 to 5 in order.
        ModalScript script({
            press("cmdNext"),
            [&](QDialog &page) {
                auto *list = Child<QComboBox>(page, u"cboPrinters"_qs);
                for (int i = 0; i < list->count(); ++i)
                    printers.append(list->itemText(i));
                selected = list->currentIndex();
                // Switching to PDF sends the test page to cups-pdf, where waitForTestPage can find
                // it.
                list->setCurrentText(u"PDF"_qs);
                click(page, u"cmdNext"_qs);
            },
            [](QDialog &page) {
                // Stationery option 1 ends with DL_v and OptType 5 stored, as the checks below
                // show.
                Child<QRadioButton>(page, u"optStationery(1)"_qs)->click();
                click(page, u"cmdNext"_qs);
            },
            [&](QDialog &page) {
                // Records whether OptType(0) to OptType(3) are visible, then whether OptType(2) is
                // checked: expected true, false, true, false, true.
                for (int i = 0; i < 4; ++i)
                    shown.append(Child<QRadioButton>(page, QStringLiteral("OptType(%1)").arg(i))->isVisibleTo(&page));
                shown.append(Child<QRadioButton>(page, u"OptType(2)"_qs)->isChecked());
                stationeryText = Child<QLabel>(page, u"lblStationary"_qs)->text();
                click(page, u"cmdTestPrint"_qs);
                click(page, u"cmdNext"_qs);
            },
            press("cmdFinish"),
        });
        // Yes to the margin question, OK to every other box.
        env.messages.answerer = [](const MsgBoxRecord &box) {
            return box.prompt == u"Did you finish the margin setup?"_qs ? int(Msg::Yes) : int(Msg::OK);
        };
        // One second of slack, so a PDF stamped in the same second as the start still counts.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        ShowPrinterSetupWizard();

        QCOMPARE(script.met, (QStringList{wizardPage(1), wizardPage(2), wizardPage(3), wizardPage(4), wizardPage(5)}));
        QVERIFY(printers.contains("PDF") && printers.contains("Office"));
        QCOMPARE(printers.value(selected), u"Office"_qs); // the stored printer, not the default
        QCOMPARE(shown, (QList<bool>{true, false, true, false, true}));
        QVERIFY(stationeryText.contains(u"DL stationery."_qs));
        QCOMPARE(prompts(env), (QStringList{"The test page was send to the printer.", "Did you finish the margin setup?"}));
        const QString ini = env.iniText();
        for (const char *line : {"Printer=PDF", "Stationery Type=DL_v", "Page Size=DL", "OptType=5", "No Of Fields=1"})
            QVERIFY2(ini.contains(QLatin1String(line)), line);

        // One DL page: cups-pdf rewrites the job, so its texts are read from the Qt-written test
        // page below.
        const QString pdf = waitForTestPage(since);
        QVERIFY2(!pdf.isEmpty(), qPrintable(PdfFolder()));
        const QString info = ProgramOutput("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
        QVERIFY(size.hasMatch());
        const double a = size.captured(1).toDouble(), b = size.captured(2).toDouble();
        // One DL page in either orientation: 312 x 624 points (110 x 220 mm), within 2 points each
        // way.
        QVERIFY2(qAbs(qMin(a, b) - 312) < 2 && qAbs(qMax(a, b) - 624) < 2, qPrintable(info));
        // Removing the PDF keeps a later run from matching this file.
        QFile::remove(pdf);
    }

    // Each page shown again is a fresh window; Cancel drops every change and stores nothing.
    void backAndForthThenCancel()
    {
        TestEnvironment env;
        Printers::ClearTestOverride();
        SetCurrentPrinter(QString());
        env.writeIni(u"[Settings]\nPrinter=Office\nStationery Type=A4\nOptType=0\n"_qs);
        QList<QDialog *> windows;
        // Wraps a step so that each dialog it handles is recorded before the step runs.
        const auto note = [&](ModalScript::Step step) {
            return [&windows, step](QDialog &page) {
                windows.append(&page);
                step(page);
            };
        };
        // Next, Previous, Next, Next, then on page 3 stationery option 2 and Cancel. Page 1 and
        // page 2 each open twice, as the met list shows.
        ModalScript script({note(press("cmdNext")), note(press("cmdPrevious")), note(press("cmdNext")),
                            note(press("cmdNext")), note([](QDialog &page) {
                                Child<QRadioButton>(page, u"optStationery(2)"_qs)->click();
                                click(page, u"cmdCancel"_qs);
                            })});
        // Answers the single box Cancel raises, which is expected to carry the exclamation icon.
        env.messages.queue(Msg::Yes);
        LoadGlobals(); // what loading adds to the file is not the wizard's
        const QString before = env.iniText();
        ShowPrinterSetupWizard();
        QCOMPARE(script.met, (QStringList{wizardPage(1), wizardPage(2), wizardPage(1), wizardPage(2), wizardPage(3)}));
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(Msg::iconOf(env.messages.boxes[0].style), int(Msg::Exclamation));
        // Each key must read as it did before the wizard ran, present or absent alike.
        const IniText stored(before.toUtf8());
        for (const char *key : {"Printer", "Stationery Type", "Page Size", "OptType", "No Of Fields"})
            QCOMPARE(ReadStoredSetting(g_sAppName, u"Settings"_qs, QLatin1String(key)),
                     stored.value(u"Settings"_qs, QLatin1String(key)));
        QCOMPARE(g_sStationeryType, u"A4"_qs); // reloaded
        QCOMPARE(g_sPrinter, u"Office"_qs);
    }

    // From a menu the program goes on, with or without a document: only the wizard ends,
    // and its box leaves out the line saying that the program ends.
    void noPrinterKeepsTheDocument_data()
    {
        QTest::addColumn<bool>("documentOpen");
        QTest::newRow("document open") << true;
        QTest::newRow("no document open") << false;
    }
    void noPrinterKeepsTheDocument()
    {
        QFETCH(bool, documentOpen);
        // An environment with an empty printer list, so the wizard finds no printer.
        TestEnvironment env(QStringList{});
        env.writeIni(u"[Settings]\nPrinter=PDF\n"_qs);
        SetCurrentPrinter(QString());
        if (documentOpen) {
            // 24 labels with known texts; label 24 must still read "a24" after the wizard.
            FillDocument(24);
            g_iCurrentPage = 1;
        }
        // Only page 1 opens; its Next meets the critical "no printer" box, and the wizard ends
        // there.
        ModalScript script({press("cmdNext")});
        ShowPrinterSetupWizard(); // would throw ProgramEnded if it ended the program
        QCOMPARE(script.met, QStringList{wizardPage(1)});
        QCOMPARE(prompts(env), QStringList{u"You must have access to a printer before you can run the Printer Setup."_qs});
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        if (documentOpen)
            QCOMPARE(g_asFieldA[24], u"a24"_qs);
    }

    // Each fix of the test page marks its own row and no other; NothingPrintedDialog's Yes and No only
    // advise; both troubleshooting dialogs open centred on the screen and store that place.
    // Finish answered No opens the margin set-up, stores the choices and keeps the page;
    // Finish answered Yes stores them again and ends the wizard.
    void testPageFixesAndFinish()
    {
        TestEnvironment env;
        // The tick and cross pictures are read from here, both by the page and by picture() below.
        g_sImagesPath = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");
        env.writeIni(u"[Settings]\nPrinter=PDF\nStationery Type=A4\nPage Size=A4\nOptType=1\nNo Of Fields=2\n"_qs);
        LoadGlobals();
        // What the earlier pages chose, in memory only.
        g_sStationeryType = u"DL_h"_qs;
        g_sPageSize = u"DL"_qs;
        g_iOptType = 5;
        const QImage tick = picture("tickk2.gif"), cross = picture("cross2.gif");
        // The marks can only be told apart if both pictures loaded and differ.
        QVERIFY(!tick.isNull() && !cross.isNull() && tick != cross);
        // Rows 1 to 4 show their marks in Image4 to Image1.
        const auto marks = [&](QDialog &page) {
            QStringList row;
            for (int image = 4; image >= 1; --image) {
                const QImage shown = Child<QLabel>(page, QStringLiteral("Image%1").arg(image))
                                         ->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
                // "-" for no picture, "?" for a picture that is neither the tick nor the cross.
                row << (shown.isNull() ? u"-"_qs : shown == tick ? u"tick"_qs : shown == cross ? u"cross"_qs : u"?"_qs);
            }
            return row.join(u' ');
        };
        // A button pressed once the step has returned, so that the dialog it opens gets the
        // next step.
        const auto later = [](QDialog &page, const char *button) {
            // The page is the context object, so the press is dropped if the page is gone before
            // the event loop runs it.
            QTimer::singleShot(0, &page, [&page, button] { click(page, QLatin1String(button)); });
        };
        QStringList seen;
        QList<QRect> fixPlaces;
        bool fix1StayedOpen = false, pageStayedOpen = false;
        QString storedAfterNo;
        // Steps in the order of script.met below: the results page and its dialogs alternate,
        // ending with the margin set-up and the page again.
        ModalScript script({
            [&](QDialog &page) { later(page, "cmdFix2"); },
            [&](QDialog &fix1) {
                // The fix dialog's place on screen is kept for the centring and stored-position
                // checks.
                fixPlaces << fix1.frameGeometry();
                click(fix1, u"cmdYes"_qs);
                click(fix1, u"cmdNo"_qs);
                fix1StayedOpen = fix1.isVisible();
                // Yes and No only showed advice and left the dialog open; OK closes it.
                click(fix1, u"cmdOk"_qs);
            },
            [&](QDialog &page) {
                // Closing the first fix ticks row 1.
                seen << marks(page);
                later(page, "cmdFix4");
            },
            [&](QDialog &fix2) {
                fixPlaces << fix2.frameGeometry();
                // Cancelling the orientation fix crosses row 3: "tick - cross -".
                click(fix2, u"cmdCancel"_qs);
            },
            [&](QDialog &page) {
                seen << marks(page);
                later(page, "cmdFix4");
            },
            press("cmdOk"),
            [&](QDialog &page) {
                seen << marks(page);
                // cmdFix3 opens no dialog and ticks row 2 at once, as the two marks taken around
                // it show.
                click(page, u"cmdFix3"_qs);
                seen << marks(page);
                // The first "finish" question is answered No, which opens the margin set-up; its
                // OK ticks row 4.
                later(page, "cmdFinish");
            },
            press("cmdOk"), // the margin set-up after Finish, No
            [&](QDialog &page) {
                seen << marks(page);
                pageStayedOpen = page.isVisible();
                storedAfterNo = env.iniText();
                // A change in memory only, so the Yes of the second Finish can be seen storing the
                // choices again.
                g_iNoOfFields = 3;
                click(page, u"cmdFinish"_qs);
            },
        });
        int finishQuestions = 0;
        // Run() shows the page itself modally, so the script's first step meets the page.
        auto page = std::make_unique<TestResultsPage>(nullptr);
        env.messages.answerer = [&](const MsgBoxRecord &box) {
            if (box.prompt != u"Did you finish the margin setup?"_qs)
                return int(Msg::OK);
            // The first margin question gets No, every later one Yes.
            return ++finishQuestions == 1 ? int(Msg::No) : int(Msg::Yes);
        };
        QCOMPARE(page->Run(), PrinterWizardPage::Action::Finished);

        const QString results = wizardPage(5);
        const QString nothingPrinted = NothingPrintedDialog::kObjectName;
        const QString fixedOrientation = FixedOrientationDialog::kObjectName;
        const QString margins = MarginSetupDialog::kObjectName;
        QCOMPARE(script.met, (QStringList{results, nothingPrinted, results, fixedOrientation, results, fixedOrientation,
                                          results, margins, results}));
        QCOMPARE(seen, (QStringList{"tick - - -", "tick - cross -", "tick - tick -", "tick tick tick -",
                                    "tick tick tick tick"}));
        QVERIFY(fix1StayedOpen);
        const QString advice = u"Vandrels - Information ..."_qs;
        QStringList advised;
        for (const MsgBoxRecord &box : env.messages.boxes)
            if (box.title == advice)
                advised << box.prompt.left(20);
        // The first 20 characters of each advice box, in the order shown.
        QCOMPARE(advised, (QStringList{"This means that Vand", "Well it is best now ", "The reason why the l"}));

        // Centred on the screen, and stored there.
        const QRect screen(QPoint(0, 0), QSize(Twips::ToPixelsX(Twips::ScreenSize().width()),
                                               Twips::ToPixelsY(Twips::ScreenSize().height())));
        QCOMPARE(fixPlaces.size(), 2);
        for (const QRect &place : fixPlaces) {
            // Within the frame the platform puts around a window.
            QVERIFY2(qAbs(place.center().x() - screen.center().x()) <= 4, qPrintable(QString::number(place.x())));
            QVERIFY2(qAbs(place.center().y() - screen.center().y()) <= 4, qPrintable(QString::number(place.y())));
        }
        for (int fix = 0; fix < 2; ++fix) {
            const QString key = fix == 0 ? u"Fix1"_qs : u"Fix2"_qs;
            // Each stored place has four comma-separated parts; the first two are the left and top
            // in twips, which must match the frame within one pixel.
            const QStringList stored = ReadSetting(g_sAppName, u"Form Position"_qs, key, {}).split(u',');
            QCOMPARE(stored.size(), 4);
            QVERIFY2(qAbs(Twips::ToPixelsX(stored[0].toDouble()) - fixPlaces[fix].x()) <= 1, qPrintable(key));
            QVERIFY2(qAbs(Twips::ToPixelsY(stored[1].toDouble()) - fixPlaces[fix].y()) <= 1, qPrintable(key));
        }

        // Finish, No: the margin set-up, the choices stored, the page still there.
        QCOMPARE(finishQuestions, 2);
        QVERIFY(pageStayedOpen);
        // After Finish answered No, the file holds the in-memory choices, with the two fields
        // LoadGlobals read.
        for (const char *line : {"Stationery Type=DL_h", "Page Size=DL", "OptType=5", "No Of Fields=2"})
            QVERIFY2(storedAfterNo.contains(QLatin1String(line)), line);
        // Finish, Yes: stored again.
        QVERIFY(env.iniText().contains(u"No Of Fields=3"_qs));
        QVERIFY(!page->isVisible());
    }

    // The second test page always shows three fields, and the labels move with the margins.
    void testPageFieldsAndMargins()
    {
        // An environment offering only the PDF printer.
        TestEnvironment env(QStringList{u"PDF"_qs});
        QTemporaryDir dir;
        // Writes the margins, sets an A4 layout 0 with one field, and prints the second test page
        // into the named PDF. The redirect is reset afterwards so later prints are not captured.
        // Returns the PDF's path, or an empty string when nothing was printed.
        const auto print = [&](const QString &name, const QString &left, const QString &top) {
            env.writeIni(u"[Settings]\nMargin Value Left="_qs + left + u"\nMargin Value Top="_qs + top + u'\n');
            g_sPrinter = u"PDF"_qs;
            g_sStationeryType = u"A4"_qs;
            g_iOptType = 0;
            g_iNoOfFields = 1;
            PrintTarget::SetPdfFileForTests(dir.filePath(name));
            const bool printed = PrintWizardTestPage(true);
            PrintTarget::SetPdfFileForTests(QString());
            return printed ? dir.filePath(name) : QString();
        };
        // The first test page honours the one-field setting: "Field 1" appears, "Field 2" does
        // not.
        const auto printOneField = [&] {
            env.writeIni(u"[Settings]\nMargin Value Left=0\n"_qs);
            g_iNoOfFields = 1;
            PrintTarget::SetPdfFileForTests(dir.filePath(u"one.pdf"_qs));
            PrintWizardTestPage(false);
            PrintTarget::SetPdfFileForTests(QString());
            return ProgramOutput("pdftotext", {dir.filePath(u"one.pdf"_qs), "-"});
        };
        const QString one = printOneField();
        QVERIFY(one.contains(u"Field 1"_qs));
        QVERIFY(!one.contains(u"Field 2"_qs));
        const QString plain = print(u"plain.pdf"_qs, u"0"_qs, u"0"_qs);
        const QString moved = print(u"moved.pdf"_qs, u"10"_qs, u"5"_qs);
        QVERIFY(!plain.isEmpty() && !moved.isEmpty());
        // Printing the second page with three fields leaves the stored one-field setting in memory
        // untouched.
        QCOMPARE(int(g_iNoOfFields), 1);
        const QString text = ProgramOutput("pdftotext", {plain, "-"});
        QVERIFY(text.count(u"Field 1"_qs) > 0);
        // Every label shows all three fields, so the three counts are equal.
        QCOMPARE(text.count(u"Field 2"_qs), text.count(u"Field 1"_qs));
        QCOMPARE(text.count(u"Field 3"_qs), text.count(u"Field 1"_qs));
        // 56.7 twips to the millimetre: 10 mm is 567 twips, 28.35 points.
        const double right = firstWordLeft(moved, u"Field"_qs) - firstWordLeft(plain, u"Field"_qs);
        // A top margin of 5 mm is 283.5 twips; at 20 twips a point that is 14.175 points.
        const double down = firstWordTop(moved, u"Field"_qs) - firstWordTop(plain, u"Field"_qs);
        // Both shifts must hold within 0.05 point.
        QVERIFY2(qAbs(right - 28.35) < 0.05, qPrintable(QString::number(right)));
        QVERIFY2(qAbs(down - 14.175) < 0.05, qPrintable(QString::number(down)));
    }
};

QTEST_MAIN(TestPrinterWizardWindows)
#include "tst_printerwizard.moc"
