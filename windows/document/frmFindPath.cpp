/*
 * The folder search window: Exit with no result selected asks the program to end, and the caption
 * shows the current folder.
 */
#include "document/frmFindPath.h"

frmFindPath::frmFindPath(QWidget *parent)
    : SearchWindow(QStringLiteral("Find path on disk"), parent)
{
    setObjectName(QStringLiteral("frmFindPath"));
}

void frmFindPath::exitClicked()
{
    if (selectedResult().isEmpty())
        requestEnd();
    reject();
}

void frmFindPath::folderChanged(const QString &folder)
{
    setWindowTitle(QStringLiteral("Find path on disk [") + folder + u']');
}
