#include "autorepeat/AutoRepeatJob.h"
#include "autorepeat/AutoRepeatCountPage.h"
#include "autorepeat/AutoRepeatHubPage.h"
#include "autorepeat/AutoRepeatIntroPage.h"
#include "autorepeat/AutoRepeatWizard.h"
#include "autorepeat/FixedTextPage.h"
#include "autorepeat/NameChoicePage.h"
#include "autorepeat/NameStylePage.h"
#include "autorepeat/NameTables.h"
#include "autorepeat/NumberingPage.h"
#include "autorepeat/SequenceTypePage.h"
#include "core/MainWindow.h"
#include "document/DocumentWindow.h"
#include "printing/FontPage.h"
#include "support/PageScript.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The wizard's pages by the names the script finds them under.
namespace Pages {
const QString Intro = AutoRepeatIntroPage::kObjectName;
const QString Count = AutoRepeatCountPage::kObjectName;
const QString Hub = AutoRepeatHubPage::kObjectName;
const QString Type = SequenceTypePage::kObjectName;
const QString Numbering = NumberingPage::kObjectName;
const QString Style = NameStylePage::kObjectName;
const QString Names = NameChoicePage::kObjectName;
const QString Text = FixedTextPage::kObjectName;
const QString Fonts = FontPage::kObjectName;
} // namespace Pages

// The colour a label's or tick box's text is drawn in.
QColor TextColour(const QWidget *widget) { return widget->palette().color(QPalette::WindowText); }

