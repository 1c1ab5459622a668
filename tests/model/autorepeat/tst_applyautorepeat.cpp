#include "autorepeat/ApplyAutoRepeat.h"
#include "autorepeat/AutoRepeatJob.h"
#include "autorepeat/AutoRepeatWizardState.h"
#include "core/OutOfMemory.h"
#include "document/LabelBoxes.h"
#include "document/PageOperations.h"
#include "support/DocumentFixture.h"
#include "support/FakeDocumentView.h"
#include "support/TestEnvironment.h"

#include <QtTest>

namespace {

QString pagesSetting()
{
    return ReadSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("No Of Pages"), QStringLiteral("?"));
}

// The job of a run: N labels, field A "g1".."gN" when generated, flags as given.
void makeJob(int count, bool repeatA, bool repeatB = false, bool repeatC = false, bool generateA = true)
{
    NewAutoRepeatJob(int16_t(count));
    if (generateA)
        for (int i = 1; i <= count; ++i)
            g_asAutoRepFieldA[i] = QStringLiteral("g%1").arg(i);
    g_bRepeatA = repeatA;
    g_bRepeatB = repeatB;
    g_bRepeatC = repeatC;
}

// One box on screen, label 1 of the page shown, with what the user typed into field A.
class TypedPage : public LabelBoxes
{
public:
    QList<int> labelBoxIndexes() const override { return {1}; }
    std::optional<QString> boxText(int field, int index) const override
    {
        return field == 1 && index == 1 ? std::optional<QString>(typed) : std::nullopt;
    }
    QString typed;
};

} // namespace

