#include "printing/PrinterSetupWizard.h"
#include "document/LabelDocument.h"
#include "platform/IniFile.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintTarget.h"
#include "printing/PrinterWizard.h"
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

namespace {

// The PDF cups-pdf made of the wizard's test page ("TestPage" in its name) after `since`.
QString waitForTestPage(const QDateTime &since)
{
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
    const QString html = ProgramOutput("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression re(QStringLiteral(R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)"[^>]*>%1</word>)re").arg(word));
    const QRegularExpressionMatch m = re.match(html);
    return m.hasMatch() ? m.captured(1).toDouble() : qQNaN();
}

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
        const QStringList queues = QPrinterInfo::availablePrinterNames();
        if (!queues.contains("PDF") || !queues.contains("Office"))
            QFAIL("the CUPS queues \"PDF\" and \"Office\" are not available");
    }

    // Through every page to Finish, with the first test page printed on the real queue.
    void walkThroughToFinish()
    {
        TestEnvironment env;
        Printers::ClearTestOverride();
        ResetCurrentPrinter();
        g_sImagesPath = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");
        env.writeIni(u"[Settings]\nPrinter=Office\nNo Of Fields=1\nStationery Type=A4\nOptType=2\n"_qs);
        QStringList printers;
        int selected = -1;
        QList<bool> shown;
        QString stationeryText;
        ModalScript script({
            press("cmdNext"),
            [&](QDialog &page) {
                auto *list = Child<QComboBox>(page, u"cboPrinters"_qs);
                for (int i = 0; i < list->count(); ++i)
                    printers.append(list->itemText(i));
                selected = list->currentIndex();
                list->setCurrentText(u"PDF"_qs);
                click(page, u"cmdNext"_qs);
            },
            [](QDialog &page) {
                Child<QRadioButton>(page, u"optStationery(1)"_qs)->click();
                click(page, u"cmdNext"_qs);
            },
            [&](QDialog &page) {
                for (int i = 0; i < 4; ++i)
                    shown.append(Child<QRadioButton>(page, QStringLiteral("OptType(%1)").arg(i))->isVisibleTo(&page));
                shown.append(Child<QRadioButton>(page, u"OptType(2)"_qs)->isChecked());
                stationeryText = Child<QLabel>(page, u"lblStationary"_qs)->text();
                click(page, u"cmdTestPrint"_qs);
                click(page, u"cmdNext"_qs);
            },
            press("cmdFinish"),
        });
        env.messages.answerer = [](const MsgBoxRecord &box) {
            return box.prompt == u"Did you finish the margin setup?"_qs ? int(Msg::Yes) : int(Msg::OK);
        };
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        ShowPrinterSetupWizard();

        QCOMPARE(script.met, (QStringList{"frmAutoPrtWiz1", "frmAutoPrtWiz2", "frmAutoPrtWiz3", "frmAutoPrtWiz4",
                                          "frmAutoPrtWiz5"}));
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
        QVERIFY2(qAbs(qMin(a, b) - 312) < 2 && qAbs(qMax(a, b) - 624) < 2, qPrintable(info));
        QFile::remove(pdf);
    }

    // Each page shown again is a fresh window; Cancel drops every change and stores nothing.
    void backAndForthThenCancel()
    {
        TestEnvironment env;
        Printers::ClearTestOverride();
        ResetCurrentPrinter();
        env.writeIni(u"[Settings]\nPrinter=Office\nStationery Type=A4\nOptType=0\n"_qs);
        QList<QDialog *> windows;
        const auto note = [&](ModalScript::Step step) {
            return [&windows, step](QDialog &page) {
                windows.append(&page);
                step(page);
            };
        };
        ModalScript script({note(press("cmdNext")), note(press("cmdPrevious")), note(press("cmdNext")),
                            note(press("cmdNext")), note([](QDialog &page) {
                                Child<QRadioButton>(page, u"optStationery(2)"_qs)->click();
                                click(page, u"cmdCancel"_qs);
                            })});
        env.messages.queue(Msg::Yes);
        LoadGlobals(); // what loading adds to the file is not the wizard's
        const QString before = env.iniText();
        ShowPrinterSetupWizard();
        QCOMPARE(script.met, (QStringList{"frmAutoPrtWiz1", "frmAutoPrtWiz2", "frmAutoPrtWiz1", "frmAutoPrtWiz2",
                                          "frmAutoPrtWiz3"}));
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(Msg::iconOf(env.messages.boxes[0].style), int(Msg::Exclamation));
        QByteArray beforeBytes = before.toUtf8();
        const IniFile stored = IniFile::inMemory(&beforeBytes);
        for (const char *key : {"Printer", "Stationery Type", "Page Size", "OptType", "No Of Fields"})
            QCOMPARE(ReadStoredSetting(g_sAppName, u"Settings"_qs, QLatin1String(key)),
                     stored.value(u"Settings"_qs, QLatin1String(key)));
        QCOMPARE(g_sStationeryType, u"A4"_qs); // reloaded
        QCOMPARE(g_sPrinter, u"Office"_qs);
    }

    // With a document open the program goes on: only the wizard ends.
    void noPrinterKeepsTheDocument()
    {
        TestEnvironment env(QStringList{});
        env.writeIni(u"[Settings]\nPrinter=PDF\n"_qs);
        ResetCurrentPrinter();
        FillDocument(24);
        g_iCurrentPage = 1;
        ModalScript script({press("cmdNext")});
        ShowPrinterSetupWizard(); // would throw ProgramEnded if it ended the program
        QCOMPARE(script.met, QStringList{u"frmAutoPrtWiz1"_qs});
        QCOMPARE(prompts(env), QStringList{u"You must have access to a printer before you can run the Printer Setup."_qs});
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        QCOMPARE(g_asFieldA[24], u"a24"_qs);
    }

    // The second test page always shows three fields, and the labels move with the margins.
    void testPageFieldsAndMargins()
    {
        TestEnvironment env(QStringList{u"PDF"_qs});
        QTemporaryDir dir;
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
        QCOMPARE(int(g_iNoOfFields), 1);
        const QString text = ProgramOutput("pdftotext", {plain, "-"});
        QVERIFY(text.count(u"Field 1"_qs) > 0);
        QCOMPARE(text.count(u"Field 2"_qs), text.count(u"Field 1"_qs));
        QCOMPARE(text.count(u"Field 3"_qs), text.count(u"Field 1"_qs));
        // 56.7 twips to the millimetre: 10 mm is 567 twips, 28.35 points.
        const double right = firstWordLeft(moved, u"Field"_qs) - firstWordLeft(plain, u"Field"_qs);
        const double down = firstWordTop(moved, u"Field"_qs) - firstWordTop(plain, u"Field"_qs);
        QVERIFY2(qAbs(right - 28.35) < 0.05, qPrintable(QString::number(right)));
        QVERIFY2(qAbs(down - 14.175) < 0.05, qPrintable(QString::number(down)));
    }
};

QTEST_MAIN(TestPrinterWizardWindows)
#include "tst_printerwizard.moc"
