#include "core/FieldFonts.h"
#include "core/FieldStyle.h"
#include "core/SettingsKeys.h"
#include "core/MainWindow.h"
#include "document/DocumentWindow.h"
#include "platform/Screen.h"
#include "printing/PrinterFonts.h"
#include "printing/TabReport.h"
#include "printing/FontPage.h"
#include "support/PageScript.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// The 21 keys of "Font Settings" as stored (their names: the model's keys table).
QStringList storedFonts()
{
    QStringList values;
    for (int field = 1; field <= 3; ++field)
        for (int attribute = 0; attribute < 7; ++attribute)
            values << ReadKey(KeyOf(FontSetting(attribute), field), QStringLiteral("<absent>"));
    return values;
}

// Fields A, B and C stored in the fonts that print through Liberation, with styles and
// alignments of every kind.
void storeFonts(TestEnvironment &env, const QString &nameA = QStringLiteral("Arial"), int sizeA = 12)
{
    env.writeIni(QStringLiteral("[Font Settings]\n"
                                "Font Name 1=%1\nFont Size 1=%2\nFont Bold 1=True\nFont Italic 1=False\n"
                                "Font Underline 1=False\nHorizontal Alignment 1=2\nVertical Alignment 1=0\n"
                                "Font Name 2=Times New Roman\nFont Size 2=10\nFont Bold 2=False\nFont Italic 2=True\n"
                                "Font Underline 2=False\nHorizontal Alignment 2=1\nVertical Alignment 2=2\n"
                                "Font Name 3=Courier New\nFont Size 3=9\nFont Bold 3=False\nFont Italic 3=False\n"
                                "Font Underline 3=True\nHorizontal Alignment 3=0\nVertical Alignment 3=1\n")
                     .arg(nameA)
                     .arg(sizeA));
}

QAction *button(QToolBar *bar, int number) { return bar->actions().at(number - 1); }

// Which button of an alignment toolbar is down: 1 to 3, or 0 for none.
int pressed(QToolBar *bar)
{
    for (int i = 1; i <= 3; ++i)
        if (button(bar, i)->isChecked())
            return i;
    return 0;
}

// A place in twips, within a pixel.
void verifyTwips(const QWidget *widget, double left, double top, double width)
{
    QVERIFY2(qAbs(widget->x() - Twips::ToPixelsX(left)) <= 1, qPrintable(widget->objectName()));
    QVERIFY2(qAbs(widget->y() - Twips::ToPixelsY(top)) <= 1, qPrintable(widget->objectName()));
    QVERIFY2(qAbs(widget->width() - Twips::ToPixelsX(width)) <= 1, qPrintable(widget->objectName()));
}

} // namespace

class TestFontPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        g_iNoOfFields = 3;
    }
    void cleanup() { env.reset(); }

    // The preview and the toolbars of the fields in use; field C never gets a horizontal
    // alignment, and no field a vertical one.
    void layout_data()
    {
        QTest::addColumn<int>("fields");
        QTest::newRow("one field") << 1;
        QTest::newRow("two fields") << 2;
        QTest::newRow("three fields") << 3;
    }
    void layout()
    {
        QFETCH(int, fields);
        storeFonts(*env);
        g_iNoOfFields = int16_t(fields);
        FontPage page(FontPageMode::Wizard);
        page.show();

        QCOMPARE(page.windowTitle(), QStringLiteral("Auto Repeat Wizard ..."));
        for (int i = 0; i < 3; ++i) {
            const bool used = i < fields;
            QCOMPARE(page.previewBoxes[i]->isVisible(), used);
            QCOMPARE(page.fieldLabels[i]->isVisible(), used);
            QCOMPARE(page.fieldFrames[i]->isVisible(), used);
            QCOMPARE(page.styleToolbars[i]->isVisible(), used);
            QCOMPARE(page.styleToolbars[i]->isEnabled(), used);
            QCOMPARE(page.horizontalFrames[i]->isVisible(), used && i < 2);
            QVERIFY(!page.verticalFrames[i]->isVisible());
            QCOMPARE(page.fontLists[i]->count() > 0, used);
            QCOMPARE(page.sizeLists[i]->count(), used ? 13 : 0);
            QCOMPARE(page.fieldFrames[i]->palette().color(QPalette::WindowText), used ? QColor(255, 0, 0) : QColor(0, 0, 0));
        }
        QCOMPARE(page.fieldFrames[1]->title(), QStringLiteral("Field B Font ToolBar"));
        QCOMPARE(page.previewBoxes[0]->text(), QStringLiteral("A0001B"));
        verifyTwips(page.fieldLabels[0], 240, 120, 960);
        verifyTwips(page.previewBoxes[0], 240, 317.475, 4935);
        if (fields == 2)
            verifyTwips(page.previewBoxes[1], 240, 1012.425, 4935);
        if (fields == 3) {
            // B starts at A's left edge, C ends at A's right edge; they share A's width.
            verifyTwips(page.previewBoxes[1], 240, 1012.425, 2457.6);
            verifyTwips(page.fieldLabels[2], 2707.5, 814.95, 960);
            verifyTwips(page.previewBoxes[2], 2717.4, 1012.425, 2457.6);
        }
        QCOMPARE(page.noteLabel->text(), QStringLiteral("Note:\nYou will only be able to see the effect of the Vertical "
                                                      "Alignment settings in the preview or the print out."));
        QCOMPARE(button(page.styleToolbars[0], 1)->toolTip(), QStringLiteral("Font Name"));
        QCOMPARE(button(page.styleToolbars[0], 2)->toolTip(), QStringLiteral("Font Size"));
        QCOMPARE(button(page.styleToolbars[1], 4)->toolTip(), QStringLiteral("Italics"));
        QCOMPARE(button(page.styleToolbars[2], 4)->toolTip(), QStringLiteral("Italic"));
        QCOMPARE(button(page.styleToolbars[0], 5)->toolTip(), QStringLiteral("Under Line"));
        QVERIFY(env->messages.boxes.isEmpty());
    }

    // At open the stored styles are the buttons pressed, the stored fonts, sizes and
    // alignments the preview; bold, italic and underline show in the preview once toggled.
    void openingShowsTheStoredStyles()
    {
        storeFonts(*env);
        FontPage page(FontPageMode::Wizard);
        QCOMPARE(page.fontLists[0]->currentText(), QStringLiteral("Arial"));
        QCOMPARE(page.fontLists[1]->currentText(), QStringLiteral("Times New Roman"));
        QCOMPARE(page.fontLists[2]->currentText(), QStringLiteral("Courier New"));
        QCOMPARE(QFontInfo(page.previewBoxes[1]->font()).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(page.sizeLists[0]->currentText(), QStringLiteral("12"));
        QCOMPARE(page.previewBoxes[0]->font().pointSize(), 12);
        QVERIFY(button(page.styleToolbars[0], 3)->isChecked());
        QVERIFY(!page.previewBoxes[0]->font().bold());
        QVERIFY(button(page.styleToolbars[1], 4)->isChecked());
        QVERIFY(button(page.styleToolbars[2], 5)->isChecked());
        QCOMPARE(pressed(page.horizontalToolbars[0]), 2); // value 2 presses "Centre"
        QCOMPARE(pressed(page.horizontalToolbars[1]), 3); // value 1 presses "Right"
        QCOMPARE(pressed(page.horizontalToolbars[2]), 1);
        QCOMPARE(pressed(page.verticalToolbars[0]), 1);
        QCOMPARE(pressed(page.verticalToolbars[1]), 3);
        QCOMPARE(page.previewBoxes[0]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(page.previewBoxes[1]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QVERIFY(!page.finishButton->isEnabled());
        QVERIFY(page.nextButton->isEnabled());
    }

    // The buttons write their values into the field styles the page edits (the program
    // state takes them on Next or Finish) and the preview.
    void buttons()
    {
        storeFonts(*env);
        FontPage page(FontPageMode::Wizard);
        const FieldStyle &edited = FontPageStyle();
        button(page.horizontalToolbars[1], 2)->trigger();
        QCOMPARE(edited.horizontalAlignment[1], 2);
        QCOMPARE(page.previewBoxes[1]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(pressed(page.horizontalToolbars[1]), 2);
        button(page.horizontalToolbars[0], 3)->trigger();
        QCOMPARE(edited.horizontalAlignment[0], 1);

        button(page.styleToolbars[1], 3)->trigger(); // not bold: twice leaves it not bold
        QVERIFY(page.previewBoxes[1]->font().bold());
        QVERIFY(edited.fontBold[1]);
        button(page.styleToolbars[1], 3)->trigger();
        QVERIFY(!page.previewBoxes[1]->font().bold());
        QVERIFY(!edited.fontBold[1]);
        button(page.styleToolbars[2], 4)->trigger();
        QVERIFY(edited.fontItalic[2]);
        QVERIFY(page.previewBoxes[2]->font().italic());

        page.fontLists[2]->setCurrentText(QStringLiteral("Liberation Serif"));
        QCOMPARE(page.previewBoxes[2]->font().family(), QStringLiteral("Liberation Serif"));
        page.sizeLists[2]->setCurrentText(QStringLiteral("16"));
        QCOMPARE(page.previewBoxes[2]->font().pointSize(), 16);
        QCOMPARE(edited.fontName[2], QStringLiteral("Courier New")); // the lists do not touch the styles
        QCOMPARE(edited.fontSize[2], 9);
    }

    // A stored font the printer does not offer selects the printer's font; a stored size
    // outside 8 to 20 selects 8 and leaves 8 in the field style the page edits.
    void unknownFontAndSize()
    {
        storeFonts(*env, QStringLiteral("No Such Font"), 25);
        FontPage page(FontPageMode::Wizard);
        QCOMPARE(page.fontLists[0]->currentText(), QFontInfo(QApplication::font()).family());
        QCOMPARE(page.fontLists[0]->findText(QStringLiteral("No Such Font")), -1);
        QCOMPARE(page.sizeLists[0]->currentText(), QStringLiteral("8"));
        QCOMPARE(FontPageStyle().fontSize[0], 8);
    }

    // The platform tags a family that several foundries make with the foundry.
    void plainFamilyName_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("plain");
        QTest::newRow("foundry with a blank") << "Nimbus Sans [URW ]" << "Nimbus Sans";
        QTest::newRow("foundry") << "C059 [UKWN]" << "C059";
        QTest::newRow("plain") << "Liberation Sans" << "Liberation Sans";
        QTest::newRow("no family before") << "[URW]" << "[URW]";
        QTest::newRow("not closed") << "Odd [Name" << "Odd [Name";
    }
    void plainFamilyName()
    {
        QFETCH(QString, family);
        QFETCH(QString, plain);
        QCOMPARE(PlainFamilyName(family), plain);
    }

    // Each family is listed once under its plain name, also where several foundries make
    // it; a name stored with its foundry (as earlier runs stored it) is chosen under its
    // plain name, and the plain name is what Finish stores.
    void familiesOfSeveralFoundries()
    {
        QString tagged;
        for (const QString &family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family) && family.endsWith(u']'))
                tagged = family;
        if (tagged.isEmpty())
            QSKIP("no font family here is made by several foundries");
        const QString plain = PlainFamilyName(tagged);

        storeFonts(*env, tagged);
        PageScript script;
        script.on(FontPage::kObjectName, [&](QDialog *p) {
            auto *page = static_cast<FontPage *>(p);
            QStringList listed;
            for (int row = 0; row < page->fontLists[0]->count(); ++row)
                listed << page->fontLists[0]->itemText(row);
            QCOMPARE(listed.filter(QStringLiteral("[")).join(u','), QString());
            QCOMPARE(listed.count(plain), 1);
            QCOMPARE(listed.removeDuplicates(), 0);
            QCOMPARE(page->fontLists[0]->currentText(), plain);
            QTest::mouseClick(page->finishButton, Qt::LeftButton);
        });
        script.start();
        ShowFontPageModal(FontPageMode::Dialog);
        QVERIFY(script.finished());
        QCOMPARE(ReadKey(KeyOf(FontSetting::Name, 1)), plain);
    }

    // Finish and Next store the choices; opened and confirmed without a click, the stored
    // fonts stay exactly as they were; Cancel and Previous store nothing.
    void leaving_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("stores");
        QTest::addColumn<int>("result");
        QTest::newRow("wizard, Next") << false << "cmdNext" << true << int(FontPageResult::Next);
        QTest::newRow("wizard, Previous") << false << "cmdPrevious" << false << int(FontPageResult::Previous);
        QTest::newRow("wizard, Cancel") << false << "cmdCancel" << false << int(FontPageResult::Cancelled);
        QTest::newRow("dialog, Finish") << true << "cmdFinish" << true << int(FontPageResult::Finished);
        QTest::newRow("dialog, Cancel") << true << "cmdCancel" << false << int(FontPageResult::Cancelled);
    }
    void leaving()
    {
        QFETCH(bool, dialog);
        QFETCH(QString, way);
        QFETCH(bool, stores);
        QFETCH(int, result);

        storeFonts(*env);
        const QStringList before = storedFonts();
        QCOMPARE(before.count(QStringLiteral("<absent>")), 0);

        // Confirmed without a click: nothing changes.
        PageScript untouched;
        untouched.on(FontPage::kObjectName, [&](QDialog *p) {
            if (way == "cmdCancel")
                env->messages.queue({Msg::Yes});
            QTest::mouseClick(p->findChild<QPushButton *>(way), Qt::LeftButton);
        });
        untouched.start();
        QCOMPARE(int(ShowFontPageModal(dialog ? FontPageMode::Dialog : FontPageMode::Wizard)), result);
        QVERIFY(untouched.finished());
        QCOMPARE(storedFonts(), before);

        // With a new font, size and style for field B.
        env->messages.boxes.clear();
        PageScript changed;
        changed.on(FontPage::kObjectName, [&](QDialog *p) {
            auto *page = static_cast<FontPage *>(p);
            QCOMPARE(page->nextButton->isEnabled(), !dialog);
            QCOMPARE(page->previousButton->isEnabled(), !dialog);
            QCOMPARE(page->finishButton->isEnabled(), dialog);
            page->fontLists[1]->setCurrentText(QStringLiteral("Liberation Mono"));
            page->sizeLists[1]->setCurrentText(QStringLiteral("14"));
            button(page->styleToolbars[1], 5)->trigger();
            if (way == "cmdCancel") { // No keeps the page open
                env->messages.queue({Msg::No, Msg::Yes});
                QTest::mouseClick(page->cancelButton, Qt::LeftButton);
                QVERIFY(page->isVisible());
            }
            QTest::mouseClick(page->findChild<QPushButton *>(way), Qt::LeftButton);
        });
        changed.start();
        ShowFontPageModal(dialog ? FontPageMode::Dialog : FontPageMode::Wizard);
        QVERIFY(changed.finished());
        QStringList expected = before;
        if (stores) {
            expected[7] = QStringLiteral("Liberation Mono");
            expected[8] = QStringLiteral("14");
            expected[11] = QStringLiteral("True");
        }
        QCOMPARE(storedFonts(), expected);
        if (way == "cmdCancel") {
            QCOMPARE(env->messages.boxes.size(), 2);
            QCOMPARE(env->messages.boxes[0].prompt,
                     QStringLiteral("If you cancel this wizard, none of the settings will be saved.  Are you sure you "
                                    "want to cancel?"));
            QCOMPARE(env->messages.boxes[0].style, int(Msg::YesNo) | Msg::Exclamation | Msg::DefaultButton2);
        }

        // Printing takes the stored fonts.
        LoadFontSettings();
        TabReport report;
        report.FormatFields(3, 3, 0);
        QCOMPARE(report.fldField2.FontName, stores ? QStringLiteral("Liberation Mono") : QStringLiteral("Times New Roman"));
        QCOMPARE(report.fldField2.FontSize, stores ? 14.0f : 10.0f);
    }

    // A page left without storing leaves the program state as it was, agreeing with the
    // file: the document window and printing then show the same styles.
    void leftUnstoredKeepsTheState_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("way");
        QTest::newRow("wizard, Cancel") << false << "cmdCancel";
        QTest::newRow("wizard, Previous") << false << "cmdPrevious";
        QTest::newRow("dialog, Cancel") << true << "cmdCancel";
    }
    void leftUnstoredKeepsTheState()
    {
        QFETCH(bool, dialog);
        QFETCH(QString, way);
        storeFonts(*env);
        LoadFontSettings();
        const FieldStyle before = g_state.style;

        PageScript script;
        script.on(FontPage::kObjectName, [&](QDialog *p) {
            auto *page = static_cast<FontPage *>(p);
            button(page->styleToolbars[0], 3)->trigger(); // field A: bold off
            button(page->styleToolbars[2], 4)->trigger(); // field C: italic on
            button(page->horizontalToolbars[0], 3)->trigger(); // field A: right
            button(page->verticalToolbars[1], 1)->trigger(); // field B: top
            if (way == "cmdCancel")
                env->messages.queue({Msg::Yes});
            QTest::mouseClick(page->findChild<QPushButton *>(way), Qt::LeftButton);
        });
        script.start();
        ShowFontPageModal(dialog ? FontPageMode::Dialog : FontPageMode::Wizard);
        QVERIFY(script.finished());

        for (int i = 0; i < 3; ++i) {
            QCOMPARE(g_abFontBold[i], before.fontBold[i]);
            QCOMPARE(g_abFontItalic[i], before.fontItalic[i]);
            QCOMPARE(g_aiHorizontalAlignment[i], before.horizontalAlignment[i]);
            QCOMPARE(g_aiVerticalAlignment[i], before.verticalAlignment[i]);
            const FieldFont stored = StoredFieldFont(i + 1);
            QCOMPARE(g_abFontBold[i], stored.bold);
            QCOMPARE(g_abFontItalic[i], stored.italic);
            QCOMPARE(g_aiHorizontalAlignment[i], stored.horizontalAlignment);
        }
        QVERIFY(g_abFontBold[0]);
        QCOMPARE(g_aiHorizontalAlignment[0], 2);
    }

    // Without a printer the page still opens, after the printer messages, in its designed
    // state.
    void noPrinter()
    {
        env.reset();
        env = std::make_unique<TestEnvironment>(QStringList());
        g_iNoOfFields = 2;
        FontPage page(FontPageMode::Wizard);
        QStringList prompts;
        for (const MsgBoxRecord &box : env->messages.boxes) {
            prompts << box.prompt;
            QCOMPARE(box.style, int(Msg::OKOnly | Msg::Critical));
        }
        QCOMPARE(prompts, QStringList({"Printer error.  Please check the printer.\nCalled from Sub: FillFontType",
                                       "Printer error.  Please check the printer.\nCalled from Sub: FillFontSize",
                                       "Problem getting printer information from the system. Make sure the printer "
                                       "is set up correctly.\nCalled from Sub: Load Wizard 7"}));
        QVERIFY(g_bPrinterError);
        QVERIFY(page.finishButton->isEnabled());
        QCOMPARE(page.fontLists[0]->count(), 0);
        QCOMPARE(page.cursor().shape(), Qt::ArrowCursor);
    }

    // The toolbar's "Font Setup": Finish only, then the document window is built anew in
    // the new fonts, on the same page.
    void fromTheToolbar()
    {
        storeFonts(*env);
        LoadGlobals();
        g_iNoOfFields = 1;
        auto *main = static_cast<MainWindow *>(ShowMainWindow());
        g_iOptType = 0;
        g_lNoOfTabs = 48;
        for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            field->redim(1, 48);
        g_asFieldA[30] = QStringLiteral("on page two");
        g_iCurrentPage = 2;
        LoadDocumentWindow();

        PageScript script;
        script.on(FontPage::kObjectName, [](QDialog *p) {
            auto *page = static_cast<FontPage *>(p);
            QVERIFY(page->finishButton->isEnabled());
            QVERIFY(!page->nextButton->isEnabled());
            QVERIFY(!page->previousButton->isEnabled());
            page->fontLists[0]->setCurrentText(QStringLiteral("Liberation Serif"));
            button(page->horizontalToolbars[0], 3)->trigger();
            QTest::mouseClick(page->finishButton, Qt::LeftButton);
        });
        script.start();
        QAction *fontSetup = main->findChild<QToolBar *>(QStringLiteral("Toolbar2"))->actions().at(17);
        QVERIFY(fontSetup->isEnabled());
        fontSetup->trigger();
        QVERIFY(script.finished());

        QCOMPARE(g_iCurrentPage, 2);
        QLineEdit *box = main->findChild<DocumentWindow *>()->box(1, 6);
        QCOMPARE(box->text(), QStringLiteral("on page two"));
        QCOMPARE(box->font().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
};

QTEST_MAIN(TestFontPage)
#include "tst_fontpage.moc"
