/*
 * Shows trapped errors in a stop box, and shows the busy cursor for as long as a WaitCursor lives,
 * but only when a GUI application exists.
 */
#include "files/FileErrors.h"

#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

#include <QCursor>
#include <QGuiApplication>

void ShowTrappedError(const QString &description, const QString &calledFrom)
{
    MsgBox(description + u'\n' + calledFrom, Msg::Critical, g_sAppName);
}

WaitCursor::WaitCursor()
{
    // m_set makes the destructor restore only an override this constructor set.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}
