/*
 * Turns the layout globals into box positions in twips and maps the boxes of the current page to
 * label numbers. It also handles edits and focus changes in the boxes: an edit marks the document
 * changed, and a focus change moves the focused label shown in the status bar.
 */
#include "document/LabelPage.h"

#include "core/DocumentView.h"
#include "core/FieldStyle.h"
#include "core/StatusBar.h"
#include "document/LabelDocument.h"
#include "document/SheetLayout.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

std::optional<QRectF> FieldTemplateTwips(int field, int16_t noOfFields)
{
    // A negative field height counts as 0. With one field, field A takes both rows and the gap
    // between them. With two, B sits a fixed 50 twips below A. With three, B and C share the
    // second row, and C starts one width B and one gap to the right.
    const double fieldHeight = qMax<int16_t>(g_iFieldHeight, 0);
    const QRectF a(g_iLeftOrigin, g_iTopOrigin, g_iWidthA, fieldHeight);
    switch (noOfFields) {
    case 1:
        if (field == 1)
            return QRectF(g_iLeftOrigin, g_iTopOrigin, g_iWidthA, 2 * fieldHeight + g_iFieldGap);
        break;
    case 2:
        if (field == 1)
            return a;
        if (field == 2)
            return QRectF(a.left(), a.top() + a.height() + 50, a.width(), a.height());
        break;
    case 3:
        if (field == 1)
            return a;
        if (field == 2)
            return QRectF(g_iLeftOrigin, g_iTopOrigin + fieldHeight + g_iFieldGap, g_iWidthB, fieldHeight);
        if (field == 3)
            return QRectF(g_iWidthB + g_iLeftOrigin + g_iFieldGap, g_iTopOrigin + fieldHeight + g_iFieldGap,
                          g_iWidthB, fieldHeight);
        break;
    default:
        break;
    }
    return std::nullopt;
}

QPointF LabelBoxTopLeft(int field, int16_t col, int16_t row)
{
    // Example: a left origin of 100, width A of 3000 and column gap of 200 put column 2 at x 3300.
    // Rows step down by the row pitch.
    const double x = g_iLeftOrigin + double(col - 1) * (g_iWidthA + g_iColGap);
    if (field == 1)
        return {x, g_iTopOrigin + double(row - 1) * g_iRowPitch};
    const double y2 = g_iTopOrigin + g_iFieldHeight + g_iFieldGap + double(row - 1) * g_iRowPitch;
    return field == 2 ? QPointF(x, y2) : QPointF(x + g_iWidthB + g_iFieldGap, y2);
}

double PageHeightTwips() { return g_iTopOrigin + double(g_iNoOfRows) * g_iRowPitch; }

double RowWidthTwips() { return g_iLeftOrigin + double(g_iNoOfCols) * (g_iWidthA + g_iColGap); }

// Example: on page 2 with 10 labels a page, box 3 holds label 13.
int32_t LabelNoOfBox(int32_t index) { return int32_t(g_iCurrentPage - 1) * g_iLabelsPerPage + index; }

int32_t FocusedBoxIndex()
{
    const int32_t first = LabelNoOfBox(1);
    // Label 13 on that page gives box 3. A label on another page, or label 0, gives box 1.
    return g_iCurrentLabelNo >= first && g_iCurrentLabelNo < first + g_iLabelsPerPage ? g_iCurrentLabelNo - first + 1
                                                                                       : 1;
}

void NoteLabelBoxEdited() { g_bDirty = true; }

namespace {

int fieldLimit(int field)
{
    // Any field other than 1 or 2 uses field C's limit, and a negative limit counts as 0.
    const int16_t maxChars = field == 1 ? g_iFieldAMaxChars : field == 2 ? g_iFieldBMaxChars : g_iFieldCMaxChars;
    return qMax<int>(maxChars, 0);
}

} // namespace

std::optional<BoxEdit> KeptAfterEdit(int field, const QString &before, const QString &after, int caret)
{
    std::optional<BoxEdit> kept = FitEditToLimit(before, after, caret, fieldLimit(field));
    if (kept)
        Beep();
    return kept;
}

void LabelBoxFocused(int32_t index, bool byUser)
{
    if (!byUser && (g_iCurrentLabelNo < 1 || g_iCurrentLabelNo > g_lNoOfTabs))
        return;
    g_iCurrentLabelNo = int16_t(LabelNoOfBox(index));
    SetStatusBarPanel(5, TabsStatusText(g_lNoOfTabs, g_iCurrentLabelNo));
}

void LabelPageClosed()
{
    SetMainCaption(g_sAppName);
    SetStatusBarPanel(4, PageStatusText(g_iCurrentPage, g_iNoOfPages));
    SetStatusBarPanel(5, TabsStatusText(g_lNoOfTabs));
}
