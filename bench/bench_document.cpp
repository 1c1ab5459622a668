// Page operations and a layout change on the largest document of layout 0: 1365 pages,
// 32,760 labels. The document window is a stand-in whose load fits the document as the
// real load does, without building boxes.
#include "bench/Bench.h"

#include "core/GlobalSettings.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "document/PageOperations.h"
#include "files/OpenRoad.h"
#include "tests/support/TestEnvironment.h"

#include <memory>

namespace {

// Answers every query with nothing: no label box indexes and no text for any box, so the page it
// stands for carries no box content.
class NoBoxes : public LabelBoxes
{
public:
    QList<int> labelBoxIndexes() const override { return {}; }
    std::optional<QString> boxText(int, int) const override { return std::nullopt; }
};

// Registers itself as the document view when built and clears the registration when destroyed, so
// exactly one host should live at a time; a second one's destructor would clear the first's
// registration.
class FittingOnlyHost : public DocumentView
{
public:
    FittingOnlyHost() { SetDocumentView(this); }
    ~FittingOnlyHost() override { SetDocumentView(nullptr); }
    bool isDocumentWindowLoaded() const override { return loaded; }
    void unloadDocumentWindow() override
    {
        // Only a loaded window is saved back, using the current page and labels per page, so a
        // second unload in a row saves nothing.
        if (loaded)
            SaveLabels(&page, g_iCurrentPage, g_iLabelsPerPage, false);
        loaded = false;
    }
    void loadDocumentWindow() override
    {
        // Loading runs only SetGridLayout against the current globals and points g_documentWindow
        // at the empty page; no boxes are built, so timed operations pay for fitting and page
        // bookkeeping alone.
        SetGridLayout();
        g_documentWindow = &page;
        loaded = true;
    }

private:
    NoBoxes page;
    bool loaded = false;
};

// A document of layout 0 with the given pages, every label filled (every third empty when
// sparse, and the last emptyTail labels empty), shown on the given page.
void makeDocument(FittingOnlyHost &host, int pages, int16_t page, bool sparse = false, int emptyTail = 0)
{
    // Layout 0 holds 24 labels a page, so 1365 pages give g_lNoOfTabs = 32,760 and fields indexed
    // 1 to 32,760.
    g_iOptType = 0;
    g_lNoOfTabs = 24 * pages;
    for (TextArray *a : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
        a->redim(1, g_lNoOfTabs);
    // Filling stops emptyTail labels short: with 1365 pages and emptyTail 24 the last filled label
    // is 32,736.
    for (int n = 1; n <= g_lNoOfTabs - emptyTail; ++n) {
        // Sparse leaves labels 3, 6, 9 and so on empty, a third of the document.
        if (sparse && n % 3 == 0)
            continue;
        g_asFieldA[n] = QStringLiteral("Label %1").arg(n);
        g_asFieldB[n] = QStringLiteral("B %1").arg(n);
        g_asFieldC[n] = QStringLiteral("C %1").arg(n);
    }
    // The page is set before the load so that the load fits the document as shown on that page.
    g_iCurrentPage = page;
    host.loadDocumentWindow();
}

// Members are built before the constructor body and destroyed in reverse order: the test
// environment exists before the globals are set, and the host unregisters before the environment
// goes.
struct Session
{
    Session()
    {
        g_iNoOfFields = 3;
        g_bAskBeforeDelete = false;
        g_sStationeryType = QStringLiteral("A4");
        g_sPageSize = QStringLiteral("A4");
        g_sPrinter = QStringLiteral("PDF");
    }
    TestEnvironment env;
    FittingOnlyHost host;
};

void run(const QString &name, int pages, int16_t page, const std::function<void()> &operation, bool sparse = false,
         int emptyTail = 0)
{
    // Every run rebuilds the document untimed first, since operations such as DeletePage or
    // NewDocument change it.
    constexpr int runs = 15;
    Session session;
    const Bench::Figures f =
        Bench::time(runs, [&] { makeDocument(session.host, pages, page, sparse, emptyTail); }, operation);
    Bench::report(name, f, runs);
}

const Bench::Register pageOperations(QStringLiteral("document page operations"), [] {
    const auto add = [] { AddPage(g_iLabelsPerPage, g_iLabelsPerPage); };
    // One page shown on page 1, so the add makes page 2; with 1364 pages it makes page 1365.
    run(QStringLiteral("document: AddPage, page 2 of layout 0"), 1, 1, add);
    run(QStringLiteral("document: AddPage, page 1365 of layout 0"), 1364, 1, add);
    {
        // Page after page, as the user adds them: the arrays grow with room to spare, so
        // only the first add pays for moving them.
        Session session;
        makeDocument(session.host, 1340, 1);
        // The first time is taken before sorting, since the sort loses the order; 25 adds, page
        // 1341 to 1365, give a median of the 13th fastest.
        std::vector<double> ms;
        for (int page = 1341; page <= 1365; ++page) {
            QElapsedTimer t;
            t.start();
            add();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        const double first = ms.front();
        std::sort(ms.begin(), ms.end());
        Bench::report(QStringLiteral("document: AddPage, pages 1341 to 1365 in a row"), {ms[ms.size() / 2], ms.back()},
                      int(ms.size()));
        Bench::report(QStringLiteral("document: AddPage, first of that row"), first, QStringLiteral("ms"));
    }
    // 683 is the middle page of 1365.
    run(QStringLiteral("document: DeletePage first of 1365"), 1365, 1, DeletePage);
    run(QStringLiteral("document: DeletePage middle of 1365"), 1365, 683, DeletePage);
    run(QStringLiteral("document: DeletePage last of 1365"), 1365, 1365, DeletePage);
    run(QStringLiteral("document: FirstPage of 1365"), 1365, 700, FirstPage);
    run(QStringLiteral("document: LastPage of 1365"), 1365, 1, LastPage);
    run(QStringLiteral("document: NextPage of 1365"), 1365, 700, NextPage);
    run(QStringLiteral("document: PreviousPage of 1365"), 1365, 700, PreviousPage);
    const auto clean = [] { CleanLabels(g_documentWindow, g_iCurrentPage, g_iLabelsPerPage); };
    run(QStringLiteral("document: CleanLabels, 1365 full pages"), 1365, 1, clean);
    // Same operation as the line above on a document built with sparse on, every third label
    // empty.
    run(QStringLiteral("document: CleanLabels, 1365 pages, a third empty"), 1365, 1, clean, true);
    run(QStringLiteral("document: NewDocument over 1365 pages"), 1365, 1, [] { NewDocument(false); });

    // Layouts 1 and 2 hold 32,736 and 32,751 labels: the empty tail gives way.
    const auto toLayout = [](int16_t layout) {
        // The layout is captured by value, so each returned operation keeps its own target after
        // toLayout returns.
        return [layout] {
            g_iOptType = layout;
            SetGridLayout();
        };
    };
    // The last 24 labels stay empty so that 32,736 filled labels fit both layout 1 and layout 2.
    run(QStringLiteral("document: layout 0 -> 2, 32,760 labels"), 1365, 1, toLayout(2), false, 24);
    run(QStringLiteral("document: layout 0 -> 1, 32,760 labels"), 1365, 1, toLayout(1), false, 24);
    run(QStringLiteral("document: layout 0 -> 5, 32,760 labels (whole pages)"), 1365, 1, toLayout(5));
    {
        Session session;
        makeDocument(session.host, 1365, 1);
        // The untimed set-up puts layout 0 back and fits it, so the timed SetGridLayout finds the
        // document already fitted.
        const Bench::Figures f = Bench::time(
            15, [] { g_iOptType = 0; SetGridLayout(); }, [] { SetGridLayout(); });
        Bench::report(QStringLiteral("document: SetGridLayout alone, nothing to fit"), f, 15);
    }
});

} // namespace
