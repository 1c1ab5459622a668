/*
 * Tests the printer setup wizard's functions, which work on program globals such as g_sPrinter,
 * g_sStationeryType, g_iOptType, the row and column counts and the stationery code. The steps
 * follow the wizard's pages: the printer list, the stationery choice, the label-type page and
 * buttons, the cancel question, the test page marks and Finish. A PrinterWizardRun held in scope
 * marks a run: its Cancel, or page 2 finding no printer, puts back the globals as they stood when
 * the run began. Outside a run those same paths reload the globals from the INI. Only
 * StoreWizardChoices writes the INI.
 */
#include "document/LayoutFitting.h"
#include "document/SheetLayout.h"
#include "printing/PrinterWizard.h"
#include "printing/CurrentPrinter.h"
#include "support/DocumentFixture.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <optional>

class TestPrinterWizard : public QObject
{
    Q_OBJECT

private slots:
    void printerList_data()
    {
        // selected is the index into the listed names. A stored printer that is installed is kept,
        // compared with case. Otherwise the default printer is chosen, or the first in the list
        // when there is no default. If neither is listed, selected is -1 and g_sPrinter keeps the
        // stored name.
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("defaultPrinter");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("printerAfter"); // g_sPrinter
        const QStringList two {u"Office"_qs, u"PDF"_qs};
        QTest::newRow("stored printer installed") << two << "PDF" << "Office" << 0 << "Office";
        QTest::newRow("stored printer gone: the default") << two << "PDF" << "Gone" << 1 << "PDF";
        QTest::newRow("names compare with case") << two << "Office" << "pdf" << 0 << "Office";
        QTest::newRow("no default: the first") << two << "" << "" << 0 << "Office";
        QTest::newRow("neither in the list") << two << "Elsewhere" << "Gone" << -1 << "Gone";
    }
    void printerList()
    {
        QFETCH(QStringList, printers);
        QFETCH(QString, defaultPrinter);
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(QString, printerAfter);
        TestEnvironment env;
        // Fakes the installed printers and default; clearing the current printer leaves only
        // g_sPrinter and that default to decide.
        Printers::SetForTests(printers, defaultPrinter);
        SetCurrentPrinter(QString());
        g_sPrinter = stored;

        const std::optional<WizardPrinters> list = ListWizardPrinters();
        QVERIFY(list);
        QCOMPARE(list->names, printers);
        QCOMPARE(list->selected, selected);
        QCOMPARE(g_sPrinter, printerAfter);
    }

    void noPrinterToReach()
    {
        // An environment with no printers: the list has no value and g_sPrinter is left as it was.
        TestEnvironment env(QStringList {});
        SetCurrentPrinter(QString());
        g_sPrinter = u"PDF"_qs;
        QVERIFY(!ListWizardPrinters());
        QCOMPARE(g_sPrinter, u"PDF"_qs);
    }

    // Only the start-up road ends the program when the wizard reaches no printer; from a menu
    // the box leaves out the line saying so, and the wizard's changes are dropped.
    void noPrinterEndsOnlyStartUp_data()
    {
        QTest::addColumn<bool>("startingUp");
        QTest::newRow("start-up") << true;
        QTest::newRow("menu, no document open") << false;
    }
    void noPrinterEndsOnlyStartUp()
    {
        QFETCH(bool, startingUp);
        TestEnvironment env(QStringList {});
        env.writeIni(u"[Settings]\nPrinter=PDF\nStationery Type=A4\n"_qs);
        g_sStationeryType = u"DL_v"_qs; // a change the wizard made
        // A live App::StartUp marks the start-up road; emplace creates it only for start-up rows,
        // for the rest of this scope.
        std::optional<App::StartUp> startUp;
        if (startingUp)
            startUp.emplace();
        bool ended = false;
        try {
            // On start-up this throws ProgramEnded with exit status 1. From a menu it returns
            // after the box.
            NoPrinterForWizard();
        } catch (const ProgramEnded &end) {
            ended = true;
            QCOMPARE(end.exitStatus, 1);
        }
        QCOMPARE(ended, startingUp);
        QCOMPARE(env.messages.boxes.size(), 1);
        const QString first = u"You must have access to a printer before you can run the Printer Setup."_qs;
        QCOMPARE(env.messages.boxes[0].prompt,
                 startingUp ? first + u"\nThe execution of this application will be aborted."_qs : first);
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        if (!startingUp)
            QCOMPARE(g_sStationeryType, u"A4"_qs); // reloaded
    }

