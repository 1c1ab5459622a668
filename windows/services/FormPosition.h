#pragma once

#include <QString>

class QWidget;

// Window positions in section "Form Position", keyed by the window's tag, in twips: the
// widget's "tag" property when it holds a text, else its objectName.
void SaveFormPosition(QWidget *window);
void LoadFormPosition(QWidget *window);
void ResetFormPositions();

QString FormTag(const QWidget *window);
