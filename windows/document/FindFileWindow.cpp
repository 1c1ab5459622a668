/*
 * A search window that differs from its base only in caption and object name.
 */
#include "document/FindFileWindow.h"

FindFileWindow::FindFileWindow(QWidget *parent)
    : SearchWindow(QStringLiteral("Find files on disk"), parent)
{
    setObjectName(kObjectName);
}
