/*
 * Builds the file search window on SearchWindow, setting only its caption and object name.
 */
#include "document/frmFindFile.h"

frmFindFile::frmFindFile(QWidget *parent)
    : SearchWindow(QStringLiteral("Find files on disk"), parent)
{
    setObjectName(QStringLiteral("frmFindFile"));
}
