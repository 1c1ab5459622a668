#pragma once

#include "core/GlobalSettings.h"
#include "document/LabelDocument.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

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
        ResetProgramState();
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

// Makes a file or folder read-only (or unreadable) for the code under test while it lives. Root ignores
// file modes, so a test run as root acts as the user "nobody" meanwhile (its parent
// folder is opened up for reading so that the file itself stays readable).
class ReadOnlyGuard
{
public:
    // Unreadable: not even readable (a file or folder the user has no access to).
    enum class Access { ReadOnly, Unreadable };

    explicit ReadOnlyGuard(const QString &path, Access access = Access::ReadOnly)
        : m_path(path), m_parent(QFileInfo(path).absolutePath()),
          m_pathMode(QFile::permissions(path)), m_parentMode(QFile::permissions(m_parent))
    {
        constexpr auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        constexpr auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QFile::setPermissions(m_parent, m_parentMode | readable | enterable);
        if (access == Access::Unreadable)
            QFile::setPermissions(path, {});
        else
            QFile::setPermissions(path, QFileInfo(path).isDir() ? readable | enterable : readable);
        if (geteuid() == 0) {
            m_wasRoot = true;
            if (setegid(65534) != 0 || seteuid(65534) != 0)
                qFatal("cannot act as nobody");
        }
    }
    ~ReadOnlyGuard()
    {
        if (m_wasRoot && (seteuid(0) != 0 || setegid(0) != 0))
            qFatal("cannot act as root again");
        QFile::setPermissions(m_path, m_pathMode);
        QFile::setPermissions(m_parent, m_parentMode);
    }
    ReadOnlyGuard(const ReadOnlyGuard &) = delete;
    ReadOnlyGuard &operator=(const ReadOnlyGuard &) = delete;

private:
    QString m_path, m_parent;
    QFile::Permissions m_pathMode, m_parentMode;
    bool m_wasRoot = false;
};