class TestApplyAutoRepeat : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    // A document of `pages` pages of 24 (layout 0), label n holding a<n>, b<n>, c<n>.
    void document(int pages, int16_t startLabel, int16_t currentPage = 1)
    {
        g_iLabelsPerPage = 24;
        FillDocument(pages * 24);
        g_iNoOfPages = int16_t(pages);
        g_iCurrentPage = currentPage;
        g_iCurrentLabelNo = startLabel;
        SaveSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("No Of Pages"), QString::number(pages));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        g_iNoOfFields = 3;
    }
    void cleanup() { env.reset(); }

    // The run writes the labels it covers and no other: labels before and after it keep
    // their texts, the document grows to the pages the run needs and never shrinks. Without
    // a focused label the run follows the last label that holds text. A run over labels
    // that hold text asks first; No leaves everything as it was.
    void rebuild_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("filledFrom"); // labels filledFrom to filledTo hold text
        QTest::addColumn<int>("filledTo");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("newPages");
        QTest::addColumn<int>("currentPage");

        const QString ask = QStringLiteral("Labels %1 to %2 hold text that this run replaces. Do you want to replace it?");
        const int yes = Msg::Yes, no = Msg::No;
        QTest::newRow("empty label 2 of three pages, text on pages 2 and 3")
            << 3 << 25 << 72 << 2 << 1 << 0 << "" << 2 << 3 << 1;
        QTest::newRow("over a typed label 6: Yes") << 1 << 6 << 6 << 3 << 4 << yes << ask.arg(6).arg(6) << 3 << 1 << 1;
        QTest::newRow("over a typed label 6: No") << 1 << 6 << 6 << 3 << 4 << no << ask.arg(6).arg(6) << 3 << 1 << 1;
        QTest::newRow("no focus after opening: after the last text")
            << 1 << 1 << 3 << 0 << 2 << 0 << "" << 4 << 1 << 1;
        QTest::newRow("no focus, no text: from label 1") << 2 << 0 << 0 << 0 << 5 << 0 << "" << 1 << 2 << 1;
        QTest::newRow("never shrinks") << 10 << 0 << 0 << 1 << 5 << 0 << "" << 1 << 10 << 1;
        QTest::newRow("from label 30") << 10 << 1 << 29 << 30 << 5 << 0 << "" << 30 << 10 << 2;
        QTest::newRow("label 25 is on page 2") << 2 << 0 << 0 << 25 << 1 << 0 << "" << 25 << 2 << 2;
        QTest::newRow("grows past the end") << 1 << 1 << 19 << 20 << 30 << 0 << "" << 20 << 3 << 1;
        QTest::newRow("grows over text: Yes") << 1 << 1 << 24 << 20 << 30 << yes << ask.arg(20).arg(24) << 20 << 3 << 1;
        QTest::newRow("over text on two pages: No") << 2 << 1 << 48 << 10 << 30 << no << ask.arg(10).arg(39) << 10 << 2
                                                    << 1;
        QTest::newRow("text before, inside and after the run") << 2 << 20 << 48 << 30 << 5 << yes << ask.arg(30).arg(34)
                                                                << 30 << 2 << 2;
        QTest::newRow("largest run") << 1 << 0 << 0 << 1 << 32760 << 0 << "" << 1 << 1365 << 1;
    }
    void rebuild()
    {
        QFETCH(int, pages);
        QFETCH(int, filledFrom);
        QFETCH(int, filledTo);
        QFETCH(int, focused);
        QFETCH(int, count);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, start);
        QFETCH(int, newPages);
        QFETCH(int, currentPage);

        document(pages, int16_t(focused));
        for (int n = 1; n <= g_lNoOfTabs; ++n)
            if (n < filledFrom || n > filledTo)
                for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
                    (*field)[n].clear();
        const int oldTabs = g_lNoOfTabs;
        const auto before = [&](int n) {
            return n >= filledFrom && n <= filledTo ? QStringList{QStringLiteral("a%1").arg(n), QStringLiteral("b%1").arg(n),
                                                                  QStringLiteral("c%1").arg(n)}
                                                    : QStringList{"", "", ""};
        };
        makeJob(count, true);
        if (answer)
            env->messages.queue(answer);
        const bool applied = answer != Msg::No;

        QCOMPARE(ApplyAutoRepeat(), applied);

        if (question.isEmpty()) {
            QVERIFY(env->messages.boxes.isEmpty());
        } else {
            QCOMPARE(env->messages.boxes.size(), 1);
            QCOMPARE(env->messages.boxes[0].prompt, question);
            QCOMPARE(env->messages.boxes[0].style, int(Msg::YesNo | Msg::Question | Msg::DefaultButton2));
            QCOMPARE(env->messages.boxes[0].title, QStringLiteral("Vandrels"));
        }
        QCOMPARE(g_iCurrentLabelNo, start);
        QCOMPARE(g_iNoOfPages, applied ? newPages : pages);
        QCOMPARE(g_lNoOfTabs, g_iNoOfPages * 24);
        QCOMPARE(pagesSetting(), QString::number(g_iNoOfPages));
        QCOMPARE(g_iCurrentPage, applied ? currentPage : 1);
        for (const TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            QCOMPARE(field->upper(), g_lNoOfTabs);
        // Every label whole: before the run, inside it and after it.
        for (int n = 1; n <= g_lNoOfTabs; ++n) {
            const QStringList texts{g_asFieldA[n], g_asFieldB[n], g_asFieldC[n]};
            if (applied && n >= start && n < start + count)
                QCOMPARE(texts, QStringList({QStringLiteral("g%1").arg(n - start + 1), "", ""}));
            else
                QCOMPARE(texts, n <= oldTabs ? before(n) : QStringList({"", "", ""}));
        }
    }

    // Only the fields whose button was pressed are written; a pressed field that was not
    // generated gets N empty texts, which empties it from the start label on.
    void fieldsTakingPart()
    {
        document(1, 3);
        makeJob(2, false, true, false, true);
        env->messages.queue(Msg::Yes);
        QVERIFY(ApplyAutoRepeat());
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(QStringList({g_asFieldA[3], g_asFieldA[4], g_asFieldB[3], g_asFieldB[4], g_asFieldC[3]}),
                 QStringList({"", "", "", "", ""}));
        QCOMPARE(g_asFieldB[2], QStringLiteral("b2"));
    }

    // A run that would reach 32767 labels: a beep, the message, and nothing changed.
    void limit_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");

        const QString text = QStringLiteral("The maximum number of pages for this type on label is: %1\n"
                                            "Please change your number of labels to %2");
        QTest::newRow("24 per page, one too many") << 24 << 1 << 32761 << text.arg(1365).arg(32760);
        QTest::newRow("24 per page from label 5") << 24 << 5 << 32760 << text.arg(1365).arg(32760);
        // The proposal is 32766 less the start label, cut down to whole pages: 32760 from
        // label 6, a page less from label 7.
        QTest::newRow("24 per page from label 6") << 24 << 6 << 32761 << text.arg(1365).arg(32760);
        QTest::newRow("24 per page from label 7") << 24 << 7 << 32761 << text.arg(1365).arg(32736);
        QTest::newRow("12 per page") << 12 << 1 << 32761 << text.arg(2730).arg(32760);
        QTest::newRow("54 per page, near the end") << 54 << 30000 << 2800 << text.arg(606).arg(2754);
    }
    void limit()
    {
        QFETCH(int, perPage);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(QString, message);

        g_iLabelsPerPage = int16_t(perPage);
        const int pages = start / perPage + 1;
        FillDocument(pages * perPage);
        g_iNoOfPages = int16_t(pages);
        g_iCurrentPage = 1;
        g_iCurrentLabelNo = int16_t(start);
        SaveSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("No Of Pages"), QString::number(pages));
        makeJob(count, true);

        QVERIFY(!ApplyAutoRepeat());
        QCOMPARE(env->messages.beeps, 1);
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(env->messages.boxes[0].prompt, message);
        QCOMPARE(env->messages.boxes[0].style, int(Msg::OKOnly | Msg::Information));
        QCOMPARE(env->messages.boxes[0].title, QStringLiteral("Vandrels"));
        QCOMPARE(g_lNoOfTabs, pages * perPage);
        QCOMPARE(g_iNoOfPages, pages);
        QCOMPARE(pagesSetting(), QString::number(pages));
        QCOMPARE(g_asFieldA[start], QStringLiteral("a%1").arg(start));
    }

    // Refused without a focused label: the start label after the last text survives the
    // refusal.
    void refusedKeepsTheStartLabel()
    {
        document(1, 0);
        makeJob(32761, true);
        QVERIFY(!ApplyAutoRepeat());
        QCOMPARE(g_iCurrentLabelNo, 25);
        QCOMPARE(g_asFieldA[1], QStringLiteral("a1"));
    }

    // A focused label beyond the document's end starts the run right after its last label:
    // every label of the document keeps its texts, and nothing is read or written past the
    // label arrays.
    void startLabelBeyondTheDocument_data()
    {
        QTest::addColumn<int>("focused");
        QTest::newRow("far beyond") << 100;
        QTest::newRow("right after the last") << 49;
    }
    void startLabelBeyondTheDocument()
    {
        QFETCH(int, focused);
        document(2, int16_t(focused));
        makeJob(3, true);
        QVERIFY(ApplyAutoRepeat());
        QCOMPARE(g_iCurrentLabelNo, 49);
        QCOMPARE(g_iNoOfPages, 3);
        QCOMPARE(g_iCurrentPage, 3);
        for (int n = 1; n <= 48; ++n)
            QCOMPARE(g_asFieldA[n] + g_asFieldB[n] + g_asFieldC[n],
                     QStringLiteral("a%1b%1c%1").arg(n));
        QCOMPARE(QStringList({g_asFieldA[49], g_asFieldA[50], g_asFieldA[51], g_asFieldA[52]}),
                 QStringList({"g1", "g2", "g3", ""}));
    }

    // The page holding the focused label deleted: the run follows the last label, which
    // keeps its three fields.
    void focusedPageDeleted()
    {
        document(3, 60, 3);
        g_bAskBeforeDelete = false;
        DeletePage();
        QCOMPARE(g_lNoOfTabs, 48);
        makeJob(2, true, true, true);
        QVERIFY(ApplyAutoRepeat());
        QCOMPARE(g_iNoOfPages, 3);
        QCOMPARE(g_asFieldA[48] + g_asFieldB[48] + g_asFieldC[48], QStringLiteral("a48b48c48"));
        QCOMPARE(g_asFieldA[49], QStringLiteral("g1"));
        QCOMPARE(g_asFieldA[50], QStringLiteral("g2"));
    }

    // What was typed on the page on screen reaches the labels that stay.
    void typingOnScreenIsKept()
    {
        document(2, 30, 1);
        TypedPage page;
        page.typed = QStringLiteral("typed");
        g_documentWindow = &page;
        g_bCanSaveLabels = true;
        makeJob(1, true);
        QVERIFY(ApplyAutoRepeat());
        QCOMPARE(g_asFieldA[1], QStringLiteral("typed"));
        QCOMPARE(g_asFieldA[30], QStringLiteral("g1"));
        g_documentWindow = nullptr;
    }

    // Not enough memory for the rebuilt document: its message, and the document, its page
    // count and the stored settings as they were.
    void notEnoughMemoryKeepsTheDocument()
    {
        document(2, 30);
        makeJob(40, true, true, true);
        const QString iniBefore = env->iniText();
        SetMemoryFaultForTests([](MemoryUse use) { return use == MemoryUse::AutoRepeat; });
        const bool applied = ApplyAutoRepeat();
        SetMemoryFaultForTests({});
        QVERIFY(!applied);
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(env->messages.boxes[0].prompt, NotEnoughMemoryMessage());
        QCOMPARE(env->messages.boxes[0].style, int(Msg::Critical));
        QCOMPARE(g_lNoOfTabs, 48);
        QCOMPARE(g_iNoOfPages, 2);
        QCOMPARE(g_iCurrentPage, 1);
        QCOMPARE(env->iniText(), iniBefore);
        for (int n = 1; n <= 48; ++n)
            QCOMPARE(g_asFieldA[n] + g_asFieldB[n] + g_asFieldC[n], QStringLiteral("a%1b%1c%1").arg(n));
    }

    // No layout or no count: nothing to do, nothing changed, no division by zero.
    void nothingToWrite()
    {
        document(1, 1);
        g_iLabelsPerPage = 0;
        makeJob(3, true);
        QVERIFY(!ApplyAutoRepeat());
        g_iLabelsPerPage = 24;
        g_iAutoRepNoOfTabs = 0;
        QVERIFY(!ApplyAutoRepeat());
        QCOMPARE(g_lNoOfTabs, 24);
        QCOMPARE(g_asFieldA[1], QStringLiteral("a1"));
    }

    // The hub's Finish: the run written, the document changed, and the document window
    // closed without copying its old boxes back, then loaded; a refused run touches none.
    void finish_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("applied");
        QTest::newRow("written") << 30 << true;
        QTest::newRow("refused") << 32760 << false;
    }
    void finish()
    {
        QFETCH(int, count);
        QFETCH(bool, applied);
        document(2, 30);
        g_bDirty = false;
        makeJob(count, true);
        FakeDocumentView view(true);
        QList<bool> copyBackOnUnload;
        view.onUnload = [&] { copyBackOnUnload << g_bCanSaveLabels; };
        g_bCanSaveLabels = true;

        QCOMPARE(FinishAutoRepeat(), applied);
        QCOMPARE(g_bDirty, applied);
        QCOMPARE(g_bLoadState, applied);
        QCOMPARE(view.calls, applied ? QStringList({"unload", "load"}) : QStringList());
        QCOMPARE(copyBackOnUnload, applied ? QList<bool>{false} : QList<bool>{});
        QVERIFY(g_bCanSaveLabels);
        QCOMPARE(pagesSetting(), applied ? QStringLiteral("3") : QStringLiteral("2"));
        QCOMPARE(g_asFieldA[30], applied ? QStringLiteral("g1") : QStringLiteral("a30"));
    }

    // The hub's marks: a field is done when its generator page set the done status; the
    // font page follows once every field in use is done. A reset clears the marks.
    void fieldsDone_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("generated"); // "<field>=<status>"
        QTest::addColumn<QList<bool>>("done");
        QTest::addColumn<bool>("all");
        QTest::newRow("one field done") << 1 << QStringList{"FieldA=Num_Yes"} << QList<bool>{true, false, false} << true;
        QTest::newRow("status not a done one") << 1 << QStringList{"FieldA="} << QList<bool>{false, false, false}
                                               << false;
        QTest::newRow("two of three") << 3 << QStringList{"FieldA=Yes_Mon", "FieldC=Yes_Text"}
                                      << QList<bool>{true, false, true} << false;
        QTest::newRow("three of three") << 3 << QStringList{"FieldA=Yes_Day", "FieldB=Num_Yes", "FieldC=Yes_Text"}
                                        << QList<bool>{true, true, true} << true;
        QTest::newRow("more than in use") << 2 << QStringList{"FieldA=Num_Yes", "FieldB=Num_Yes", "FieldC=Num_Yes"}
                                          << QList<bool>{true, true, true} << true;
    }
    void fieldsDone()
    {
        QFETCH(int, fields);
        QFETCH(QStringList, generated);
        QFETCH(QList<bool>, done);
        QFETCH(bool, all);
        g_iNoOfFields = int16_t(fields);
        for (const QString &step : generated) {
            g_sCurrentField = step.section(u'=', 0, 0);
            g_sFieldDoneStatus = step.section(u'=', 1);
            MarkCurrentFieldDone();
        }
        for (int16_t fieldNo = 1; fieldNo <= 3; ++fieldNo)
            QCOMPARE(IsFieldDone(fieldNo), done[fieldNo - 1]);
        QCOMPARE(AreAllFieldsDone(), all);
        ResetProgramState();
        g_iNoOfFields = int16_t(fields);
        QVERIFY(!IsFieldDone(1));
        QVERIFY(!AreAllFieldsDone());
    }
};

QTEST_GUILESS_MAIN(TestApplyAutoRepeat)
#include "tst_applyautorepeat.moc"