    void stationeryChoice_data()
    {
        // Options 0, 1 and 2 choose A4, DL_v and DL_h. A DL option turns an A4 layout into 5 (3 ×
        // 4) but keeps layout 4. A4 keeps an A4 layout and turns a DL layout into 0. The A4 code
        // is A4_8 only when the code before was A4_8, and A4_9 otherwise.
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("layoutBefore");
        QTest::addColumn<QString>("codeBefore");
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("DL upright from A4 9 x 3") << 1 << 2 << "A4_9" << "DL_v" << "DL" << "DL_v" << 5 << 3 << 4;
        QTest::newRow("DL across keeps a DL layout") << 2 << 4 << "DL_v" << "DL_h" << "DL" << "DL_h" << 4 << 3 << 7;
        QTest::newRow("A4 from DL") << 0 << 4 << "DL_v" << "A4" << "A4" << "A4_9" << 0 << 8 << 3;
        QTest::newRow("A4 keeps A4 8 rows") << 0 << 1 << "A4_8" << "A4" << "A4" << "A4_8" << 1 << 8 << 6;
        QTest::newRow("A4 keeps an A4 layout") << 0 << 3 << "" << "A4" << "A4" << "A4_9" << 3 << 9 << 6;
    }
    void stationeryChoice()
    {
        QFETCH(int, option);
        QFETCH(int, layoutBefore);
        QFETCH(QString, codeBefore);
        QFETCH(QString, stationery);
        QFETCH(QString, pageSize);
        QFETCH(QString, code);
        QFETCH(int, layout);
        QFETCH(int, rows);
        QFETCH(int, cols);
        TestEnvironment env;
        g_iOptType = int16_t(layoutBefore);
        g_sStationeryCode = codeBefore;
        g_sStationeryType = u"?"_qs;
        const QString before = env.iniText();

        ChooseStationery(option);
        QCOMPARE(g_sStationeryType, stationery);
        QCOMPARE(g_sPageSize, pageSize);
        QCOMPARE(g_sStationeryCode, code);
        QCOMPARE(int(g_iOptType), layout);
        QCOMPARE(int(g_iNoOfRows), rows);
        QCOMPARE(int(g_iNoOfCols), cols);
        QCOMPARE(StationeryOption(stationery), option);
        // A stationery choice changes only the globals; the INI is written at Finish.
        QCOMPARE(env.iniText(), before); // nothing stored before Finish
    }

    // Every layout number, also those no layout has, against every option and code: the
    // layout a stationery choice leaves, and what it sets beside it.
    void stationeryChoiceOfEveryLayout_data()
    {
        // layoutAfter is indexed by option, then by the layout before plus 1. Option 0 keeps
        // layouts -1 to 3 and turns 4 to 6 into 0. Options 1 and 2 keep 4 and 6 and turn every
        // other layout into 5.
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("layoutBefore");
        QTest::addColumn<QString>("codeBefore");
        QTest::addColumn<int>("layout");
        // Indexed by the layout before, -1 to 6.
        const QList<QList<int>> layoutAfter {{-1, 0, 1, 2, 3, 0, 0, 0}, {5, 5, 5, 5, 5, 4, 5, 6}, {5, 5, 5, 5, 5, 4, 5, 6}};
        // 3 options × 8 layouts × 4 codes gives 96 rows.
        for (int option = 0; option < 3; ++option)
            for (int before = -1; before <= 6; ++before)
                for (const QString &code : {u"A4_8"_qs, u"A4_9"_qs, u"DL_h"_qs, QString()})
                    QTest::addRow("option %d, layout %d, code '%s'", option, before, qPrintable(code))
                        << option << before << code << layoutAfter[option][before + 1];
    }
    void stationeryChoiceOfEveryLayout()
    {
        QFETCH(int, option);
        QFETCH(int, layoutBefore);
        QFETCH(QString, codeBefore);
        QFETCH(int, layout);
        TestEnvironment env;
        g_iOptType = int16_t(layoutBefore);
        g_sStationeryCode = codeBefore;
        ChooseStationery(option);
        QCOMPARE(int(g_iOptType), layout);
        const QString type = QList<QString>{u"A4"_qs, u"DL_v"_qs, u"DL_h"_qs}[option];
        QCOMPARE(g_sStationeryType, type);
        QCOMPARE(g_sPageSize, option == 0 ? u"A4"_qs : u"DL"_qs);
        // DL options set the code to the stationery type. A4 keeps A4_8 and turns any other code,
        // the empty one included, into A4_9.
        QCOMPARE(g_sStationeryCode, option > 0 ? type : codeBefore == u"A4_8"_qs ? codeBefore : u"A4_9"_qs);
    }

