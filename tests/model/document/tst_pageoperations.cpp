/*
 * Checks the page operations on a label document: moving texts between arrays, adding, deleting
 * and stepping through pages, cleaning out empty labels with CleanLabels, copying the shown page
 * back into the document, and starting a new document. FakePage stands for the document window's
 * label boxes, and FakeWindowHost loads and unloads it as the window does, so the copy-back of
 * typed text and the rebuild of the page can be counted through the host's load and unload
 * counters. makeDocument builds a document of whole pages and shows one of them; tests then type
 * into boxes to tell copied-back text from document text. Messages, queued answers and beeps go
 * through the TestEnvironment made for each test.
 */
#include "core/GlobalSettings.h"
#include "core/Stationery.h"
#include "core/StatusBar.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "document/PageOperations.h"
#include "files/OpenRoad.h"
#include "support/FakeDocumentView.h"
#include "support/TestEnvironment.h"

#include <QMap>
#include <QtTest>

namespace {

// A page of label boxes as the document window builds it: boxes 1 to L per field in use.
class FakePage : public LabelBoxes
{
public:
    // Only field 1 boxes add an index, so the list has one entry per label box, in the order the
    // boxes were added.
    QList<int> labelBoxIndexes() const override { return m_indexes; }
    // Yields no value for a box that was never added, as when the field count rose after the page
    // was built; an existing box gives its text exactly as typed.
    std::optional<QString> boxText(int field, int index) const override
    {
        const auto it = m_text.find({field, index});
        return it == m_text.end() ? std::nullopt : std::optional<QString>(*it);
    }

    void clear()
    {
        m_indexes.clear();
        m_text.clear();
    }
    void addBox(int field, int index, const QString &text)
    {
        if (field == 1)
            m_indexes.append(index);
        m_text[{field, index}] = text;
    }
    // Changes a box's text as typing does, without adding an index.
    void type(int field, int index, const QString &text) { m_text[{field, index}] = text; }
    QString text(int field, int index) const { return m_text.value({field, index}); }

private:
    QList<int> m_indexes;
    QMap<QPair<int, int>, QString> m_text;
};

// Loads and unloads the page as the document window does: unloading copies the boxes
// back, loading fits the document and fills the boxes of the current page.
class FakeWindowHost : public FakeDocumentView
{
public:
    FakeWindowHost()
    {
        // Unloading copies the boxes of the shown page back into the document arrays.
        onUnload = [this] { SaveLabels(&page, g_iCurrentPage, g_iLabelsPerPage, false); };
        // Loading fits the document to its layout first, so a page added or removed by an
        // operation is in the arrays before the boxes are built; box k of page p shows label (p-1)
        // x perPage + k, e.g. box 3 of page 2 in layout 0 is label 27.
        onLoad = [this] {
            SetGridLayout();
            page.clear();
            const TextArray *fields[] = {&g_asFieldA, &g_asFieldB, &g_asFieldC};
            for (int k = 1; k <= g_iLabelsPerPage; ++k) {
                const int labelNo = (g_iCurrentPage - 1) * g_iLabelsPerPage + k;
                // Labels outside the arrays' range give empty boxes instead of being read.
                for (int f = 1; f <= g_iNoOfFields; ++f)
                    page.addBox(f, k, fields[f - 1]->contains(labelNo) ? (*fields[f - 1])[labelNo] : QString());
            }
            g_documentWindow = &page;
            g_bGridLoaded = true;
        };
    }

    FakePage page;
};

// The "?" default makes a page count that was never stored fail every comparison.
QString pagesSetting()
{
    return ReadSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("No Of Pages"), QStringLiteral("?"));
}

// A document of the given pages in a layout, label n holding "a<n>", "b<n>", "c<n>"
// (empty when fill is false), shown on the given page.
void makeDocument(FakeWindowHost &host, int16_t layout, int pages, bool fill = true, int16_t page = 1)
{
    g_iOptType = layout;
    // Slots come from the stationery table for the layout, so the document is always whole pages,
    // e.g. 3 pages of layout 0 give 72 labels.
    const int perPage = StationeryOf(layout)->labelsPerPage;
    g_lNoOfTabs = perPage * pages;
    for (TextArray *a : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
        a->redim(1, g_lNoOfTabs);
    if (fill)
        for (int n = 1; n <= g_lNoOfTabs; ++n) {
            g_asFieldA[n] = QStringLiteral("a%1").arg(n);
            g_asFieldB[n] = QStringLiteral("b%1").arg(n);
            g_asFieldC[n] = QStringLiteral("c%1").arg(n);
        }
    g_iCurrentPage = page;
    // Loading shows the chosen page; the load counter is then reset so a test counts only loads
    // caused by the operation it calls.
    host.loadDocumentWindow();
    host.loads = 0;
}

// Field A of every slot, used to compare the whole document before and after an operation.
QStringList fieldA()
{
    QStringList texts;
    for (int n = 1; n <= g_lNoOfTabs; ++n)
        texts << g_asFieldA[n];
    return texts;
}

} // namespace

