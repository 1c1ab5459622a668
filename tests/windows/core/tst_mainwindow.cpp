/*
 * Drives the program's main window through its menus, toolbar, keyboard shortcuts, help command,
 * status bar and the New, Open, Import, Save, Export, Print and Exit commands. Message boxes are
 * answered by env.messages.answerer and recorded in env.messages.boxes, and file dialogs are
 * answered by ScriptedFileDialogs. The document lives in globals such as g_asFieldA,
 * g_iCurrentPage, g_sFileName and g_bDirty: show() fills them and reloads the document window from
 * them, and tests check both the widgets and the globals. initTestCase loads the globals once,
 * routes the program-end and help-opener hooks into counters and creates an empty help file. init
 * clears the records and counters before each test and shows the main window again if a test
 * closed it.
 */
#include "core/MainWindow.h"
#include "core/StatusBarPanels.h"
#include "core/Stationery.h"
#include "core/StatusBar.h"
#include "core/GlobalSettings.h"
#include "files/DocumentCommands.h"
#include "files/OpenRoad.h"
#include "document/PageOperations.h"
#include "document/DocumentWindow.h"
#include "platform/FileDialog.h"
#include "platform/Help.h"
#include "printing/FontPage.h"
#include "printing/MarginSetupDialog.h"
#include "printing/PrintTarget.h"
#include "support/ModalScript.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using Texts = QList<QStringList>;

class TestMainWindow : public QObject
{
    Q_OBJECT

    TestEnvironment env;
    // Counts calls of the program-end hook installed in initTestCase; exitQuestion expects exactly
    // one when the close is accepted.
    int programEnds = 0;
    // The URLs handed to the help-opener hook, in order.
    QList<QUrl> helpOpened;
    // What the help-opener hook returns; false acts as if no viewer could open the file.
    bool viewerAnswer = true;

    // The cast assumes the program's main widget is a MainWindow.
    static MainWindow *main() { return static_cast<MainWindow *>(MainWindowWidget()); }
    // A caption as shown, without the "&" that marks its keyboard letter.
    static QString withoutLetter(QString caption) { return caption.remove(u'&'); }
    // The first DocumentWindow found under the main window, so it reflects whichever page is
    // currently loaded.
    static DocumentWindow *doc() { return main()->findChild<DocumentWindow *>(); }
    static QToolBar *toolbar() { return main()->findChild<QToolBar *>(QStringLiteral("Toolbar2")); }
    static QString panelText(const StatusBarPanels *bar, int n)
    {
        // Status bar panels are labels named Panel1, Panel2 and so on; panel 4 holds the page text
        // and panel 5 the label count.
        return bar->findChild<QLabel *>(QStringLiteral("Panel%1").arg(n))->text();
    }

    // Keyboard tests need the main window active; the test fails if it never becomes active.
    static void activate()
    {
        QWidget *window = ShowMainWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // Page `page` of a layout-0 document of `pages` pages whose first labels hold `texts`.
    static void show(int16_t pages, int16_t page, const Texts &texts = {}, int16_t fields = 1)
    {
        g_bCanSaveLabels = false;
        UnloadDocumentWindow();
        g_bCanSaveLabels = true;
        g_iOptType = 0;
        g_iNoOfFields = fields;
        // Layout 0 has 24 labels per page, so 3 pages make 72 labels; refusedOpenKeepsTheDocument
        // relies on the same figure (4 pages, 96 tabs).
        g_lNoOfTabs = int32_t(pages) * 24;
        for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            field->redim(1, g_lNoOfTabs);
        for (int label = 1; label <= texts.size(); ++label) {
            // value() yields an empty string for a missing entry, so {"Label"} sets only field A
            // of label 1.
            g_asFieldA[label] = texts[label - 1].value(0);
            g_asFieldB[label] = texts[label - 1].value(1);
        }
        g_iCurrentPage = page;
        LoadDocumentWindow();
        // Cleared after loading, so every test starts from an unchanged document whatever the load
        // did.
        g_bDirty = false;
    }

    QString path(const QString &name) const { return env.programFolder() + name; }

    static QString fileText(const QString &file)
    {
        QFile f(file);
        // An unreadable or missing file reads as empty, so a contains() check fails instead of
        // stopping the test.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Closes every modal window that opens while it lives (the page set-up, the preview).
    struct ModalCloser
    {
        QTimer timer;
        ModalCloser()
        {
            // The timer also fires inside the nested event loop of a modal dialog, which is how a
            // dialog opened by a command gets closed while that command waits for it.
            QObject::connect(&timer, &QTimer::timeout, [] {
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
            });
            // Polls every 10 ms for an active modal widget.
            timer.start(10);
        }
    };

    // Only the save question counts, so other boxes a command shows do not change the expected
    // counts.
    QList<MsgBoxRecord> questions() const
    {
        QList<MsgBoxRecord> found;
        for (const MsgBoxRecord &box : env.messages.boxes)
            if (box.prompt == QStringLiteral("Do you want to save the current document?"))
                found << box;
        return found;
    }

private slots:
    void initTestCase()
    {
        LoadGlobals();
        // Saved and exported documents go to the test environment's program folder, which path()
        // also uses.
        g_sLablesPath = env.programFolder();
        g_sImagesPath = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");
        g_bAskBeforeDelete = false;
        MainWindow::SetProgramEnd([this] { ++programEnds; });
        Help::SetOpenerForTests([this](const QUrl &url) {
            helpOpened << url;
            return viewerAnswer;
        });
        // Opening for writing creates an empty help file, so help finds a file unless a test
        // removes it.
        QFile helpFile(App::Path() + QStringLiteral("/help70.chm"));
        QVERIFY(helpFile.open(QIODevice::WriteOnly));
        activate();
        // No document is open yet: the page count is stored empty, not 0.
        QCOMPARE(ReadSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("No Of Pages"),
                             QStringLiteral("unset")),
                 QString());
        QCOMPARE(main()->windowTitle(), QStringLiteral("Vandrels"));
    }

    // Resets everything a test may have changed in the shared records, so checks on boxes, beeps,
    // help calls and program ends see only the current test.
    void init()
    {
        env.messages.boxes.clear();
        env.messages.beeps = 0;
        env.messages.answerer = {};
        programEnds = 0;
        helpOpened.clear();
        g_sFileName.clear();
        g_bDirty = false;
        // exitQuestion closes the main window when a row ends the program, so it is shown and
        // activated again here.
        if (!main()->isVisible())
            activate();
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // The shortcut is compared in portable text such as "Ctrl+N"; an empty string means the
        // item has none.
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("available");
        const auto row = [](const char *menu, const char *name, const char *caption, const char *shortcut,
                            bool available = true) {
            // The action's object name also names the data row.
            QTest::newRow(name) << menu << name << caption << shortcut << available;
        };
        row("mnuFile", "mnuNew", "New", "Ctrl+N");
        row("mnuFile", "mnuOpen", "Open", "Ctrl+O");
        row("mnuFile", "mnuSave", "Save", "Ctrl+S");
        row("mnuFile", "mnuSaveAs", "Save as ...", "");
        row("mnuFile", "mnuImport", "Import", "");
        row("mnuFile", "mnuExport", "Export", "");
        row("mnuFile", "mnuPgSetup", "Page Setup", "");
        row("mnuFile", "mnuPrinterSetup", "Printer Setup", "");
        row("mnuFile", "mnuMarginSetup", "Margin Setup", "Ctrl+M");
        row("mnuFile", "mnuPreview", "Preview", "");
        row("mnuFile", "mnuPrint", "Print", "Ctrl+P");
        row("mnuFile", "mnuPrintPage", "Print Current Page", "Ctrl+R");
        row("mnuFile", "mnuExit", "Exit", "");
        row("mnuData", "mnuFirstPage", "First Page", "");
        row("mnuData", "mnuPreviousPage", "Previous Page", "");
        row("mnuData", "mnuNextPage", "Next Page", "");
        row("mnuData", "mnuLastPage", "Last Page", "");
        row("mnuData", "mnuNewPage", "New Page", "Shift+Ins");
        row("mnuData", "mnuDeletePage", "Delete Page", "Shift+Del");
        row("mnuTools", "mnuAutoRepWiz", "AutoRepeat Wizard", "Ctrl+W");
        row("mnuTools", "mnuPrinterSetupWiz", "Printer Setup Wizard", "");
        row("mnuTools", "mnuDeleteEmpries", "Delete Empty Tabs", "Ctrl+D");
        row("mnuTools", "mnuOptions", "Options ...", "", true);
        row("mnuHelp", "mnuVandreHelp", "Vandrelix Help", "F1");
        row("mnuHelp", "mnuabout", "About ...", "", true);
    }
    void menuItems()
    {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, available);
        auto *action = main()->findChild<QAction *>(name);
        QVERIFY(action);
        auto *owner = main()->findChild<QMenu *>(menu);
        QVERIFY(owner);
        // The item must sit in the named menu and not only exist somewhere under the main window.
        QVERIFY(owner->actions().contains(action));
        // The caption is compared without its "&", so moving the keyboard letter does not break
        // this check.
        QCOMPARE(withoutLetter(action->text()), caption);
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
        QCOMPARE(action->isEnabled(), available);
    }

