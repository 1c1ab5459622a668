#pragma once

#include "document/SearchWindow.h"

// "Find files on disk": the search window of the file dialogs and the picture loader.
class FindFileWindow : public SearchWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmFindFile"};

    explicit FindFileWindow(QWidget *parent = nullptr);
};
