#pragma once

#include "core/GlobalSettings.h"
#include "document/LabelDocument.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh program folder for one test: the INI file and the message boxes of the code
// under test stay inside it, and ending the program throws ProgramEnded.
class TestEnvironment
{
public:
    explicit TestEnvironment(const QStringList &printers = {QStringLiteral("PDF")})
    {
        App::SetPath(m_dir.path());
        App::SetTitle(QStringLiteral("Vandrels [Version 8.0.13]"));
        App::SetEndHandler([](int status) { throw ProgramEnded{status}; });
        Printers::SetForTests(printers);
        g_sAppName = QStringLiteral("Vandrels");
        g_sIniFile = iniPath();
        g_lSaveMode = 1;
        ResetLabelDocument();
    }

    ~TestEnvironment()
    {
        App::SetEndHandler({});
        Printers::ClearTestOverride();
    }

    QString programFolder() const { return m_dir.path() + u'/'; }
    QString iniPath() const { return m_dir.path() + QStringLiteral("/Vandrels.ini"); }

    // The INI file as it stands ("" when missing).
    QString iniText() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // "\n" becomes CR LF.
    void writeIni(const QString &text) const
    {
        QFile f(iniPath());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
    }

    ScriptedMessages messages;

private:
    QTemporaryDir m_dir;
};
