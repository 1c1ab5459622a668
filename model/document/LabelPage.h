#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>

// The rules of the page that the document window shows: where each box stands (in twips
// inside the page area, before scrolling), what a box accepts, and what typing in it and
// moving through it do to the document.

// The template box of a field (1 to 3) for the number of fields in force; nothing for a
// field whose template that number leaves as it was.
std::optional<QRectF> FieldTemplateTwips(int field, int16_t noOfFields);
// The top left corner of a field's box of the label in column col and row row (from 1).
QPointF LabelBoxTopLeft(int field, int16_t col, int16_t row);
// The height of the page's rows and the width of one row of labels.
double PageHeightTwips();
double RowWidthTwips();

// The document's label shown in box index (from 1) of the current page.
int32_t LabelNoOfBox(int32_t index);
// The box of the focused label when it is on the current page, else the first box.
int32_t FocusedBoxIndex();

// A key typed into a box, or any change of a box's text, marks the document changed, even
// when the text stays as it was.
void NoteLabelBoxEdited();
// A text longer than its field accepts loses the rest, with a beep; a character of two
// UTF-16 units is never split. Nothing when the text fits.
std::optional<QString> CutToFieldLimit(int field, const QString &text);
// What a box keeps when the user changes its text from `before` to `after` (nothing: `after`
// stands). The limit binds what the user types, never a stored text: a box that holds a
// longer text accepts no further characters (with a beep) but keeps the text otherwise;
// any other edit is cut to the limit.
std::optional<QString> KeptAfterEdit(int field, const QString &before, const QString &after);

// A box got the focus: it holds the focused label, which the status bar shows. The program's
// own placing of the focus (byUser false) neither makes a focused label where none was since
// the document was opened or made, nor moves one that lies past the document's end, so that
// AutoRepeat still adds after the labels the document holds.
void LabelBoxFocused(int32_t index, bool byUser = true);
// The window closed: the caption and the status bar show no page of labels.
void LabelPageClosed();