class TestPageOperations : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Asking before a delete is off, so DeletePage acts without a question unless a test turns
        // it on.
        env.reset(new TestEnvironment);
        g_iNoOfFields = 3;
        g_bAskBeforeDelete = false;
        g_iOptType = 0;
        g_sStationeryType = QStringLiteral("A4");
        g_sPageSize = QStringLiteral("A4");
        g_sPrinter = QStringLiteral("PDF");
    }
    void cleanup() { env.reset(); }

    void moveStrings_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("sourceLeft");

        // Labels first to last move into the target from destination on and are cleared in the
        // source: 2..3 to 1 gives target s2, s3 and leaves s1, "", "", s4. The last index is a
        // double rounded to nearest with halves to even, so 2.5 ends at 2 and 2.6 at 3.
        QTest::newRow("range") << 2 << 3.0 << 1 << QStringList{"s2", "s3", "", ""} << QStringList{"s1", "", "", "s4"};
        QTest::newRow("offset destination") << 1 << 2.0 << 3 << QStringList{"", "", "s1", "s2"}
                                            << QStringList{"", "", "s3", "s4"};
        QTest::newRow("last below first moves nothing") << 3 << 2.0 << 1 << QStringList{"", "", "", ""}
                                                        << QStringList{"s1", "s2", "s3", "s4"};
        QTest::newRow("last rounds half to even") << 1 << 2.5 << 1 << QStringList{"s1", "s2", "", ""}
                                                  << QStringList{"", "", "s3", "s4"};
        QTest::newRow("last rounds up") << 1 << 2.6 << 1 << QStringList{"s1", "s2", "s3", ""}
                                        << QStringList{"", "", "", "s4"};
    }
    void moveStrings()
    {
        QFETCH(int, first);
        QFETCH(double, last);
        QFETCH(int, destination);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, sourceLeft);

        TextArray source(1, 4);
        for (int i = 1; i <= 4; ++i)
            source[i] = QStringLiteral("s%1").arg(i);
        TextArray target(1, 4);
        MoveStrings(source, int16_t(first), last, target, int16_t(destination));
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(target[i], expected[i - 1]);
            QCOMPARE(source[i], sourceLeft[i - 1]);
        }
    }

    void moveStringsOutsideBoundsIsSubscriptError()
    {
        // Four strings cannot fit a target of two slots; the call must throw a RuntimeError with
        // SubscriptOutOfRange.
        TextArray source(1, 4), target(1, 2);
        try {
            MoveStrings(source, 1, 4, target, 1);
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number, ErrorNumber::SubscriptOutOfRange);
        }
    }

    // The page limit of every layout: the last page that fits is added, the next refused.
    void pageLimit_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("maxPages");
        // Each limit is the most whole pages whose slots stay at or under 32760: 1213 x 27 =
        // 32751, while 1214 pages would be 32778; 606 x 54 = 32724.
        QTest::newRow("A4 8x3") << 0 << 1365;
        QTest::newRow("A4 8x6") << 1 << 682;
        QTest::newRow("A4 9x3") << 2 << 1213;
        QTest::newRow("A4 9x6") << 3 << 606;
        QTest::newRow("DL 3x7") << 4 << 1560;
        QTest::newRow("DL 3x4") << 5 << 2730;
    }
    void pageLimit()
    {
        QFETCH(int, layout);
        QFETCH(int, maxPages);
        FakeWindowHost host;
        // The document starts one page short of the limit and empty, so the first AddPage reaches
        // the limit and the second must be refused.
        makeDocument(host, int16_t(layout), maxPages - 1, false);
        const int perPage = g_iLabelsPerPage;
        // "first" exists only in a box of the shown page and "last" only in the document's last
        // slot, so the checks tell the copy-back apart from labels already stored.
        host.page.type(1, 1, QStringLiteral("first")); // page 1 is on screen
        g_asFieldC[g_lNoOfTabs] = QStringLiteral("last");
        host.unloads = 0;

        AddPage(g_iLabelsPerPage, g_iLabelsPerPage);
        QCOMPARE(g_iNoOfPages, maxPages);
        QCOMPARE(g_iCurrentPage, maxPages);
        QCOMPARE(g_lNoOfTabs, maxPages * perPage);
        QCOMPARE(g_asFieldA[1], QStringLiteral("first"));
        QCOMPARE(g_asFieldC[(maxPages - 1) * perPage], QStringLiteral("last"));
        QCOMPARE(g_asFieldC[maxPages * perPage], QString());
        QCOMPARE(pagesSetting(), QString::number(maxPages));
        // A successful add makes one unload, the copy-back, and one load, which shows the new
        // page.
        QCOMPARE(host.unloads, 1);
        QCOMPARE(host.loads, 1);
        QVERIFY(env->messages.boxes.isEmpty());

        // At the limit the add is refused with one beep and an OK-only box titled App::Title();
        // the page count stays and the unload count stays 1, so nothing is copied back.
        AddPage(g_iLabelsPerPage, g_iLabelsPerPage);
        QCOMPARE(env->messages.beeps, 1);
        QCOMPARE(env->messages.boxes.size(), 1);
        const MsgBoxRecord box = env->messages.boxes.first();
        QCOMPARE(box.prompt, QStringLiteral("The maximum number of pages for this type on label is:%1").arg(maxPages));
        QCOMPARE(box.style, int(Msg::OKOnly));
        QCOMPARE(box.title, App::Title());
        QCOMPARE(g_iNoOfPages, maxPages);
        QCOMPARE(g_lNoOfTabs, maxPages * perPage);
        QCOMPARE(host.unloads, 1);
    }

    void addPageCopiesBackTheShownPage()
    {
        FakeWindowHost host;
        makeDocument(host, 0, 2, true, 1);
        host.page.type(1, 5, QStringLiteral("typed"));
        // The text typed in box 5 of page 1 lands in label 5, the other labels stay, 48 slots grow
        // to 72 and the new page 3 is shown empty.
        AddPage(g_iLabelsPerPage, g_iLabelsPerPage);
        QCOMPARE(g_asFieldA[5], QStringLiteral("typed"));
        QCOMPARE(g_asFieldA[48], QStringLiteral("a48"));
        QCOMPARE(g_lNoOfTabs, 72);
        QCOMPARE(host.page.text(1, 1), QString()); // the new, empty page is shown
    }

    // New Page, or Yes to Next Page's question, before any document exists.
    void addPageBeforeAnyLayout()
    {
        FakeWindowHost host;
        // No document yet: with layout 4 of 21 labels, AddPage leaves two pages, 42 slots, and
        // shows page 2.
        g_iOptType = 4;
        AddPage(g_iLabelsPerPage, g_iLabelsPerPage);
        QCOMPARE(g_iLabelsPerPage, 21);
        QCOMPARE(g_iNoOfPages, 2);
        QCOMPARE(g_lNoOfTabs, 42);
        QCOMPARE(g_iCurrentPage, 2);
        QVERIFY(env->messages.boxes.isEmpty());
    }

    void deletePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("remainingPages");
        QTest::addColumn<int>("shownPage");
        // Deleting page 2 of three moves old page 3's labels 49..72 down to 25..48. The page shown
        // after is 1 for the first and middle rows and the new last page, 2, for the last.
        QTest::newRow("first") << 1 << QList<int>{2, 3} << 1;
        QTest::newRow("middle") << 2 << QList<int>{1, 3} << 1;
        QTest::newRow("last") << 3 << QList<int>{1, 2} << 2;
    }
    void deletePage()
    {
        QFETCH(int, page);
        QFETCH(QList<int>, remainingPages);
        QFETCH(int, shownPage);
        FakeWindowHost host;
        makeDocument(host, 0, 3, true, int16_t(page));
        // Typed only on the page being deleted; it must not reach any surviving label.
        host.page.type(1, 1, QStringLiteral("typed on the deleted page"));

        DeletePage();
        QCOMPARE(g_iNoOfPages, 2);
        QCOMPARE(g_lNoOfTabs, 48);
        QCOMPARE(g_iCurrentPage, shownPage);
        QCOMPARE(pagesSetting(), QStringLiteral("2"));
        QVERIFY(!fieldA().contains(QStringLiteral("typed on the deleted page")));
        for (int p = 0; p < 2; ++p)
            for (int k = 1; k <= 24; ++k) {
                // Page p of the result holds the labels of remainingPages[p], e.g. after deleting
                // page 1, slot 1 holds a25.
                const int was = (remainingPages[p] - 1) * 24 + k;
                const int now = p * 24 + k;
                QCOMPARE(g_asFieldA[now], QStringLiteral("a%1").arg(was));
                QCOMPARE(g_asFieldC[now], QStringLiteral("c%1").arg(was));
            }
        QCOMPARE(host.page.text(1, 1), g_asFieldA[(shownPage - 1) * 24 + 1]);
    }

    void deletePageQuestions_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<int>("pagesAfter");

        const QString question = QStringLiteral("Do you want to delete the current page?");
        const QString only = QStringLiteral("You can not delete the only page in this document.");
        // Columns: whether to ask, the page count, the queued answer, the boxes expected in order
        // and the pages left. With one page the refusal comes even after Yes, and with no document
        // nothing is asked or shown.
        QTest::newRow("no question") << false << 2 << 0 << QStringList{} << 1;
        QTest::newRow("asked, Yes") << true << 2 << int(Msg::Yes) << QStringList{question} << 1;
        QTest::newRow("asked, No") << true << 2 << int(Msg::No) << QStringList{question} << 2;
        QTest::newRow("only page") << false << 1 << 0 << QStringList{only} << 1;
        QTest::newRow("asked, only page") << true << 1 << int(Msg::Yes) << QStringList{question, only} << 1;
        QTest::newRow("no document") << true << 0 << 0 << QStringList{} << 0;
    }
    void deletePageQuestions()
    {
        QFETCH(bool, ask);
        QFETCH(int, pages);
        QFETCH(int, answer);
        QFETCH(QStringList, prompts);
        QFETCH(int, pagesAfter);
        FakeWindowHost host;
        if (pages > 0)
            makeDocument(host, 0, pages);
        g_bAskBeforeDelete = ask;
        if (answer)
            env->messages.queue(answer);

        DeletePage();
        QCOMPARE(g_iNoOfPages, pagesAfter);
        QCOMPARE(env->messages.boxes.size(), prompts.size());
        for (int i = 0; i < prompts.size(); ++i) {
            const MsgBoxRecord &box = env->messages.boxes[i];
            QCOMPARE(box.prompt, prompts[i]);
            QCOMPARE(box.title, g_sAppName);
            // When asking is on, the first box is the question, Yes/No with the second button as
            // default; every other box is an Information message.
            const int style = i == 0 && ask ? int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2
                                            : int(Msg::Information);
            QCOMPARE(box.style, style);
        }
        if (ask && pages > 0)
            QCOMPARE(g_iResponse, answer);
        // One unload, the copy-back, happens only when a page was really removed.
        QCOMPARE(host.unloads, pagesAfter < pages ? 1 : 0);
    }

    // Three pages of 24 lose their last page: 48 labels stay, and a focused label that is
    // gone lies right after them.
    void focusedLabelStaysInsideShrunkDocument_data()
    {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("after");
        // Deleting page 3 of three leaves 48 slots; a focused label past them becomes 49, the
        // first slot after the document, while 48 and 30 stay.
        QTest::newRow("far beyond") << 70 << 49;
        QTest::newRow("one past the last") << 49 << 49;
        QTest::newRow("the last") << 48 << 48;
        QTest::newRow("inside") << 30 << 30;
    }
    void focusedLabelStaysInsideShrunkDocument()
    {
        QFETCH(int, focused);
        QFETCH(int, after);
        FakeWindowHost host;
        makeDocument(host, 0, 3, true, 3);
        g_iCurrentLabelNo = int16_t(focused);
        DeletePage();
        QCOMPARE(g_lNoOfTabs, 48);
        QCOMPARE(int(g_iCurrentLabelNo), after);
    }

    void moves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("rebuilt");

        // Four pages; First rebuilds the page even on page 1, while Previous on page 1 does
        // nothing, with no copy-back and no load.
        QTest::newRow("first") << "first" << 3 << 1 << true;
        QTest::newRow("first on page 1 rebuilds") << "first" << 1 << 1 << true;
        QTest::newRow("last") << "last" << 1 << 4 << true;
        QTest::newRow("next") << "next" << 2 << 3 << true;
        QTest::newRow("previous") << "previous" << 3 << 2 << true;
        QTest::newRow("previous on page 1") << "previous" << 1 << 1 << false;
    }
    void moves()
    {
        QFETCH(QString, move);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, rebuilt);
        FakeWindowHost host;
        makeDocument(host, 0, 4, true, int16_t(from));
        host.page.type(2, 3, QStringLiteral("typed"));
        g_bCanSaveLabels = false; // every move switches the copy-back on itself

        if (move == "first")
            FirstPage();
        else if (move == "last")
            LastPage();
        else if (move == "next")
            NextPage();
        else
            PreviousPage();

        QCOMPARE(g_iCurrentPage, to);
        QCOMPARE(host.loads, rebuilt ? 1 : 0);
        // Label (from-1) x 24 + 3 is box 3 of the page left, e.g. 51 from page 3; its field B must
        // hold the typed text after a move that rebuilt the page and keep b<n> after the move that
        // did nothing.
        QCOMPARE(g_asFieldB[(from - 1) * 24 + 3], rebuilt ? QStringLiteral("typed") : QStringLiteral("b%1").arg((from - 1) * 24 + 3));
        if (rebuilt)
            QCOMPARE(host.page.text(1, 1), QStringLiteral("a%1").arg((to - 1) * 24 + 1));
        QVERIFY(env->messages.boxes.isEmpty());
    }

    void nextPageOnLastPage_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("pagesAfter");
        // On the last of two pages Next asks whether to add a page: Yes adds page 3 and shows it
        // with one load, No stays on page 2 without a load.
        QTest::newRow("No") << int(Msg::No) << 2;
        QTest::newRow("Yes") << int(Msg::Yes) << 3;
    }
    void nextPageOnLastPage()
    {
        QFETCH(int, answer);
        QFETCH(int, pagesAfter);
        FakeWindowHost host;
        makeDocument(host, 0, 2, true, 2);
        env->messages.queue(answer);

        NextPage();
        QCOMPARE(env->messages.boxes.size(), 1);
        const MsgBoxRecord &box = env->messages.boxes.first();
        QCOMPARE(box.prompt, QStringLiteral("You are at the last page of this document.  Do you want to add a page?"));
        QCOMPARE(box.style, int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2);
        QCOMPARE(box.title, g_sAppName);
        QCOMPARE(g_iResponse, answer);
        QCOMPARE(g_iNoOfPages, pagesAfter);
        QCOMPARE(g_iCurrentPage, pagesAfter);
        QCOMPARE(host.loads, answer == Msg::Yes ? 1 : 0);
    }

    void beforeAnyDocument()
    {
        FakeWindowHost host;
        // Layout 5 but no document: Previous and Delete do nothing, CleanLabels without a window
        // only says there is nothing to clean, and LastPage then creates one page of 12 labels.
        g_iOptType = 5;

        PreviousPage();
        DeletePage();
        CleanLabels(nullptr, g_iCurrentPage, g_iLabelsPerPage);
        QCOMPARE(host.loads, 0);
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(env->messages.boxes.first().prompt, QStringLiteral("No Tabs to clean."));
        QCOMPARE(env->messages.boxes.first().style, int(Msg::Information));
        QCOMPARE(env->messages.boxes.first().title, g_sAppName);
        QCOMPARE(g_lNoOfTabs, 0);

        LastPage();
        QCOMPARE(g_iNoOfPages, 1);
        QCOMPARE(g_iCurrentPage, 1);
        QCOMPARE(g_lNoOfTabs, 12);
    }

    // Labels 3, 30 and 31 of two pages of 24 in use, plus texts in fields the count leaves out.
    void cleanLabels_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<QStringList>("b");
        QTest::addColumn<QStringList>("c");
        QTest::addColumn<QString>("question"); // answered Yes; "" for none

        // Fixture: label 3 A " x ", label 10 B "only b", label 30 C "  y ", label 31 A "z".
        QTest::newRow("one field") << 1 << QStringList{"x", "z"} << QStringList{"", ""} << QStringList{"", ""}
                                   << "Field C of 1 label holds text that is not shown with 1 field. "
                                      "Delete Empty Tabs removes it. Do you want to go on?";
        // With two fields label 10's B is copied back and kept; label 30 holds only hidden C text,
        // so it is removed after the question.
        QTest::newRow("two fields") << 2 << QStringList{"x", "", "z"} << QStringList{"", "only b", ""}
                                    << QStringList{"", "", ""}
                                    << "Field C of 1 label holds text that is not shown with 2 fields. "
                                       "Delete Empty Tabs removes it. Do you want to go on?";
        // With three fields all four labels are kept in order, nothing is hidden, and "  y "
        // written straight into field C keeps its blanks.
        QTest::newRow("three fields") << 3 << QStringList{"x", "", "", "z"} << QStringList{"", "only b", "", ""}
                                      << QStringList{"", "", "  y ", ""} << "";
        // No field in use: no label counts, so the document shrinks to one empty page without a
        // question.
        QTest::newRow("no field in use") << 0 << QStringList{""} << QStringList{""} << QStringList{""} << "";
    }
    void cleanLabels()
    {
        QFETCH(int, fields);
        QFETCH(QStringList, a);
        QFETCH(QStringList, b);
        QFETCH(QStringList, c);
        QFETCH(QString, question);
        FakeWindowHost host;
        g_iNoOfFields = 3;
        makeDocument(host, 0, 2, false, 1);
        host.page.type(1, 3, QStringLiteral(" x ")); // typed, reaches the document by the copy-back
        host.page.type(2, 10, QStringLiteral("only b"));
        g_asFieldC[30] = QStringLiteral("  y ");
        g_asFieldA[31] = QStringLiteral("z");
        g_iNoOfFields = int16_t(fields);
        // Focused label 40 lies past the 24 slots that are left, so it becomes 25.
        g_iCurrentLabelNo = 40;

        CleanLabels(&host.page, g_iCurrentPage, g_iLabelsPerPage);
        // At most four kept labels fit one page, so the two pages shrink to one of 24, padded with
        // empty slots.
        QCOMPARE(g_iNoOfPages, 1);
        QCOMPARE(g_lNoOfTabs, 24);
        QCOMPARE(g_iCurrentPage, 1);
        QCOMPARE(pagesSetting(), QStringLiteral("1"));
        QCOMPARE(g_iCurrentLabelNo, 25);
        for (int n = 1; n <= 24; ++n) {
            QCOMPARE(g_asFieldA[n], a.value(n - 1));
            QCOMPARE(g_asFieldB[n], b.value(n - 1));
            QCOMPARE(g_asFieldC[n], c.value(n - 1));
        }
        QCOMPARE(env->messages.boxes.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty())
            QCOMPARE(env->messages.boxes[0].prompt, question);
    }

    // Texts in fields the layout does not use are removed only after a question; No leaves
    // the document, its window and its changed flag as they were.
    void cleanLabelsAsksForHiddenTexts_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QList<int>>("hiddenB"); // labels whose field B holds text
        QTest::addColumn<QList<int>>("hiddenC");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question"); // "" for none
        QTest::addColumn<QStringList>("keptA");   // after Yes: field A of labels 1 to 5
        const QStringList inA{"a1", "a2", "a30", "a60", ""};
        const auto ask = [](const char *start) {
            return QString::fromUtf8(start) + QStringLiteral(" Delete Empty Tabs removes it. Do you want to go on?");
        };
        // Labels with hidden text are 2, 5, 40 and 41; label 5 has both B and C and is counted
        // once, giving 4 labels.
        QTest::newRow("1 field, B and C, No")
            << 1 << QList<int>{2, 5, 40} << QList<int>{5, 41} << int(Msg::No)
            << ask("Fields B and C of 4 labels hold text that is not shown with 1 field.") << inA;
        QTest::newRow("1 field, B and C, Yes")
            << 1 << QList<int>{2, 5, 40} << QList<int>{5, 41} << int(Msg::Yes)
            << ask("Fields B and C of 4 labels hold text that is not shown with 1 field.") << inA;
        QTest::newRow("1 field, C only") << 1 << QList<int>{} << QList<int>{7, 8} << int(Msg::No)
                                         << ask("Field C of 2 labels hold text that is not shown with 1 field.") << inA;
        // A field C of only blanks still counts as hidden text.
        QTest::newRow("2 fields, one C of blanks")
            << 2 << QList<int>{3} << QList<int>{9} << int(Msg::No)
            << ask("Field C of 1 label holds text that is not shown with 2 fields.") << inA;
        // Field B is in use with two fields, so nothing is hidden; label 3 is kept for its B text,
        // leaving an empty A between a2 and a30.
        QTest::newRow("2 fields, B only: nothing hidden")
            << 2 << QList<int>{3} << QList<int>{} << 0 << "" << QStringList{"a1", "a2", "", "a30", "a60"};
        QTest::newRow("1 field, nothing hidden") << 1 << QList<int>{} << QList<int>{} << 0 << "" << inA;
    }
    void cleanLabelsAsksForHiddenTexts()
    {
        QFETCH(int, fields);
        QFETCH(QList<int>, hiddenB);
        QFETCH(QList<int>, hiddenC);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, keptA);
        FakeWindowHost host;
        g_iNoOfFields = int16_t(fields);
        makeDocument(host, 0, 3, false, 2);
        for (const int n : {1, 2, 30, 60})
            g_asFieldA[n] = QStringLiteral("a%1").arg(n);
        for (const int n : hiddenB)
            g_asFieldB[n] = QStringLiteral("b%1").arg(n);
        for (const int n : hiddenC)
            g_asFieldC[n] = n == 9 ? QStringLiteral("  ") : QStringLiteral("c%1").arg(n);
        // Reloading shows page 2 with these texts; otherwise the copy-back at the start of
        // CleanLabels would write the empty boxes built earlier over labels 25 to 48, among them
        // a30, b40 and c41.
        host.loadDocumentWindow();
        host.loads = 0;
        // Cleared so the checks show whether CleanLabels itself sets the changed flag.
        g_bDirty = false;
        const QList<QStringList> before{fieldA(), [] {
                                            QStringList bc;
                                            for (int n = 1; n <= g_lNoOfTabs; ++n)
                                                bc << g_asFieldB[n] + u'|' + g_asFieldC[n];
                                            return bc;
                                        }()};
        env->messages.queue(answer);

        CleanLabels(&host.page, g_iCurrentPage, g_iLabelsPerPage);

        QCOMPARE(env->messages.boxes.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(env->messages.boxes[0].prompt, question);
            QCOMPARE(env->messages.boxes[0].style, int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2);
            QCOMPARE(env->messages.boxes[0].title, g_sAppName);
        }
        // No leaves fields A, B and C as before, page 2 of three shown, no reload and the flag
        // clear.
        if (answer == Msg::No) {
            QCOMPARE(fieldA(), before[0]);
            for (int n = 1; n <= g_lNoOfTabs; ++n)
                QCOMPARE(g_asFieldB[n] + u'|' + g_asFieldC[n], before[1][n - 1]);
            QCOMPARE(g_iNoOfPages, 3);
            QCOMPARE(g_iCurrentPage, 2);
            QCOMPARE(host.loads, 0);
            QVERIFY(!g_bDirty);
            return;
        }
        // The labels with text in a field in use are kept, and no hidden text is left.
        QCOMPARE(fieldA().mid(0, 5), keptA);
        // After Yes no hidden text is left: with one field B and C are empty in every slot, with
        // two field C is.
        for (int n = 1; n <= g_lNoOfTabs; ++n)
            QCOMPARE(g_asFieldB[n] + (fields < 3 ? g_asFieldC[n] : QString()), fields == 2 ? g_asFieldB[n] : QString());
        // At most five kept labels fit one page of 24.
        QCOMPARE(g_iNoOfPages, 1);
        QVERIFY(g_bDirty);
    }

    void cleanLabelsShowsTheNewLastPage()
    {
        FakeWindowHost host;
        makeDocument(host, 0, 4, false, 1);
        host.unloadDocumentWindow(); // nothing on screen to copy back
        // Labels 3, 6, ... 90 get t1 to t30 across four pages of 24; cleaning packs them into
        // slots 1 to 30, two pages.
        for (int n = 1; n <= 30; ++n)
            g_asFieldA[n * 3] = QStringLiteral("t%1").arg(n); // 30 labels over 4 pages
        CleanLabels(&host.page, g_iCurrentPage, g_iLabelsPerPage);
        QCOMPARE(g_iNoOfPages, 2);
        // CleanLabels shows the new last page although page 1 was shown; its box 6 is label 30.
        QCOMPARE(g_iCurrentPage, 2);
        QCOMPARE(g_asFieldA[30], QStringLiteral("t30"));
        QCOMPARE(g_asFieldA[31], QString());
        QCOMPARE(host.page.text(1, 6), QStringLiteral("t30"));
    }

    void copyBackSwitch_data()
    {
        QTest::addColumn<bool>("canSave");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void copyBackSwitch()
    {
        QFETCH(bool, canSave);
        FakeWindowHost host;
        // Page 2 of three: boxes 1, 2 and 24 stand for labels 25, 26 and 48.
        makeDocument(host, 0, 3, true, 2);
        host.page.type(1, 1, QStringLiteral("A"));
        host.page.type(2, 2, QStringLiteral("B"));
        host.page.type(3, 24, QStringLiteral("C"));
        g_bCanSaveLabels = canSave;

        // Unloading copies back only while g_bCanSaveLabels is set; page 1's labels are untouched
        // either way.
        host.unloadDocumentWindow();
        QCOMPARE(g_asFieldA[25], canSave ? QStringLiteral("A") : QStringLiteral("a25"));
        QCOMPARE(g_asFieldB[26], canSave ? QStringLiteral("B") : QStringLiteral("b26"));
        QCOMPARE(g_asFieldC[48], canSave ? QStringLiteral("C") : QStringLiteral("c48"));
        QCOMPARE(g_asFieldA[1], QStringLiteral("a1"));
        QVERIFY(env->messages.boxes.isEmpty());
    }

    void copyBackCopiesOnlyTheFieldsInUse()
    {
        FakeWindowHost host;
        makeDocument(host, 0, 1);
        host.page.type(1, 1, QStringLiteral("A"));
        host.page.type(2, 1, QStringLiteral("B"));
        host.page.type(3, 1, QStringLiteral("C"));
        g_bCanSaveLabels = true;
        // Label 1 keeps c1 in field C because only the first two fields are copied.
        g_iNoOfFields = 2;
        SaveLabels(&host.page, g_iCurrentPage, g_iLabelsPerPage, false);
        QCOMPARE(g_asFieldA[1], QStringLiteral("A"));
        QCOMPARE(g_asFieldB[1], QStringLiteral("B"));
        QCOMPARE(g_asFieldC[1], QStringLiteral("c1"));
    }

    void copyBackFailures()
    {
        FakeWindowHost host;
        g_iNoOfFields = 1;
        makeDocument(host, 0, 1);
        g_bCanSaveLabels = true;

        // Fields rose since the page was built: the missing boxes are skipped silently.
        host.page.type(1, 1, QStringLiteral("A"));
        g_iNoOfFields = 3;
        // The page was built with one field, so it has no B or C boxes; with three fields the
        // copy-back takes A and skips B and C without a beep.
        SaveLabels(&host.page, g_iCurrentPage, g_iLabelsPerPage, false);
        QCOMPARE(g_asFieldA[1], QStringLiteral("A"));
        QCOMPARE(g_asFieldB[1], QStringLiteral("b1"));
        QCOMPARE(env->messages.beeps, 0);

        // A label number outside the document: a beep per field, nothing copied.
        g_iNoOfFields = 1;
        // Page 2 of a one-page document maps its 24 boxes to labels 25..48, which do not exist: 24
        // beeps with one field, and nothing copied.
        SaveLabels(&host.page, 2, g_iLabelsPerPage, false);
        QCOMPARE(env->messages.beeps, 24);
        QVERIFY(env->messages.boxes.isEmpty());

        // No document window at all.
        SaveLabels(nullptr, g_iCurrentPage, g_iLabelsPerPage, false);
        QCOMPARE(env->messages.beeps, 25);
        QCOMPARE(env->messages.boxes.size(), 1);
        QCOMPARE(env->messages.boxes.first().prompt, QStringLiteral("No document to export!"));
        QCOMPARE(env->messages.boxes.first().style, int(Msg::Critical));
        QCOMPARE(env->messages.boxes.first().title, g_sAppName);
    }

    void currentPageSnapshot()
    {
        FakeWindowHost host;
        // Layout 5, page 3: boxes 1..12 stand for labels 25..36.
        makeDocument(host, 5, 3, true, 3);
        host.page.type(1, 1, QStringLiteral("typed A"));
        host.page.type(3, 12, QStringLiteral("typed C"));
        g_bCanSaveLabels = true;

        // With the last argument true the boxes fill the page arrays g_asPageA..C and the document
        // is left alone: index 0 and the indexes past the 12 boxes stay empty, and untyped box 2
        // gives its shown text b26.
        SaveLabels(&host.page, g_iCurrentPage, g_iLabelsPerPage, true);
        QCOMPARE(g_asPageA.lower(), 0);
        QCOMPARE(g_asPageA.upper(), 24);
        QCOMPARE(g_asPageA[0], QString());
        QCOMPARE(g_asPageA[1], QStringLiteral("typed A"));
        QCOMPARE(g_asPageB[2], QStringLiteral("b26"));
        QCOMPARE(g_asPageC[12], QStringLiteral("typed C"));
        QCOMPARE(g_asPageA[13], QString());
        QCOMPARE(g_asFieldA[25], QStringLiteral("a25")); // the document is left alone
        QCOMPARE(g_asFieldC[36], QStringLiteral("c36"));
    }

    void newDocument()
    {
        FakeWindowHost host;
        makeDocument(host, 0, 3, true, 3);
        g_sFileName = QStringLiteral("/somewhere/labels.csv");
        g_bDirty = true;
        g_iOptType = 3;
        g_iCurrentLabelNo = 60;

        // With false nothing is saved; the new document takes layout 3 from g_iOptType with 54
        // empty labels on one page, clears the file name and focus, leaves the changed flag and
        // loads the window once.
        NewDocument(false);
        QCOMPARE(g_sFileName, QString());
        QCOMPARE(g_iLabelsPerPage, 54);
        QCOMPARE(g_iNoOfPages, 1);
        QCOMPARE(g_iCurrentPage, 1);
        QCOMPARE(g_lNoOfTabs, 54);
        QCOMPARE(fieldA(), QStringList(54, QString()));
        QCOMPARE(pagesSetting(), QStringLiteral("1"));
        QVERIFY(g_bDirty); // untouched
        QCOMPARE(g_iCurrentLabelNo, 0); // no box of the new document had the focus
        QCOMPARE(host.loads, 1);
    }

    void newDocumentSavesFirst_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("saved") << true;
        QTest::newRow("save failed") << false;
    }
    void newDocumentSavesFirst()
    {
        QFETCH(bool, writable);
        FakeWindowHost host;
        makeDocument(host, 0, 2, true, 2);
        host.page.type(1, 1, QStringLiteral("typed"));
        // A folder that does not exist makes the write fail.
        const QString file = writable ? env->programFolder() + QStringLiteral("saved.csv")
                                      : env->programFolder() + QStringLiteral("missing/folder/saved.csv");
        g_sFileName = file;
        g_bDirty = true;
        // A failed write is answered Cancel (give up) wherever it asks.
        env->messages.answerer = [](const MsgBoxRecord &box) {
            return Msg::buttonsOf(box.style) == Msg::RetryCancel ? int(Msg::Cancel)
                   : Msg::buttonsOf(box.style) == Msg::YesNo     ? int(Msg::No)
                                                                 : int(Msg::OK);
        };

        // With true the document is saved first. On success the flag clears and an unnamed
        // one-page document follows; on failure the old document stays with its name, flag and
        // page 2, and the typed text is in label 25.
        NewDocument(true);
        if (writable) {
            QVERIFY(QFile::exists(file));
            QVERIFY(!g_bDirty);
            QCOMPARE(g_iNoOfPages, 1);
            QCOMPARE(g_sFileName, QString());
        } else {
            QVERIFY(g_bDirty);
            QCOMPARE(g_iNoOfPages, 2);
            QCOMPARE(g_iCurrentPage, 2);
            QCOMPARE(g_sFileName, file);
            QCOMPARE(g_asFieldA[25], QStringLiteral("typed"));
            QVERIFY(host.loaded);
        }
    }

