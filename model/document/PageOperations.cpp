/*
 * Edits the document by whole pages: adding and deleting them, moving between them, copying box
 * texts back into the field arrays, and Delete Empty Tabs. Labels are numbered from 1, and page p
 * holds labels (p-1)*perPage+1 through p*perPage, so page changes become moves of ranges in the
 * three field arrays. Each change sets g_bCanSaveLabels and unloads the document window before the
 * page globals change. It then loads the window again, so the window is built from the new state.
 */
#include "document/PageOperations.h"
#include "core/SettingsKeys.h"

#include "core/GlobalSettings.h"
#include "core/DocumentView.h"
#include "core/StatusBar.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "platform/Values.h"
#include "settings/SettingsStore.h"

#include <array>
#include <utility>

namespace {

std::array<TextArray *, 3> documentFields() { return {&g_asFieldA, &g_asFieldB, &g_asFieldC}; }

void showPage(int16_t page)
{
    g_bCanSaveLabels = true;
    UnloadDocumentWindow();
    g_iCurrentPage = page;
    LoadDocumentWindow();
}

bool isBlank(const QString &text)
{
    // Only blanks count: empty text is blank, and a tab is not.
    for (const QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

// The text without its outer blanks; the argument is handed over.
QString trimmed(QString &text)
{
    // Trim runs only when an end is a blank. Otherwise the string is moved out and the argument is
    // left empty, so callers must not read it afterwards.
    if (!text.isEmpty() && (text.front() == u' ' || text.back() == u' '))
        return Trim(text);
    return std::exchange(text, QString());
}

void reportError(const RuntimeError &e, const QString &calledFrom)
{
    MsgBox(e.description + u'\n' + calledFrom, Msg::Critical, g_sAppName);
}

// Delete Empty Tabs empties the fields the layout does not use: when any of them holds
// text, the user is asked first. True to go on.
bool mayDropHiddenTexts(int16_t fields)
{
    // A count of 3, or one out of range, hides nothing. The fields at zero-based positions from
    // the count up to 2 are hidden. Each label with text in any of them counts once, and held
    // records which fields had text.
    if (fields < 1 || fields > 2)
        return true;
    const auto all = documentFields();
    int32_t labels = 0;
    std::array<bool, 3> held {};
    for (int32_t i = 1; i <= g_lNoOfTabs; ++i) {
        bool any = false;
        for (int f = fields; f < 3; ++f)
            if (all[f]->contains(i) && !(*all[f])[i].isEmpty())
                any = held[f] = true;
        labels += any;
    }
    if (labels == 0)
        return true;
    QStringList names;
    for (int f = fields; f < 3; ++f)
        if (held[f])
            names << QString(QChar(u'A' + f));
    const bool one = names.size() == 1 && labels == 1;
    // Example: with one field, B text in label 4 and C text in label 7 give "Fields B and C of 2
    // labels hold text that is not shown with 1 field."
    const QString prompt =
        QStringLiteral("%1 %2 of %3 %4 %5 text that is not shown with %6 %7. Delete Empty Tabs removes it. "
                       "Do you want to go on?")
            .arg(names.size() == 1 ? QStringLiteral("Field") : QStringLiteral("Fields"),
                 names.join(QStringLiteral(" and ")), QString::number(labels),
                 labels == 1 ? QStringLiteral("label") : QStringLiteral("labels"),
                 one ? QStringLiteral("holds") : QStringLiteral("hold"), QString::number(fields),
                 fields == 1 ? QStringLiteral("field") : QStringLiteral("fields"));
    return MsgBox(prompt, int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2, g_sAppName) == Msg::Yes;
}

} // namespace

void StorePageCount(std::optional<int16_t> pages)
{
    SaveKey(KeyOf(Setting::NoOfPages), pages ? QString::number(*pages) : QString());
}

void KeepFocusedLabelInDocument()
{
    if (g_iCurrentLabelNo > g_lNoOfTabs + 1)
        g_iCurrentLabelNo = int16_t(g_lNoOfTabs + 1);
}

void MoveStrings(TextArray &source, int16_t firstSource, double lastSource, TextArray &destination,
                 int16_t firstDestination)
{
    // lastSource is rounded by CInt. Slots go in rising order and each source is left empty. When
    // the destination lies before the source in the same array, as in DeletePage, each slot is
    // read before any write reaches it.
    const int16_t last = CInt(lastSource);
    for (int i = firstSource; i <= last; ++i)
        destination[firstDestination + i - firstSource] = std::exchange(source[i], QString());
}

void ResizeDocument(int32_t kept, int32_t total)
{
    // In place: a fresh array for every rebuild would fault in megabytes per page added.
    for (TextArray *field : documentFields()) {
        // Shrinking to the smaller of kept and total first drops every label above kept, so
        // growing back to total does not carry their text over. For example, kept 30 and total 40
        // leave labels 31 to 40 without their old text.
        field->redimPreserve(qMin(kept, total));
        field->redimPreserve(total);
    }
}

bool LabelHoldsText(int32_t label)
{
    for (const TextArray *field : documentFields())
        if (field->contains(label) && !(*field)[label].isEmpty())
            return true;
    return false;
}

int32_t LastLabelWithText()
{
    for (int32_t label = g_lNoOfTabs; label >= 1; --label)
        if (LabelHoldsText(label))
            return label;
    return 0;
}

void TellMaximumPages(int16_t maxPages)
{
    Beep();
    MsgBox(QStringLiteral("The maximum number of pages for this type on label is:") + QString::number(maxPages),
           Msg::OKOnly);
}

void SaveLabel(const LabelBoxes *window, int16_t noOfFields, int32_t boxIndex, int32_t labelNo, bool currentPageFlag)
{
    TextArray *targets[3] = {&g_asFieldA, &g_asFieldB, &g_asFieldC};
    if (currentPageFlag) {
        targets[0] = &g_asPageA;
        targets[1] = &g_asPageB;
        targets[2] = &g_asPageC;
    }
    if (noOfFields < 1 || noOfFields > 3)
        return;
    // Each field is copied on its own: a failure skips that field only.
    for (int field = 1; field <= noOfFields; ++field) {
        // Each field has its own try. A missing box is passed over silently, an index out of range
        // beeps, and any other error, such as a null window, is reported once for each field.
        try {
            if (!window)
                throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("Object required"));
            const std::optional<QString> text = window->boxText(field, boxIndex);
            if (!text)
                throw RuntimeError(ErrorNumber::ControlArrayElementMissing,
                                   QStringLiteral("Control array element '%1' doesn't exist").arg(boxIndex));
            (*targets[field - 1])[labelNo] = *text;
        } catch (const RuntimeError &e) {
            if (e.number == ErrorNumber::SubscriptOutOfRange)
                Beep();
            else if (e.number != ErrorNumber::ControlArrayElementMissing)
                reportError(e, QStringLiteral("Called form Function:SaveLabel"));
        }
    }
}

void SaveLabels(const LabelBoxes *window, int16_t currentPage, int16_t labelsPerPage, bool currentPageFlag)
{
    if (!g_bCanSaveLabels)
        return;

    // The page arrays are resized to 0 through twice the labels per page before the window is
    // checked, so they are reset even when no window follows.
    if (currentPageFlag) {
        for (TextArray *page : {&g_asPageA, &g_asPageB, &g_asPageC})
            page->redim(0, 2 * labelsPerPage);
    }
    if (!window) {
        Beep();
        MsgBox(QStringLiteral("No document to export!"), Msg::Critical, g_sAppName);
        return;
    }

    int32_t runningNo = 0;
    for (const int index : window->labelBoxIndexes()) {
        if (index == 0)
            continue; // the hidden template
        try {
            // With currentPageFlag, boxes are numbered 1, 2 and so on in control order. Otherwise
            // a box index maps to a label number as in LabelNoOfBox: box 3 on page 2, at 10 a
            // page, is label 13.
            if (currentPageFlag)
                SaveLabel(window, g_iNoOfFields, index, ++runningNo, true);
            else
                SaveLabel(window, g_iNoOfFields, index, (int32_t(currentPage) - 1) * labelsPerPage + index, false);
        } catch (const RuntimeError &e) {
            Beep();
            reportError(e, QStringLiteral("Called form Sub:SaveLabels"));
        }
    }
}

void AddPage(int16_t labelsPerPageForLimit, int16_t labelsPerPage)
{
    // A non-positive count means there is no layout yet. FirstPage is shown and g_iLabelsPerPage
    // is read; if that count is still non-positive, nothing is added.
    if (labelsPerPageForLimit <= 0 || labelsPerPage <= 0) {
        // No layout yet: make the first page of the current layout, then add to it.
        FirstPage();
        labelsPerPageForLimit = labelsPerPage = g_iLabelsPerPage;
        if (labelsPerPage <= 0)
            return;
    }

    // The page limit uses the first count and the new size uses the second. Example: 10 a page and
    // 3 pages become 4 pages and 40 labels, with labels 31 to 40 empty.
    const int16_t maxPages = MaxPagesOf(labelsPerPageForLimit);
    if (g_iNoOfPages >= maxPages) {
        TellMaximumPages(maxPages);
        return;
    }

    g_bCanSaveLabels = true;
    UnloadDocumentWindow();

    ++g_iNoOfPages;
    g_iCurrentPage = g_iNoOfPages;
    StorePageCount(g_iNoOfPages);

    // Every label keeps its place; the new page's labels are empty.
    const int32_t oldTotal = g_lNoOfTabs;
    g_lNoOfTabs = int32_t(labelsPerPage) * g_iNoOfPages;
    ResizeDocument(oldTotal, g_lNoOfTabs);
    g_bDirty = true;

    LoadDocumentWindow();
    RefreshStatusBar();
}

void DeletePage()
{
    if (g_iNoOfPages < 1)
        return;

    if (g_bAskBeforeDelete)
        g_iResponse = MsgBox(QStringLiteral("Do you want to delete the current page?"),
                             int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2, g_sAppName);
    else
        g_iResponse = Msg::Yes;

    if (g_iResponse != Msg::Yes) {
        RefreshStatusBar();
        return;
    }
    // The only page is refused only after the user has agreed to delete.
    if (g_iNoOfPages == 1) {
        MsgBox(QStringLiteral("You can not delete the only page in this document."), Msg::Information, g_sAppName);
        RefreshStatusBar();
        return;
    }

    const int32_t perPage = g_iLabelsPerPage;
    g_bCanSaveLabels = true;
    UnloadDocumentWindow();
    // The page on screen always lies in the document; guard the copy ranges all the same.
    const int16_t page = qBound<int16_t>(1, g_iCurrentPage, g_iNoOfPages);

    --g_iNoOfPages;
    g_iCurrentPage = page - 1;
    StorePageCount(g_iNoOfPages);

    // The pages after the deleted one move up by one page.
    const int32_t oldTotal = g_lNoOfTabs;
    // Example: at 10 a page with 4 pages, deleting page 2 moves labels 21 to 40 onto 11 to 30.
    // Deleting the last page fails this test, so nothing moves.
    if (page - 1 < g_iNoOfPages)
        for (TextArray *field : documentFields())
            MoveStrings(*field, int16_t(perPage * page + 1), oldTotal, *field, int16_t(perPage * (page - 1) + 1));
    g_lNoOfTabs -= perPage;
    ResizeDocument(g_lNoOfTabs, perPage * g_iNoOfPages);
    KeepFocusedLabelInDocument();
    g_bDirty = true;

    LoadDocumentWindow();
    RefreshStatusBar();
}

void FirstPage() { showPage(1); }

void LastPage() { showPage(g_iNoOfPages); }

void NextPage()
{
    if (g_iCurrentPage != g_iNoOfPages) {
        showPage(g_iCurrentPage + 1);
        return;
    }
    g_iResponse = MsgBox(QStringLiteral("You are at the last page of this document.  Do you want to add a page?"),
                         int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2, g_sAppName);
    if (g_iResponse == Msg::Yes)
        AddPage(g_iLabelsPerPage, g_iLabelsPerPage);
}

void PreviousPage()
{
    if (g_iCurrentPage > 1)
        showPage(g_iCurrentPage - 1);
}

void CleanLabels(const LabelBoxes * /*window*/, int16_t currentPage, int16_t labelsPerPage)
{
    // Runs one step; an error beeps and is reported, and the next step goes on, except for
    // a missing document window, which ends the cleaning.
    bool stopped = false;
    auto step = [&stopped](auto &&body) {
        if (stopped)
            return;
        try {
            body();
        } catch (const RuntimeError &e) {
            Beep();
            if (e.number == ErrorNumber::ObjectRequired) {
                MsgBox(QStringLiteral("No document to export!"), Msg::Critical, g_sAppName);
                stopped = true;
            } else {
                reportError(e, QStringLiteral("Called form Sub:CleanLabels"));
            }
        }
    };

    // Without a layout there is nothing to clean (and nothing to divide pages by).
    if (currentPage == 0 || labelsPerPage <= 0) {
        MsgBox(QStringLiteral("No Tabs to clean."), Msg::Information, g_sAppName);
        return;
    }
    if (!mayDropHiddenTexts(g_iNoOfFields))
        return;

    const int32_t perPage = labelsPerPage;
    step([] {
        g_bCanSaveLabels = true;
        UnloadDocumentWindow();
    });
    step([] {
        g_iCurrentPage = g_iNoOfPages;
        StorePageCount(g_iNoOfPages);
    });
    // slotCount covers every page, and the arrays are sized to it before the loop reads each slot.
    const int32_t slotCount = perPage * g_iNoOfPages;
    step([&] {
        ResizeDocument(g_lNoOfTabs, slotCount);
        g_lNoOfTabs = slotCount;
    });

    // Compaction in place: label i moves to kept <= i; the fields not in use end empty.
    // Whether what Save writes changed: a label moved, trimmed or emptied, or fewer pages.
    const int16_t pagesBefore = g_iNoOfPages;
    bool changed = false;
    int32_t kept = 0;
    for (int32_t i = 1; i <= slotCount; ++i) {
        step([&] {
            // Each slot is emptied first, so a dropped label leaves nothing behind and a moved
            // label does not stay at its old number.
            QString a = std::exchange(g_asFieldA[i], QString());
            QString b = std::exchange(g_asFieldB[i], QString());
            QString c = std::exchange(g_asFieldC[i], QString());
            const int16_t fields = g_iNoOfFields;
            const bool hadText = !a.isEmpty() || !b.isEmpty() || !c.isEmpty();
            // Only the fields in use decide whether a label is blank. Text in hidden fields was
            // taken out and is never written back, which is why mayDropHiddenTexts asks first.
            // Example with two fields: label 1 "a", label 2 only blanks, and label 3 " b " and "c"
            // leave label 1 as it was and a new label 2 of "b" and "c".
            if (fields < 1 || fields > 3 // no field in use: no label remains
                || (isBlank(a) && (fields < 2 || isBlank(b)) && (fields < 3 || isBlank(c)))) {
                changed = changed || hadText;
                return;
            }
            ++kept;
            // Comparing the summed lengths before and after catches trimmed blanks and dropped
            // hidden text.
            const qsizetype sizes = a.size() + b.size() + c.size();
            g_asFieldA[kept] = trimmed(a);
            if (fields >= 2)
                g_asFieldB[kept] = trimmed(b);
            if (fields == 3)
                g_asFieldC[kept] = std::move(c); // field C keeps its blanks
            changed = changed || kept != i
                      || g_asFieldA[kept].size() + g_asFieldB[kept].size() + g_asFieldC[kept].size() != sizes;
        });
    }

    // At least one label stays, so one page remains even when every label was blank.
    if (kept < 1)
        kept = 1;
    step([&] {
        // Rounds up: 11 labels at 10 a page give 2 pages and 20 slots.
        g_iNoOfPages = int16_t(qMax<int32_t>(1, (kept + perPage - 1) / perPage));
        g_lNoOfTabs = int32_t(g_iNoOfPages) * perPage;
        ResizeDocument(kept, g_lNoOfTabs);
        KeepFocusedLabelInDocument();
    });
    if (changed || g_iNoOfPages != pagesBefore)
        g_bDirty = true;
    step([] { LoadDocumentWindow(); });
    if (!stopped)
        RefreshStatusBar();
}