    void menuOrder()
    {
        // Separators are listed by their object names too, so every separator needs exactly the
        // name given here.
        const QList<QPair<QString, QStringList>> menus = {
            {"File", {"mnuNew", "mnuOpen", "mnuSave", "mnuSaveAs", "mnusep1", "mnuImport", "mnuExport", "sep7",
                      "mnuPgSetup", "mnuPrinterSetup", "mnuMarginSetup", "sep8", "mnuPreview", "mnuPrint",
                      "mnuPrintPage", "mnuSep2", "mnuExit"}},
            {"Data", {"mnuFirstPage", "mnuPreviousPage", "mnuNextPage", "mnuLastPage", "mnusep3", "mnuNewPage",
                      "mnuDeletePage"}},
            {"Tools", {"mnuAutoRepWiz", "mnuPrinterSetupWiz", "mnuDeleteEmpries", "mnusep4", "mnuOptions"}},
            {"Help", {"mnuVandreHelp", "mnusep5", "mnuabout"}},
        };
        const QList<QAction *> bar = main()->menuBar()->actions();
        // The menu bar must hold exactly four titles, in the order File, Data, Tools, Help.
        QCOMPARE(bar.size(), menus.size());
        for (qsizetype i = 0; i < menus.size(); ++i) {
            QCOMPARE(withoutLetter(bar[i]->text()), menus[i].first);
            QStringList names;
            for (const QAction *item : bar[i]->menu()->actions())
                names << item->objectName();
            QCOMPARE(names, menus[i].second);
        }
    }

    // Every menu and menu item has one keyboard letter, and no letter serves twice in the
    // menu bar or in one menu.
    void menuLetters()
    {
        const auto letters = [](const QList<QAction *> &actions) {
            QStringList taken;
            for (const QAction *action : actions) {
                if (action->isSeparator())
                    continue;
                const QString text = action->text();
                const qsizetype at = text.indexOf(u'&');
                // Requires exactly one "&" in each caption, and not as its last character, so it
                // marks a real letter.
                QVERIFY2(at >= 0 && at + 1 < text.size() && text.indexOf(u'&', at + 1) < 0, qPrintable(text));
                // Letters are compared in lower case, so "&File" and "&find" in the same menu
                // would clash.
                const QString letter = text.at(at + 1).toLower();
                QVERIFY2(!taken.contains(letter), qPrintable(text));
                taken << letter;
            }
        };
        // The menu-bar titles are checked as one group and each menu's items as another, so a
        // letter may repeat between different menus.
        const QList<QAction *> bar = main()->menuBar()->actions();
        letters(bar);
        for (const QAction *menu : bar)
            letters(menu->menu()->actions());
    }

