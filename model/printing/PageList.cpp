#include "printing/PageList.h"

#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

#include <QLocale>
#include <QPageRanges>

QString DocumentPagesText(int sheets)
{
    // The program speaks English: its numbers are grouped the English way, whatever the desktop's.
    const QString count = QLocale(QLocale::English, QLocale::UnitedStates).toString(sheets);
    return QStringLiteral("This document has %1 %2.").arg(count, sheets == 1 ? u"page"_qs : u"pages"_qs);
}

bool PageListFitsDocument(const QPageRanges &pages, int sheets)
{
    if (!pages.isEmpty() && pages.firstPage() >= 1 && pages.lastPage() <= sheets)
        return true;
    MsgBox(DocumentPagesText(sheets), Msg::Information, g_sAppName);
    return false;
}