    void stationeryOptionOfOtherTexts()
    {
        // Option lookup compares with case, so "a4" and an empty type have no option.
        QCOMPARE(StationeryOption(u"a4"_qs), -1);
        QCOMPARE(StationeryOption(QString()), -1);
        g_sStationeryType = u"A4"_qs;
        // An option beyond 2 leaves the stationery type untouched.
        ChooseStationery(3);
        QCOMPARE(g_sStationeryType, u"A4"_qs);
    }

    void labelTypePage_data()
    {
        // A4 shows all four buttons with pictures 850 wide. Both DL types show only buttons 0 and
        // 2, with pictures 600 wide upright and 2400 across. Every picture is 1200 high.
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QList<bool>>("visible");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<int>("width");
        QTest::newRow("A4") << "A4" << "A4 stationery. Please select the type of labels you "
                            << QList<bool> {true, true, true, true}
                            << QStringList {"A4 Alpha \n(8 rows, 3 cols)", "A4 Numeric \n(8 rows, 6 cols)",
                                            "A4 Alpha \n(9 rows, 3 cols)", "A4 Numeric \n(9 rows, 6 cols)"}
                            << QStringList {"A4_alphaC.gif", "A4_numC.gif", "A4_alpha_newC.gif", "A4_num_newC.gif"}
                            << 850;
        const QStringList dlCaptions {"DL Numeric \n(3 rows, 7 cols)", "", "DL Alpha \n(3 rows, 4 cols)", ""};
        const QStringList dlPictures {"dl1a_numC.gif", "", "dl1a_alphaC.gif", ""};
        const QString dlPart = "DL stationery. Please select the type of labels you ";
        QTest::newRow("DL upright") << "DL_v" << dlPart << QList<bool> {true, false, true, false} << dlCaptions
                                    << dlPictures << 600;
        QTest::newRow("DL across") << "DL_h" << dlPart << QList<bool> {true, false, true, false} << dlCaptions
                                   << dlPictures << 2400;
    }
    void labelTypePage()
    {
        QFETCH(QString, stationery);
        QFETCH(QString, part);
        QFETCH(QList<bool>, visible);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, pictures);
        QFETCH(int, width);
        const std::optional<LabelTypePage> page = LabelTypePageOf(stationery);
        QVERIFY(page);
        QCOMPARE(page->stationeryText, u"You are now ready to run your first test lables on "_qs + part
                                           + u"would like to print, and then Press the Test Page button."_qs);
        for (int i = 0; i < 4; ++i) {
            const LabelTypeButton &button = page->buttons[size_t(i)];
            QCOMPARE(button.visible, visible[i]);
            if (!visible[i])
                continue;
            QCOMPARE(button.caption, captions[i]);
            QCOMPARE(button.picture, pictures[i]);
            QCOMPARE(button.pictureWidth, width);
            QCOMPARE(button.pictureHeight, 1200);
        }
        // Plain "DL" is neither DL type, so there is no page for it.
        QVERIFY(!LabelTypePageOf(u"DL"_qs));
    }

    void labelTypeSelection_data()
    {
        // LabelTypeButtonOfLayout looks at the layout alone: 3 → 3, 5 → 2, 4 → 0, 1 → 1, and -1
        // for a layout with no button. SetOptTypeButton also checks the stationery and gives 0
        // when layout and type do not match or the layout is unknown.
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("onSetup");    // SetupStationeryPage
        QTest::addColumn<int>("bySetOptType");
        QTest::newRow("A4 9 x 6") << "A4" << 3 << 3 << 3;
        QTest::newRow("A4 with a DL layout") << "A4" << 5 << 2 << 0;
        QTest::newRow("DL 3 x 7") << "DL_v" << 4 << 0 << 0;
        QTest::newRow("DL 3 x 4") << "DL_h" << 5 << 2 << 2;
        QTest::newRow("DL with an A4 layout") << "DL_v" << 1 << 1 << 0;
        QTest::newRow("unknown layout") << "A4" << 7 << -1 << 0;
    }
    void labelTypeSelection()
    {
        QFETCH(QString, stationery);
        QFETCH(int, layout);
        QFETCH(int, onSetup);
        QFETCH(int, bySetOptType);
        QCOMPARE(LabelTypeButtonOfLayout(int16_t(layout)), onSetup);
        QCOMPARE(SetOptTypeButton(stationery, int16_t(layout)), bySetOptType);
    }

    void labelTypeChoice_data()
    {
        // On A4 the button index is the layout. On DL, button 0 chooses 4 (3 × 7), button 2
        // chooses 5 (3 × 4), and button 1 leaves the layout as it was.
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("layoutBefore");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("A4: the button's index") << "A4" << 0 << 3 << 3 << 9 << 6;
        QTest::newRow("DL: button 0 is 3 x 7") << "DL_v" << 5 << 0 << 4 << 3 << 7;
        QTest::newRow("DL: button 2 is 3 x 4") << "DL_h" << 4 << 2 << 5 << 3 << 4;
        QTest::newRow("DL: button 1 keeps the layout") << "DL_h" << 4 << 1 << 4 << 3 << 7;
    }
    void labelTypeChoice()
    {
        QFETCH(QString, stationery);
        QFETCH(int, layoutBefore);
        QFETCH(int, button);
        QFETCH(int, layout);
        QFETCH(int, rows);
        QFETCH(int, cols);
        TestEnvironment env;
        g_sStationeryType = stationery;
        g_iOptType = int16_t(layoutBefore);
        ChooseLabelType(button);
        QCOMPARE(int(g_iOptType), layout);
        QCOMPARE(int(g_iNoOfRows), rows);
        QCOMPARE(int(g_iNoOfCols), cols);
    }

    void cancelQuestion_data()
    {
        // Page 1's text has one space after the first sentence and the other pages have two. Page
        // 4 asks with the Question icon, the others with Exclamation.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        const QString one = "If you cancel this wizard, none of the settings will be saved. Are you sure you want to cancel?";
        const QString two = "If you cancel this wizard, none of the settings will be saved.  Are you sure you want to cancel?";
        QTest::newRow("page 1, yes") << 1 << int(Msg::Yes) << one << int(Msg::Exclamation);
        QTest::newRow("page 2, no") << 2 << int(Msg::No) << two << int(Msg::Exclamation);
        QTest::newRow("page 4, yes") << 4 << int(Msg::Yes) << two << int(Msg::Question);
        QTest::newRow("page 5, yes") << 5 << int(Msg::Yes) << two << int(Msg::Exclamation);
    }
    void cancelQuestion()
    {
        QFETCH(int, page);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(int, icon);
        TestEnvironment env;
        env.writeIni(u"[Settings]\nPrinter=Office\nOptType=2\n"_qs);
        // Globals are loaded from the INI first and then changed, so a Yes is seen to reload
        // Office and layout 2.
        LoadGlobals();
        g_sPrinter = u"PDF"_qs;
        g_iOptType = 5;
        // The answer is queued before the question is asked.
        env.messages.queue(answer);

        QCOMPARE(ConfirmWizardCancel(page), answer == Msg::Yes);
        QCOMPARE(env.messages.boxes.size(), 1);
        const MsgBoxRecord &box = env.messages.boxes.first();
        QCOMPARE(box.prompt, text);
        QCOMPARE(Msg::iconOf(box.style), icon);
        QCOMPARE(Msg::buttonsOf(box.style), int(Msg::YesNo));
        QCOMPARE(Msg::defaultOf(box.style), int(Msg::DefaultButton2));
        QCOMPARE(box.title, u"Vandrels"_qs);
        QCOMPARE(g_iResponse, answer);
        // Yes reloads the stored settings, while No keeps the wizard's changes.
        QCOMPARE(g_sPrinter, answer == Msg::Yes ? u"Office"_qs : u"PDF"_qs);
        QCOMPARE(int(g_iOptType), answer == Msg::Yes ? 2 : 5);
    }

    // A run's Cancel, or its page 2 reaching no printer, puts back what the wizard opened
    // on, also where the store holds other values, and the rows and columns the pages set;
    // the answer to the question stays. A page outside a run reloads the store.
    void endingPutsBackTheStart_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("Cancel on page 3") << "cancel";
        QTest::newRow("Cancel on page 1, back from page 4") << "back";
        QTest::newRow("no printer on page 2") << "no printer";
    }
    void endingPutsBackTheStart()
    {
        QFETCH(QString, ending);
        TestEnvironment env;
        // The store deliberately differs from the working globals below, so that putting back the
        // start cannot be confused with reloading the store.
        env.writeIni(u"[Settings]\nPrinter=Office\nStationery Type=A4\nPage Size=A4\nOptType=0\nNo Of Fields=3\n"
                     u"[Font Settings]\nFont Name 1=Courier New\n"_qs);
        // What the program works with: a DL 3 x 7 document of two fields, not yet stored.
        g_sPrinter = u"PDF"_qs;
        g_sStationeryType = u"DL_v"_qs;
        g_sPageSize = u"DL"_qs;
        g_iOptType = 4;
        g_iNoOfFields = 2;
        g_asFontName = {u"Arial"_qs, u"Arial"_qs, u"Arial"_qs};
        // Rows and columns come from layout 4, so the snapshot holds what the pages later change.
        SetPageRows(g_iOptType);
        SetPageCols(g_iOptType);
        g_sStationeryCode = u"DL_v"_qs;
        SetCurrentPrinter(u"PDF"_qs);
        // The snapshot covers every global the pages touch, plus the current printer.
        const auto state = [] {
            return QStringList {g_sPrinter, g_sStationeryType, g_sPageSize, QString::number(g_iOptType),
                                QString::number(g_iNoOfFields), QString::number(g_iNoOfRows),
                                QString::number(g_iNoOfCols), g_sStationeryCode, g_asFontName[0],
                                CurrentPrinterName()};
        };
        const QStringList before = state();
        {
            // The run captures the state when it is made; the scope below ends it.
            const PrinterWizardRun run;
            LoadGlobals(); // page 1
            g_sPrinter = u"Office"_qs; // page 2
            ChooseStationery(0); // page 3
            if (ending == u"back"_qs) {
                ChooseLabelType(3); // page 4
                LoadGlobals();      // page 1 again
            }
            SetCurrentPrinter(u"Office"_qs); // as a test page makes its printer current
            // Guards that the pages really changed something, so the equality after the ending
            // means something.
            QVERIFY(state() != before);
            if (ending == u"no printer"_qs) {
                NoPrinterForWizard();
            } else {
                env.messages.queue(Msg::Yes);
                QVERIFY(ConfirmWizardCancel(ending == u"back"_qs ? 1 : 3));
                QCOMPARE(g_iResponse, int(Msg::Yes));
            }
            // The ending restored the start while the run was still alive.
            QCOMPARE(state(), before);
        }
        // The run is over: a page on its own reloads the store.
        env.messages.queue(Msg::Yes);
        // Outside a run, Cancel reloads the store, so the type becomes the stored A4.
        QVERIFY(ConfirmWizardCancel(3));
        QCOMPARE(g_sStationeryType, u"A4"_qs);
    }

    void finishStoresTheChoices()
    {
        TestEnvironment env;
        env.writeIni(u"[Settings]\nPrinter=Office\n"_qs);
        LoadGlobals();
        g_sPrinter = u"PDF"_qs;
        // Option 2 is DL_h and button 0 on DL is layout 4, 3 rows by 7 columns.
        ChooseStationery(2);
        ChooseLabelType(0);
        // Only here do the choices reach the INI, checked line by line below.
        StoreWizardChoices();
        const QString ini = env.iniText();
        for (const char *line : {"Printer=PDF", "Stationery Type=DL_h", "Page Size=DL", "OptType=4", "No Of Fields=3"})
            QVERIFY2(ini.contains(QLatin1String(line)), line);
        QCOMPARE(int(g_iNoOfRows), 3);
        QCOMPARE(int(g_iNoOfCols), 7);
    }

    // Finish fits a document that is not on screen to the stored layout (a print lays it out
    // by its pages), makes none where there is none (the wizard of the start), and a Cancel
    // of the same run afterwards keeps what was stored.
    void finishFitsTheDocument_data()
    {
        // A4 layout 0 holds 24 labels a page, so 21 labels fit one page of 24 tabs, and no
        // document gives no pages.
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("pages");
        QTest::newRow("21 labels of DL 3x7") << 21 << 1;
        QTest::newRow("no document") << 0 << 0;
    }
    void finishFitsTheDocument()
    {
        QFETCH(int, labels);
        QFETCH(int, pages);
        TestEnvironment env;
        env.writeIni(u"[Settings]\nPrinter=PDF\nStationery Type=DL_v\nOptType=4\nNo Of Fields=1\n"_qs);
        LoadGlobals();
        if (labels > 0) {
            FillDocument(labels);
            g_iCurrentPage = 1;
            // The document is laid out on its DL 3 × 7 grid before the run, so Finish has to refit
            // it to A4.
            SetGridLayout();
        }
        const PrinterWizardRun run;
        ChooseStationery(0);
        StoreWizardChoices();
        env.messages.queue(Msg::Yes);
        // Cancel after Finish in the same run keeps the stored A4 choices instead of restoring the
        // run's start.
        QVERIFY(ConfirmWizardCancel(5));
        QCOMPARE(g_iOptType, int16_t(0));
        QCOMPARE(g_sPageSize, u"A4"_qs);
        QCOMPARE(int(g_iNoOfPages), pages);
        QCOMPARE(g_lNoOfTabs, pages * 24);
        QCOMPARE(int(g_iLabelsPerPage), pages > 0 ? 24 : 0);
        // Refitting keeps each label's text in order, a1 to a21.
        for (int n = 1; n <= labels; ++n)
            QCOMPARE(g_asFieldA[n], QStringLiteral("a%1").arg(n));
    }

    // The test page's marks are program state: kept until cleared, and gone with a reset.
    void testPageMarks()
    {
        TestEnvironment env;
        MarkTestPageRow(1, TestPageMark::Cross);
        // A later mark on the same row replaces the earlier one.
        MarkTestPageRow(1, TestPageMark::Tick);
        MarkTestPageRow(4, TestPageMark::Cross);
        // Row 5 is out of range: marking it has no effect and reading it gives None.
        MarkTestPageRow(5, TestPageMark::Tick); // no such row
        QCOMPARE(TestPageRowMark(1), TestPageMark::Tick);
        QCOMPARE(TestPageRowMark(2), TestPageMark::None);
        QCOMPARE(TestPageRowMark(4), TestPageMark::Cross);
        QCOMPARE(TestPageRowMark(5), TestPageMark::None);
        ClearTestPageMarks();
        QCOMPARE(TestPageRowMark(1), TestPageMark::None);
        MarkTestPageRow(2, TestPageMark::Tick);
        // A program reset clears the marks just as ClearTestPageMarks does.
        ResetProgramState();
        QCOMPARE(TestPageRowMark(2), TestPageMark::None);
    }

    // The label-type page and its buttons follow the stationery table: each layout's button
    // chooses that layout back.
    void labelTypeButtonsChooseTheirLayout_data()
    {
        // For each layout, the button LabelTypeButtonOfLayout gives must carry that layout's
        // caption, SetOptTypeButton must agree, and pressing the button must choose the layout
        // again.
        QTest::addColumn<QString>("stationeryType");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("caption");
        QTest::newRow("0") << "A4" << 0 << "A4 Alpha \n(8 rows, 3 cols)";
        QTest::newRow("1") << "A4" << 1 << "A4 Numeric \n(8 rows, 6 cols)";
        QTest::newRow("2") << "A4" << 2 << "A4 Alpha \n(9 rows, 3 cols)";
        QTest::newRow("3") << "A4" << 3 << "A4 Numeric \n(9 rows, 6 cols)";
        QTest::newRow("4") << "DL_v" << 4 << "DL Numeric \n(3 rows, 7 cols)";
        QTest::newRow("5") << "DL_h" << 5 << "DL Alpha \n(3 rows, 4 cols)";
    }
    void labelTypeButtonsChooseTheirLayout()
    {
        QFETCH(QString, stationeryType);
        QFETCH(int, layout);
        QFETCH(QString, caption);
        TestEnvironment env;
        g_sStationeryType = stationeryType;
        const int button = LabelTypeButtonOfLayout(int16_t(layout));
        QCOMPARE(LabelTypePageOf(stationeryType)->buttons.at(size_t(button)).caption, caption);
        QCOMPARE(SetOptTypeButton(stationeryType, int16_t(layout)), button);
        // Starting from a different layout shows that the button set it, rather than leaving it
        // unchanged.
        g_iOptType = int16_t(layout == 0 ? 1 : 0);
        ChooseLabelType(button);
        QCOMPARE(int(g_iOptType), layout);
    }
};

QTEST_MAIN(TestPrinterWizard)
#include "tst_printerwizard.moc"