private:
    std::unique_ptr<TestEnvironment> env;

    // The stationery table's layouts as the page set-up and the status bar show them; the
    // status bar's tab type is the caption after its first "-". A value that is no layout
    // shows layout 0's.
    void layoutCaptions_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tabType");
        QTest::addColumn<int>("labelsPerPage");
        QTest::newRow("0") << 0 << "A4 - 8 rows, 3  Columns" << "8 rows, 3  Columns" << 24;
        QTest::newRow("1") << 1 << "A4 - 8 rows, 6  Columns" << "8 rows, 6  Columns" << 48;
        QTest::newRow("2") << 2 << "A4 - 9 rows, 3 Columns" << "9 rows, 3 Columns" << 27;
        QTest::newRow("3") << 3 << "A4 - 9 rows, 6 Columns" << "9 rows, 6 Columns" << 54;
        QTest::newRow("4") << 4 << "DL - 3 rows, 7 Columns" << "3 rows, 7 Columns" << 21;
        QTest::newRow("5") << 5 << "DL - 3 rows, 4 Columns" << "3 rows, 4 Columns" << 12;
        QTest::newRow("no layout") << 9 << "" << "8 rows, 3  Columns" << 0;
    }
    void layoutCaptions()
    {
        QFETCH(int, layout);
        QFETCH(QString, caption);
        QFETCH(QString, tabType);
        QFETCH(int, labelsPerPage);
        QCOMPARE(TabTypeText(int16_t(layout)), tabType);
        if (layout >= LayoutCount) {
            QVERIFY(!StationeryOf(int16_t(layout)));
            return;
        }
        QCOMPARE(LayoutOptionCaptions().at(size_t(layout)), caption);
        QCOMPARE(int(StationeryOf(int16_t(layout))->labelsPerPage), labelsPerPage);
    }
};

QTEST_MAIN(TestPageOperations)
#include "tst_pageoperations.moc"