template<typename T = QWidget> T *child(QWidget *window, const QString &name)
{
    T *widget = window->findChild<T *>(name);
    if (!widget)
        qWarning("no child %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return widget;
}

// A click on a push button's middle, or on a tick box's or option's box.
void click(QWidget *window, const QString &name)
{
    auto *button = child<QAbstractButton>(window, name);
    if (!button)
        return;
    const QPoint at = qobject_cast<QPushButton *>(button) ? button->rect().center() : QPoint(6, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

void type(QWidget *window, const QString &box, const QString &text)
{
    auto *edit = child<QLineEdit>(window, box);
    if (!edit)
        return;
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

QString label(QWidget *window, const QString &name)
{
    const auto *l = child<QLabel>(window, name);
    return l ? l->text() : QStringLiteral("<none>");
}

const QString AskCancel1 =
    QStringLiteral("If you cancel this wizard, none of the settings will be saved. Are you sure you want to cancel ?");
const QString AskCancel2 =
    QStringLiteral("If you cancel this wizard, none of the settings will be saved.  Are you sure you want to cancel ?");
const QString AskCancel3 =
    QStringLiteral("If you cancel this wizard, none of the settings will be saved.  Are you sure you want to cancel?");

QStringList split(const char *joined) { return QString::fromUtf8(joined).split(u'|'); }

} // namespace

// Plays the wizard and leaves the test function when the run went wrong.
#define RUN_WIZARD(script)                                                                                            \
    do {                                                                                                               \
        runWizard(script);                                                                                             \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

class TestAutoRepeatWizard : public QObject
{
    Q_OBJECT

    TestEnvironment env;
    // The labels of the document a test starts from.
    static inline int s_labels = 0;

    static MainWindow *main() { return static_cast<MainWindow *>(MainWindowWidget()); }
    static DocumentWindow *doc() { return main()->findChild<DocumentWindow *>(); }

    // A layout-0 document of `pages` pages holding a<n>, b<n>, c<n>, shown on the page of
    // the start label, whose box has the focus (0: no box had it).
    static void document(int16_t fields, int pages, int16_t start)
    {
        g_bCanSaveLabels = false;
        UnloadDocumentWindow();
        g_bCanSaveLabels = true;
        g_iOptType = 0;
        g_iNoOfFields = fields;
        g_iLabelsPerPage = 24;
        g_lNoOfTabs = pages * 24;
        s_labels = g_lNoOfTabs;
        for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            field->redim(1, g_lNoOfTabs);
        for (int n = 1; n <= g_lNoOfTabs; ++n) {
            g_asFieldA[n] = QStringLiteral("a%1").arg(n);
            g_asFieldB[n] = QStringLiteral("b%1").arg(n);
            g_asFieldC[n] = QStringLiteral("c%1").arg(n);
        }
        g_iCurrentPage = int16_t(start < 1 ? 1 : (start - 1) / 24 + 1);
        LoadDocumentWindow();
        g_iCurrentLabelNo = 0;
        main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main()));
        if (start > 0) {
            // The window may have given the box the focus already: it has to come anew.
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            doc()->box(1, (start - 1) % 24 + 1)->setFocus(Qt::MouseFocusReason);
            QCOMPARE(g_iCurrentLabelNo, start);
        }
        g_bDirty = false;
    }

    // The wizard from the menu item, played by the script.
    static void runWizard(PageScript &script)
    {
        script.start();
        main()->findChild<QAction *>(QStringLiteral("mnuAutoRepWiz"))->trigger();
        QVERIFY2(script.finished(), qPrintable(QStringLiteral("waited in vain for ") + script.gaveUpAt));
    }

    // The first pages of a run: intro, count N, the field's button on the hub, the type.
    static void toType(PageScript &script, const QString &count, const QString &field, const QString &kind)
    {
        script.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [count](QDialog *p) {
                type(p, "txtNoOfPages", count);
                click(p, "cmdNext");
            })
            .on(Pages::Hub, [field](QDialog *p) { click(p, "cmdField" + field); })
            .on(Pages::Type, [kind](QDialog *p) {
                click(p, kind);
                click(p, "cmdNext");
            });
    }

    // The pages before the given one, each left the plain way: field `field` on the hub, on
    // the type page the kind that leads to the page, style 1 for the name page.
    static void toPage(PageScript &script, const QString &page, const QString &field = "A")
    {
        const QStringList path = {Pages::Intro, Pages::Count, Pages::Hub, Pages::Type};
        const QString kind = page == Pages::Numbering ? "optNum" : page == Pages::Text ? "optText" : "optMth";
        for (const QString &step : path) {
            if (step == page)
                return;
            script.on(step, [kind, field](QDialog *p) {
                if (p->objectName() == Pages::Hub)
                    return click(p, "cmdField" + field);
                if (p->objectName() == Pages::Type)
                    click(p, kind);
                click(p, "cmdNext");
            });
        }
        if (page == Pages::Names)
            script.on(Pages::Style, [](QDialog *p) {
                click(p, "OptDayMon(1)");
                click(p, "cmdNext");
            });
    }

    // The labels of the document from label 1 on, field A, B or C.
    static QStringList labels(const TextArray &field, int from, int to)
    {
        QStringList list;
        for (int n = from; n <= to; ++n)
            list << field[n];
        return list;
    }

    // Labels before and after the run keep their texts, the pages added for the run are
    // empty beyond it, and the document window shows the page of the start label.
    static void verifyRun(const TextArray &field, const QString &prefix, int start, const QStringList &run)
    {
        const int end = start + int(run.size()) - 1;
        QCOMPARE(g_lNoOfTabs, qMax(s_labels, ((end - 1) / 24 + 1) * 24));
        for (int n = 1; n < start; ++n)
            QCOMPARE(field[n], prefix + QString::number(n));
        QCOMPARE(labels(field, start, end), run);
        for (int n = end + 1; n <= g_lNoOfTabs; ++n)
            QCOMPARE(field[n], n <= s_labels ? prefix + QString::number(n) : QString());
        QVERIFY(doc()->isLoaded());
        QVERIFY(g_bDirty);
        QCOMPARE(g_iCurrentPage, (start - 1) / 24 + 1);
        const int box = (start - 1) % 24 + 1;
        const int fieldNo = &field == &g_asFieldA ? 1 : &field == &g_asFieldB ? 2 : 3;
        QCOMPARE(doc()->box(fieldNo, box)->text(), run.first());
    }

private slots:
    void initTestCase()
    {
        LoadGlobals();
        LoadMonthNames();
        LoadDayNames();
        g_sLablesPath = env.programFolder();
        g_bAskBeforeDelete = false;
        QWidget *window = ShowMainWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void init()
    {
        // Every page, hidden ones included, goes: the wizard holds them by QPointer and makes
        // a step's page anew when it has none.
        for (QWidget *window : QApplication::topLevelWidgets())
            delete dynamic_cast<AutoRepeatPage *>(window);
        env.messages.boxes.clear();
        env.messages.beeps = 0;
        env.messages.answerer = {};
    }

    void menuItem()
    {
        auto *item = main()->findChild<QAction *>(QStringLiteral("mnuAutoRepWiz"));
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    }

    // A numbering through the real pages, from the focused label on, one field: the font
    // page opens as soon as field A is generated, and the hub's Finish writes the run. The
    // number formats themselves are the model's table (tst_sequences).
    void numbering_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two digits") << "8" << 1 << "No. " << "" << split("No. 08|No. 09|No. 10|No. 11");
        QTest::newRow("no format, texts around") << "1" << 0 << "Nr. " << "A" << split("Nr. 1A|Nr. 2A|Nr. 3A");
    }
    void numbering()
    {
        QFETCH(QString, first);
        QFETCH(int, entry);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, expected);
        const int start = 30;

        document(1, 3, int16_t(start));
        PageScript script;
        toType(script, QString::number(expected.size()), "A", "optNum");
        script
            .on(Pages::Numbering, [=](QDialog *p) {
                type(p, "txtFirstNumber", first);
                child<QComboBox>(p, "cboNumberFormat")->setCurrentIndex(entry);
                type(p, "Text1", before);
                type(p, "Text2", after);
                click(p, "cmdNext");
            })
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) {
                QVERIFY(child<QPushButton>(p, "cmdFinish")->isEnabled());
                click(p, "cmdFinish");
            });
        RUN_WIZARD(script);

        verifyRun(g_asFieldA, "a", start, expected);
        QCOMPARE(env.messages.boxes.size(), 1); // the labels of the run held text
        QCOMPARE(ReadSetting(g_sAppName, "Settings", "No Of Pages", "?"), QString::number(g_iNoOfPages));
    }

    // What the name pages hand to the run: style, the ticked names, Select All and Upper Case
    // all text. The names a choice gives are the model's table; one row of it is enough here.
    void names_data()
    {
        QTest::addColumn<bool>("months");
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<int>>("ticked"); // empty: Select All
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("weekend in capitals") << false << 4 << QList<int>{6, 7} << true << 3 << split("SAT.|SON.|SAT.");
        QTest::newRow("all months, five labels") << true << 1 << QList<int>{} << false << 5
                                                 << split("January|February|March|April|May");
        QTest::newRow("Afrikaans months abbreviated") << true << 4 << QList<int>{3, 12} << false << 2
                                                      << split("Mrt.|Des.");
        QTest::newRow("English days abbreviated") << false << 3 << QList<int>{2, 4, 6} << false << 3
                                                  << split("Tues.|Thur.|Sat.");
    }
    void names()
    {
        QFETCH(bool, months);
        QFETCH(int, style);
        QFETCH(QList<int>, ticked);
        QFETCH(bool, upperCase);
        QFETCH(int, count);
        QFETCH(QStringList, expected);

        document(1, 1, 3);
        PageScript script;
        toType(script, QString::number(count), "A", months ? "optMth" : "optDay");
        script
            .on(Pages::Style, [=](QDialog *p) {
                QCOMPARE(label(p, "lblAutoRepWiz1"), months ? "MONTH SETTINGS" : "DAY SETTINGS");
                QVERIFY(!child<QPushButton>(p, "cmdNext")->isEnabled());
                click(p, QStringLiteral("OptDayMon(%1)").arg(style));
                click(p, "cmdNext");
            })
            .on(Pages::Names, [=](QDialog *p) {
                const QString kind = months ? "chkMonth(%1)" : "chkDay(%1)";
                QCOMPARE(child<QCheckBox>(p, kind.arg(1))->text(),
                         months ? g_asMonthNames[size_t(style)][1] : g_asDayNames[size_t(style)][1]);
                QVERIFY(!child<QCheckBox>(p, QString(months ? "chkDay(%1)" : "chkMonth(%1)").arg(1))->isVisible());
                if (ticked.isEmpty())
                    click(p, "chkTagAll");
                for (int i : ticked)
                    click(p, kind.arg(i));
                if (upperCase)
                    click(p, "chkUpperCase");
                click(p, "cmdNext");
            })
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFinish"); });
        RUN_WIZARD(script);
        verifyRun(g_asFieldA, "a", 3, expected);
    }

    // Fixed text into field C of a three-field document: only field C is written, A and B
    // are emptied from the start label on; no font page, as fields A and B are not done.
    void text_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("blanks around, cut by the box") << "  File  one " << "File  on";
        QTest::newRow("shorter") << "Annual" << "Annual";
        QTest::newRow("empty") << "" << "";
    }
    void text()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);

        document(3, 2, 26);
        PageScript script;
        toType(script, "3", "C", "optText");
        script
            .on(Pages::Text, [typed](QDialog *p) {
                auto *box = child<QLineEdit>(p, "txtInput");
                QCOMPARE(box->text(), QStringLiteral("1234567890"));
                QCOMPARE(box->maxLength(), 10);
                QCOMPARE(label(p, "lblAutoRepWiz1"), QStringLiteral("TEXT SETTINGS"));
                QVERIFY(!child<QLabel>(p, "lblAutoRepWiz2")->isVisible());
                type(p, "txtInput", typed);
                click(p, "cmdNext");
            })
            .on(Pages::Hub, [](QDialog *p) {
                QCOMPARE(child<QPushButton>(p, "cmdFieldC")->palette().color(QPalette::Button), QColor(255, 0, 255));
                QVERIFY(child<QPushButton>(p, "cmdFieldA")->palette().color(QPalette::Button) != QColor(255, 0, 255));
                click(p, "cmdFinish");
            });
        RUN_WIZARD(script);
        verifyRun(g_asFieldC, "c", 26, {written, written, written});
        QCOMPARE(labels(g_asFieldA, 25, 28), QStringList({"a25", "", "", ""}));
        QCOMPARE(labels(g_asFieldB, 25, 28), QStringList({"b25", "", "", ""}));
    }

    // The count box: blanks go, numbers outside 1 to 32766 become 32766 with the message,
    // a text that is not a number disables Next.
    void countBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<int>("messages");
        QTest::newRow("blanks around") << " 25 " << "25" << true << 0;
        QTest::newRow("0") << "0" << "32766" << true << 1;
        QTest::newRow("-3") << "-3" << "32766" << true << 1;
        QTest::newRow("40000") << "40000" << "32766" << true << 1;
        QTest::newRow("9e99") << "9e99" << "32766" << true << 1;
        QTest::newRow("letters") << "abc" << "abc" << false << 0;
        QTest::newRow("12.5") << "12.5" << "12.5" << true << 0;
    }
    void countBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, nextEnabled);
        QFETCH(int, messages);

        document(1, 1, 1);
        PageScript script;
        script.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [=, this](QDialog *p) {
                QCOMPARE(child<QLineEdit>(p, "txtNoOfPages")->text(), QStringLiteral("12"));
                QCOMPARE(child<QLineEdit>(p, "txtNoOfPages")->maxLength(), 5);
                auto *box = child<QLineEdit>(p, "txtNoOfPages");
                box->setFocus(Qt::MouseFocusReason);
                box->clear();
                box->insert(typed);
                QCOMPARE(box->text(), shown);
                QCOMPARE(child<QPushButton>(p, "cmdNext")->isEnabled(), nextEnabled);
                QCOMPARE(env.messages.boxes.size(), messages);
                if (messages)
                    QCOMPARE(env.messages.boxes[0].prompt, QStringLiteral("The value must be between 1 and 32766"));
                if (nextEnabled)
                    click(p, "cmdNext");
                else
                    p->done(0);
            });
        if (nextEnabled)
            script.on(Pages::Hub, [](QDialog *p) { p->done(0); });
        RUN_WIZARD(script);
        if (nextEnabled) {
            QCOMPARE(g_iAutoRepNoOfTabs, typed == "12.5" ? 12 : shown.toInt());
            QCOMPARE(g_asAutoRepFieldA.upper(), int(g_iAutoRepNoOfTabs));
        }
    }

    // Leaving the count box with letters: the message, and "12" again.
    void countBoxLeftWithLetters()
    {
        document(1, 1, 1);
        PageScript script;
        script.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [this](QDialog *p) {
                // Focus moves, and so the leave check runs, only in the active window.
                p->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(p));
                type(p, "txtNoOfPages", "ab");
                QVERIFY(!child<QPushButton>(p, "cmdNext")->isEnabled());
                child<QPushButton>(p, "cmdPrevious")->setFocus(Qt::TabFocusReason);
                QCOMPARE(env.messages.boxes.size(), 1);
                QCOMPARE(env.messages.boxes[0].prompt, QStringLiteral("Please use numerics only!"));
                QCOMPARE(env.messages.boxes[0].style, int(Msg::OKOnly | Msg::Information));
                QCOMPARE(child<QLineEdit>(p, "txtNoOfPages")->text(), QStringLiteral("12"));
                QVERIFY(child<QPushButton>(p, "cmdNext")->isEnabled());
                p->done(0);
            });
        RUN_WIZARD(script);
    }

    // Cancel asks in the page's own wording; No keeps the page, Yes closes it.
    void cancelWording_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("question");
        QTest::newRow("intro") << Pages::Intro << AskCancel2;
        QTest::newRow("count") << Pages::Count << AskCancel1;
        QTest::newRow("hub") << Pages::Hub << AskCancel1;
        QTest::newRow("type") << Pages::Type << AskCancel1;
        QTest::newRow("numbering") << Pages::Numbering << AskCancel1;
        QTest::newRow("style") << Pages::Style << AskCancel3;
        QTest::newRow("names") << Pages::Names << AskCancel2;
        QTest::newRow("text") << Pages::Text << AskCancel2;
    }
    void cancelWording()
    {
        QFETCH(QString, page);
        QFETCH(QString, question);

        document(1, 1, 1);
        PageScript script;
        toPage(script, page);
        script.on(page, [this, question](QDialog *p) {
            env.messages.queue({Msg::No});
            click(p, "cmdCancel");
            QVERIFY(p->isVisible());
            env.messages.queue({Msg::Yes});
            click(p, "cmdCancel");
            QVERIFY(!p->isVisible());
        });
        RUN_WIZARD(script);
        QCOMPARE(env.messages.boxes.size(), 2);
        for (const MsgBoxRecord &box : env.messages.boxes) {
            QCOMPARE(box.prompt, question);
            QCOMPARE(box.style, int(Msg::YesNo) | Msg::Exclamation | Msg::DefaultButton2);
            QCOMPARE(box.title, QStringLiteral("Vandrels"));
        }
        QCOMPARE(g_lNoOfTabs, 24);
        QCOMPARE(g_asFieldA[1], QStringLiteral("a1"));
    }

    // Labels of the run hold text: the question before anything changes; No keeps the hub
    // open and the document, its page count and its window as they were.
    void runOverTextAnsweredNo()
    {
        document(1, 2, 3);
        SaveSetting(g_sAppName, "Settings", "No Of Pages", "2");
        const QList<QStringList> before{labels(g_asFieldA, 1, 48), labels(g_asFieldB, 1, 48), labels(g_asFieldC, 1, 48)};
        PageScript script;
        toType(script, "4", "A", "optNum");
        script.on(Pages::Numbering, [](QDialog *p) {
                  type(p, "txtFirstNumber", "7");
                  click(p, "cmdNext");
              })
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [this](QDialog *p) {
                env.messages.queue({Msg::No});
                click(p, "cmdFinish");
                QVERIFY(p->isVisible());
                QCOMPARE(env.messages.boxes.size(), 1);
                QCOMPARE(env.messages.boxes[0].prompt,
                         QStringLiteral("Labels 3 to 6 hold text that this run replaces. Do you want to replace it?"));
                QCOMPARE(env.messages.boxes[0].style, int(Msg::YesNo | Msg::Question | Msg::DefaultButton2));
                QCOMPARE(env.messages.boxes[0].title, QStringLiteral("Vandrels"));
                env.messages.queue({Msg::Yes});
                click(p, "cmdCancel");
            });
        RUN_WIZARD(script);
        QCOMPARE(QList<QStringList>({labels(g_asFieldA, 1, 48), labels(g_asFieldB, 1, 48), labels(g_asFieldC, 1, 48)}),
                 before);
        QCOMPARE(g_lNoOfTabs, 48);
        QCOMPARE(g_iNoOfPages, 2);
        QCOMPARE(g_iCurrentPage, 1);
        QCOMPARE(ReadSetting(g_sAppName, "Settings", "No Of Pages", "?"), QStringLiteral("2"));
        QVERIFY(!g_bDirty);
        QVERIFY(doc()->isLoaded());
        QCOMPARE(doc()->box(1, 3)->text(), QStringLiteral("a3"));
    }

    // A document opened: the window put the focus in its first box, so the user's click into
    // that box, or a key typed there, gives no focus event; it chooses the label all the
    // same, and the run starts there (with the question, as the label holds text).
    void boxFocusedByTheProgramChosen_data()
    {
        QTest::addColumn<bool>("clicked");
        QTest::newRow("a click, then typing") << true;
        QTest::newRow("typing only") << false;
    }
    void boxFocusedByTheProgramChosen()
    {
        QFETCH(bool, clicked);
        document(1, 1, 0);
        doc()->FocusCurrentLabel();
        QLineEdit *box = doc()->box(1, 1);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QCOMPARE(g_iCurrentLabelNo, 0);
        if (clicked)
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::keyClicks(box, QStringLiteral("x"));
        QCOMPARE(g_iCurrentLabelNo, 1);

        PageScript script;
        script.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [](QDialog *p) {
                type(p, "txtNoOfPages", "1");
                click(p, "cmdNext");
            })
            .on(Pages::Hub, [this](QDialog *p) {
                env.messages.queue({Msg::Yes});
                click(p, "cmdFinish");
            });
        RUN_WIZARD(script);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt,
                 QStringLiteral("Labels 1 to 1 hold text that this run replaces. Do you want to replace it?"));
        QCOMPARE(g_lNoOfTabs, 24);
        QCOMPARE(labels(g_asFieldA, 1, 2), QStringList({"", "a2"}));
    }

    // A run that would pass the label limit: the message; the hub stays, the document and
    // its page count are as they were; Previous shows the count page afresh.
    void limitRefused()
    {
        document(1, 1, 1);
        SaveSetting(g_sAppName, "Settings", "No Of Pages", "1");
        PageScript script;
        toType(script, "32761", "A", "optText");
        script.on(Pages::Text, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdPrevious"); })
            .on(Pages::Hub, [this](QDialog *p) {
                click(p, "cmdFinish");
                QVERIFY(p->isVisible());
                QCOMPARE(env.messages.beeps, 1);
                QCOMPARE(env.messages.boxes.size(), 1);
                QCOMPARE(env.messages.boxes[0].prompt,
                         QStringLiteral("The maximum number of pages for this type on label is: 1365\nPlease change "
                                        "your number of labels to 32760"));
                click(p, "cmdPrevious");
            })
            .on(Pages::Count, [this](QDialog *p) {
                QCOMPARE(child<QLineEdit>(p, "txtNoOfPages")->text(), QStringLiteral("12"));
                env.messages.queue({Msg::Yes});
                click(p, "cmdCancel");
            });
        RUN_WIZARD(script);
        QCOMPARE(g_lNoOfTabs, 24);
        QCOMPARE(g_iNoOfPages, 1);
        QCOMPARE(ReadSetting(g_sAppName, "Settings", "No Of Pages", "?"), QStringLiteral("1"));
        QCOMPARE(labels(g_asFieldA, 1, 2), QStringList({"a1", "a2"}));
    }

    // Finish before any field was set up empties every label from the start label on; the
    // document counts as changed although the page shown holds no text.
    void finishAtOnce()
    {
        document(2, 2, 25);
        PageScript script;
        script.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [](QDialog *p) {
                type(p, "txtNoOfPages", "30");
                click(p, "cmdNext");
            })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFinish"); });
        RUN_WIZARD(script);
        QCOMPARE(g_iNoOfPages, 3); // labels 25 to 54
        QCOMPARE(g_iCurrentPage, 2);
        QCOMPARE(labels(g_asFieldA, 24, 25), QStringList({"a24", ""}));
        QCOMPARE(labels(g_asFieldB, 24, 25), QStringList({"b24", ""}));
        QCOMPARE(g_asFieldA[48], QString());
        QVERIFY(g_bDirty);
    }

    // The wizard opened before any document: its first page lays the stationery out, and
    // Finish builds the document.
    void beforeAnyDocument()
    {
        g_bCanSaveLabels = false;
        UnloadDocumentWindow();
        g_bCanSaveLabels = true;
        for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            field->clear();
        g_lNoOfTabs = 0;
        g_iNoOfPages = 0;
        g_iCurrentPage = 0;
        g_iLabelsPerPage = 0;
        g_iCurrentLabelNo = 0;
        g_iOptType = 4;
        g_iNoOfFields = 1;
        PageScript script;
        toType(script, "25", "A", "optNum");
        script.on(Pages::Numbering, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFinish"); });
        RUN_WIZARD(script);
        QCOMPARE(g_iLabelsPerPage, 21);
        QCOMPARE(g_iNoOfPages, 2);
        QCOMPARE(labels(g_asFieldA, 24, 26), QStringList({"24", "25", ""}));
        QVERIFY(doc()->isLoaded());
        QCOMPARE(doc()->box(1, 1)->text(), QStringLiteral("1"));
    }

    // A first number beyond 32 bits is refused with a message; the page stays.
    void firstNumberOutOfRange()
    {
        document(1, 1, 1);
        PageScript script;
        toType(script, "2", "A", "optNum");
        script.on(Pages::Numbering, [this](QDialog *p) {
            type(p, "txtFirstNumber", "3000000000");
            click(p, "cmdNext");
            QVERIFY(p->isVisible());
            QCOMPARE(env.messages.boxes.size(), 1);
            QCOMPARE(env.messages.boxes[0].prompt,
                     QStringLiteral("The value must be between -2147483648 and 2147483647"));
            QCOMPARE(labels(g_asAutoRepFieldA, 1, 2), QStringList({"", ""}));
            env.messages.queue({Msg::Yes});
            click(p, "cmdCancel");
        });
        RUN_WIZARD(script);
    }

    // A later run meets the hub with the earlier marks: with every field in use marked, its
    // Next opens the font page although nothing of the new run was generated. Pages that
    // close store their window position; pages that hide do not.
    void hubNextWithEarlierMarks()
    {
        document(1, 1, 1);
        for (const char *key : {"autowiz2a", "autowiz2b", "autowiz5a"})
            DeleteSetting(g_sAppName, QStringLiteral("Form Position"), QLatin1String(key));
        PageScript script;
        toType(script, "2", "A", "optNum");
        script.on(Pages::Numbering, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdPrevious"); })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFieldA"); })
            .on(Pages::Type, [this](QDialog *p) {
                env.messages.queue({Msg::Yes});
                click(p, "cmdCancel");
            });
        RUN_WIZARD(script);
        const auto stored = [](const char *key) {
            return !ReadSetting(g_sAppName, QStringLiteral("Form Position"), QLatin1String(key), QString()).isEmpty();
        };
        QVERIFY(stored("autowiz2b"));
        QVERIFY(!stored("autowiz2a"));
        QVERIFY(!stored("autowiz5a"));

        PageScript again;
        again.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [this](QDialog *p) {
                env.messages.queue({Msg::Yes});
                click(p, "cmdCancel");
            });
        RUN_WIZARD(again);
        QVERIFY(stored("autowiz2a"));
    }

    // Pages that hide keep their state across fields and runs: the numbering page its
    // inputs, the hub its marks; the text page, left with Previous, its text, cut to the
    // next field's limit.
    void hiddenPagesKeepTheirState()
    {
        document(3, 1, 1);
        PageScript script;
        toType(script, "2", "A", "optNum");
        script
            .on(Pages::Numbering, [](QDialog *p) {
                type(p, "txtFirstNumber", "8");
                child<QComboBox>(p, "cboNumberFormat")->setCurrentIndex(1);
                type(p, "Text1", "No. ");
                click(p, "cmdNext");
            })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFieldB"); })
            .on(Pages::Type, [](QDialog *p) {
                QCOMPARE(label(p, "lblAutoRepWiz2"), QStringLiteral("Field B can be set to one of four type of settings."));
                click(p, "optNum");
                click(p, "cmdNext");
            })
            .on(Pages::Numbering, [](QDialog *p) {
                QCOMPARE(child<QLineEdit>(p, "txtFirstNumber")->text(), QStringLiteral("8"));
                QCOMPARE(child<QLineEdit>(p, "Text1")->text(), QStringLiteral("No. "));
                QCOMPARE(child<QComboBox>(p, "cboNumberFormat")->currentIndex(), 1);
                QCOMPARE(child<QComboBox>(p, "cboNumberFormat")->count(), 15);
                QCOMPARE(TextColour(child(p, "lblFieldB")), QColor(255, 0, 0));
                QCOMPARE(TextColour(child(p, "lblFieldA")), QColor(0, 0, 0));
                QCOMPARE(TextColour(child(p, "lblAutoRepWiz1")), QColor(0, 192, 0));
                click(p, "cmdNext");
            })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFieldA"); })
            .on(Pages::Type, [](QDialog *p) {
                click(p, "optText");
                click(p, "cmdNext");
            })
            .on(Pages::Text, [](QDialog *p) {
                QCOMPARE(child<QLineEdit>(p, "txtInput")->text(), QStringLiteral("12345678901234567890"));
                child<QLineEdit>(p, "txtInput")->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
                click(p, "cmdPrevious");
            })
            .on(Pages::Type, [this](QDialog *p) {
                env.messages.queue({Msg::Yes});
                click(p, "cmdCancel");
            });
        RUN_WIZARD(script);

        // The next run meets the same hub, with fields A and B marked; field C's text page
        // comes back with the earlier text, cut to ten characters.
        PageScript again;
        again.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) {
                QCOMPARE(child<QPushButton>(p, "cmdFieldA")->palette().color(QPalette::Button), QColor(255, 0, 255));
                QCOMPARE(child<QPushButton>(p, "cmdFieldB")->palette().color(QPalette::Button), QColor(255, 0, 255));
                click(p, "cmdFieldC");
            })
            .on(Pages::Type, [](QDialog *p) {
                QVERIFY(!child<QRadioButton>(p, "optText")->isChecked()); // made anew
                click(p, "optText");
                click(p, "cmdNext");
            })
            .on(Pages::Text, [](QDialog *p) {
                QCOMPARE(child<QLineEdit>(p, "txtInput")->text(), QStringLiteral("ABCDEFGHIJ"));
                QCOMPARE(label(p, "Label4"), QStringLiteral("Field C will be set to a LIMITED amount of 10 characters."));
                click(p, "cmdNext");
            })
            // Every field is marked now: the font page, then the hub.
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFinish"); });
        RUN_WIZARD(again);
        // The intro page cleared the earlier run's flags: only field C takes part, and
        // fields A and B of the run's labels are emptied; the label after the run keeps its text.
        QCOMPARE(labels(g_asFieldC, 1, 13), QStringList(12, "ABCDEFGHIJ") << QStringLiteral("c13"));
        QCOMPARE(labels(g_asFieldA, 1, 2), QStringList({"", ""}));
    }

    // The hub enables the field buttons each time it is shown, also when it comes back
    // hidden from an earlier run with another number of fields.
    void hubFollowsTheFieldCount()
    {
        document(3, 1, 1);
        PageScript script;
        toType(script, "2", "C", "optText");
        script.on(Pages::Text, [this](QDialog *p) {
            env.messages.queue({Msg::Yes});
            click(p, "cmdCancel");
        });
        RUN_WIZARD(script);

        document(1, 1, 1);
        PageScript again;
        again.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [](QDialog *p) {
                QVERIFY(!child(p, "lblFieldB")->isVisible());
                QVERIFY(!child(p, "Line5")->isVisible());
                click(p, "cmdNext");
            })
            .on(Pages::Hub, [](QDialog *p) {
                QVERIFY(child<QPushButton>(p, "cmdFieldA")->isEnabled());
                QVERIFY(!child<QPushButton>(p, "cmdFieldB")->isEnabled());
                QVERIFY(!child<QPushButton>(p, "cmdFieldC")->isEnabled());
                p->done(0);
            });
        RUN_WIZARD(again);
    }

    // The type page: Next waits for an option; Month then Day leaves days.
    void typePage()
    {
        document(2, 1, 1);
        PageScript script;
        script.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFieldB"); })
            .on(Pages::Type, [](QDialog *p) {
                QVERIFY(!child<QPushButton>(p, "cmdNext")->isEnabled());
                QVERIFY(!child<QPushButton>(p, "cmdFinish")->isEnabled());
                QCOMPARE(TextColour(child(p, "lblFieldB")), QColor(255, 0, 0));
                click(p, "optMth");
                click(p, "optDay");
                QVERIFY(child<QPushButton>(p, "cmdNext")->isEnabled());
                click(p, "cmdNext");
            })
            .on(Pages::Style, [](QDialog *p) {
                QCOMPARE(label(p, "lblAutoRepWiz1"), QStringLiteral("DAY SETTINGS"));
                QCOMPARE(label(p, "lblAutoRepWiz2"),
                         QStringLiteral("Field B can be set to one of two LANGUAGE and STYLES selections."));
                QCOMPARE(child<QRadioButton>(p, "OptDayMon(3)")->text(), QStringLiteral("English Abbreviated"));
                click(p, "cmdPrevious");
            })
            .on(Pages::Type, [](QDialog *p) {
                QVERIFY(!child<QRadioButton>(p, "optDay")->isChecked());
                p->done(0);
            });
        RUN_WIZARD(script);
        QVERIFY(!g_bIsMonthWizard);
        QCOMPARE(g_iFieldMaxChars, 20); // field B of two fields
    }

    // The name page: nothing ticked is refused; Select All clears what was ticked by hand;
    // Upper Case all text and back restores the names and the option's colour.
    void namePage()
    {
        document(1, 1, 1);
        PageScript script;
        toType(script, "2", "A", "optMth");
        script
            .on(Pages::Style, [](QDialog *p) {
                click(p, "OptDayMon(2)");
                click(p, "cmdNext");
            })
            .on(Pages::Names, [this](QDialog *p) {
                click(p, "cmdNext");
                QVERIFY(p->isVisible());
                QCOMPARE(env.messages.boxes.size(), 1);
                QCOMPARE(env.messages.boxes[0].prompt,
                         QStringLiteral("Please make a selection before you click next or click on Cancel."));
                QCOMPARE(env.messages.boxes[0].style, int(Msg::OKOnly | Msg::Critical));

                click(p, "chkMonth(3)");
                click(p, "chkTagAll");
                QCOMPARE(TextColour(child(p, "chkTagAll")), QColor(255, 0, 0));
                click(p, "chkTagAll");
                QCOMPARE(TextColour(child(p, "chkTagAll")), QColor(0, 0, 0));
                for (int m = 1; m <= 12; ++m)
                    QVERIFY(!child<QCheckBox>(p, QStringLiteral("chkMonth(%1)").arg(m))->isChecked());

                click(p, "chkUpperCase");
                QCOMPARE(child<QCheckBox>(p, "chkMonth(3)")->text(), QStringLiteral("MAART"));
                QCOMPARE(TextColour(child(p, "chkUpperCase")), QColor(255, 0, 0));
                QCOMPARE(child<QCheckBox>(p, "chkTagAll")->text(), QStringLiteral("Select All"));
                click(p, "chkUpperCase");
                QCOMPARE(child<QCheckBox>(p, "chkMonth(3)")->text(), QStringLiteral("Maart"));
                QCOMPARE(TextColour(child(p, "chkUpperCase")), QColor(0, 0, 0));
                env.messages.queue({Msg::Yes});
                click(p, "cmdCancel");
            });
        RUN_WIZARD(script);
    }

    // Each page opens with its own first control in focus, not Cancel: typing goes into
    // its box and replaces the text there, Space ticks its first option.
    void pagesTakeTheFocus_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::newRow("intro") << Pages::Intro << 1 << "A" << "cmdNext" << "";
        QTest::newRow("count") << Pages::Count << 1 << "A" << "txtNoOfPages" << "25";
        QTest::newRow("hub") << Pages::Hub << 1 << "A" << "cmdFieldA" << "";
        QTest::newRow("type") << Pages::Type << 1 << "A" << "optText" << " ";
        QTest::newRow("numbering") << Pages::Numbering << 1 << "A" << "txtFirstNumber" << "8";
        QTest::newRow("style") << Pages::Style << 1 << "A" << "OptDayMon(1)" << " ";
        QTest::newRow("names") << Pages::Names << 1 << "A" << "chkMonth(1)" << " ";
        QTest::newRow("text") << Pages::Text << 1 << "A" << "txtInput" << "Annual";
        // The text is cut to field C's ten characters when the page is shown, and still
        // selected whole.
        QTest::newRow("text, field C") << Pages::Text << 3 << "C" << "txtInput" << "Annual";
    }
    void pagesTakeTheFocus()
    {
        QFETCH(QString, page);
        QFETCH(int, fields);
        QFETCH(QString, field);
        QFETCH(QString, control);
        QFETCH(QString, typed);

        document(int16_t(fields), 1, 1);
        PageScript script;
        toPage(script, page, field);
        script.on(page, [=, this](QDialog *p) {
            p->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(p));
            // The focus follows the activation; on a loaded machine a moment later.
            const auto focusName = [] {
                const QWidget *focus = QApplication::focusWidget();
                return focus ? focus->objectName() : QString();
            };
            QTRY_COMPARE(focusName(), control);
            QWidget *focus = QApplication::focusWidget();
            if (typed == " ") {
                QTest::keyClick(focus, Qt::Key_Space);
                QVERIFY(qobject_cast<QAbstractButton *>(focus)->isChecked());
            } else if (!typed.isEmpty()) {
                QTest::keyClicks(focus, typed);
                QCOMPARE(qobject_cast<QLineEdit *>(focus)->text(), typed);
            }
            QVERIFY(env.messages.boxes.isEmpty());
            QVERIFY(p->isVisible());
            p->done(0);
        });
        RUN_WIZARD(script);
    }

    // The example tab: the fields in use, each caption in the middle of its part of the tab.
    void exampleTab_data()
    {
        QTest::addColumn<int>("fields");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void exampleTab()
    {
        QFETCH(int, fields);
        document(int16_t(fields), 1, 1);
        PageScript script;
        script.on(Pages::Intro, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Count, [fields](QDialog *p) {
                const auto middle = [p](const char *name) { return child(p, name)->geometry().center().x(); };
                const int left = child(p, "Line3")->geometry().center().x();
                const int right = child(p, "Line4")->geometry().center().x();
                const int divider = child(p, "Line6")->geometry().center().x();
                QVERIFY(qAbs(middle("lblFieldA") - (left + right) / 2) <= 2);
                QCOMPARE(child(p, "lblFieldB")->isVisible(), fields >= 2);
                QCOMPARE(child(p, "lblFieldC")->isVisible(), fields == 3);
                QCOMPARE(child(p, "Line6")->isVisible(), fields == 3);
                if (fields == 2)
                    QVERIFY(qAbs(middle("lblFieldB") - (left + right) / 2) <= 2);
                if (fields == 3) {
                    QVERIFY(qAbs(middle("lblFieldB") - (left + divider) / 2) <= 2);
                    QVERIFY(qAbs(middle("lblFieldC") - (divider + right) / 2) <= 2);
                }
                p->done(0);
            });
        RUN_WIZARD(script);
    }

    // Two fields: the font page waits until field B is generated too; Finish then writes
    // both fields from the start label on, and the document keeps its two pages.
    void twoFields()
    {
        document(2, 2, 3);
        PageScript script;
        toType(script, "3", "A", "optNum");
        script.on(Pages::Numbering, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) {
                QCOMPARE(child<QPushButton>(p, "cmdFieldA")->palette().color(QPalette::Button), QColor(255, 0, 255));
                QVERIFY(child<QPushButton>(p, "cmdFieldB")->palette().color(QPalette::Button) != QColor(255, 0, 255));
                click(p, "cmdFieldB");
            })
            .on(Pages::Type, [](QDialog *p) {
                click(p, "optText");
                click(p, "cmdNext");
            })
            .on(Pages::Text, [](QDialog *p) {
                QCOMPARE(child<QLineEdit>(p, "txtInput")->maxLength(), 20); // field B of two fields
                type(p, "txtInput", "Box");
                click(p, "cmdNext");
            })
            .on(Pages::Fonts, [](QDialog *p) { click(p, "cmdNext"); })
            .on(Pages::Hub, [](QDialog *p) { click(p, "cmdFinish"); });
        RUN_WIZARD(script);
        verifyRun(g_asFieldA, "a", 3, {"1", "2", "3"});
        verifyRun(g_asFieldB, "b", 3, {"Box", "Box", "Box"});
        QCOMPARE(g_iNoOfPages, 2);
    }

    // The limit notes of the text page follow the number of fields.
    void textPageNotes_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("noteB");
        QTest::newRow("1") << 1 << "";
        QTest::newRow("2") << 2 << "Field B will be set to a LIMITED amount of 20 characters.";
        QTest::newRow("3") << 3 << "Field B will be set to a LIMITED amount of 10 characters.";
    }
    void textPageNotes()
    {
        QFETCH(int, fields);
        QFETCH(QString, noteB);
        document(int16_t(fields), 1, 1);
        PageScript script;
        toType(script, "2", "A", "optText");
        script.on(Pages::Text, [=](QDialog *p) {
            QCOMPARE(label(p, "Label2"), QStringLiteral("Field A will be set to a LIMITED amount of 20 characters."));
            QCOMPARE(child(p, "Label1")->isVisible(), fields >= 2);
            if (fields >= 2)
                QCOMPARE(label(p, "Label1"), noteB);
            QCOMPARE(child(p, "Label4")->isVisible(), fields == 3);
            QCOMPARE(label(p, "lblFontNote"),
                     QStringLiteral("Text fields will be set to a LIMITED amount of characters.  Font size 10 was "
                                    "used to determine this limited.  The text may not fit on the label if you use "
                                    "a larger font."));
            QCOMPARE(label(p, "Label6"), QStringLiteral("Note :"));
            p->done(0);
        });
        RUN_WIZARD(script);
    }
};

QTEST_MAIN(TestAutoRepeatWizard)
#include "tst_autorepeatwizard.moc"
