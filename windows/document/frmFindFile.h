#pragma once

#include "document/SearchWindow.h"

// "Find files on disk": the search window of the file dialogs and the picture loader.
class frmFindFile : public SearchWindow
{
    Q_OBJECT
public:
    explicit frmFindFile(QWidget *parent = nullptr);
};
