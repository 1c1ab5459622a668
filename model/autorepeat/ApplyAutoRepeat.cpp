#include "autorepeat/ApplyAutoRepeat.h"
#include "autorepeat/AutoRepeatJob.h"
#include "core/DocumentView.h"
#include "core/GlobalSettings.h"
#include "core/LabelLimit.h"
#include "core/OutOfMemory.h"
#include "core/StatusBar.h"
#include "document/PageOperations.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

#include <cmath>

namespace {

int32_t pagesFor(int64_t labels, int32_t perPage) { return int32_t(PageCountOf(double(labels), perPage)); }

void refuse(int32_t perPage, int32_t start)
{
    Beep();
    MsgBox(QStringLiteral("The maximum number of pages for this type on label is: %1\nPlease change your number of "
                          "labels to %2")
               .arg(kLabelLimit / perPage)
               .arg((kLabelLimit - 1 - start) / perPage * perPage),
           Msg::OKOnly | Msg::Information, g_sAppName);
}

} // namespace

bool ApplyAutoRepeat()
{
    const int32_t perPage = g_iLabelsPerPage;
    const int32_t count = g_iAutoRepNoOfTabs;
    // The wizard's first page lays the stationery out and its count page sets N; without
    // either there is nothing to write.
    if (perPage < 1 || count < 1)
        return false;

    // Typing not yet copied back counts: among the labels that hold text, and among the
    // texts the run would replace.
    SaveLabels(g_documentWindow, g_iCurrentPage, g_iLabelsPerPage, false);
    const int32_t labels = qMax(0, g_lNoOfTabs);
    // Before any box had the focus the run goes after the labels the document holds, as the
    // wizard's first page promises. A focus left beyond the document's end (its page was
    // deleted) starts it right after the last label, so that no label the user did not
    // choose is overwritten.
    if (g_iCurrentLabelNo < 1)
        g_iCurrentLabelNo = int16_t(LastLabelWithText() + 1);
    if (g_iCurrentLabelNo > labels + 1)
        g_iCurrentLabelNo = int16_t(labels + 1);
    const int32_t start = g_iCurrentLabelNo;
    const int32_t last = start + count - 1;

    // The document grows to the pages that reach the run's last label and never shrinks.
    const int32_t pages = qMax(pagesFor(last, perPage), pagesFor(labels, perPage));
    const int64_t total = int64_t(pages) * perPage;
    if (total >= kLabelLimit) {
        refuse(perPage, start);
        return false;
    }

    // The room the rebuilt document needs is taken before anything changes: without enough
    // memory the document stays as it was.
    try {
        for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            field->reserve(int32_t(total));
        MemoryCheckpoint(MemoryUse::AutoRepeat);
    } catch (const std::bad_alloc &) {
        ShowNotEnoughMemory();
        return false;
    }

    int32_t firstText = 0;
    int32_t lastText = 0;
    for (int32_t label = start; label <= qMin(last, g_lNoOfTabs); ++label) {
        if (LabelHoldsText(label)) {
            firstText = firstText ? firstText : label;
            lastText = label;
        }
    }
    if (firstText
        && MsgBox(QStringLiteral("Labels %1 to %2 hold text that this run replaces. Do you want to replace it?")
                      .arg(firstText)
                      .arg(lastText),
                  Msg::YesNo | Msg::Question | Msg::DefaultButton2, g_sAppName)
               != Msg::Yes)
        return false;

    g_iNoOfPages = int16_t(pages);
    StorePageCount(g_iNoOfPages);
    g_iCurrentPage = int16_t(pagesFor(start, perPage));
    if (total != g_lNoOfTabs)
        ResizeDocument(g_lNoOfTabs, int32_t(total));
    g_lNoOfTabs = int32_t(total);

    // The labels of the run take the generated texts in the fields that take part and are
    // empty in the others; every other label keeps its texts.
    const struct { bool repeat; const TextArray &generated; TextArray &document; } fields[] = {
        {g_bRepeatA, g_asAutoRepFieldA, g_asFieldA},
        {g_bRepeatB, g_asAutoRepFieldB, g_asFieldB},
        {g_bRepeatC, g_asAutoRepFieldC, g_asFieldC},
    };
    for (const auto &field : fields)
        for (int32_t i = 1; i <= count; ++i)
            field.document[start + i - 1] =
                field.repeat && field.generated.contains(i) ? field.generated[i] : QString();
    return true;
}

bool FinishAutoRepeat()
{
    if (!ApplyAutoRepeat())
        return false;
    // The document changed, also where the page shown afterwards holds no text.
    g_bDirty = true;
    RefreshStatusBar();
    SaveGlobals();
    g_bLoadState = true;
    // The boxes still show the old page: they must not reach the rebuilt document.
    ReloadDocumentWindowWithoutCopyBack();
    return true;
}
