#pragma once

class QWidget;

// Gives the boxes of fields A, B and C the stored font name, size, bold, italic,
// underline and horizontal alignment, read from the settings (not from FieldStyle).
void ApplyFieldFonts(QWidget *boxA, QWidget *boxB, QWidget *boxC);
