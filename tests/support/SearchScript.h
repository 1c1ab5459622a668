#pragma once

#include "document/FolderList.h"
#include "document/SearchWindow.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

// A script for the search windows: the user searches the folder and picks the result that
// ends in the name.
inline std::function<void(SearchWindow &)> SearchAndPick(const QString &folder, const QString &name)
{
    return [folder, name](SearchWindow &window) {
        window.findChild<FolderList *>(QStringLiteral("Dir1"))->setPath(folder);
        window.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->click();
        auto *list = window.findChild<QListWidget *>(QStringLiteral("lstSearchResults"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().endsWith(u'/' + name)) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                return;
            }
    };
}
