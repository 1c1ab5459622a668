#pragma once

#include "core/FieldLimits.h"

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
// What a box of a field (1 to 3) keeps when the user turns its text from `before` into
// `after`, the caret at `caret` afterwards: nothing when `after` stands, else the text and
// caret that the field's limit leaves (FitEditToLimit), with a beep. The limit binds what
// the user types, never a stored text.
std::optional<BoxEdit> KeptAfterEdit(int field, const QString &before, const QString &after, int caret);

// A box got the focus: it holds the focused label, which the status bar shows. The program's
// own placing of the focus (byUser false) neither makes a focused label where none was since
// the document was opened or made, nor moves one that lies past the document's end, so that
// AutoRepeat still adds after the labels the document holds.
void LabelBoxFocused(int32_t index, bool byUser = true);
// The window closed: the caption and the status bar show no page of labels.
void LabelPageClosed();
