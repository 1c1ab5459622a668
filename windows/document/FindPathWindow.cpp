/*
 * A search window whose Exit, with no result picked, asks for the program's end, and whose caption
 * follows the open folder.
 */
#include "document/FindPathWindow.h"

FindPathWindow::FindPathWindow(QWidget *parent)
    : SearchWindow(QStringLiteral("Find path on disk"), parent)
{
    setObjectName(kObjectName);
}

void FindPathWindow::exitClicked()
{
    if (selectedResult().isEmpty())
        requestEnd();
    reject();
}

void FindPathWindow::folderChanged(const QString &folder)
{
    setWindowTitle(QStringLiteral("Find path on disk [") + folder + u']');
}
