#include "core/StatusBarPanels.h"
#include "core/MainWindow.h"
#include "document/LayoutFitting.h"
#include "document/PageOperations.h"
#include "document/DocumentWindow.h"
#include "files/OpenRoad.h"
#include "platform/Screen.h"
#include "core/FieldStyle.h"
#include "core/Stationery.h"
#include "core/FieldLimits.h"
#include "printing/PageSetupChoices.h"
#include "printing/PageSetupDialog.h"
#include "support/ModalScript.h"
#include "support/TestEnvironment.h"

#include <QClipboard>
#include <QFrame>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using Texts = QList<QStringList>; // per label: fields A, B, C

class TestDocumentWindow : public QObject
{
    Q_OBJECT

    TestEnvironment env;

    static MainWindow *main() { return static_cast<MainWindow *>(MainWindowWidget()); }
    static DocumentWindow *doc() { return main()->findChild<DocumentWindow *>(); }

    // Shows `page` of a document of `pages` pages whose first labels hold `texts`.
    static DocumentWindow *show(int16_t layout, int16_t fields, int16_t pages = 1, int16_t page = 1, const Texts &texts = {})
    {
        g_bCanSaveLabels = false;
        UnloadDocumentWindow();
        g_bCanSaveLabels = true;
        g_iOptType = layout;
        g_iNoOfFields = fields;
        g_lNoOfTabs = int32_t(pages) * StationeryOf(layout)->labelsPerPage;
        for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            field->redim(1, g_lNoOfTabs);
        for (int label = 1; label <= texts.size(); ++label) {
            const QStringList &t = texts[label - 1];
            g_asFieldA[label] = t.value(0);
            g_asFieldB[label] = t.value(1);
            g_asFieldC[label] = t.value(2);
        }
        g_iCurrentPage = page;
        LoadDocumentWindow();
        return doc();
    }

    static QString panel(int n)
    {
        return InstalledStatusBar()->findChild<QLabel *>(QStringLiteral("Panel%1").arg(n))->text();
    }

private slots:
    void initTestCase()
    {
        LoadGlobals();
        QWidget *window = ShowMainWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void init()
    {
        env.messages.boxes.clear();
        env.messages.beeps = 0;
        g_bDirty = false;
        g_sFileName.clear();
    }

    // Boxes placed and sized as the label sheet: positions in twips of the page area.
    void boxGeometry_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("label");
        QTest::addColumn<QList<QRectF>>("rects"); // A, B, C; an empty rect: no such box
        QTest::addColumn<int>("boxesPerField");
        const QRectF none;
        QTest::newRow("A4 8x3, three fields, label 5")
            << 0 << 3 << 5
            << QList<QRectF>{{3690, 840, 3660, 370}, {3690, 1220, 1825, 370}, {5525, 1220, 1825, 370}} << 24;
        QTest::newRow("A4 8x3, two fields, label 1")
            << 0 << 2 << 1 << QList<QRectF>{{0, 10, 3660, 370}, {0, 390, 3660, 370}, none} << 24;
        QTest::newRow("A4 8x6, one field, last label")
            << 1 << 1 << 48 << QList<QRectF>{{9200, 5820, 1810, 750}, none, none} << 48;
        QTest::newRow("A4 9x3, three fields, last label")
            << 2 << 3 << 27
            << QList<QRectF>{{7380, 6010, 3660, 325}, {7380, 6345, 1825, 325}, {9215, 6345, 1825, 325}} << 27;
        QTest::newRow("A4 9x6, three fields, label 8")
            << 3 << 3 << 8
            << QList<QRectF>{{1840, 760, 1810, 325}, {1840, 1095, 900, 325}, {2750, 1095, 900, 325}} << 54;
        QTest::newRow("DL 3x7, two fields, label 1")
            << 4 << 2 << 1 << QList<QRectF>{{0, 10, 1545, 380}, {0, 400, 1545, 380}, none} << 21;
        QTest::newRow("DL 3x4, two fields, last label")
            << 5 << 2 << 12 << QList<QRectF>{{8295, 1710, 2735, 380}, {8295, 2100, 2735, 380}, none} << 12;
        QTest::newRow("DL 3x4, one field, label 1")
            << 5 << 1 << 1 << QList<QRectF>{{0, 10, 2735, 770}, none, none} << 12;
    }
    void boxGeometry()
    {
        QFETCH(int, layout);
        QFETCH(int, fields);
        QFETCH(int, label);
        QFETCH(QList<QRectF>, rects);
        QFETCH(int, boxesPerField);

        DocumentWindow *window = show(int16_t(layout), int16_t(fields));
        for (int field = 1; field <= 3; ++field) {
            const QRectF expected = rects[field - 1];
            QLineEdit *box = window->box(field, label);
            if (expected.isEmpty()) {
                QVERIFY2(!box, "a box for a field not in use");
                QVERIFY(!window->box(field, 1));
                continue;
            }
            QVERIFY(box);
            QCOMPARE(box->geometry(), QRect(Twips::ToPixelsX(expected.left()), Twips::ToPixelsY(expected.top()),
                                            Twips::ToPixelsX(expected.width()), Twips::ToPixelsY(expected.height())));
            QVERIFY(box->isVisible());
            QCOMPARE(box->objectName(), QStringLiteral("TextA%1(%2)").arg(field).arg(label));
            QVERIFY(window->box(field, boxesPerField));
            QVERIFY(!window->box(field, boxesPerField + 1));
            QVERIFY(!window->box(field, 0)->isVisible());
        }
        QCOMPARE(window->labelBoxIndexes().size(), boxesPerField);
    }

