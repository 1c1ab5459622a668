#pragma once

#include <QSize>
#include <QString>

class QWidget;

// Window positions in section "Form Position", keyed by the window's tag, in twips: the
// widget's "tag" property when it holds a text, else its objectName.
void SaveFormPosition(QWidget *window);
void LoadFormPosition(QWidget *window);
// The same under a key of the caller's choosing; `roomTwips` is the area the window stands
// in (the screen for a top-level window, the document area for a window inside it).
void SaveFormPosition(QWidget *window, const QString &key);
void LoadFormPosition(QWidget *window, const QString &key, const QSize &roomTwips);
void ResetFormPositions();

QString FormTag(const QWidget *window);