    // The menus from the keyboard with the cursor in a label: Alt and a menu's letter, or
    // F10, open the menu; an Alt+letter that no menu takes does nothing. The label keeps its
    // text either way.
    void menuKeysFromALabelBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("menu"); // the menu that opens; empty: none
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "mnuFile";
        QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier) << "mnuData";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << int(Qt::AltModifier) << "mnuTools";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << int(Qt::AltModifier) << "mnuHelp";
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "mnuFile";
        QTest::newRow("unused Alt+Q") << int(Qt::Key_Q) << int(Qt::AltModifier) << "";
        QTest::newRow("unused Alt+Shift+Q") << int(Qt::Key_Q) << int(Qt::AltModifier | Qt::ShiftModifier) << "";
        QTest::newRow("Alt+X of a menu item") << int(Qt::Key_X) << int(Qt::AltModifier) << "";
    }
    void menuKeysFromALabelBox()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, menu);
        // One page whose first label holds "Label" in field A.
        show(1, 1, {{"Label"}});
        activate();
        QLineEdit *box = doc()->box(1, 1);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // With the cursor inside the text, a key that reached the box as typing would change
        // "Label".
        box->setCursorPosition(2);
        // Cleared after focusing, so any edit caused by the key shows in the flag.
        g_bDirty = false;

        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QWidget *popup = QApplication::activePopupWidget();
        // The menu that opened is identified by its popup's object name; it is closed right away
        // so the next row starts with no menu open.
        const QString opened = popup ? popup->objectName() : QString();
        if (popup)
            popup->close();
        QCOMPARE(opened, menu);
        QCOMPARE(box->text(), QStringLiteral("Label"));
        QVERIFY(!g_bDirty);
    }

    // Alt pressed and let go alone marks the first menu; the arrow keys and Enter go on from there.
    void altAloneReachesTheMenuBar()
    {
        show(1, 1, {{"Label"}});
        activate();
        QLineEdit *box = doc()->box(1, 1);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());

        QMenuBar *bar = main()->menuBar();
        // The first title shows the highlight, as an open menu's title does.
        const auto marked = [bar] {
            // Grabs only the first title's rectangle from the menu bar.
            const QRect title = bar->actionGeometry(bar->actions().constFirst());
            const QImage image = bar->grab(title).toImage();
            const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    pixels += image.pixelColor(x, y).rgb() == highlight;
            // Counts as marked when more than a third of the title's pixels are exactly the
            // palette's highlight colour; a 40 x 20 title needs more than 266 such pixels.
            return pixels > image.width() * image.height() / 3;
        };
        // Checked before Alt is pressed, so the check below cannot pass on a title that was
        // already highlighted.
        QVERIFY(!marked());

        // Sends Alt with nothing else, as a press and release of Alt alone.
        QTest::keyClick(box, Qt::Key_Alt, Qt::AltModifier);

        // The first menu is marked but not opened: there is still no popup.
        QCOMPARE(bar->activeAction(), bar->actions().constFirst());
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(marked());
        // After Alt the menu bar holds the focus, so the keys go to whatever widget has it; Right
        // moves from File to Data and Return opens Data.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget *popup = QApplication::activePopupWidget();
        const QString opened = popup ? popup->objectName() : QString();
        if (popup)
            popup->close();
        QCOMPARE(opened, QStringLiteral("mnuData"));
        QCOMPARE(box->text(), QStringLiteral("Label"));
    }

    void toolbarButtons()
    {
        const QList<QPair<int, QString>> tips = {
            {1, "New File"},       {2, "Open File"},  {3, "Save File"},     {5, "Print the current page"},
            {6, "Print File"},     {7, "Preview"},    {9, "First Page"},    {10, "Previous Page"},
            {11, "Next Page"},     {12, "Last Page"}, {14, "Insert New Page"}, {15, "Delete Page"},
            {16, "Stationery"},    {18, "Font Setup"}, {19, "Margin Setup"},
        };
        const QList<QAction *> actions = toolbar()->actions();
        // 19 actions, each with its 1-based position in data(); positions 8 and 13 are separators.
        QCOMPARE(actions.size(), 19);
        for (int position = 1; position <= 19; ++position) {
            QAction *action = actions[position - 1];
            QCOMPARE(action->data().toInt(), position);
            QCOMPARE(action->isSeparator(), position == 8 || position == 13);
        }
        // Positions 4 and 17 are not listed, so their tooltips and icons are not checked.
        for (const auto &[position, tip] : tips) {
            QCOMPARE(actions[position - 1]->toolTip(), tip);
            QVERIFY(!actions[position - 1]->icon().isNull());
        }
        // Indexes 17 and 18 are positions 18 (Font Setup) and 19 (Margin Setup).
        QVERIFY(actions[17]->isEnabled());
        QVERIFY(actions[18]->isEnabled());
        // A command of both is one action, in its menu and on the toolbar.
        const QList<QPair<int, QString>> shared = {
            {1, "mnuNew"},        {2, "mnuOpen"},     {3, "mnuSave"},          {5, "mnuPrintPage"},
            {6, "mnuPrint"},      {7, "mnuPreview"},  {9, "mnuFirstPage"},     {10, "mnuPreviousPage"},
            {11, "mnuNextPage"},  {12, "mnuLastPage"}, {14, "mnuNewPage"},     {15, "mnuDeletePage"},
            {19, "mnuMarginSetup"},
        };
        for (const auto &[position, item] : shared) {
            QAction *menuItem = main()->findChild<QAction *>(item);
            QCOMPARE(actions[position - 1], menuItem);
            // Each shared action shows its icon on the toolbar only, not in the menu.
            QVERIFY(!menuItem->isIconVisibleInMenu());
        }
    }

    // The toolbar dispatches on the clicked button's position.
    void toolbarDispatch_data()
    {
        // Each row starts from page 2 of 3 and gives the page and page count expected afterwards.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::newRow("first page") << 9 << 1 << 3;
        QTest::newRow("previous page") << 10 << 1 << 3;
        QTest::newRow("next page") << 11 << 3 << 3;
        QTest::newRow("last page") << 12 << 3 << 3;
        // Inserting a page makes the new page, the fourth, current.
        QTest::newRow("insert new page") << 14 << 4 << 4;
        // Deleting page 2 of 3 leaves page 1 of 2 showing.
        QTest::newRow("delete page") << 15 << 1 << 2;
        // Gaps, separators, unnamed positions and positions past the end must change nothing.
        QTest::newRow("gap") << 4 << 2 << 3;
        QTest::newRow("separator") << 8 << 2 << 3;
        QTest::newRow("other gap") << 17 << 2 << 3;
        QTest::newRow("no such button") << 20 << 2 << 3;
    }
    void toolbarDispatch()
    {
        QFETCH(int, position);
        QFETCH(int, page);
        QFETCH(int, pages);
        show(3, 2);
        const QList<QAction *> actions = toolbar()->actions();
        // Named, non-separator positions are clicked as real toolbar buttons; separators, unnamed
        // actions and positions past the last action go straight to ToolbarButtonClick.
        if (position <= actions.size() && !actions[position - 1]->isSeparator()
            && actions[position - 1]->objectName().size()) {
            auto *button = qobject_cast<QToolButton *>(toolbar()->widgetForAction(actions[position - 1]));
            QVERIFY(button);
            button->click();
        } else {
            main()->ToolbarButtonClick(position);
        }
        QCOMPARE(int(g_iCurrentPage), page);
        QCOMPARE(int(g_iNoOfPages), pages);
        QVERIFY(main()->isDocumentWindowLoaded());
        // The document window is named after the page it shows.
        QCOMPARE(doc()->objectName(), QString::number(page));
    }

    // Toolbar "Stationery" returns to page 1 after the page set-up closes, also when it
    // was cancelled, keeping the labels; the menu item leaves the page as it was.
    void stationeryReturnsToPageOne()
    {
        show(3, 3);
        // Field A of label 2 on page 3 is label (3 - 1) * 24 + 2 = 50, checked below.
        doc()->box(1, 2)->setText(QStringLiteral("typed"));
        // Closes the page set-up the Stationery button opens; it stays alive until the end of this
        // test, so it also closes the dialog the menu item opens.
        ModalCloser closer;
        main()->ToolbarButtonClick(16);
        QCOMPARE(int(g_iCurrentPage), 1);
        QVERIFY(main()->isDocumentWindowLoaded());
        QVERIFY(!g_bGridLoaded);
        QCOMPARE(g_asFieldA[50], QStringLiteral("typed"));

        show(3, 3);
        // The menu item reaches the page set-up without the return to page 1, so page 3 stays
        // current.
        main()->findChild<QAction *>(QStringLiteral("mnuPgSetup"))->trigger();
        QCOMPARE(int(g_iCurrentPage), 3);
    }

    // The commands' keys work while a label box has the focus, also those a text box
    // claims for itself (Shift+Ins pastes, Shift+Del cuts).
    void shortcutsFromALabelBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("helpCalls");
        QTest::addColumn<bool>("textKept"); // the box's text neither pasted over nor cut
        // From page 2 of 3: Shift+Ins adds a page and leaves the text alone.
        QTest::newRow("Shift+Ins adds a page") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << 4 << 0 << true;
        QTest::newRow("Shift+Del deletes the page") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << 2 << 0 << false;
        // Only label 5 of page 2 holds text, and after the empty tabs are removed it fits on one
        // page.
        QTest::newRow("Ctrl+D deletes empty tabs") << int(Qt::Key_D) << int(Qt::ControlModifier) << 1 << 0 << false;
        // The save question is answered No, so New starts a one-page document.
        QTest::newRow("Ctrl+N starts a new document") << int(Qt::Key_N) << int(Qt::ControlModifier) << 1 << 0 << false;
        QTest::newRow("F1 opens the help") << int(Qt::Key_F1) << int(Qt::NoModifier) << 3 << 1 << true;
    }
    void shortcutsFromALabelBox()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, pages);
        QFETCH(int, helpCalls);
        QFETCH(bool, textKept);
        // Any file dialog a command opens is cancelled.
        ScriptedFileDialogs dialogs; // cancels any dialog
        env.messages.answerer = [](const MsgBoxRecord &) { return int(Msg::No); };
        show(3, 2);
        activate();
        // With "PASTED" on the clipboard and all of the box's text selected, a paste or cut that
        // reached the box would change it.
        QApplication::clipboard()->setText(QStringLiteral("PASTED"));
        QLineEdit *box = doc()->box(1, 5);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->setText(QStringLiteral("text"));
        box->selectAll();

        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(int(g_iNoOfPages), pages);
        QCOMPARE(helpOpened.size(), helpCalls);
        if (textKept) {
            // Unloading copies the boxes back into the arrays; box 5 of page 2 is label 24 + 5 =
            // 29.
            UnloadDocumentWindow();
            QCOMPARE(g_asFieldA[29], QStringLiteral("text"));
        }
    }

    // A key of the commands held by the document window's own menu would make both void.
    void documentWindowLeavesTheCommandKeys()
    {
        show(1, 1);
        QList<QKeySequence> commandKeys;
        // Gathers the shortcuts of every main-window action except those in the document window's
        // own menu.
        for (const QAction *action : main()->findChildren<QAction *>())
            if (!action->shortcut().isEmpty() && !doc()->systemMenu()->actions().contains(action))
                commandKeys << action->shortcut();
        // Ctrl+W, the AutoRepeat Wizard, must be among the command keys, so the check below really
        // covers it.
        QVERIFY(commandKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
        for (const QAction *action : doc()->systemMenu()->actions())
            for (const QKeySequence &keys : action->shortcuts())
                QVERIFY2(!commandKeys.contains(keys), qPrintable(keys.toString()));
    }

    // A help file that is missing, or that no viewer opens, is named in a box.
    void helpOpensTheHelpFile_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("viewerOpens");
        QTest::addColumn<QString>("box"); // "" for none
        // Boxes name the help file with native separators.
        const QString file = QDir::toNativeSeparators(App::Path() + QStringLiteral("/help70.chm"));
        QTest::newRow("present: opened") << true << true << QString();
        QTest::newRow("missing: named with its folder")
            << false << true
            << QStringLiteral("The help file \"help70.chm\" was not found in the folder \"%1\".")
                   .arg(QDir::toNativeSeparators(App::Path()));
        QTest::newRow("no viewer")
            << true << false
            << QStringLiteral("The help file \"%1\" could not be opened: no program to show it was found.").arg(file);
    }
    void helpOpensTheHelpFile()
    {
        QFETCH(bool, present);
        QFETCH(bool, viewerOpens);
        QFETCH(QString, box);
        const QString file = App::Path() + QStringLiteral("/help70.chm");
        // Removes the help file for the "missing" row; it is created again right after the
        // command.
        if (!present)
            QVERIFY(QFile::remove(file));
        viewerAnswer = viewerOpens;
        main()->findChild<QAction *>(QStringLiteral("mnuVandreHelp"))->trigger();
        // Set back at once, so the hook answers true again in any later test.
        viewerAnswer = true;
        // The file is created again whatever the checks below find, so a failing row does not
        // leave later tests without it.
        const bool restored = present || QFile(file).open(QIODevice::WriteOnly);
        QVERIFY(restored);

        // The opener is only called when the file exists; a missing file is reported without
        // trying it.
        QCOMPARE(helpOpened, present ? QList<QUrl>{QUrl::fromLocalFile(file)} : QList<QUrl>{});
        QCOMPARE(env.messages.boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(env.messages.boxes[0].prompt, box);
            // Both failures use an OK-only box with the exclamation icon.
            QCOMPARE(env.messages.boxes[0].style, Msg::OKOnly | Msg::Exclamation);
        }
    }

    // The desktop's own opener: a viewer that could not open the file, or no opener at all,
    // is told to the user once the opener has answered; a file it opened says nothing.
    void helpWithTheDesktopsOpener_data()
    {
        QTest::addColumn<QString>("opener"); // the xdg-open script; "" for none on the path
        QTest::addColumn<bool>("told");
        QTest::newRow("a viewer opens it") << u"exit 0"_qs << false;
        QTest::newRow("no viewer for the file") << u"echo 'no method available' >&2; exit 3"_qs << true;
        QTest::newRow("no opener program") << QString() << true;
    }
    void helpWithTheDesktopsOpener()
    {
        QFETCH(QString, opener);
        QFETCH(bool, told);
        QTemporaryDir bin;
        QStringList arguments;
        if (!opener.isEmpty()) {
            QFile script(bin.filePath(u"xdg-open"_qs));
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes its arguments to a file named "arguments" next to it, then runs
            // the row's command, which sets its exit status.
            script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > \"%1\"\n%2\n")
                             .arg(bin.filePath(u"arguments"_qs), opener)
                             .toUtf8());
            script.close();
            // The script must be executable to be found on the path.
            QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        }
        const QByteArray path = qgetenv("PATH");
        // The path holds only the temporary folder, so the "no opener program" row finds no
        // xdg-open at all.
        qputenv("PATH", bin.path().toUtf8());
        // An empty hook makes help use the desktop opener instead of the recording lambda.
        Help::SetOpenerForTests({});
        main()->findChild<QAction *>(QStringLiteral("mnuVandreHelp"))->trigger();
        qputenv("PATH", path);
        // The recording hook is installed again for the tests that follow.
        Help::SetOpenerForTests([this](const QUrl &url) {
            helpOpened << url;
            return viewerAnswer;
        });

        const QString file = App::Path() + QStringLiteral("/help70.chm");
        if (!opener.isEmpty()) {
            const auto handed = [&bin] {
                QFile seen(bin.filePath(u"arguments"_qs));
                return seen.open(QIODevice::ReadOnly) ? QString::fromUtf8(seen.readAll()).trimmed() : QString();
            };
            // The opener runs as a separate process, so its arguments file is waited for; it must
            // hold the help file's path.
            QTRY_COMPARE(handed(), file);
        }
        if (told) {
            // The box comes only after the opener has answered, so it is waited for.
            QTRY_COMPARE(env.messages.boxes.size(), 1);
            QCOMPARE(env.messages.boxes[0].prompt,
                     QStringLiteral("The help file \"%1\" could not be opened: no program to show it was found.")
                         .arg(QDir::toNativeSeparators(file)));
            QCOMPARE(env.messages.boxes[0].style, Msg::OKOnly | Msg::Exclamation);
        }
        // No QProcess is left under the application once the opener has finished.
        QTRY_VERIFY(!qApp->findChild<QProcess *>()); // the opener has ended and is gone
        if (!told)
            QVERIFY(env.messages.boxes.isEmpty());
    }

    // Closing the program: the page on screen is copied back first; the question comes
    // whenever there are unsaved changes; Cancel and a save that did not happen keep the
    // program and the document.
    void exitQuestion_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("fileName"); // "": untitled; "missing/": a folder that does not exist
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("chosen");   // Save As dialog: a name, or "" for Cancel
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("written");  // the file that must hold the typed label
        // Rows give the unsaved-changes flag, the document's file, the answer to the save
        // question, the Save As choice, whether the program ends, and the file that must hold the
        // typed label.
        QTest::newRow("unchanged: no question") << false << "Tabs.csv" << 0 << "" << true << "";
        QTest::newRow("No: ends unsaved") << true << "Tabs.csv" << int(Msg::No) << "" << true << "";
        QTest::newRow("Cancel: stays") << true << "Tabs.csv" << int(Msg::Cancel) << "" << false << "";
        QTest::newRow("Yes, titled: saved") << true << "Tabs.csv" << int(Msg::Yes) << "" << true << "Tabs.csv";
        QTest::newRow("Yes, untitled: Save As") << true << "" << int(Msg::Yes) << "New.csv" << true << "New.csv";
        QTest::newRow("Yes, untitled, dialog cancelled: stays") << true << "" << int(Msg::Yes) << "" << false << "";
        // The folder "missing" does not exist, so the save fails; the Retry box that follows is
        // answered Cancel below.
        QTest::newRow("Yes, write fails: stays") << true << "missing/Tabs.csv" << int(Msg::Yes) << "" << false << "";
    }
    void exitQuestion()
    {
        QFETCH(bool, changed);
        QFETCH(QString, fileName);
        QFETCH(int, answer);
        QFETCH(QString, chosen);
        QFETCH(bool, ends);
        QFETCH(QString, written);

        ScriptedFileDialogs dialogs;
        if (chosen.isEmpty())
            dialogs.queueCancel();
        else
            dialogs.queue(path(chosen));
        env.messages.answerer = [answer](const MsgBoxRecord &box) {
            if (box.prompt == QStringLiteral("Do you want to save the current document?"))
                return answer;
            // Any other box: Retry/Cancel boxes get Cancel, so a failed write is not retried, and
            // every other box gets OK.
            return Msg::buttonsOf(box.style) == Msg::RetryCancel ? int(Msg::Cancel) : int(Msg::OK);
        };
        // Both files are removed first, so the file checks below see only what this row wrote.
        for (const QString &name : {QStringLiteral("Tabs.csv"), QStringLiteral("New.csv")})
            QFile::remove(path(name));

        show(1, 1);
        g_sFileName = fileName.isEmpty() ? QString() : path(fileName);
        doc()->box(1, 3)->setText(QStringLiteral("Typed label"));
        // Set after typing, so the row decides the flag whatever setText did to it.
        g_bDirty = changed;

        // close() returns whether the close was accepted, which is whether the program ends.
        const bool closed = main()->close();

        QCOMPARE(closed, ends);
        QCOMPARE(programEnds, ends ? 1 : 0);
        // Label 3 of page 1 is copied from its box into the array before the question is asked, in
        // every row.
        QCOMPARE(g_asFieldA[3], QStringLiteral("Typed label")); // copied back before the question
        const QList<MsgBoxRecord> asked = questions();
        QCOMPARE(asked.size(), changed ? 1 : 0);
        if (changed) {
            // The question offers Yes, No and Cancel, with Yes as the default.
            QCOMPARE(asked[0].style, int(Msg::YesNoCancel) | Msg::Question | Msg::DefaultButton1);
            QCOMPARE(asked[0].title, QStringLiteral("Vandrels"));
        }
        if (!written.isEmpty())
            QVERIFY(fileText(path(written)).contains(QStringLiteral("Typed label")));
        else
            QVERIFY(!QFile::exists(path(QStringLiteral("Tabs.csv"))));
        if (!ends) {
            QVERIFY(main()->isVisible());
            // When the program stays, the document window is loaded again with the typed label and
            // the document is still marked changed.
            QVERIFY2(main()->isDocumentWindowLoaded(), "the document is shown again");
            QCOMPARE(doc()->box(1, 3)->text(), QStringLiteral("Typed label"));
            QVERIFY(g_bDirty);
        }
    }

    // A saved document, then a command, then Exit: the save question comes exactly when the
    // command changed what Save would write (its labels or its header), never after a
    // Cancel or an OK that changed nothing.
    void commandsMarkTheDocumentChanged_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("way"); // what is done in the command's window
        QTest::addColumn<bool>("asked");
        QTest::newRow("typing a label") << "type" << "" << true;
        // Moving to another page changes nothing Save would write.
        QTest::newRow("next page") << "mnuNextPage" << "" << false;
        QTest::newRow("add page") << "mnuNewPage" << "" << true;
        QTest::newRow("delete page") << "mnuDeletePage" << "" << true;
        QTest::newRow("delete empty tabs, labels removed") << "mnuDeleteEmpries" << "" << true;
        // "compact" makes the document a single page holding both labels, so deleting empty tabs
        // has no page to remove; with two pages the empty second page goes.
        QTest::newRow("delete empty tabs, nothing to remove") << "mnuDeleteEmpries" << "compact" << false;
        QTest::newRow("font page, field A bold, Finish") << "font" << "bold" << true;
        QTest::newRow("font page, Finish") << "font" << "" << false;
        QTest::newRow("font page, field A bold, Cancel") << "font" << "bold cancel" << false;
        QTest::newRow("margins changed, OK") << "mnuMarginSetup" << "change" << true;
        QTest::newRow("margins, OK") << "mnuMarginSetup" << "" << false;
        QTest::newRow("margins changed, Cancel") << "mnuMarginSetup" << "change cancel" << false;
        QTest::newRow("page set-up A4 to DL, OK") << "mnuPgSetup" << "change" << true;
        QTest::newRow("page set-up, OK") << "mnuPgSetup" << "" << false;
        QTest::newRow("page set-up A4 to DL, Cancel") << "mnuPgSetup" << "change cancel" << false;
        // The toolbar Stationery button, position 16, reaches the same page set-up as the menu
        // item.
        QTest::newRow("stationery button A4 to DL, OK") << "16" << "change" << true;
    }
    void commandsMarkTheDocumentChanged()
    {
        QFETCH(QString, command);
        QFETCH(QString, way);
        QFETCH(bool, asked);
        const QString question = QStringLiteral("Do you want to save the current document?");
        env.messages.answerer = [question](const MsgBoxRecord &box) {
            // The save question is answered No so the close always succeeds; other Yes/No boxes
            // get Yes and the rest get OK.
            return box.prompt == question ? int(Msg::No) : Msg::buttonsOf(box.style) == Msg::YesNo ? int(Msg::Yes) : int(Msg::OK);
        };
        // A document saved with field A plain on A4, then opened.
        SaveSetting(g_sAppName, QStringLiteral("Font Settings"), QStringLiteral("Font Bold 1"), QStringLiteral("False"));
        SaveSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("Stationery Type"), QStringLiteral("A4"));
        // Labels 1 and 2 hold "one" and "two"; the compact row uses one page and the others two.
        show(way == QStringLiteral("compact") ? 1 : 2, 1, {{"one"}, {"two"}});
        g_sFileName = path(QStringLiteral("Saved.csv"));
        // Saved and then opened from the file, so the loaded state matches what Save would write
        // before the command runs.
        QVERIFY(SaveDocumentCommand(false, false));
        OpenFile(g_sFileName, nullptr, false, false, false, false, true);
        QVERIFY(!g_bError);
        // Cleared after opening, so only the command can set the flag.
        g_bDirty = false;

        const auto clickIn = [](QDialog &d, const char *name) {
            QTest::mouseClick(Child<QAbstractButton>(d, QLatin1String(name)), Qt::LeftButton);
        };
        // Rows whose way starts with "change" or "bold" alter something in the dialog before
        // closing it.
        const bool change = way.startsWith(QStringLiteral("change")) || way.startsWith(QStringLiteral("bold"));
        // Rows whose way ends in "cancel" close the dialog with cmdCancel, all others with cmdOk.
        const char *close = way.endsWith(QStringLiteral("cancel")) ? "cmdCancel" : "cmdOk";
        ModalScript script({[&](QDialog &d) {
            if (d.objectName() == FontPage::kObjectName) {
                if (change)
                    static_cast<FontPage &>(d).styleToolbars[0]->actions().at(2)->trigger();
                // The font page closes with cmdFinish rather than cmdOk.
                clickIn(d, close == QByteArrayView("cmdOk") ? "cmdFinish" : "cmdCancel");
            } else if (d.objectName() == MarginSetupDialog::kObjectName) {
                if (change)
                    Child<QLineEdit>(d, QStringLiteral("txtMarLeft"))->setText(QStringLiteral("7"));
                clickIn(d, close);
            } else {
                // Any other dialog is taken as the page set-up, where the radio button
                // optPgsize(4) is chosen; the rows name this change A4 to DL.
                if (change)
                    Child<QRadioButton>(d, QStringLiteral("optPgsize(4)"))->click();
                clickIn(d, close);
            }
        }});
        // "type" types into label 3, "font" and "16" click toolbar positions 18 and 16, and any
        // other command is a menu action found by its object name.
        if (command == QStringLiteral("type"))
            QTest::keyClicks(doc()->box(1, 3), QStringLiteral("x"));
        else if (command == QStringLiteral("font"))
            main()->ToolbarButtonClick(18);
        else if (command == QStringLiteral("16"))
            main()->ToolbarButtonClick(16);
        else
            main()->findChild<QAction *>(command)->trigger();
        QVERIFY(main()->isDocumentWindowLoaded());

        // Always succeeds, because the save question is answered No.
        QVERIFY(main()->close());
        QCOMPARE(questions().size(), asked ? 1 : 0);
        // Field A's bold flag ends up set only when the font page was closed with Finish after the
        // change; Cancel discards it.
        QCOMPARE(g_abFontBold[0], command == QStringLiteral("font") && way == QStringLiteral("bold"));
    }

    // New: the question whenever the document is titled or changed; Cancel keeps the
    // document and its name; a save that did not happen keeps the document.
    void newCommand_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("untitled, unchanged") << "" << false << 0 << false << true << false;
        QTest::newRow("untitled, changed, No") << "" << true << int(Msg::No) << true << true << false;
        QTest::newRow("untitled, changed, Cancel") << "" << true << int(Msg::Cancel) << true << false << false;
        // A titled document gets the question even when unchanged, and Cancel keeps it.
        QTest::newRow("titled, unchanged, Cancel") << "Tabs.csv" << false << int(Msg::Cancel) << true << false << false;
        QTest::newRow("titled, changed, No") << "Tabs.csv" << true << int(Msg::No) << true << true << false;
        QTest::newRow("titled, changed, Yes") << "Tabs.csv" << true << int(Msg::Yes) << true << true << true;
        // The write into the folder "missing" fails; the Retry box is cancelled and the old
        // document stays.
        QTest::newRow("titled, Yes, write fails")
            << "missing/Tabs.csv" << true << int(Msg::Yes) << true << false << false;
    }
    void newCommand()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, renewed);
        QFETCH(bool, saved);

        env.messages.answerer = [answer](const MsgBoxRecord &box) {
            if (box.prompt == QStringLiteral("Do you want to save the current document?"))
                return answer;
            return Msg::buttonsOf(box.style) == Msg::RetryCancel ? int(Msg::Cancel) : int(Msg::OK);
        };
        QFile::remove(path(QStringLiteral("Tabs.csv")));
        // Page 2 of a two-page document; box 1 of that page is label 25.
        show(2, 2);
        const QString name = fileName.isEmpty() ? QString() : path(fileName);
        g_sFileName = name;
        doc()->box(1, 1)->setText(QStringLiteral("Old label"));
        g_bDirty = changed;

        main()->findChild<QAction *>(QStringLiteral("mnuNew"))->trigger();

        QCOMPARE(questions().size(), asked ? 1 : 0);
        // A renewed document has one page.
        QCOMPARE(int(g_iNoOfPages), renewed ? 1 : 2);
        QCOMPARE(doc()->box(1, 1)->text(), renewed ? QString() : QStringLiteral("Old label"));
        QCOMPARE(g_sFileName, renewed ? QString() : name);
        if (renewed)
            QCOMPARE(main()->windowTitle(), QStringLiteral("Vandrels [Untitled]"));
        // Tabs.csv holds the old label only in the row where the answer Yes saved it.
        QCOMPARE(fileText(path(QStringLiteral("Tabs.csv"))).contains(QStringLiteral("Old label")), saved);
    }

    // Save writes to the document's file and keeps its name; the changed flag goes only
    // when the file was written.
    void saveCommand_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("written");
        QTest::newRow("titled") << "Tabs.csv" << true;
        QTest::newRow("write fails") << "missing/Tabs.csv" << false;
    }
    void saveCommand()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, written);
        env.messages.answerer = [](const MsgBoxRecord &box) {
            // Retry/Cancel boxes get Cancel, so a failed write is given up at once.
            return Msg::buttonsOf(box.style) == Msg::RetryCancel ? int(Msg::Cancel) : int(Msg::OK);
        };
        QFile::remove(path(QStringLiteral("Tabs.csv")));
        show(1, 1);
        g_sFileName = path(fileName);
        doc()->box(1, 1)->setText(QStringLiteral("Saved label"));
        // Typing into a box marks the document changed.
        QVERIFY(g_bDirty);

        main()->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();

        QCOMPARE(fileText(g_sFileName).contains(QStringLiteral("Saved label")), written);
        QCOMPARE(g_sFileName, path(fileName));
        // A failed write leaves the document marked changed and its name unchanged.
        QCOMPARE(g_bDirty, !written);
    }

    // Export writes the labels to another file; the document keeps its name and its
    // unsaved changes.
    void exportKeepsTheDocument()
    {
        ScriptedFileDialogs dialogs;
        // The export dialog is answered with Exported.csv.
        dialogs.queue(path(QStringLiteral("Exported.csv")));
        show(1, 1);
        g_sFileName = path(QStringLiteral("Tabs.csv"));
        doc()->box(1, 1)->setText(QStringLiteral("Exported label"));

        main()->findChild<QAction *>(QStringLiteral("mnuExport"))->trigger();

        const QString exported = fileText(path(QStringLiteral("Exported.csv")));
        // The exported text begins with label 1's field A.
        QVERIFY(exported.startsWith(QStringLiteral("Exported label")));
        QCOMPARE(g_sFileName, path(QStringLiteral("Tabs.csv")));
        QVERIFY(g_bDirty);
        // The title still shows the document's own file.
        QCOMPARE(main()->windowTitle(), QStringLiteral("Vandrels [") + path(QStringLiteral("Tabs.csv")) + u']');
    }

    void exportWithoutLayoutWritesNothing()
    {
        ScriptedFileDialogs dialogs;
        show(1, 1);
        // The document window is unloaded with saving turned off and the labels per page set to 0.
        g_bCanSaveLabels = false;
        UnloadDocumentWindow();
        g_bCanSaveLabels = true;
        g_iLabelsPerPage = 0;
        main()->ExportCommand();
        // With no labels per page, Export returns before asking for a file name.
        QVERIFY(dialogs.requests.isEmpty());
    }

    void openFailureIsReported()
    {
        ScriptedFileDialogs dialogs;
        // Cancelling the Open dialog is reported as a file that could not be opened.
        dialogs.queueCancel();
        main()->findChild<QAction *>(QStringLiteral("mnuOpen"))->trigger();
        QVERIFY(!env.messages.boxes.isEmpty());
        const MsgBoxRecord &last = env.messages.boxes.last();
        QCOMPARE(last.prompt, QStringLiteral("The file could not be opened successfully"));
        // The report uses an Information box with the program's name as its title.
        QCOMPARE(last.style, int(Msg::Information));
        QCOMPARE(last.title, QStringLiteral("Vandrels"));
    }

    // An Open or Import that reads no file leaves the document as it was: its window on its
    // page, its texts, its name, its changed flag, and a status bar that tells of it. One
    // that reads a file shows its first page.
    void refusedOpenKeepsTheDocument_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");   // to the save question
        QTest::addColumn<QString>("chosen"); // in the Open dialog: a file, or "" for Cancel
        QTest::addColumn<QByteArray>("bytes"); // of the file chosen
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("told"); // the last box when nothing was read
        const QString notOpened = QStringLiteral("The file could not be opened successfully");
        // A document header with no label lines after it.
        const QByteArray header = "Version 8\r\nPDF,A4,0,1\r\n0,0\r\nArial,12,False,False,False,0,1\r\n"
                                  "Arial,10,False,False,False,0,1\r\nArial,10,False,False,False,1,1\r\n";
        QTest::newRow("Import, No, a damaged workbook")
            << "mnuImport" << int(Msg::No) << "Damaged.xls" << QByteArray("\xd0\xcf\x11\xe0 not a workbook") << false
            << notOpened;
        // Yes saves the current document before the dialog is cancelled, so the row expects the
        // changed flag cleared.
        QTest::newRow("Open, Yes, dialog cancelled") << "mnuOpen" << int(Msg::Yes) << "" << QByteArray() << false << notOpened;
        QTest::newRow("Open, No, a document without labels")
            << "mnuOpen" << int(Msg::No) << "Empty.csv" << header << false
            << "There are no information to import.";
        // 30 label lines fill two pages of 24, so the status bar reads page 1 of 2.
        QTest::newRow("Open, No, a document read") << "mnuOpen" << int(Msg::No) << "Other.csv"
                                                  << header + QByteArray("other,,\r\n").repeated(30) << true << "";
    }
    void refusedOpenKeepsTheDocument()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(QString, chosen);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QFETCH(QString, told);
        const QString question = QStringLiteral("Do you want to save the current document?");
        env.messages.answerer = [question, answer](const MsgBoxRecord &box) {
            // Every box except the save question is answered OK.
            return box.prompt == question ? answer : int(Msg::OK);
        };
        ScriptedFileDialogs dialogs;
        if (chosen.isEmpty()) {
            dialogs.queueCancel();
        } else {
            QFile file(path(chosen));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            dialogs.queue(path(chosen));
        }
        const QString own = path(QStringLiteral("Own.csv"));
        show(4, 2);
        g_sFileName = own;
        // The document is saved as Own.csv first, so it has a title and a saved copy, and then
        // gets an unsaved label.
        QVERIFY(SaveDocumentCommand(false, false));
        doc()->box(1, 3)->setText(QStringLiteral("unsaved"));
        QVERIFY(g_bDirty);

        main()->findChild<QAction *>(command)->trigger();

        StatusBarPanels *bar = InstalledStatusBar();
        QVERIFY(main()->isDocumentWindowLoaded());
        // A file that was read shows its first page with its own name and labels; the rest of the
        // checks apply only when nothing was read.
        if (read) {
            QCOMPARE(int(g_iCurrentPage), 1);
            QCOMPARE(g_sFileName, path(chosen));
            QCOMPARE(doc()->box(1, 3)->text(), QStringLiteral("other"));
            QCOMPARE(panelText(bar, 4), QStringLiteral("Pg No: 1 of 2"));
            return;
        }
        QCOMPARE(env.messages.boxes.last().prompt, told);
        // The window is back on page 2 with the unsaved label, the same name and the same title.
        QCOMPARE(int(g_iCurrentPage), 2);
        QCOMPARE(doc()->objectName(), QStringLiteral("2"));
        QCOMPARE(doc()->box(1, 3)->text(), QStringLiteral("unsaved"));
        QCOMPARE(g_sFileName, own);
        QCOMPARE(main()->windowTitle(), QStringLiteral("Vandrels [") + own + u']');
        // The flag stays set unless the answer Yes saved the document first.
        QCOMPARE(g_bDirty, answer != Msg::Yes);
        // Page 2 of the 4 pages; 4 pages of 24 labels give 96 tabs.
        QCOMPARE(panelText(bar, 4), QStringLiteral("Pg No: 2 of 4"));
        QCOMPARE(panelText(bar, 5), QStringLiteral("No of tabs: 96"));
        // Save writes the document's own file, not the one refused.
        QVERIFY(SaveDocumentCommand(false, false));
        QVERIFY(fileText(own).contains(QStringLiteral("unsaved")));
        // The refused file is left byte for byte as it was written.
        if (!chosen.isEmpty()) {
            QFile refused(path(chosen));
            QVERIFY(refused.open(QIODevice::ReadOnly));
            QCOMPARE(refused.readAll(), bytes);
        }
    }

    // Print copies the page on screen into the document; Print Current Page copies it into
    // the page snapshot only.
    // The status bar's panels show their whole texts in a main window of these widths: every
    // stationery, layout (in the refresh's words and in the set-up windows' own) and number of
    // fields; the page and label numbers up to the most digits a document reaches, with the
    // indicators and the clock, where the window is wide enough for all panels. Narrower,
    // these give up room and only ordinary numbers show whole.
    void statusBarTextsShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("indicators");
        // At 1024 px even the longest page and label texts a document can reach must fit, and the
        // indicator panels are checked too.
        QTest::newRow("1024 px") << 1024 << QStringList{PageStatusText(2730, 2730), PageStatusText(1365, 1365)}
                                 << QStringList{TabsStatusText(32766, 32766), TabsStatusText(32760)} << true;
        // At 900 px only ordinary numbers are checked, and the indicator panels are not.
        QTest::newRow("900 px") << 900 << QStringList{PageStatusText(12, 12)} << QStringList{TabsStatusText(288, 288)}
                                << false;
    }
    void statusBarTextsShowWhole()
    {
        QFETCH(int, width);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, labels);
        QFETCH(bool, indicators);
        // Puts back the window size, the globals and the status bar when the test ends, even after
        // a failed check.
        const auto restore = qScopeGuard([size = main()->size()] {
            main()->resize(size);
            LoadGlobals();
            RefreshStatusBar();
        });
        main()->resize(width, 600);
        // Waited for, since the new width may arrive only after the window system has applied the
        // resize.
        QTRY_COMPARE(main()->width(), width);
        StatusBarPanels *bar = InstalledStatusBar();
        // Whether a panel's text fits the room QLabel leaves it: the contents less the indent.
        const auto cut = [bar](int n) {
            // Layouts settle on posted events, so these are sent first to make the label widths
            // current.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QLabel *label = bar->findChild<QLabel *>(QStringLiteral("Panel%1").arg(n));
            const QFontMetrics metrics = label->fontMetrics();
            // An indent of -1 lets QLabel choose: half the width of "x" when the label has a
            // frame, none otherwise.
            const int indent = label->indent() >= 0 ? label->indent()
                               : label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
            const int room = label->contentsRect().width() - indent;
            // Empty when the text fits; otherwise a message naming the text and the room it had,
            // which the checks print.
            return metrics.horizontalAdvance(label->text()) <= room
                ? QString() : QStringLiteral("\"%1\" cut to %2 px").arg(label->text()).arg(room);
        };
        for (int16_t layout = 0; layout < LayoutCount; ++layout)
            for (const QLatin1String stationery : kStationeryTypes)
                for (int16_t fields = 1; fields <= 3; ++fields) {
                    // The layout is taken from the stored OptType setting, which the refresh
                    // reads.
                    SaveSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("OptType"),
                                QString::number(layout));
                    g_sStationeryType = stationery;
                    g_iNoOfFields = fields;
                    RefreshStatusBar();
                    // Panels 1 to 3 after the refresh, which uses its own wording.
                    for (int n : {1, 2, 3})
                        QVERIFY2(cut(n).isEmpty(), qPrintable(cut(n)));
                    const Stationery *sheet = StationeryOf(layout);
                    // Panel 2 again with the wording of the set-up windows, built from the
                    // layout's rows, columns and labels per page.
                    UpdateStatusBar(stationery, RowsColumnsTabType(sheet->rows, sheet->cols), fields, 1, 1,
                                    sheet->labelsPerPage);
                    QVERIFY2(cut(2).isEmpty(), qPrintable(cut(2)));
                }
        // Panel 4 takes each page text and panel 5 each label text of the row.
        for (int n : {4, 5})
            for (const QString &text : n == 4 ? pages : labels) {
                SetStatusBarPanel(n, text);
                QVERIFY2(cut(n).isEmpty(), qPrintable(cut(n)));
            }
        if (indicators)
            for (int n = 6; n <= StatusBarPanels::PanelCount; ++n)
                QVERIFY2(cut(n).isEmpty(), qPrintable(cut(n)));
    }

    void printCommandsCopyThePageBack()
    {
        const QString pdf = path(QStringLiteral("print.pdf"));
        // Printing goes to this PDF file instead of a printer; an empty name set at the end turns
        // this off.
        PrintTarget::SetPdfFileForTests(pdf);
        show(2, 2);
        // Box 4 of page 2 is label 24 + 4 = 28.
        doc()->box(1, 4)->setText(QStringLiteral("On screen"));

        main()->findChild<QAction *>(QStringLiteral("mnuPrint"))->trigger();
        // Print first copies the page on screen into the document, and the PDF it writes is not
        // empty.
        QCOMPARE(g_asFieldA[28], QStringLiteral("On screen"));
        QVERIFY(QFileInfo(pdf).size() > 0);

        doc()->box(1, 4)->setText(QStringLiteral("Changed"));
        // Closes the window Print Current Page opens.
        ModalCloser closer;
        main()->findChild<QAction *>(QStringLiteral("mnuPrintPage"))->trigger();
        // The page snapshot is indexed by the label's place on the page, 4, while the document's
        // label 28 keeps the earlier text.
        QCOMPARE(g_asPageA[4], QStringLiteral("Changed"));
        QCOMPARE(g_asFieldA[28], QStringLiteral("On screen"));
        PrintTarget::SetPdfFileForTests(QString());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
