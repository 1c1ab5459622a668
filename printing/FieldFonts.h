#pragma once

class QWidget;

void LoadFontSettings();
// The font page's field font and size choices (boxes cboFont(0..2), cboSize(0..2)).
void SaveFontSettings(QWidget *fontPage);
// Sets each box's font name, size, bold, italic, underline and alignment from FieldStyle.
void ApplyFieldFonts(QWidget *boxA, QWidget *boxB, QWidget *boxC);
