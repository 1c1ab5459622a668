#pragma once

#include <QString>

class QWidget;

// Fills FieldStyle from section "Font Settings", writing back a default for each bad value.
void LoadFontSettings();
// Stores the font page's choices: names and sizes from its boxes cboFont(0..2) and
// cboSize(0..2), styles and alignments from FieldStyle; a field whose font list is empty
// is not written.
void SaveFontSettings(QWidget *fontPage);
// Gives the boxes of fields A, B and C the stored font name, size, bold, italic,
// underline and horizontal alignment, read from the settings (not from FieldStyle).
void ApplyFieldFonts(QWidget *boxA, QWidget *boxB, QWidget *boxC);

// True when the platform's fonts know the name, directly or as a font the platform's
// font configuration stands in for it (Arial resolves to Liberation Sans).
bool IsKnownFont(const QString &fontName);
