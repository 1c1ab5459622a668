#pragma once

#include "document/SearchWindow.h"

// "Find path on disk": the search window of the start-up folder checks. Leaving it with
// Exit and nothing picked ends the program: start-up cannot go on without the folder.
class FindPathWindow : public SearchWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmFindPath"};

    explicit FindPathWindow(QWidget *parent = nullptr);

protected:
    void exitClicked() override;
    void folderChanged(const QString &folder) override;
};
