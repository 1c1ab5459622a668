/*
 * Copies the stored fonts of fields 1, 2 and 3 onto three boxes: family, point size, bold, italic
 * and underline, then the horizontal alignment for boxes that are line edits or labels. Other
 * widgets keep their alignment.
 */
#include "printing/FieldFontWidgets.h"
#include "core/Alignment.h"
#include "core/FieldFonts.h"

#include <QLabel>
#include <QLineEdit>

namespace {

void applyToBox(QWidget *box, int field)
{
    const FieldFont stored = StoredFieldFont(field);
    // A null box is skipped.
    if (!box)
        return;
    QFont font = box->font();
    font.setFamily(stored.name);
    font.setPointSize(stored.size);
    font.setBold(stored.bold);
    font.setItalic(stored.italic);
    font.setUnderline(stored.underline);
    box->setFont(font);
    const Qt::Alignment alignment = AlignmentOf(stored.horizontalAlignment);
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setAlignment(alignment);
    else if (auto *label = qobject_cast<QLabel *>(box))
        label->setAlignment(alignment);
}

} // namespace

void ApplyFieldFonts(QWidget *boxA, QWidget *boxB, QWidget *boxC)
{
    applyToBox(boxA, 1);
    applyToBox(boxB, 2);
    applyToBox(boxC, 3);
}