    // A text longer than its box shows its start, as a label printed from it begins.
    void longTextsShowTheirStart()
    {
        const QString longText = QStringLiteral("Annual accounts and the minutes of every meeting");
        DocumentWindow *window = show(0, 3, 1, 1, {{longText, longText, longText}});
        for (int field = 1; field <= 3; ++field) {
            QCOMPARE(window->box(field, 1)->text(), longText);
            QCOMPARE(window->box(field, 1)->cursorPosition(), 0);
        }
    }

    // Showing a page shows every stored text whole and leaves the document as it was, also
    // a text longer than its field accepts and with limits that were stale; the copy-back
    // stores the text unchanged.
    void showingKeepsTheDocument_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("staleLimit"); // -1: limits as the page set-up left them
        QTest::addColumn<QString>("stored");
        const QString twentyOne = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU");
        QTest::newRow("A, one field: 21 of 20") << 1 << 1 << -1 << twentyOne;
        QTest::newRow("A, 20 of 20") << 3 << 1 << -1 << twentyOne.left(20);
        QTest::newRow("B of three fields: 15 of 10") << 3 << 2 << -1 << QStringLiteral("Fifteen chars!!");
        QTest::newRow("C of three fields: 10 of 10") << 3 << 3 << -1 << QStringLiteral("0123456789");
        QTest::newRow("B of two fields after one-field limits") << 2 << 2 << 0 << QStringLiteral("Bravo");
        QTest::newRow("C of three fields after two-field limits") << 3 << 3 << 0 << QStringLiteral("Charlie");
        QTest::newRow("a long imported text") << 3 << 1 << -1 << QString(300, u'x');
    }
    void showingKeepsTheDocument()
    {
        QFETCH(int, fields);
        QFETCH(int, field);
        QFETCH(int, staleLimit);
        QFETCH(QString, stored);

        if (staleLimit >= 0)
            g_iFieldBMaxChars = g_iFieldCMaxChars = int16_t(staleLimit);
        QStringList label(3);
        label[field - 1] = stored;
        DocumentWindow *window = show(0, int16_t(fields), 2, 1, {label});

        QCOMPARE(window->box(field, 1)->text(), stored);
        QCOMPARE(env.messages.beeps, 0);
        QVERIFY2(!g_bDirty, "showing a page is no change of the document");

        NextPage();
        PreviousPage();
        QCOMPARE(doc()->box(field, 1)->text(), stored);
        QVERIFY(!g_bDirty);
        UnloadDocumentWindow();
        const TextArray *arrays[] = {&g_asFieldA, &g_asFieldB, &g_asFieldC};
        QCOMPARE((*arrays[field - 1])[1], stored);
    }

    // The limit binds what the user types: an edit that would make a box's text longer is
    // refused, the box keeping its text and caret; a paste keeps what fits of the pasted text,
    // counting the room of the selection it replaces, never less of the box's own text. A box
    // that holds a longer stored text takes no further characters but keeps the text otherwise.
    void editsKeepToTheLimit_data()
    {
        QTest::addColumn<int>("field"); // of three fields: limits 20, 10, 10
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selStart"); // where the user puts the caret; -1 the end
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted"); // with Ctrl+V from the clipboard
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("beeps");
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        const QString full = QStringLiteral("Kundenordner 2024 AB"); // 20, the limit of A
        const QString fifteen = QStringLiteral("Fifteen chars!!");
        QTest::newRow("20 typed into A") << 1 << QString() << -1 << 0 << 0 << alphabet.left(20) << QString()
                                         << alphabet.left(20) << 20 << 0;
        QTest::newRow("a 21st character") << 1 << QString() << -1 << 0 << 0 << alphabet.left(21) << QString()
                                          << alphabet.left(20) << 20 << 1;
        QTest::newRow("A full, Home, a character") << 1 << full << 0 << 0 << 0 << "X" << QString() << full << 0 << 1;
        QTest::newRow("A full, in the middle") << 1 << full << 6 << 0 << 0 << "-" << QString() << full << 6 << 1;
        QTest::newRow("B full, Home") << 2 << "Ordner 1-9" << 0 << 0 << 0 << "X" << QString() << "Ordner 1-9" << 0 << 1;
        QTest::newRow("C full, in the middle") << 3 << "2024-12-31" << 4 << 0 << 0 << "XY" << QString() << "2024-12-31"
                                               << 4 << 2;
        QTest::newRow("A full, typed over a selection") << 1 << full << 13 << 4 << 0 << "2025" << QString()
                                                        << "Kundenordner 2025 AB" << 17 << 0;
        QTest::newRow("a paste keeps what fits of it") << 2 << "ab" << -1 << 0 << 0 << QString() << alphabet
                                                       << "ababcdefgh" << 10 << 1;
        QTest::newRow("a paste at Home, three free") << 1 << full.left(17) << 0 << 0 << 0 << QString() << "Neu: "
                                                     << "NeuKundenordner 2024" << 3 << 1;
        QTest::newRow("a paste over a selection") << 1 << full << 13 << 4 << 0 << QString() << "2025-2026"
                                                  << "Kundenordner 2025 AB" << 17 << 1;
        QTest::newRow("a long text takes no character") << 2 << fifteen << -1 << 0 << 0 << "x" << QString() << fifteen
                                                        << 15 << 1;
        QTest::newRow("a long text takes no paste") << 3 << fifteen << 0 << 0 << 0 << QString() << "yz" << fifteen
                                                    << 0 << 1;
        QTest::newRow("a long text, typed over a selection") << 2 << fifteen << 0 << 1 << 0 << "f" << QString()
                                                             << "fifteen chars!!" << 1 << 0;
        QTest::newRow("deleting from a long text keeps the rest") << 2 << fifteen << -1 << 0 << 2 << QString()
                                                                  << QString() << "Fifteen chars" << 13 << 0;
        QTest::newRow("a long text shortened takes no more") << 2 << fifteen << -1 << 0 << 2 << "xy" << QString()
                                                             << "Fifteen chars" << 13 << 2;
        QTest::newRow("deleted below the limit, then typed") << 2 << "Eleven char" << -1 << 0 << 2 << "xyz"
                                                             << QString() << "Eleven chx" << 10 << 2;
    }
    void editsKeepToTheLimit()
    {
        QFETCH(int, field);
        QFETCH(QString, stored);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, backspaces);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(int, caret);
        QFETCH(int, beeps);

        QStringList label(3);
        label[field - 1] = stored;
        DocumentWindow *window = show(0, 3, 1, 1, {label});
        QLineEdit *box = window->box(field, 1);
        box->setFocus(Qt::MouseFocusReason);
        box->setSelection(selStart < 0 ? int(stored.size()) : selStart, selLength);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keySequence(box, QKeySequence::Paste);
        }
        QCOMPARE(box->text(), kept);
        QCOMPARE(box->cursorPosition(), caret);
        QCOMPARE(env.messages.beeps, beeps);
        QVERIFY(g_bDirty);
        UnloadDocumentWindow();
        const TextArray *arrays[] = {&g_asFieldA, &g_asFieldB, &g_asFieldC};
        QCOMPARE((*arrays[field - 1])[1], kept);
    }

    // The other ways text comes into a box keep to the limit the same way, and a refused
    // edit leaves the typing before it to undo.
    void otherEditsKeepToTheLimit()
    {
        const QString full = QStringLiteral("Kundenordner 2024 AB");
        DocumentWindow *window = show(0, 3, 1, 1, {{full.left(18), QStringLiteral("Fifteen chars!!")}});
        QLineEdit *a = window->box(1, 1);
        a->setFocus(Qt::MouseFocusReason);

        // Typing at the limit is refused and leaves the typing before it to undo.
        a->end(false);
        QTest::keyClicks(a, QStringLiteral("ABC"));
        QCOMPARE(a->text(), full);
        QCOMPARE(env.messages.beeps, 1);
        QTest::keySequence(a, QKeySequence::Undo);
        QCOMPARE(a->text(), full.left(18));

        // An input method's text at Home: what fits of it.
        a->home(false);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("XYZ"));
        QCoreApplication::sendEvent(a, &commit);
        QCOMPARE(a->text(), QStringLiteral("XY") + full.left(18));
        QCOMPARE(a->cursorPosition(), 2);
        QCOMPARE(env.messages.beeps, 2);

        // A text dropped on a full box is refused.
        QMimeData dragged;
        dragged.setText(QStringLiteral("Neu"));
        const QPoint start(2, a->height() / 2);
        QDragEnterEvent enter(start, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(a, &enter);
        QDropEvent drop(start, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(a, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(a->text(), QStringLiteral("XY") + full.left(18));
        QCOMPARE(env.messages.beeps, 3);

        // An undo in a box with a longer stored text brings back what was deleted.
        QLineEdit *b = window->box(2, 1);
        b->setFocus(Qt::MouseFocusReason);
        b->end(false);
        QTest::keyClick(b, Qt::Key_Backspace);
        QCOMPARE(b->text(), QStringLiteral("Fifteen chars!"));
        QTest::keySequence(b, QKeySequence::Undo);
        QCOMPARE(b->text(), QStringLiteral("Fifteen chars!!"));
        QCOMPARE(env.messages.beeps, 3);
        QTest::keyClick(b, Qt::Key_X);
        QCOMPARE(b->text(), QStringLiteral("Fifteen chars!!"));
        QCOMPARE(env.messages.beeps, 4);

        UnloadDocumentWindow();
        QCOMPARE(g_asFieldA[1], QStringLiteral("XY") + full.left(18));
        QCOMPARE(g_asFieldB[1], QStringLiteral("Fifteen chars!!"));
    }

    // Fields that the page set-up takes out of use keep their texts, and come back whole.
    void fewerFieldsKeepTheirTexts()
    {
        const QString longC = QStringLiteral("Charlie, longer than ten");
        show(0, 3, 1, 1, {{"Alpha", "Bravo", longC}});
        g_iNoOfFields = 1;
        SetFieldLimits(1);
        LoadNewGridLayout();
        QVERIFY(!doc()->box(2, 1));
        UnloadDocumentWindow();
        QCOMPARE(g_asFieldB[1], QStringLiteral("Bravo"));
        QCOMPARE(g_asFieldC[1], longC);

        g_iNoOfFields = 3;
        SetFieldLimits(3);
        LoadNewGridLayout();
        QCOMPARE(doc()->box(3, 1)->text(), longC);
        UnloadDocumentWindow();
        QCOMPARE(g_asFieldC[1], longC);
        QVERIFY(!g_bDirty);
    }

    void keyPressMarksChanged()
    {
        DocumentWindow *window = show(0, 1);
        g_bDirty = false;
        QTest::keyClick(window->box(1, 1), Qt::Key_Escape); // no change of text
        QVERIFY(g_bDirty);
    }

    // The focused box gives the label number and the status bar's label panel.
    void focusedLabel_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("label");
        QTest::newRow("A4 8x3, page 3, box 2") << 0 << 3 << 3 << 2 << 50;
        QTest::newRow("A4 9x6, page 1, last box") << 3 << 1 << 1 << 54 << 54;
        QTest::newRow("DL 3x7, page 2, box 1") << 4 << 2 << 2 << 1 << 22;
    }
    void focusedLabel()
    {
        QFETCH(int, layout);
        QFETCH(int, pages);
        QFETCH(int, page);
        QFETCH(int, box);
        QFETCH(int, label);

        DocumentWindow *window = show(int16_t(layout), 2, int16_t(pages), int16_t(page));
        window->box(2, box)->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(int(g_iCurrentLabelNo), label);
        QCOMPARE(panel(5), QStringLiteral("No of tabs: %1 of %2").arg(label).arg(g_lNoOfTabs));
    }

    // A page is shown with the focus on the label last focused when it is on the page,
    // else on the page's first label.
    void focusWhenShown()
    {
        DocumentWindow *window = show(0, 1, 2, 1);
        window->box(1, 7)->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(int(g_iCurrentLabelNo), 7);
        FirstPage(); // rebuilt on the same page
        QTRY_COMPARE(QApplication::focusWidget(), doc()->box(1, 7));
        NextPage();
        QTRY_COMPARE(int(g_iCurrentLabelNo), 25);
        QCOMPARE(QApplication::focusWidget(), doc()->box(1, 1));
    }

    // The page holding the focused label deleted: the window puts the focus on a box of the
    // page now shown, but that box was not chosen by the user, so the focused label stays
    // past the end and AutoRepeat adds its labels after the last one.
    void focusOfADeletedPageStaysPastTheEnd()
    {
        DocumentWindow *window = show(0, 1, 3, 3);
        window->box(1, 12)->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(int(g_iCurrentLabelNo), 60);
        g_bAskBeforeDelete = false;
        DeletePage();
        QCOMPARE(g_lNoOfTabs, 48);
        QTRY_COMPARE(QApplication::focusWidget(), doc()->box(1, 1));
        QCOMPARE(int(g_iCurrentLabelNo), 49);
        // A box the user chooses is the focused label again.
        doc()->box(1, 3)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(int(g_iCurrentLabelNo), 27);
    }

    // A document opened: the focus the window gives its first box is no label the user
    // chose, so AutoRepeat still goes after the labels the document holds.
    void openedDocumentHasNoFocusedLabel()
    {
        show(0, 1, 1, 1);
        doc()->box(1, 5)->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(int(g_iCurrentLabelNo), 5);
        const QString path = env.programFolder() + QStringLiteral("opened.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Version 8\r\nPDF,A4,0,1\r\n2.5,1\r\nArial,12,False,False,False,0,0\r\n"
                   "Arial,10,False,False,False,0,0\r\nArial,10,False,False,False,0,0\r\nfirst,,\r\n");
        file.close();
        UnloadDocumentWindow(); // as the open command does before it reads
        OpenFile(path, nullptr, false, false, false, false, true);
        QVERIFY(!g_bError);
        // The program's own placing of the focus, as the window's load does.
        main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main()));
        doc()->FocusCurrentLabel();
        QTRY_COMPARE(QApplication::focusWidget(), doc()->box(1, 1));
        QCOMPARE(int(g_iCurrentLabelNo), 0);
        doc()->box(1, 2)->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(int(g_iCurrentLabelNo), 2);
    }

    void closingCopiesBack_data()
    {
        QTest::addColumn<bool>("canSave");
        QTest::newRow("copy-back on") << true;
        QTest::newRow("copy-back off") << false;
    }
    void closingCopiesBack()
    {
        QFETCH(bool, canSave);
        DocumentWindow *window = show(0, 3, 3, 2, Texts(24, QStringList{"a", "b", "c"}));
        window->box(1, 1)->setText(QStringLiteral("Alpha"));
        window->box(3, 24)->setText(QStringLiteral("Charlie"));

        g_bCanSaveLabels = canSave;
        window->close();
        g_bCanSaveLabels = true;

        QCOMPARE(g_asFieldA[25], canSave ? QStringLiteral("Alpha") : QString());
        QCOMPARE(g_asFieldC[48], canSave ? QStringLiteral("Charlie") : QString());
        QCOMPARE(g_asFieldA[1], QStringLiteral("a")); // another page is not touched
        QVERIFY(!window->isLoaded());
        QVERIFY(window->labelBoxIndexes().isEmpty());

        // The position goes under the window's one key, never under the page number.
        const QStringList stored = ReadSetting(g_sAppName, QStringLiteral("Form Position"), DocumentWindow::kObjectName,
                                               QString()).split(u',');
        QCOMPARE(stored.size(), 4);
        QCOMPARE(ReadSetting(g_sAppName, QStringLiteral("Form Position"), QStringLiteral("2"), QString()), QString());
        QCOMPARE(main()->windowTitle(), QStringLiteral("Vandrels"));
        QCOMPARE(panel(4), QStringLiteral("Pg No: 2 of 3"));
        QCOMPARE(panel(5), QStringLiteral("No of tabs: 72"));

        LoadDocumentWindow();
        QCOMPARE(doc()->objectName(), QStringLiteral("2"));
        QCOMPARE(doc()->box(1, 1)->text(), canSave ? QStringLiteral("Alpha") : QString());
    }

    // The position a page leaves is where the next page opens, inside the document area.
    void positionIsRemembered()
    {
        main()->resize(1024, 740); // room for the window where it is moved to
        SaveSetting(g_sAppName, QStringLiteral("Form Position"), QStringLiteral("3"), QStringLiteral("900,0,12000,6000"));
        DocumentWindow *window = show(0, 1, 3, 3);
        QCOMPARE(window->objectName(), QStringLiteral("3"));
        window->move(Twips::ToPixelsX(150), 0);
        const QRect left = window->geometry();
        NextPage(); // page 3 is the last: shown again
        FirstPage();
        QCOMPARE(doc()->objectName(), QStringLiteral("1"));
        QCOMPARE(doc()->geometry(), left);
    }

    // The window stands inside the document area, with its bottom (and the scroll bar's
    // arrow) and its title bar's buttons in sight, also on a 1024x768 screen.
    void fitsTheDocumentArea_data()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("layout");
        QTest::newRow("1024x768, no position") << QSize(1024, 740) << QString() << 0;
        QTest::newRow("1024x768, stored right") << QSize(1024, 740) << QStringLiteral("6000,3000,12000,9000") << 3;
        QTest::newRow("large, stored") << QSize(1400, 1000) << QStringLiteral("300,600,12500,6000") << 4;
    }
    void fitsTheDocumentArea()
    {
        QFETCH(QSize, mainSize);
        QFETCH(QString, stored);
        QFETCH(int, layout);
        main()->resize(mainSize);
        SaveSetting(g_sAppName, QStringLiteral("Form Position"), DocumentWindow::kObjectName, stored);
        DocumentWindow *window = show(int16_t(layout), 2);
        const QRect room = main()->findChild<QMdiArea *>()->viewport()->rect();
        QVERIFY2(room.contains(window->geometry()), "the whole window in the document area");
        QCOMPARE(window->height(), room.height());
        auto *bar = window->findChild<QScrollBar *>(QStringLiteral("FlatScrollBar1"));
        const QRect barInWindow(bar->mapTo(window, QPoint(0, 0)), bar->size());
        QVERIFY2(window->rect().contains(barInWindow), "the scroll bar's lower arrow in sight");
        const int lastBox = StationeryOf(int16_t(layout))->labelsPerPage;
        QVERIFY(bar->mapTo(window, QPoint(0, 0)).x() > doc()->box(1, lastBox)->mapTo(window, QPoint(0, 0)).x());
    }

    // A maximized window stays maximized from page to page, with the document's caption
    // and its page area as near its bottom as in the window that is not maximized.
    void maximizedAcrossPages()
    {
        g_sFileName = QStringLiteral("/data/Tabs.csv");
        DocumentWindow *window = show(0, 1, 3, 1);
        const auto bandBelowPage = [] {
            const auto *page = doc()->findChild<QFrame *>(QStringLiteral("Frame1"));
            return doc()->widget()->height() - page->geometry().bottom();
        };
        const int band = bandBelowPage();
        window->showMaximized();
        QVERIFY(window->isMaximized());
        QVERIFY(qAbs(bandBelowPage() - band) <= 1);
        NextPage();
        QVERIFY(doc()->isMaximized());
        QCOMPARE(doc()->objectName(), QStringLiteral("2"));
        QVERIFY(doc()->box(1, 1)->isVisible());
        QVERIFY(qAbs(bandBelowPage() - band) <= 1);
        QCOMPARE(main()->windowTitle(), QStringLiteral("Vandrels [/data/Tabs.csv]"));
        AddPage(g_iLabelsPerPage, g_iLabelsPerPage);
        QVERIFY(doc()->isMaximized());
        doc()->showNormal();
        NextPage();
        QVERIFY(!doc()->isMaximized());
    }

    // A page change keeps the boxes of the grid: they show the new page as fresh boxes
    // would, with nothing of the last page left in them, and the document stays unchanged.
    void pageChangeKeepsTheBoxes()
    {
        Texts texts(26);
        texts[1] = {"two", "b2"};
        texts[24] = {"p2"};
        DocumentWindow *window = show(0, 2, 2, 1, texts);
        QLineEdit *first = window->box(1, 1);
        // A filled box shows its start: the typed letter goes after the text once the
        // caret is at the end.
        QTest::keyClick(window->box(1, 2), Qt::Key_End);
        QTest::keyClicks(window->box(1, 2), "X");
        NextPage();
        QCOMPARE(doc()->box(1, 1), first);
        QCOMPARE(doc()->box(1, 1)->text(), QStringLiteral("p2"));
        QCOMPARE(doc()->box(1, 2)->text(), QString());
        QCOMPARE(doc()->box(2, 2)->text(), QString());
        QVERIFY(!doc()->box(1, 2)->isUndoAvailable());
        g_bDirty = false;
        PreviousPage();
        QVERIFY(!g_bDirty);
        QCOMPARE(doc()->box(1, 2)->text(), QStringLiteral("twoX"));
        QCOMPARE(doc()->box(2, 2)->text(), QStringLiteral("b2"));

        // Another number of fields makes the boxes anew, in the Tab order of the labels.
        show(0, 3, 2, 1, texts);
        QCOMPARE(doc()->box(1, 1)->nextInFocusChain(), doc()->box(2, 1));
        QCOMPARE(doc()->box(2, 1)->nextInFocusChain(), doc()->box(3, 1));
        QCOMPARE(doc()->box(3, 1)->nextInFocusChain(), doc()->box(1, 2));
        QCOMPARE(doc()->box(2, 2)->text(), QStringLiteral("b2"));
    }

    // A layout chosen in the page set-up from the menu: the window holds the boxes of the
    // new layout and no other, so that nothing can be typed where no label is.
    void layoutChangeLeavesOnlyItsBoxes_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("fields");
        QTest::newRow("A4 8x3 to DL 3x7") << 0 << 4 << 1;
        QTest::newRow("A4 9x6 to DL 3x4, three fields") << 3 << 5 << 3;
        QTest::newRow("DL 3x4 to A4 8x6, two fields") << 5 << 1 << 2;
    }
    void layoutChangeLeavesOnlyItsBoxes()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, fields);
        Texts texts;
        for (int label = 1; label <= StationeryOf(int16_t(from))->labelsPerPage; ++label)
            texts.append({QStringLiteral("Label %1").arg(label)});
        show(int16_t(from), int16_t(fields), 1, 1, texts);
        g_sImagesPath = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");

        ModalScript script({[to](QDialog &setup) {
            Child<QRadioButton>(setup, QStringLiteral("optPgsize(%1)").arg(to))->click();
            Child<QPushButton>(setup, QStringLiteral("cmdOk"))->click();
        }});
        main()->findChild<QAction *>(QStringLiteral("mnuPgSetup"))->trigger();
        QCOMPARE(script.met, QStringList({PageSetupDialog::kObjectName}));
        QCOMPARE(int(g_iOptType), to);

        QStringList expected;
        for (int label = 1; label <= StationeryOf(int16_t(to))->labelsPerPage; ++label)
            for (int field = 1; field <= fields; ++field)
                expected.append(QStringLiteral("TextA%1(%2)").arg(field).arg(label));
        QStringList names;
        static const QRegularExpression labelBox(QStringLiteral("^TextA[123]\\(([1-9][0-9]*)\\)$"));
        for (const QLineEdit *box : doc()->findChildren<QLineEdit *>())
            if (labelBox.match(box->objectName()).hasMatch())
                names.append(box->objectName());
        expected.sort();
        names.sort();
        QCOMPARE(names, expected);
        for (const QString &name : names)
            QVERIFY2(doc()->findChild<QLineEdit *>(name)->isVisible(), qPrintable(name));
    }

    void populateSkipsLabelsOutsideTheDocument()
    {
        DocumentWindow *window = show(0, 2, 1, 1, {{"x", "y"}});
        int16_t fields = 2;
        bool loadState = false;
        int32_t box = 3;
        int32_t beyond = g_lNoOfTabs + 1;
        window->PopulateLabels(fields, loadState, box, beyond);
        QCOMPARE(window->box(1, 3)->text(), QString());
        QVERIFY(env.messages.boxes.isEmpty());
        int32_t first = 1;
        window->PopulateLabels(fields, loadState, box, first);
        QCOMPARE(window->box(2, 3)->text(), QStringLiteral("y"));
    }

    // The boxes stand a millimetre higher for each step of the bar's value, however the
    // bar moved: an arrow, a click on the track or a drag.
    void scrollFollowsTheBar()
    {
        DocumentWindow *window = show(0, 3);
        auto *bar = window->findChild<QScrollBar *>(QStringLiteral("FlatScrollBar1"));
        QVERIFY(bar);
        // Label 1's first box stands 10 twips down the page.
        const auto firstBoxAt = [window](int steps) {
            return window->box(1, 1)->y() == Twips::ToPixelsY(10 - 56.7 * steps);
        };
        QList<QPoint> before;
        for (int field = 1; field <= 3; ++field)
            before << window->box(field, 24)->pos();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QVERIFY(bar->value() > 1);
        QVERIFY(firstBoxAt(bar->value()));
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->setValue(12);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(bar->value(), 12 - bar->pageStep());
        bar->setValue(1);
        QVERIFY(firstBoxAt(1));
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QVERIFY(firstBoxAt(1));
        for (int field = 1; field <= 3; ++field) {
            const QPoint moved = window->box(field, 24)->pos();
            QVERIFY(qAbs(before[field - 1].y() - moved.y() - Twips::ToPixelsY(56.7)) <= 1);
            QCOMPARE(moved.x(), before[field - 1].x());
        }
    }

    void resizeArrangesThePage()
    {
        DocumentWindow *window = show(0, 1);
        auto *note = window->findChild<QLabel *>(QStringLiteral("lblMsg"));
        auto *page = window->findChild<QFrame *>(QStringLiteral("Frame1"));
        auto *bar = window->findChild<QScrollBar *>(QStringLiteral("FlatScrollBar1"));
        QCOMPARE(note->text(),
                 QStringLiteral("Please note that lables similar to those that appear on the screen will be printed !"));

        window->resize(Twips::ToPixelsX(13000), Twips::ToPixelsY(6000));
        QCOMPARE(note->geometry(), QRect(Twips::ToPixelsX(255), 0, Twips::ToPixelsX(13000 - 850), Twips::ToPixelsY(255)));
        QCOMPARE(page->geometry(), QRect(Twips::ToPixelsX(255), Twips::ToPixelsY(405), Twips::ToPixelsX(13000 - 850),
                                         Twips::ToPixelsY(5000)));
        QCOMPARE(bar->geometry(), QRect(Twips::ToPixelsX(255 + 12150 + 150), Twips::ToPixelsY(405),
                                        Twips::ToPixelsX(255), Twips::ToPixelsY(5000)));

        // No higher than 1000 twips: the page area keeps its height.
        window->resize(Twips::ToPixelsX(13000), Twips::ToPixelsY(900));
        QCOMPARE(page->height(), Twips::ToPixelsY(5000));
    }

    // A page change draws the new page once, and nothing the page change leaves as it was: not
    // the menu bar or the toolbar, not the document area behind the window, also when the page
    // number gains or loses a digit. The status bar, whose page panel changes, is drawn once
    // like every widget that is drawn: Qt draws the whole bar when a panel's text changes.
    void pageChangeDrawsOnce_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pages");
        QTest::newRow("next") << 1 << 2 << 9;
        QTest::newRow("previous") << 3 << 2 << 9;
        QTest::newRow("last") << 1 << 9 << 9;
        QTest::newRow("first") << 9 << 1 << 9;
        // The page panel's text grows and shrinks by a digit.
        QTest::newRow("next, a longer number") << 9 << 10 << 12;
        QTest::newRow("first, a shorter number") << 12 << 1 << 12;
    }
    void pageChangeDrawsOnce()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pages);
        struct Paints : QObject
        {
            QHash<QWidget *, int> count;
            qsizetype total = 0;
            QRegion area; // of the document area's own background
            QWidget *areaViewport = nullptr;
            bool eventFilter(QObject *object, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && object->isWidgetType()) {
                    ++total;
                    ++count[static_cast<QWidget *>(object)];
                    if (object == areaViewport)
                        area += static_cast<QPaintEvent *>(event)->region();
                }
                return false;
            }
        } paints;
        paints.areaViewport = main()->findChild<QMdiArea *>()->viewport();
        qApp->installEventFilter(&paints);
        // The clock's minute is no page change.
        QTimer *clock = InstalledStatusBar()->findChild<QTimer *>();
        clock->stop();
        const auto restartClock = qScopeGuard([clock] { clock->start(); });
        show(3, 3, int16_t(pages), int16_t(from), {{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")}});
        // The first drawing and whatever follows it, until nothing is drawn for a while.
        for (int settling = 0; settling < 40; ++settling) {
            const qsizetype drawn = paints.total;
            QTest::qWait(100);
            if (paints.total == drawn)
                break;
        }
        paints.count.clear();
        paints.area = QRegion();
        if (to == from + 1)
            NextPage();
        else if (to == from - 1)
            PreviousPage();
        else if (to == 1)
            FirstPage();
        else
            LastPage();
        QTest::qWait(100); // a second drawing would come within this
        qApp->removeEventFilter(&paints);
        QCOMPARE(doc()->objectName(), QString::number(to));

        QVERIFY2(paints.count.contains(doc()->box(1, 1)), "the new page was not drawn");
        for (auto it = paints.count.cbegin(); it != paints.count.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1 %2 drawn %3 times")
                                                     .arg(QString::fromLatin1(it.key()->metaObject()->className()),
                                                          it.key()->objectName())
                                                     .arg(it.value())));
        for (QWidget *still : main()->findChildren<QWidget *>())
            if (qobject_cast<QMenuBar *>(still) || qobject_cast<QToolBar *>(still) ||
                (still->parentWidget() && qobject_cast<QToolBar *>(still->parentWidget())))
                QVERIFY2(!paints.count.contains(still),
                         qPrintable(QString::fromLatin1(still->metaObject()->className()) + " drawn again"));
        // Behind the window only what its rounded corners leave open.
        const QRect window = doc()->geometry();
        QVERIFY2(!paints.area.intersects(window.adjusted(0, 8, 0, 0)) && paints.area.boundingRect().height() <= 8,
                 "the document area behind the window was drawn");
    }

    void activationSetsTheCaptions_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("untitled") << QString() << QStringLiteral("Vandrels [Untitled]");
        QTest::newRow("titled") << QStringLiteral("/data/Tabs.csv") << QStringLiteral("Vandrels [/data/Tabs.csv]");
    }
    void activationSetsTheCaptions()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, caption);
        DocumentWindow *window = show(0, 1);
        g_sFileName = fileName;
        window->Activate();
        QCOMPARE(main()->windowTitle(), caption);
        QCOMPARE(window->windowTitle(), QString());
    }
};

QTEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
